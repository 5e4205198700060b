/*
 * Puts four kinds of media element, an input device, a drawer, a cutting device and an output
 * device, through the same notification and threading tests. A factory for each kind wraps a
 * shared object in an Element, whose callables hide the differing interfaces, and the test bodies
 * loop over these. A write round takes the snapshot, fills it, notifies subscribers and gives the
 * snapshot back; a read round takes references, calls getters and returns them. The measure of
 * success is the reference count, which has to fall back to 1, the element's own, once
 * notifications are over and the threads have ended.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "printer/media/CuttingDeviceImpl.h"
#include "printer/media/CuttingDeviceLog.h"
#include "printer/media/DrawerImpl.h"
#include "printer/media/InputDeviceImpl.h"
#include "printer/media/InputDeviceLog.h"
#include "printer/media/OutbinImpl.h"
#include "printer/media/OutputDeviceImpl.h"
#include "printer/media/OutputDeviceLog.h"
#include "support/LogCapture.h"
#include "support/RecordingMediaSubscriber.h"

namespace {

using namespace Tolvane;
using Status = IMediaSystemStatus;
using Types = IMediaSystemTypes;

// One media element seen through what notification and a round of writing
// or reading need of it.
struct Element {
    std::string kind;  // the one callback its subscribers get
    std::function<bool(Status::IStatusSubscriber*)> subscribe;
    // Gives back the subscriber it removed, or null when that subscriber was not registered.
    std::function<Status::IStatusSubscriber*(Status::IStatusSubscriber*)> unsubscribe;
    std::function<void()> notify;
    // Reads the count without changing it, by asking for zero additional references.
    std::function<uint32_t()> references;
    // Round n of the back-end (writes and notifies) and of a client (reads
    // through every getter and gives back what it took).
    std::function<void(int)> write;
    std::function<void(int)> read;
    // The type is erased so that one struct can own any of the four kinds. Copies of an Element
    // share the same object, which the callables keep alive as well.
    std::shared_ptr<void> owner;
};

// Thins out the dumps, which are long: a client running 400 rounds dumps in rounds 0, 50 and so on
// up to 350, eight times in all.
bool everyFiftieth(int round) {
    return round % 50 == 0;
}

Element inputDevice() {
    auto device = std::make_shared<InputDeviceImpl>(OptionalEnum<Types::InputId>(true, 2), "r",
                                                    OptionalEnum<Types::InputType>(true, 0),
                                                    OptionalEnum<Types::InstallationType>(true, 1), nullptr);
    Element e;
    e.kind = "input";
    e.subscribe = [device](Status::IStatusSubscriber* s) { return device->subscribe(s, Distance()); };
    e.unsubscribe = [device](Status::IStatusSubscriber* s) { return device->unsubscribe(s); };
    e.notify = [device] { device->notifySubscribers(); };
    e.references = [device] { return device->addSnapshotReferences(0)->referenceCount(); };
    e.write = [device](int round) {
        // The interface offers no setters, hence the cast. The reference is held until after the
        // notification and returned at the end of the round.
        auto* snapshot = static_cast<InputDeviceImpl::InputDeviceSnapshotImpl*>(device->getSnapshot());
        snapshot->setStatus(OptionalBitset<28>(uint64_t(round)));
        snapshot->setReportedStatus({true, round % 25});
        snapshot->setCompatibleOutputDevicesId({std::to_string(round)});
        // The list has 0, 1 or 2 entries in turn, for example 2 in round 5, so its size changes
        // while clients copy it.
        InputDeviceImpl::OutputTypeList outputs(round % 3, {true, Types::OutputDeviceTypeBin});
        snapshot->swapSupportedOutput(outputs);
        // While a client holds the current supply this yields a new, empty one, so the fields are
        // written again in each round instead of relying on earlier values.
        InputDeviceImpl::MediaSupplySnapshotImpl* media = snapshot->getMediaSupplySnapshotForUpdate();
        media->setMedium(std::to_string(round));
        media->setPages(round);
        media->setWidth(Length(0, round));
        device->setPaperMargins(Length(0, round), Length(), Length(), Length());
        device->notifySubscribers();
        device->deleteSnapshot(snapshot);
    };
    e.read = [device](int round) {
        auto* snapshot = static_cast<InputDeviceImpl::InputDeviceSnapshotImpl*>(device->getSnapshot());
        PropertyMap unused;
        snapshot->getStatus(unused);
        snapshot->getReportedStatus();
        snapshot->getCompatibleOutputDevicesId();
        snapshot->getSupportedOutput();
        // Holding a reference keeps this supply as it is: the writer then moves on to a new one
        // instead of changing it under the reader.
        Status::IMediaSupplySnapshot* media = snapshot->getMediaSupplySnapshot();
        media->getMedium();
        media->getWidth();
        // Goes through the snapshot even if the writer has since replaced the supply; in that case
        // this may be the last reference and frees the old one.
        snapshot->deleteMediaSupplySnapshot(media);
        Length top, left, bottom, right;
        device->getPaperMargins(top, left, bottom, right);
        // A private snapshot on the stack is compared with the shared one only to run the
        // comparison against the writer; the outcome depends on timing and is dropped.
        InputDeviceImpl::InputDeviceSnapshotImpl temporary(device.get());
        static_cast<void>(temporary == *snapshot);  // both sides locked in turn
        if (everyFiftieth(round)) {
            dumpInputDeviceSnapshot(snapshot, true, "P");
        }
        device->deleteSnapshot(snapshot);
    };
    e.owner = device;
    return e;
}

Element drawer() {
    auto drawer = std::make_shared<DrawerImpl>(1, 0, "D");
    Element e;
    e.kind = "drawer";
    e.subscribe = [drawer](Status::IStatusSubscriber* s) { return drawer->subscribe(s, Distance()); };
    e.unsubscribe = [drawer](Status::IStatusSubscriber* s) { return drawer->unsubscribe(s); };
    e.notify = [drawer] { drawer->notifySubscribers(); };
    e.references = [drawer] { return drawer->addSnapshotReferences(0)->referenceCount(); };
    e.write = [drawer](int round) {
        auto* snapshot = static_cast<DrawerImpl::DrawerSnapshotImpl*>(drawer->getSnapshot());
        snapshot->setStatus(OptionalBitset<7>(uint64_t(round)));
        // Makes the list grow during the first 20 rounds while clients fetch it, then stops so
        // that it stays short. Null entries will do, as the reader does not follow the pointers it
        // gets.
        if (round < 20) {
            drawer->addInputDevice(nullptr);
        }
        drawer->notifySubscribers();
        drawer->deleteSnapshot(snapshot);
    };
    e.read = [drawer](int round) {
        Status::IDrawerSnapshot* snapshot = drawer->getSnapshot();
        snapshot->getStatus();
        drawer->getInputDevices();
        if (everyFiftieth(round)) {
            dumpDrawerSnapshot(snapshot, true, "P");
        }
        drawer->deleteSnapshot(snapshot);
    };
    e.owner = drawer;
    return e;
}

Element cuttingDevice() {
    auto device = std::make_shared<CuttingDeviceImpl>(OptionalEnum<Status::CuttingDeviceIdentifier>(true, 0),
                                                      OptionalEnum<Status::CuttingDeviceType>(true, 0),
                                                      "HorizontalCutter0", CuttingDevicePhysicalLimits());
    Element e;
    e.kind = "cutting";
    e.subscribe = [device](Status::IStatusSubscriber* s) { return device->subscribe(s); };
    e.unsubscribe = [device](Status::IStatusSubscriber* s) { return device->unsubscribe(s); };
    e.notify = [device] { device->notifySubscribers(); };
    e.references = [device] { return device->addSnapshotReferences(0)->referenceCount(); };
    e.write = [device](int round) {
        auto* snapshot = static_cast<CuttingDeviceImpl::CuttingDeviceSnapshotImpl*>(device->getSnapshot());
        snapshot->setStatus(OptionalBitset<6>(uint64_t(round)));
        snapshot->setState({true, round % 3});
        snapshot->setErrors({{uint64_t(round), "C", "key"}});
        // Reports alternate between one and two modules.
        std::vector<CuttingDeviceImpl::CutterModuleImpl*> reported;
        // Even rounds report module 0 alone, odd rounds modules 0 and 1. Round 0 creates module 0,
        // and round 1 finds it and creates module 1.
        for (int32_t id = 0; id <= round % 2; ++id) {
            CuttingDeviceImpl::CutterModuleImpl* module = device->getCutterModule({true, id});
            // Remembered before module is overwritten, because it decides further down whether the
            // module's snapshot replaces an entry in the device snapshot or is added as a new one.
            const bool known = module != nullptr;
            if (!known) {
                module = device->addCutterModule({true, id});
            }
            auto* moduleSnapshot =
                static_cast<CuttingDeviceImpl::CutterModuleSnapshotImpl*>(module->getSnapshot());
            moduleSnapshot->setState({true, round % 3});
            if (known) {
                snapshot->replaceCutterModuleSnapshot(moduleSnapshot);
            } else {
                snapshot->addCutterModuleSnapshot(moduleSnapshot);
            }
            // The reference from getSnapshot is returned only after the device snapshot has been
            // given the module snapshot.
            module->deleteSnapshot(moduleSnapshot);
            reported.push_back(module);
        }
        // The list is handed over whole, so after an odd round the next one passes a list without
        // module 1, while clients may be walking through the modules.
        device->setCutterModules(reported);
        device->notifySubscribers();
        device->deleteSnapshot(snapshot);
    };
    e.read = [device](int round) {
        auto* snapshot = static_cast<CuttingDeviceImpl::CuttingDeviceSnapshotImpl*>(device->getSnapshot());
        snapshot->getErrors();
        // These module snapshots are reached through the device snapshot and are not given back,
        // unlike the ones taken with getSnapshot in the next loop.
        for (Status::ICutterModuleSnapshot* module : snapshot->getCutterModuleSnapshots()) {
            module->getState();
        }
        for (Status::ICutterModule* module : device->getCutterModules()) {
            Status::ICutterModuleSnapshot* moduleSnapshot = module->getSnapshot();
            moduleSnapshot->getStatus();
            module->deleteSnapshot(moduleSnapshot);
        }
        CuttingDeviceImpl::CuttingDeviceSnapshotImpl temporary(device.get());
        static_cast<void>(temporary == *snapshot);
        if (everyFiftieth(round)) {
            dumpCuttingDevice(device.get(), "P");
        }
        device->deleteSnapshot(snapshot);
    };
    e.owner = device;
    return e;
}

Element outputDevice() {
    auto device = std::make_shared<OutputDeviceImpl>(OptionalEnum<Types::OutputId>(true, 8), "f",
                                                     OptionalEnum<Types::OutputDeviceType>(true, 3),
                                                     OptionalEnum<Types::InstallationType>(true, 1));
    Element e;
    e.kind = "output";
    e.subscribe = [device](Status::IStatusSubscriber* s) { return device->subscribe(s, Distance()); };
    e.unsubscribe = [device](Status::IStatusSubscriber* s) { return device->unsubscribe(s); };
    e.notify = [device] { device->notifySubscribers(); };
    // Here acquireSnapshot plays the part that addSnapshotReferences has in the other three kinds.
    e.references = [device] { return device->acquireSnapshot(0)->referenceCount(); };
    e.write = [device](int round) {
        // Rounds 0 to 3 add outbins with the ids 1 to 4, so clients see the list grow and then
        // stay at four.
        if (round < 4) {
            device->addOutbin("bin", {true, round + 1}, {true, 1});
        }
        std::vector<Status::IOutbin*> outbins;
        device->getOutbins(outbins);
        for (Status::IOutbin* outbin : outbins) {
            auto* outbinSnapshot = static_cast<OutbinImpl::OutbinSnapshotImpl*>(outbin->getSnapshot());
            outbinSnapshot->setStatus(OutbinStatusSet(uint64_t(round)));
            outbinSnapshot->setDynamicProperties({{"n", PropertyRecord("n", Versatype(int32_t(round)))}});
            outbin->deleteSnapshot(outbinSnapshot);
            static_cast<OutbinImpl*>(outbin)->setStaticProperties({});
        }
        std::string texts[6] = {"m", std::to_string(round), "v", "p", "s", "f"};
        static_cast<OutputDeviceImpl::OutputDeviceIdentificationImpl*>(device->getIdentification())
            ->setFields(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]);
        FolderProperties properties;
        properties.foldingStyles.resize(round % 3);
        // Has to be asked before setFolderProperties stores the new styles, otherwise the
        // comparison would be with the values just written.
        const bool changed = !device->equalFoldingStyles(properties.foldingStyles);
        device->setFolderProperties(properties);
        auto* snapshot = static_cast<OutputDeviceImpl::OutputDeviceSnapshotImpl*>(device->getSnapshot());
        // The outbin statuses were set earlier in the round so that this check can see them. When
        // neither they nor the folding styles have changed, the round neither updates the device
        // snapshot nor notifies.
        if (changed || !snapshot->isOutbinStatusUnchanged()) {
            snapshot->setStatus(OptionalBitset<31>(uint64_t(round)));
            snapshot->setRemainingTabs(round);
            snapshot->setDynamicProperties({{"tabs", PropertyRecord("tabs", Versatype(int32_t(round)))}});
            // Comes before the notification, so that subscribers do not receive a device snapshot
            // with the outbin snapshots of an earlier round.
            snapshot->refreshOutbinSnapshots();
            device->notifySubscribers();
        }
        // Stands outside the condition because the reference was taken in either case.
        device->deleteSnapshot(snapshot);
    };
    e.read = [device](int round) {
        Status::IOutputDeviceSnapshot* snapshot = device->getSnapshot();
        std::vector<Status::IOutbinSnapshot*> outbins;
        snapshot->getOutbinSnapshots(outbins);
        PropertyMap properties;
        for (Status::IOutbinSnapshot* outbin : outbins) {
            outbin->getDynamicProperties(properties);
            // Each outbin snapshot in the vector came with its own reference, which goes back
            // through the outbin it belongs to. The pointer must not be used afterwards.
            outbin->getOutbin()->deleteSnapshot(outbin);
        }
        snapshot->getDynamicProperties(properties);
        snapshot->getRemainingTabs();
        FolderProperties folder;
        device->getFolderProperties(folder);
        device->getIdentification()->getModel();
        if (everyFiftieth(round)) {
            dumpOutputDeviceInstalledInfo(device.get(), "P");
            dumpOutputDeviceSnapshot(snapshot, true, "P");
        }
        device->deleteSnapshot(snapshot);
    };
    e.owner = device;
    return e;
}

// Builds new elements on each call, so no test inherits subscribers or references from another.
std::vector<Element> allElements() {
    return {inputDevice(), drawer(), cuttingDevice(), outputDevice()};
}

// All references of a notification are taken before the first call; each
// subscriber gets its own and only the callback of the element's kind.
TEST(MediaNotificationTest, EachOfThreeSubscribersGetsItsOwnReference) {
    for (Element element : allElements()) {
        RecordingMediaSubscriber a, b, c;
        for (RecordingMediaSubscriber* s : {&a, &b, &c}) {
            // Lets the subscriber record the count as it stands during its callback.
            s->referenceProbe = element.references;
            ASSERT_TRUE(element.subscribe(s));
        }
        element.notify();
        // Three references are added to the element's own before the first call, so a sees 4. Each
        // subscriber's reference is gone by the time the next one is called, hence 3 for b and 2
        // for c.
        EXPECT_EQ(a.referencesSeen(), std::vector<uint32_t>{4}) << element.kind;
        EXPECT_EQ(b.referencesSeen(), std::vector<uint32_t>{3}) << element.kind;
        EXPECT_EQ(c.referencesSeen(), std::vector<uint32_t>{2}) << element.kind;
        EXPECT_EQ(a.kinds(), std::vector<std::string>{element.kind});
        EXPECT_EQ(element.references(), 1u) << element.kind;
        EXPECT_EQ(element.unsubscribe(&b), &b) << element.kind;
        EXPECT_EQ(element.unsubscribe(&b), nullptr) << element.kind;
        element.notify();
        // After unsubscribing, b stays at the one call from the first notification, while c has
        // had both.
        EXPECT_EQ(b.calls(), 1u) << element.kind;
        EXPECT_EQ(c.calls(), 2u) << element.kind;
    }
}

TEST(MediaNotificationTest, WithoutSubscribersNothingIsCalledNorReferenced) {
    for (Element element : allElements()) {
        // A null subscriber is refused, so the notification that follows has nobody to take a
        // reference for.
        EXPECT_FALSE(element.subscribe(nullptr)) << element.kind;
        element.notify();
        EXPECT_EQ(element.references(), 1u) << element.kind;
    }
}

constexpr int kClients = 3;
constexpr int kRounds = 400;

// Client threads subscribe, read every getter and give back what they took
// while the back-end thread writes and notifies; the counts come back to the
// element's own reference (TSan checks the data, ASan the lifetimes).
TEST(MediaConcurrencyTest, ClientsReadAndSubscribeWhileTheBackEndWrites) {
    LogCapture capture;  // keeps the blocks off standard output
    for (Element element : allElements()) {
        // Sized once and not changed afterwards, because the threads use the addresses of its
        // entries.
        std::vector<RecordingMediaSubscriber> subscribers(kClients);
        std::atomic<int> clientsDone{0};
        std::thread writer([&] {
            // Runs for at least 400 rounds and goes on until the last client has finished, so that
            // a fast writer does not leave the clients reading without any writes going on.
            for (int round = 0; clientsDone.load() < kClients || round < kRounds; ++round) {
                element.write(round);
            }
        });
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i) {
            // The index is captured by value because the loop changes it while the thread runs;
            // the rest is captured by reference and outlives the threads, which are joined below.
            clients.emplace_back([&, i] {
                for (int round = 0; round < kRounds; ++round) {
                    // Subscribing anew in each round changes the subscriber list while the writer
                    // is notifying, and callbacks can arrive from the writer's thread during the
                    // read.
                    element.subscribe(&subscribers[i]);
                    element.read(round);
                    element.unsubscribe(&subscribers[i]);
                }
                // The writer's loop waits for this count to reach 3, so a client that returned
                // without adding to it would keep the writer running for good.
                clientsDone.fetch_add(1);
            });
        }
        for (std::thread& client : clients) {
            client.join();
        }
        writer.join();
        // Read only after both joins, when no thread can still hold a reference for a moment;
        // anything above 1 is a reference that was not given back.
        EXPECT_EQ(element.references(), 1u) << element.kind;
        capture.take();
    }
    LogCapture::flushPending();
    EXPECT_EQ(capture.count("ASSERTION FAILED"), 0u);
}

}  // namespace
