// The root's maintenance lists filled by the back-end's announcements while
// client threads copy them, the media system's fixed answers, the handle
// filled from the root, and the back-end hand-over passed to the core.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "printer/core/CoreLog.h"
#include "printer/maintenance/AirflowsKitImpl.h"
#include "printer/maintenance/CartridgeImpl.h"
#include "printer/maintenance/CondensateCollectorImpl.h"
#include "printer/maintenance/FilterImpl.h"
#include "printer/maintenance/LiquidTankImpl.h"
#include "printer/maintenance/PreventiveKitImpl.h"
#include "printer/maintenance/WasteCollectorImpl.h"
#include "support/LogCapture.h"
#include "vrelkit/PrinterVrel/root/FillHandle.h"
#include "vrelkit/root/RootRig.h"

namespace {

using Tolvane::PrinterVrelImpl;

// The two overloads let listKind treat text ids and numeric ids alike, so 3 becomes "3" and a text
// stays as it is.
std::string idText(const std::string& id) {
    return id;
}
std::string idText(int32_t id) {
    return std::to_string(id);
}

// One maintenance kind: the back-end's write of element n (its key made
// from n) and the client ids of the root's list, in list order.
struct ListKind {
    // Shown in failure messages, since one test runs through all the kinds.
    const char* title;
    std::function<void(RootRig&, int)> add;
    std::function<std::vector<std::string>(PrinterVrelImpl&)> ids;
    // The client id of element n: its text key, or n for the numbered kinds.
    bool textKeys;
};

// Binds one element type to a ListKind. Impl has to be named by the caller, while the other types
// follow from the arguments. list is a pointer to member, looked up in the rig given to add, so
// one table serves any rig. textKeys is true only when keyOf returns a std::string.
template <class Impl, class List, class KeyOf, class Get>
ListKind listKind(const char* title, List* RecordingPrinterUpdater<>::*list, KeyOf keyOf, Get get,
                  void (*dump)(typename Impl::IElement*, const std::string&)) {
    return ListKind{title,
                    [=](RootRig& rig, int n) {
                        // The change function is empty, so the call matters only for its key: an
                        // unknown key makes an element that is announced, and a known one adds
                        // nothing.
                        Tolvane::updateMaintenanceElement<Impl>(
                            *(rig.updater.*list), keyOf(n), [](auto&) {},
                            rig.announcer<typename Impl::IElement>(), dump, "printer-1");
                    },
                    [=](PrinterVrelImpl& root) {
                        // Works on the copy of the list that get returns, so the root's list is
                        // read only within the getter.
                        std::vector<std::string> ids;
                        for (auto* element : get(root)) {
                            ids.push_back(idText(element->getId()));
                        }
                        return ids;
                    },
                    std::is_same<decltype(keyOf(1)), std::string>::value};
}

// Turns one of the root's list getters into a function that returns its vector. Naming Element at
// the call ties it to the matching getter.
template <class Element>
std::function<std::vector<Element*>(PrinterVrelImpl&)> getter(
    void (PrinterVrelImpl::*get)(std::vector<Element*>&)) {
    return [get](PrinterVrelImpl& root) {
        // Starts with a null entry that the root's getter must clear. If it only appended, the
        // caller would use the null and the sizes would be one too high.
        std::vector<Element*> out{nullptr};
        (root.*get)(out);
        return out;
    };
}

// Makes the ids that the final check expects, so 2 gives e2 both as key and as client id.
std::string textKey(int n) {
    return "e" + std::to_string(n);
}
int32_t numberKey(int n) {
    return n;
}
// The wiper key pairs a flag, set to true here, with the identifier. The client shows only the
// number, so the kind counts as numbered.
Tolvane::IPrinterMaintenanceStatus::IPrintheadWiperSnapshot::Key wiperKey(int n) {
    return {true, static_cast<Tolvane::IPrinterMaintenanceTypes::WiperIdentifier>(n)};
}

// Preventive kits, waste collectors and printhead wipers use numbers, and the other five kinds use
// text keys. The tests treat each entry alike, so a further kind only needs a line here.
std::vector<ListKind> allKinds() {
    using M = IPrinterMaintenanceStatusVrel;
    return {
        listKind<Tolvane::LiquidTankImpl>("liquid tanks", &RecordingUpdater::liquidTanks, textKey,
                                          getter<M::ILiquidTank>(&PrinterVrelImpl::getLiquidTanks),
                                          dumpLiquidTank),
        listKind<Tolvane::FilterImpl>("filters", &RecordingUpdater::filters, textKey,
                                      getter<M::IFilter>(&PrinterVrelImpl::getFilters), dumpFilter),
        listKind<Tolvane::CartridgeImpl>("cartridges", &RecordingUpdater::cartridges, textKey,
                                         getter<M::ICartridge>(&PrinterVrelImpl::getCartridges),
                                         dumpCartridge),
        listKind<Tolvane::PreventiveKitImpl>("preventive kits", &RecordingUpdater::preventiveKits, numberKey,
                                             getter<M::IPreventiveKit>(&PrinterVrelImpl::getPreventiveKits),
                                             dumpPreventiveKit),
        listKind<Tolvane::CondensateCollectorImpl>(
            "condensate collectors", &RecordingUpdater::condensateCollectors, textKey,
            getter<M::ICondensateCollector>(&PrinterVrelImpl::getCondensateCollectors),
            dumpCondensateCollector),
        listKind<Tolvane::WasteCollectorImpl>(
            "waste collectors", &RecordingUpdater::wasteCollectors, numberKey,
            getter<M::IWasteCollector>(&PrinterVrelImpl::getWasteCollectors), dumpWasteCollector),
        listKind<Tolvane::AirflowsKitImpl>("airflows kits", &RecordingUpdater::airflowsKits, textKey,
                                           getter<M::IAirflowsKit>(&PrinterVrelImpl::getAirflowsKits),
                                           dumpAirflowsKit),
        listKind<Tolvane::PrintheadWiperImpl>(
            "printhead wipers", &RecordingUpdater::printheadWipers, wiperKey,
            getter<M::IPrintheadWiper>(&PrinterVrelImpl::getPrintheadWipers), dumpWiper),
    };
}

// One writer announces elements while two readers copy the lists without pause. During the run
// only bounds can be checked; the exact contents are compared after all the threads have joined.
TEST(RootListsTest, EachAnnouncementAppendsOneElementWhileClientsCopyTheLists) {
    constexpr int kRounds = 4;  // wiper identifiers 1 to 4
    LogCapture quiet(kLogError);
    RootRig rig;
    // Added before the threads start, so that initSlots has one slot to build while the readers
    // are running.
    rig.addPrintheadSlot(1);
    const std::vector<ListKind> kinds = allKinds();
    std::atomic<bool> done{false};

    auto reader = [&] {
        // Each reader remembers the last size of each list. Lists only grow in this test, so a
        // smaller size would mean that a copy was taken from a list in the middle of a change.
        std::vector<size_t> seen(kinds.size(), 0);
        std::vector<IPrintheadsSystemVrel::IPrintheadSlot*> slots;
        // The limit on the passes ends a reader even if done were never set; normally the flag
        // stops it earlier.
        for (int pass = 0; pass < 100000 && !done.load(); ++pass) {
            for (size_t k = 0; k < kinds.size(); ++k) {
                const size_t n = kinds[k].ids(rig.root).size();
                EXPECT_GE(n, seen[k]) << kinds[k].title;
                seen[k] = n;
            }
            rig.root.getPrintheadSlots(slots);
            EXPECT_LE(slots.size(), 1u);
        }
    };
    std::thread readerA(reader);
    std::thread readerB(reader);
    std::thread writer([&] {
        for (int n = 1; n <= kRounds; ++n) {
            // The slots are built in the second round, between announcements, so readers may find
            // none or one but never more.
            if (n == 2) {
                rig.root.printheads().initSlots();
            }
            for (const ListKind& kind : kinds) {
                kind.add(rig, n);
            }
        }
        // Set after the last announcement, so the readers keep copying during all the writes
        // unless they reach their limit first.
        done.store(true);
    });
    writer.join();
    readerA.join();
    readerB.join();

    for (const ListKind& kind : kinds) {
        std::vector<std::string> inOrder;
        // Announcements come in the order 1 to 4, so a text kind must list e1, e2, e3, e4 and a
        // numbered kind 1, 2, 3, 4, with none lost or doubled.
        for (int n = 1; n <= kRounds; ++n) {
            inOrder.push_back(kind.textKeys ? textKey(n) : std::to_string(n));
        }
        EXPECT_EQ(kind.ids(rig.root), inOrder) << kind.title;
    }
}

TEST(RootListsTest, AnExistingElementIsNotAddedAgain) {
    LogCapture quiet(kLogError);
    RootRig rig;
    for (const ListKind& kind : allKinds()) {
        kind.add(rig, 1);
        kind.add(rig, 2);
        // Repeats the key of the first element after another was added, so the search has to look
        // further back than the last one. The list stays at 2.
        kind.add(rig, 1);
        EXPECT_EQ(kind.ids(rig.root).size(), 2u) << kind.title;
    }
}

TEST(RootMediaSystemTest, TheFixedSlotsAnswerConstants) {
    RootRig rig;
    IMediaSystemStatusVrel& media = rig.root;
    EXPECT_EQ(media.getMediaSystemStatus(), 0);
    // Filled beforehand so that the empty result shows that the call clears the vector and does
    // not merely add nothing.
    std::vector<std::string> texts{"a", "b"};
    media.getMediaSystemTexts(texts);
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(media.isCutterEnabled());
}

TEST(FillHandleTest, SetsTheNinePointersAndLeavesTheConnection) {
    RootRig rig;
    PrinterVrelHandle handle;
    handle.connection.url = "printer-1";
    handle.connection.pollingTime = 17;
    // A null root is accepted and gives null pointers. The connection values set before must
    // survive this call as well as the next one.
    Tolvane::fillHandle(handle, nullptr);
    EXPECT_EQ(handle.identification, nullptr);
    EXPECT_EQ(handle.maintenance, nullptr);

    Tolvane::fillHandle(handle, &rig.root);
    PrinterVrelImpl* root = &rig.root;
    // Each interface is a separate base of the root and may have its own address, so the root is
    // converted to the matching type before each comparison.
    EXPECT_EQ(handle.identification, static_cast<IIdentificationVrel*>(root));
    EXPECT_EQ(handle.deviceStatus, static_cast<IDeviceStatusVrel*>(root));
    EXPECT_EQ(handle.alertsObserver, root->alertsObserver());
    EXPECT_NE(handle.alertsObserver, nullptr);
    EXPECT_EQ(handle.mediaSystem, static_cast<IMediaSystemStatusVrel*>(root));
    EXPECT_EQ(handle.inkSystem, static_cast<IInkSystemStatusVrel*>(root));
    EXPECT_EQ(handle.printheadsSystem, static_cast<IPrintheadsSystemVrel*>(root));
    EXPECT_EQ(handle.paperList, static_cast<IPaperListStatusVrel*>(root));
    EXPECT_EQ(handle.jobQueueSystem, static_cast<IJobQueueSystemStatusVrel*>(root));
    EXPECT_EQ(handle.maintenance, static_cast<IPrinterMaintenanceStatusVrel*>(root));
    EXPECT_EQ(handle.connection.url, "printer-1");
    EXPECT_EQ(handle.connection.pollingTime, 17u);

    // The handle's interfaces reach the root's objects.
    rig.addPrintheadSlot(5);
    rig.root.printheads().initSlots();
    EXPECT_NE(handle.printheadsSystem->findPrintheadSlot(5), nullptr);
}

// The calls recorded while the rig was built are the yardstick: a new updater must receive the
// same ones in the same order.
TEST(RootSetterTest, AHandOverGivesTheNewUpdaterTheCoreSetters) {
    RootRig rig;
    const std::vector<std::string> first = rig.updater.takeCalls();
    ASSERT_FALSE(first.empty());
    RecordingUpdater next;
    // The hand-over goes through the PrinterSetter interface, and the root has to pass it on to
    // its core printer.
    Tolvane::PrinterSetter& setter = rig.root;
    setter.setUpdater(&next, Tolvane::PrinterGetters{});
    EXPECT_EQ(next.takeCalls(), first);
    // The new updater gets the core's existing setters: the printhead slots lead to the same core
    // printer, and the wiper setter is the very object the first updater holds.
    EXPECT_EQ(next.printheadSlots, static_cast<Tolvane::ISlotPHSetter*>(&rig.root.core()));
    EXPECT_EQ(next.printheadWipers, rig.updater.printheadWipers);
}

}  // namespace
