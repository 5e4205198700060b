// The client media elements over a real core printer: each element relays
// only its own kind, a foreign callback only warns and gives its reference
// back, every core reference taken is given back, the drawer builds one
// device list, the folder properties answer only for a folder, the list
// getters append to or replace the caller's list, and the cutting snapshots'
// getters read their own fields.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ClientMediaSubscriber.h"
#include "MediaRig.h"
#include "support/RecordingCallback.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"
#include "vrelkit/core/AssertionTraces.h"
#include "vrelkit/core/VrelLinesSink.h"

namespace {

using VrelLines = RecordingCallback<37>;

using VrelLinesSink = VrelLinesSinkOf<VrelLines>;

// The sink is a base class, so it is constructed before the rig and destroyed after it, and lines
// written while the rig comes up or goes down still have somewhere to go. The counts in the tests
// depend on lines() handing over what was recorded and starting afresh, which is why several tests
// call it once just to discard earlier output.
class MediaElementTest : public ::testing::Test, protected VrelLinesSink {
protected:
    // Built anew for each test, since gtest constructs a new fixture object per test; changes to
    // core snapshots therefore do not carry over.
    MediaRig rig;
};

// One subscriber is registered with all four elements, so an element that relayed another's change
// would add an extra kind or alter the order. Comparing the whole list catches a missing, a
// doubled and a misdirected call alike.
TEST_F(MediaElementTest, EachElementCallsOnlyItsOwnCallbackOnTheNotifyingThread) {
    ClientMediaSubscriber subscriber;
    ASSERT_TRUE(rig.input.subscribe(&subscriber));
    ASSERT_TRUE(rig.drawerVrel.subscribe(&subscriber));
    ASSERT_TRUE(rig.cutterVrel.subscribe(&subscriber));
    ASSERT_TRUE(rig.folderVrel.subscribe(&subscriber));
    // Drops whatever was written up to and including the subscribing, so the count of three below
    // covers the notifications alone.
    lines();

    // A single thread notifies the four core objects one after another, which makes the expected
    // order of kinds fixed. Nothing the subscriber recorded is read until the join, so the reads
    // below cannot race with the callbacks.
    std::thread updater([&] {
        rig.roll->notifySubscribers();
        rig.drawer->notifySubscribers();
        rig.cutter->notifySubscribers();
        rig.folder->notifySubscribers();
    });
    // The id has to be taken before join(): a joined std::thread answers get_id() with the default
    // "no thread" id, and the comparison below would then fail.
    const std::thread::id updaterId = updater.get_id();
    updater.join();

    EXPECT_EQ(subscriber.kinds(), (std::vector<std::string>{"input", "drawer", "cutting", "output"}));
    // Four copies of the updater's id, one per callback. A relay that handed the work to another
    // thread, or back to the subscribing one, would show a different id here.
    EXPECT_EQ(subscriber.threads(), std::vector<std::thread::id>(4, updaterId));
    std::vector<std::string> texts;
    for (const auto& line : lines()) {
        texts.push_back(line.second);
    }
    // An ASSERT because the lines after it index texts[0] to texts[2]; the entries stand in the
    // order of the notifications, input, drawer, cutter.
    ASSERT_EQ(texts.size(), 3u) << "the output device's relay writes no line";
    EXPECT_NE(texts[0].find("(InDev )(n/a)"), std::string::npos);
    EXPECT_NE(texts[0].find("InputDeviceVrel: on status changed!!!"), std::string::npos);
    EXPECT_NE(texts[1].find("DrawerVrel: on status changed!!!"), std::string::npos);
    EXPECT_NE(texts[2].find("CuttingDeviceVrel: on status changed!!!"), std::string::npos);

    // The first call removes the entry and answers true; the repeat finds nothing to remove and
    // answers false.
    EXPECT_TRUE(rig.input.unsubscribe(&subscriber));
    EXPECT_FALSE(rig.input.unsubscribe(&subscriber)) << "no entry left";
}

// A relay that counts; the foreign callbacks must never reach it.
template <class Snapshot>
struct CountingRelay : Tolvane::IVrelRelay<Snapshot> {
    void relay(Snapshot*) override { ++calls; }
    int calls = 0;
};

// One row per subscription type, each paired with a callback meant for a different kind of
// snapshot.
struct ForeignCase {
    // Printed with a failure through PrintTo. The test names use the row index instead, because
    // gtest names may not hold the spaces and commas found in these titles.
    const char* title;
    // Sends one snapshot with its reference through a foreign callback and
    // answers the relay calls made.
    std::function<int(MediaCore&)> send;
    // Looked up as a substring of the first recorded line, so the prefix in front of it does not
    // have to be repeated in the rows.
    const char* line;
    // gtest finds this friend by argument-dependent lookup when it prints a parameter; without it
    // the struct would be dumped as raw bytes.
    friend void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.title; }
};

class ForeignCallbackTest : public ::testing::TestWithParam<ForeignCase>, protected VrelLinesSink {};

TEST_P(ForeignCallbackTest, WarnsCallsNobodyAndGivesTheReferenceBack) {
    MediaCore core;
    // The four counts are added up so that one test body serves each row, whichever core object
    // its snapshot came from. The sum is compared with itself before and after, so references the
    // core holds on its own account do not matter.
    const uint32_t before =
        core.drawerReferences() + core.rollReferences() + core.folderReferences() + core.cutterReferences();
    // Discards lines written while the core was being built; the exact count of two below relies
    // on it.
    lines();
    EXPECT_EQ(GetParam().send(core), 0);
    EXPECT_EQ(
        core.drawerReferences() + core.rollReferences() + core.folderReferences() + core.cutterReferences(),
        before);
    // Each entry pairs a number with its text. Only the first entry is examined in detail; the
    // second, the echo, is just counted.
    const auto got = lines();
    ASSERT_EQ(got.size(), 2u) << "the line and its warning echo";
    EXPECT_EQ(got[0].first, 2);
    EXPECT_NE(got[0].second.find("(InDev )(n/a)"), std::string::npos) << got[0].second;
    EXPECT_NE(got[0].second.find(GetParam().line), std::string::npos) << got[0].second;
}

// The rows form a ring: input gets a drawer callback, drawer a cutting one, cutting an output one,
// and output an input one. Each subscription type and each snapshot kind thus appears once, though
// not each possible pairing.
INSTANTIATE_TEST_SUITE_P(
    Subscriptions, ForeignCallbackTest,
    ::testing::Values(
        ForeignCase{"input subscription, drawer callback",
                    [](MediaCore& c) {
                        // The relay is typed for the subscription's own snapshot kind and declared
                        // before the subscription, so it outlives the object that holds its
                        // pointer.
                        CountingRelay<IMediaSystemStatus::IInputDeviceSnapshot> relay;
                        Tolvane::InputDeviceSubscription s(&relay);
                        // getSnapshot() takes a reference and the row never gives it back itself.
                        // The count can only return to its earlier value if the foreign callback
                        // releases the snapshot it was passed.
                        s.onDrawerStatusChange(c.drawer->getSnapshot());
                        return relay.calls;
                    },
                    "InputDeviceSubscription::onDrawerStatusChange, this method should NOT be called"},
        ForeignCase{"drawer subscription, cutting callback",
                    [](MediaCore& c) {
                        CountingRelay<IMediaSystemStatus::IDrawerSnapshot> relay;
                        Tolvane::DrawerSubscription s(&relay);
                        s.onCuttingDeviceStatusChange(c.cutter->getSnapshot());
                        return relay.calls;
                    },
                    "DrawerSubscription::onCuttingDeviceStatusChange, this method should NOT be called"},
        ForeignCase{"cutting subscription, output callback",
                    [](MediaCore& c) {
                        CountingRelay<IMediaSystemStatus::ICuttingDeviceSnapshot> relay;
                        Tolvane::CuttingDeviceSubscription s(&relay);
                        s.onOutputStatusChange(c.folder->getSnapshot());
                        return relay.calls;
                    },
                    "CuttingDeviceSubscription::onOutputStatusChange, this method should NOT be called"},
        ForeignCase{"output subscription, input callback",
                    [](MediaCore& c) {
                        CountingRelay<IMediaSystemStatus::IOutputDeviceSnapshot> relay;
                        Tolvane::OutputDeviceSubscription s(&relay);
                        s.onInputStatusChange(c.roll->getSnapshot());
                        return relay.calls;
                    },
                    "OutputDeviceSubscription::onInputStatusChange, this method should NOT be called"}),
    [](const ::testing::TestParamInfo<ForeignCase>& info) { return "Row" + std::to_string(info.index); });

// Pairs a counter with a sequence of calls on the same element, so the one test body can check
// that the sequence leaves the counter where it was.
struct ReferenceCase {
    const char* title;
    // Picks the reference count of the core object the row exercises, for example the roll for the
    // input device. A leak on a different core object would not show in that row.
    std::function<uint32_t(MediaRig&)> held;
    // Subscribes, has the core change, takes and gives back every snapshot
    // the element offers, unsubscribes; answers the relayed calls.
    std::function<size_t(MediaRig&)> walk;
    friend void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.title; }
};

class MediaReferenceTest : public ::testing::TestWithParam<ReferenceCase>, protected VrelLinesSink {};

TEST_P(MediaReferenceTest, EveryCoreReferenceComesBack) {
    MediaRig rig;
    // Read after the rig is complete, so references held by the rig's own elements are part of the
    // baseline and only what the walk leaves behind makes a difference.
    const uint32_t baseline = GetParam().held(rig);
    // Exactly one relayed call is required. Without this check, a walk whose notification never
    // arrived would still balance its references and pass.
    EXPECT_EQ(GetParam().walk(rig), 1u);
    EXPECT_EQ(GetParam().held(rig), baseline);
}

INSTANTIATE_TEST_SUITE_P(
    Elements, MediaReferenceTest,
    ::testing::Values(
        ReferenceCase{"input device with its media supply", [](MediaRig& r) { return r.rollReferences(); },
                      [](MediaRig& r) {
                          ClientMediaSubscriber sub;
                          uint32_t status = 0;
                          // Runs inside notifySubscribers() below. Like the other callbacks in
                          // these rows, it gives back only what it took from the snapshot, never
                          // the snapshot itself; the count must balance without a deleteSnapshot()
                          // here.
                          sub.onInput = [&](IMediaSystemStatusVrel::IInputDeviceSnapshot* s) {
                              PropertyMapVrel unused;
                              status = s->getStatus(unused);
                              s->deleteMediaSupplySnapshot(s->getMediaSupplySnapshot());
                          };
                          r.input.subscribe(&sub);
                          // Passing 0 gives access to the core's cached snapshot without adding a
                          // reference, so this write needs no matching release and leaves the
                          // measured count alone. The status written has bit 23 set.
                          r.roll->addSnapshotReferences(0)->setStatus(OptionalBitset<28>(uint64_t{1} << 23));
                          r.roll->notifySubscribers();
                          // The client sees this status one bit lower: 1 << 23 (8388608) arrives
                          // as 1 << 22 (4194304). As status starts at 0, the check also shows that
                          // the callback ran after the write.
                          EXPECT_EQ(status, 1u << 22);
                          auto* held = r.input.getSnapshot();
                          // The supply is given back through the snapshot it was taken from, so
                          // this has to happen before the snapshot itself is released on the next
                          // line.
                          held->deleteMediaSupplySnapshot(held->getMediaSupplySnapshot());
                          r.input.deleteSnapshot(held);
                          r.input.unsubscribe(&sub);
                          return sub.kinds().size();
                      }},
        ReferenceCase{"drawer", [](MediaRig& r) { return r.drawerReferences(); },
                      [](MediaRig& r) {
                          ClientMediaSubscriber sub;
                          r.drawerVrel.subscribe(&sub);
                          r.drawer->notifySubscribers();
                          // Takes and returns a snapshot outside any callback, so the direct path
                          // is covered as well as the relayed one.
                          r.drawerVrel.deleteSnapshot(r.drawerVrel.getSnapshot());
                          r.drawerVrel.unsubscribe(&sub);
                          return sub.kinds().size();
                      }},
        ReferenceCase{"cutting device with its modules", [](MediaRig& r) { return r.cutterReferences(); },
                      [](MediaRig& r) {
                          ClientMediaSubscriber sub;
                          r.cutterVrel.subscribe(&sub);
                          r.cutter->notifySubscribers();
                          r.cutterVrel.deleteSnapshot(r.cutterVrel.getSnapshot());
                          std::vector<IMediaSystemStatusVrel::ICutterModule*> modules;
                          r.cutterVrel.getCutterModules(modules);
                          // Makes sure the loop below really visits modules; with an empty list
                          // the reference check would pass without testing them.
                          EXPECT_EQ(modules.size(), 2u);
                          for (auto* m : modules) {
                              // Each module hands out its own snapshot and takes it back itself.
                              // The module pointers have no give-back call here, unlike the
                              // outbins in the next row.
                              m->deleteSnapshot(m->getSnapshot());
                          }
                          r.cutterVrel.unsubscribe(&sub);
                          return sub.kinds().size();
                      }},
        ReferenceCase{"output device with its outbin snapshots",
                      [](MediaRig& r) { return r.folderReferences(); },
                      [](MediaRig& r) {
                          ClientMediaSubscriber sub;
                          // Walks the second level of ownership: the output snapshot hands out one
                          // snapshot per outbin, and the whole list is returned through that same
                          // output snapshot while it is still valid inside the callback.
                          sub.onOutput = [](IMediaSystemStatusVrel::IOutputDeviceSnapshot* s) {
                              std::vector<IMediaSystemStatusVrel::IOutbinSnapshot*> outbins;
                              s->getOutbinSnapshots(outbins);
                              EXPECT_EQ(outbins.size(), 2u);
                              s->deleteOutbinSnapshots(outbins);
                          };
                          r.folderVrel.subscribe(&sub);
                          r.folder->notifySubscribers();
                          // Kept open while the outbins are fetched and returned, so the
                          // references of the device snapshot and of the outbin snapshots overlap.
                          auto* snapshot = r.folderVrel.getSnapshot();
                          std::vector<IMediaSystemStatusVrel::IOutbin*> outbins;
                          r.folderVrel.getOutbins(outbins);
                          for (auto* outbin : outbins) {
                              // The expected answer is false even for a snapshot that was just
                              // taken, so callers cannot read the result as a sign of success.
                              EXPECT_FALSE(outbin->deleteSnapshot(outbin->getSnapshot()));
                          }
                          // Outbins obtained from getOutbins() go back as a list, and the call
                          // also empties the caller's vector, leaving no stale pointers in it.
                          r.folderVrel.deleteOutbins(outbins);
                          EXPECT_TRUE(outbins.empty());
                          r.folderVrel.deleteSnapshot(snapshot);
                          r.folderVrel.unsubscribe(&sub);
                          return sub.kinds().size();
                      }}),
    [](const ::testing::TestParamInfo<ReferenceCase>& info) { return "Row" + std::to_string(info.index); });

// The cached snapshot holds the supply current at its construction, so the
// back-end's next write replaces the supply; each holder then gives back the
// supply it took (an over-release would assert, a leak or double free shows
// under ASan when the rig goes).
TEST_F(MediaElementTest, ASupplyReplacedWhileHeldIsGivenBackByEachHolder) {
    ClientMediaSubscriber sub;
    double relayed = 0;
    sub.onInput = [&](IMediaSystemStatusVrel::IInputDeviceSnapshot* s) {
        auto* supply = s->getMediaSupplySnapshot();
        relayed = supply->getLength();
        s->deleteMediaSupplySnapshot(supply);
    };
    rig.input.subscribe(&sub);
    // Taken before the change, together with its supply, so that the notification below happens
    // while a client still holds both.
    auto* held = rig.input.getSnapshot();
    auto* heldSupply = held->getMediaSupplySnapshot();
    LogCapture capture;
    // Length(600.0, 600.0) reaches the client as 25400.0: 600 units at 600 to the inch are one
    // inch, or 25400 microns. The ForUpdate getter is what makes the core put a new supply in
    // place instead of altering the one held above.
    rig.roll->addSnapshotReferences(0)->getMediaSupplySnapshotForUpdate()->setLength(Length(600.0, 600.0));
    rig.roll->notifySubscribers();
    EXPECT_EQ(relayed, 25400.0);
    EXPECT_EQ(heldSupply->getLength(), 0.0) << "the supply held keeps its values";
    // By now the snapshot's current supply is a different object, so the release has to act on the
    // pointer passed in, not on whatever supply the snapshot holds at this moment.
    held->deleteMediaSupplySnapshot(heldSupply);
    // The same held snapshot now answers with the new supply. Holding a device snapshot therefore
    // does not freeze its supply; only a supply already taken keeps its values.
    auto* current = held->getMediaSupplySnapshot();
    EXPECT_EQ(current->getLength(), 25400.0);
    held->deleteMediaSupplySnapshot(current);
    rig.input.deleteSnapshot(held);
    rig.input.unsubscribe(&sub);
    // The check that follows looks for the absence of a text, so pending log output must be
    // written out first; otherwise an assertion still waiting in the queue would go unnoticed.
    LogCapture::flushPending();
    EXPECT_FALSE(capture.contains("TLAssert")) << "no supply given back twice";
}

TEST_F(MediaElementTest, UnitsReachTheClientInMicrons) {
    // Two cases of the conversion: 600 and 600 give 25400 microns, while a first argument of 0.0
    // leaves the 7.5 as it is, with no division by zero.
    rig.roll->setPaperLimits(Length(600.0, 600.0), Length(0.0, 7.5));
    double max = 0;
    double min = 0;
    // The maximum comes first in the argument list; the two different expected values would expose
    // a swap.
    EXPECT_TRUE(rig.input.getPaperLimits(max, min));
    EXPECT_EQ(max, 25400.0);
    EXPECT_EQ(min, 7.5);

    CuttingDevicePhysicalLimitsVrel limits;
    rig.cutterVrel.getPhysicalLimits(limits);
    EXPECT_EQ(limits.minLeftWasteWidth, 12);
    EXPECT_EQ(limits.minRightWasteWidth, 21);
    // Fractions are cut off, not floored. A width such as -21.2 becomes -21, where rounding down
    // would give -22.
    EXPECT_EQ(limits.minPageWidth, -21) << "toward zero";
}

TEST_F(MediaElementTest, DrawerBuildsOneDeviceListOnceItFindsDevices) {
    // A drawer with no input devices yet, used to show that an empty result is not kept as the
    // drawer's final list.
    Tolvane::DrawerImpl* empty = rig.printer.addDrawer(2, 3, "Drawer2");
    Tolvane::DrawerVrelImpl emptyVrel(empty);
    // Starts with a null entry so that the empty check below proves the getter clears the caller's
    // list rather than just adding nothing to it.
    std::vector<IMediaSystemStatusVrel::IInputDevice*> devices{nullptr};
    lines();
    emptyVrel.getInputDevices(devices);
    EXPECT_TRUE(devices.empty());
    // A device added later is found by the next call.
    Tolvane::InputDeviceImpl* tray =
        rig.printer.addInputDevice(OptionalEnum<IMediaSystemTypes::InputId>(true, 10), "tray1",
                                   OptionalEnum<IMediaSystemTypes::InputType>(true, 1),
                                   OptionalEnum<IMediaSystemTypes::InstallationType>(true, 1), empty);
    ASSERT_NE(tray, nullptr);
    emptyVrel.getInputDevices(devices);
    ASSERT_EQ(devices.size(), 1u);
    // The id set on the core was 10 and the client reads 9, one lower.
    EXPECT_EQ(devices[0]->getIdForUI(), 9);
    // The device points back to the client drawer that built it, not to the core drawer.
    EXPECT_EQ(devices[0]->getDrawer(), &emptyVrel);
    const auto got = lines();
    // One line per getInputDevices() call, the first for the empty result and the second after the
    // tray was added.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[0].second.find("(drawerURL)"), std::string::npos) << got[0].second;
    EXPECT_NE(got[0].second.find("found 0, vrelkit returned 0"), std::string::npos) << got[0].second;
    EXPECT_NE(got[1].second.find("found 1, vrelkit returned 1"), std::string::npos) << got[1].second;

    // Two first callers at once get one list.
    std::vector<IMediaSystemStatusVrel::IInputDevice*> a;
    std::vector<IMediaSystemStatusVrel::IInputDevice*> b;
    // Each thread fills its own vector, so the only thing shared is the drawer's list being built.
    // The vectors are read only after both joins.
    std::thread first([&] { rig.drawerVrel.getInputDevices(a); });
    std::thread second([&] { rig.drawerVrel.getInputDevices(b); });
    first.join();
    second.join();
    ASSERT_EQ(a.size(), 1u);
    // The elements are pointers, so equality means both callers received the same device object,
    // not two equal ones.
    EXPECT_EQ(a, b);
    EXPECT_NE(a[0], static_cast<IMediaSystemStatusVrel::IInputDevice*>(&rig.input))
        << "the drawer's own object over the same core device";
    EXPECT_EQ(a[0]->getDrawer(), &rig.drawerVrel);
    // The rig's own input element was not handed out by a drawer, so it has no parent to report,
    // although the drawer's object stands for the same core device.
    EXPECT_EQ(rig.input.getDrawer(), nullptr);
}

TEST_F(MediaElementTest, FolderPropertiesAnswerOnlyForAFolder) {
    FolderPropertiesVrel record;
    // Recognisable values put in beforehand: they must survive the refused call on the stacker and
    // be overwritten by the accepted call on the folder.
    record.minPacketWidth = 5;
    record.foldingStyles.resize(1);
    LogCapture capture;
    rig.stackerVrel.getFolderProperties(record);
    EXPECT_EQ(record.minPacketWidth, 5);
    EXPECT_EQ(record.foldingStyles.size(), 1u);
    EXPECT_EQ(
        takeAssertionTraces(capture, "Invalid call to getFolderProperties for non-folder output device!"),
        (AssertionTraces{1, 1, 0}));

    // The folder still has its default properties, so the 5 becomes 0 and the one folding style
    // disappears. The record is overwritten as a whole, not merged.
    rig.folderVrel.getFolderProperties(record);
    EXPECT_EQ(record.minPacketWidth, 0);
    EXPECT_TRUE(record.foldingStyles.empty()) << "empty core lists empty the record's";

    FolderProperties core;
    FoldingStyle style;
    // Both enum values reach the client one higher: -2 is read back as -1, and -1 as 0. Two
    // different inputs keep the fields apart.
    style.titleBlockPosition = OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition>(true, -2);
    style.outputFaceUpDown = OptionalEnum<IMediaSystemTypes::OutputFaceUpDown>(true, -1);
    core.foldingStyles = {style};
    rig.folder->setFolderProperties(core);
    rig.folderVrel.getFolderProperties(record);
    ASSERT_EQ(record.foldingStyles.size(), 1u);
    EXPECT_EQ(record.foldingStyles[0].titleBlockPosition, -1);
    EXPECT_EQ(record.foldingStyles[0].outputFace, 0);
    // This shorter text also occurs in the stacker's message, so the zeros hold only because the
    // earlier take removed those traces, and because the folder calls added none.
    EXPECT_EQ(takeAssertionTraces(capture, "getFolderProperties"), (AssertionTraces{0, 0, 0}));
}

// Each list getter on a list the caller already filled: the error and
// output lists are appended to (a second call appends again), the outbin
// list is replaced.
struct ListCase {
    const char* title;
    // Fills the core, calls the getter on a list holding one entry of the
    // caller's, and answers the entries as texts.
    std::function<std::vector<std::string>(MediaRig&)> call;
    // The complete list after the call, in order, including the caller's own entry wherever the
    // getter is expected to keep it.
    std::vector<std::string> expected;
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.title; }
};

class MediaListGetterTest : public ::testing::TestWithParam<ListCase>, protected VrelLinesSink {};

TEST_P(MediaListGetterTest, KeepsOrReplacesWhatTheCallerListed) {
    MediaRig rig;
    EXPECT_EQ(GetParam().call(rig), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Getters, MediaListGetterTest,
    ::testing::Values(
        ListCase{"cutting-device errors are appended",
                 [](MediaRig& r) {
                     r.cutter->addSnapshotReferences(0)->setErrors(
                         {CuttingDeviceError{7, "C7", "L7"}, CuttingDeviceError{9, "C9", "L9"}});
                     // The caller's entry has a code and texts that the core does not use, so it
                     // can be told apart in the result.
                     std::vector<CuttingDeviceErrorVrel> errors{CuttingDeviceErrorVrel{1, "mine", "mine"}};
                     auto* snapshot = r.cutterVrel.getSnapshot();
                     snapshot->getErrors(errors);
                     // The second call on the same list shows that nothing is cleared or filtered
                     // for duplicates: 1 entry of the caller's plus 2 and 2 from the core make 5.
                     snapshot->getErrors(errors);
                     r.cutterVrel.deleteSnapshot(snapshot);
                     std::vector<std::string> out;
                     // The errors are read after the snapshot has been given back, which works
                     // because the list holds whole records and not pointers into the snapshot.
                     for (const CuttingDeviceErrorVrel& e : errors) {
                         out.push_back(std::to_string(e.code) + " " + e.customer + " " + e.l10n);
                     }
                     return out;
                 },
                 {"1 mine mine", "7 C7 L7", "9 C9 L9", "7 C7 L7", "9 C9 L9"}},
        ListCase{"supported outputs are appended",
                 [](MediaRig& r) {
                     Tolvane::InputDeviceImpl::OutputTypeList outputs{
                         OptionalEnum<IMediaSystemTypes::OutputDeviceType>(true, 3),
                         OptionalEnum<IMediaSystemTypes::OutputDeviceType>(true, 1)};
                     r.roll->addSnapshotReferences(0)->swapSupportedOutput(outputs);
                     // The braces make a single entry with the value 4, not four entries. The
                     // core's 3 and 1 follow it unchanged and in the core's order.
                     std::vector<int32_t> types{4};
                     auto* snapshot = r.input.getSnapshot();
                     snapshot->getSupportedOutputs(types);
                     snapshot->getSupportedOutputs(types);
                     r.input.deleteSnapshot(snapshot);
                     std::vector<std::string> out;
                     for (int32_t type : types) {
                         out.push_back(std::to_string(type));
                     }
                     return out;
                 },
                 {"4", "3", "1", "3", "1"}},
        ListCase{"outbin snapshots replace the list",
                 [](MediaRig& r) {
                     auto* snapshot = r.folderVrel.getSnapshot();
                     std::vector<IMediaSystemStatusVrel::IOutbinSnapshot*> outbins{nullptr};
                     snapshot->getOutbinSnapshots(outbins);
                     std::vector<std::string> out;
                     for (auto* outbin : outbins) {
                         // If the getter had kept the caller's null entry, it would appear as
                         // "null" in front of "bin1". The ids are copied to text here, before the
                         // outbin snapshots are returned.
                         out.push_back(outbin != nullptr ? outbin->getOutbin()->getIdForPrn() : "null");
                     }
                     snapshot->deleteOutbinSnapshots(outbins);
                     r.folderVrel.deleteSnapshot(snapshot);
                     return out;
                 },
                 {"bin1", "bin2"}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return "Row" + std::to_string(info.index); });

// Every getter of a cutting-device and a cutter-module snapshot reads its own
// core field: the values written are told apart after conversion.
TEST_F(MediaElementTest, CuttingSnapshotsReadEachCoreField) {
    // Writes go to the cached snapshot without taking a reference. After conversion the device
    // getters must yield -1, 1, 0x2A, 3 and 2, all different, so a getter reading a neighbouring
    // field cannot pass.
    auto* core = rig.cutter->addSnapshotReferences(0);
    core->setState(OptionalEnum<IMediaSystemStatus::CuttingDeviceState>(true, 1));
    core->setStatus(OptionalBitset<6>(0x2A));
    // User-reported status and severity arrive one lower, 4 as 3 and 3 as 2, whereas state and
    // status come through unchanged.
    core->setUserReportedStatus(
        OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues>(true, 4));
    core->setSeverity(Tolvane::CuttingDeviceImpl::Severity(true, 3));
    IMediaSystemStatus::ICutterModule* coreModule = rig.cutter->getCutterModules()[0];
    // The interface has to be cast to the concrete snapshot type to reach its setters. This
    // getSnapshot() does take a reference, which is returned once the values are set.
    auto* coreModuleSnapshot =
        static_cast<Tolvane::CuttingDeviceImpl::CutterModuleSnapshotImpl*>(coreModule->getSnapshot());
    coreModuleSnapshot->setState(OptionalEnum<IMediaSystemStatus::CutterModuleState>(true, 2));
    coreModuleSnapshot->setStatus(OptionalBitset<3>(0x5));
    coreModuleSnapshot->setUserReportedStatus(
        OptionalEnum<IMediaSystemStatus::CutterModuleUserReportedStatusValues>(true, 2));
    // A severity of 0 on the core becomes -1 for the client, the lower end of the same shift by
    // one.
    coreModuleSnapshot->setSeverity(Tolvane::CuttingDeviceImpl::Severity(true, 0));
    coreModule->deleteSnapshot(coreModuleSnapshot);

    IMediaSystemStatusVrel::ICuttingDeviceSnapshot* snapshot = rig.cutterVrel.getSnapshot();
    EXPECT_EQ(snapshot->getCuttingDevParent(), -1) << "the core snapshot's fixed identifier";
    EXPECT_EQ(snapshot->getState(), 1);
    EXPECT_EQ(snapshot->getStatus(), 0x2Au);
    EXPECT_EQ(snapshot->getUserReportedStatus(), 3);
    EXPECT_EQ(snapshot->getSeverity(), 2);
    EXPECT_EQ(snapshot->getCuttingDevice(), &rig.cutterVrel);
    // The null entry must vanish even though the cutter has two modules: this getter does not
    // collect them, and module snapshots are obtained from the modules themselves, as below.
    std::vector<IMediaSystemStatusVrel::ICutterModuleSnapshot*> none{nullptr};
    snapshot->getCutterModuleSnapshots(none);
    EXPECT_TRUE(none.empty()) << "the snapshot's own list, empty";
    rig.cutterVrel.deleteSnapshot(snapshot);

    std::vector<IMediaSystemStatusVrel::ICutterModule*> modules;
    rig.cutterVrel.getCutterModules(modules);
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0]->getId(), 0);
    EXPECT_EQ(modules[1]->getId(), 1);
    IMediaSystemStatusVrel::ICutterModuleSnapshot* module = modules[0]->getSnapshot();
    // For both modules this getter answers the same number as the module's own getId(), 0 here and
    // 1 for the second.
    EXPECT_EQ(module->getParentDevice(), 0);
    EXPECT_EQ(module->getState(), 2);
    EXPECT_EQ(module->getStatus(), 0x5u);
    EXPECT_EQ(module->getUserReportedStatus(), 1);
    EXPECT_EQ(module->getSeverity(), -1);
    EXPECT_EQ(module->getCutterModule(), modules[0]);
    modules[0]->deleteSnapshot(module);
    // Reading the second module as well rules out a getter that answers a constant 0 for the
    // parent.
    IMediaSystemStatusVrel::ICutterModuleSnapshot* second = modules[1]->getSnapshot();
    EXPECT_EQ(second->getParentDevice(), 1);
    modules[1]->deleteSnapshot(second);
}

}  // namespace
