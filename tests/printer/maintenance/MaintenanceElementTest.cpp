/*
 * Checks the maintenance elements: their starting values, the reference counts on their snapshots,
 * the update that stores a new reading, and the comparison that decides whether a reading is a
 * change. An element owns one current snapshot; getSnapshot() adds a reference that deleteSnapshot
 * must give back, while getSnapshot(0) only looks. An update fills a fresh snapshot, finds the
 * element by key or appends and announces it, and notifies subscribers only if the fresh values
 * differ. Most tests end by checking that the count is back to one, the element's own reference.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "printer/maintenance/AirflowsKitImpl.h"
#include "printer/maintenance/CartridgeImpl.h"
#include "printer/maintenance/CondensateCollectorImpl.h"
#include "printer/maintenance/FilterImpl.h"
#include "printer/maintenance/LiquidTankImpl.h"
#include "printer/maintenance/MaintenanceLog.h"
#include "printer/maintenance/MaintenanceUpdate.h"
#include "printer/maintenance/PreventiveKitImpl.h"
#include "printer/maintenance/PrintheadWiperImpl.h"
#include "printer/maintenance/WasteCollectorImpl.h"
#include "support/LogCapture.h"

namespace {

using namespace Tolvane;
using IMS = IPrinterMaintenanceStatus;

// Casts sideways from the client interface to the counting base, so the snapshot's real type must
// derive from SnapshotRefCount. The count covers the element's own reference plus those handed
// out.
template <class Snapshot>
uint32_t references(Snapshot* snapshot) {
    return dynamic_cast<SnapshotRefCount*>(snapshot)->referenceCount();
}

// A client subscriber: records what it is handed and gives it back through
// the snapshot's tree element, as the client layer does.
template <class ISnap, class Key>
class ClientSubscriber : public IMS::ITreeMaintenanceElement<ISnap, Key>::IStatusSubscriber {
public:
    void onStatusChange(ISnap* snapshot) override {
        // The count is read before the release, so it still includes the reference this call was
        // given. Releasing first would make each recorded number one lower.
        referencesSeen.push_back(references(snapshot));
        snapshot->getTreeElement()->deleteSnapshot(snapshot);
    }
    std::vector<uint32_t> referencesSeen;
};

TEST(MaintenanceElementTest, NewElementsHoldTheirInitialKeysAndDefaults) {
    PrintheadWiperImpl wiper;
    EXPECT_TRUE(wiper.getId().valid);
    EXPECT_EQ(wiper.getId().value, 0);
    // This call adds a reference, so each block ends with deleteSnapshot; one left over would be
    // reported when the element is destroyed.
    auto* ws = wiper.getSnapshot();
    EXPECT_EQ(ws->getTreeElement(), &wiper);
    // A wiper starts with a set but empty status, whereas the tank, kit, cartridge and filter
    // start with bit 0x1. The starting ids differ by kind as well: an optional 0 for the wiper, a
    // plain 0 for the waste collector, -1 for the kit and empty text for the tank and cartridge.
    EXPECT_TRUE(ws->getStatus().set);
    EXPECT_EQ(ws->getStatus().bits, 0u);
    EXPECT_EQ(ws->getTotalLength().value, 0);
    EXPECT_EQ(ws->getTotalLength().resolution, 9600u);
    EXPECT_EQ(ws->getState().value, 0);
    wiper.deleteSnapshot(ws);

    LiquidTankImpl tank;
    EXPECT_EQ(tank.getId(), "");
    auto* ts = tank.getSnapshot();
    EXPECT_EQ(ts->getStatus().bits, 0x1u);
    EXPECT_TRUE(ts->getLiquidType().valid);
    EXPECT_EQ(ts->getCapacity(), Volume(0, 0));
    tank.deleteSnapshot(ts);

    WasteCollectorImpl waste;
    EXPECT_EQ(waste.getId(), 0);
    auto* wc = waste.getSnapshot();
    EXPECT_EQ(wc->getIdentifier().value, 0);
    EXPECT_EQ(wc->getStatus().value, 0);
    EXPECT_EQ(wc->getManufacturer(), "");
    waste.deleteSnapshot(wc);

    PreventiveKitImpl kit;
    EXPECT_EQ(kit.getId(), -1);
    auto* ks = kit.getSnapshot();
    EXPECT_EQ(ks->getId(), -1);
    EXPECT_EQ(ks->getStatuses().bits, 0x1u);
    kit.deleteSnapshot(ks);

    CartridgeImpl cartridge;
    auto* cs = cartridge.getSnapshot();
    EXPECT_EQ(cs->getId(), "");
    EXPECT_EQ(cs->getStatus().bits, 0x1u);
    EXPECT_TRUE(cs->getState().valid);
    cartridge.deleteSnapshot(cs);

    FilterImpl filter;
    auto* fs = filter.getSnapshot();
    EXPECT_EQ(fs->getStatus().bits, 0x1u);
    EXPECT_EQ(fs->getUsageTime(), 0u);
    filter.deleteSnapshot(fs);

    CondensateCollectorImpl condensate;
    AirflowsKitImpl airflows;
    // With argument 0 no reference is added, so the pointer can be used directly and nothing has
    // to be given back.
    EXPECT_EQ(condensate.getSnapshot(0)->getTotalCapacity(), Volume(0, 0));
    EXPECT_EQ(airflows.getSnapshot(0)->getInstallationDate(), 0u);
}

TEST(MaintenanceElementTest, SubscribersReceiveOneReferenceEach) {
    CartridgeImpl element;
    ClientSubscriber<IMS::ICartridgeSnapshot, std::string> a, b;
    element.notifySubscribers();
    EXPECT_EQ(references(element.getSnapshot(0)), 1u);

    // A null subscriber is refused, but the same subscriber may be added twice. It is then called
    // twice, receives two references and has to be removed twice.
    EXPECT_FALSE(element.subscribe(nullptr));
    ASSERT_TRUE(element.subscribe(&a));
    ASSERT_TRUE(element.subscribe(&a));
    ASSERT_TRUE(element.subscribe(&b));
    Distance unit = element.combinedChangeUnit();
    EXPECT_EQ(unit.value, 1);
    EXPECT_EQ(unit.resolution, 9600u);

    element.notifySubscribers();
    // All references are taken before the first call.
    EXPECT_EQ(a.referencesSeen, (std::vector<uint32_t>{4, 3}));
    EXPECT_EQ(b.referencesSeen, std::vector<uint32_t>{2});
    EXPECT_EQ(references(element.getSnapshot(0)), 1u);

    EXPECT_EQ(element.unsubscribe(&a), &a);
    EXPECT_EQ(element.unsubscribe(&a), &a);
    // Each unsubscribe removes one entry and returns it. After two removals none is left for a,
    // and the result is null although b is still subscribed.
    EXPECT_EQ(element.unsubscribe(&a), nullptr);
}

TEST(MaintenanceElementTest, OverReleaseKeepsTheSnapshotAndDestructionReportsReferencesLeft) {
    LogCapture capture;
    {
        FilterImpl element;
        auto* snapshot = element.getSnapshot();
        // The count goes from 1 to 2 with getSnapshot and back to 1 here. The next release would
        // take the element's own reference, so it is ignored, and so is null.
        element.deleteSnapshot(snapshot);
        element.deleteSnapshot(snapshot);  // one too many: the element keeps it
        element.deleteSnapshot(nullptr);
        EXPECT_EQ(references(element.getSnapshot(0)), 1u);
        // This reference is left open on purpose. The count is 2 when the scope ends, the element
        // drops its own, and the one remaining is the number in the expected message.
        EXPECT_EQ(element.getSnapshot(), snapshot);  // kept for the end
    }
    // Must come after the inner scope, whose end writes the report, and before the captured lines
    // are read.
    LogCapture::flushPending();
    // One failed assertion is logged as three lines with different headers and this same tail. The
    // runs of blanks are part of the exact comparison.
    const std::string text = blanks(14) + "(TL    )()" + blanks(19) +
                             "Error: in the CTreeElement system - when deleting snapshot, still references "
                             "pointing to the object. Number of references: 1";
    auto lines = capture.texts();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "(N/A) (Core  )(N/A)" + blanks(16) + "TLAssert, ASSERTION FAILED: " + text);
    EXPECT_EQ(lines[1], "(N/A) (WARNING)" + blanks(16) + "(TL    )(N/A)" + blanks(16) +
                            "TLAssert, ASSERTION FAILED: " + text);
    EXPECT_EQ(lines[2], "(n/a) (ASSERT) " + text);
}

// A test writer driving the update of one kind as the back-end does.
class CartridgeReads : public MaintenanceSetter<IMS::ICartridgeElement, std::string>::ISubscriber {
public:
    // The defaults are the baseline for the change rows below. Presence is true so that leaving it
    // out, which yields false, counts as a difference.
    struct Reading {
        std::string id;
        bool present = true;
        OptionalEnum<MaintenanceCartridgeState> state{true, 1};
        MaintenanceCartridgeStatus status{0x2};
        double level = 0.5;
    };

    // The key is passed for the lookup, and the lambda fills the fresh snapshot. Passing this
    // makes the object the receiver of onElementAdded.
    IMS::ICartridgeElement* read(const Reading& r, bool omitPresence = false) {
        return updateMaintenanceElement<CartridgeImpl>(
            list, r.id,
            [&](CartridgeSnapshotImpl& fresh) {
                fresh.id = r.id;
                // Skipping the assignment leaves the fresh snapshot's default, false. A fresh
                // snapshot does not start from the element's previous values, so a field the
                // writer omits is reset rather than kept.
                if (!omitPresence) {
                    fresh.isPresent = r.present;
                }
                fresh.state = r.state;
                fresh.status = r.status;
                fresh.levelPercentage = r.level;
            },
            this, dumpCartridge, "P");
    }

    void onElementAdded(IMS::ICartridgeElement* element) override {
        // Announced after the append, with its first values written.
        EXPECT_EQ(list.back(), element);
        auto* snapshot = element->getSnapshot();
        addedPresent.push_back(snapshot->getIsPresent());
        element->deleteSnapshot(snapshot);
        // Subscribing during the announcement means that the first reading causes no notification,
        // while the next changed reading does.
        element->subscribe(&subscriber);
    }

    // The list holds plain pointers and owns the elements. This body runs before the members are
    // destroyed, so the subscriber still exists while the elements that point to it are deleted.
    ~CartridgeReads() {
        for (auto* element : list) {
            delete element;
        }
    }

    std::vector<IMS::ICartridgeElement*> list;
    std::vector<bool> addedPresent;
    ClientSubscriber<IMS::ICartridgeSnapshot, std::string> subscriber;
};

TEST(MaintenanceUpdateTest, NewElementIsAnnouncedNotNotifiedAndLogged) {
    LogCapture capture;
    CartridgeReads reads;
    IMS::ICartridgeElement* element = reads.read({"C1"});
    ASSERT_EQ(reads.list.size(), 1u);
    EXPECT_EQ(element->getId(), "C1");
    EXPECT_EQ(reads.addedPresent, std::vector<bool>{true});
    // The element was subscribed to while it was being announced, so an update that also notified
    // for new elements would leave an entry here.
    EXPECT_TRUE(reads.subscriber.referencesSeen.empty());
    EXPECT_EQ(capture.count("Cartridge C1 {"), 1u);
    // The writer and the announcement gave back what they took.
    EXPECT_EQ(references(static_cast<CartridgeImpl*>(element)->getSnapshot(0)), 1u);
}

TEST(MaintenanceUpdateTest, RereadsNotifyOnlyRealChangesAndAlwaysLog) {
    struct Row {
        const char* what;
        std::function<void(CartridgeReads::Reading&)> change;
        bool omitPresence;
        bool notified;
    };
    // DBL_EPSILON is 2^-52, and the next double above 0.5 is only 2^-53 away, so that row counts
    // as equal. A difference of exactly DBL_EPSILON already counts as a change. The valid and set
    // flags are not compared, so altering just a flag notifies nobody.
    const Row rows[] = {
        {"unchanged", [](CartridgeReads::Reading&) {}, false, false},
        {"real below DBL_EPSILON", [](CartridgeReads::Reading& r) { r.level = std::nextafter(0.5, 1.0); },
         false, false},
        {"real by DBL_EPSILON", [](CartridgeReads::Reading& r) { r.level = 0.5 + DBL_EPSILON; }, false, true},
        {"state valid flag", [](CartridgeReads::Reading& r) { r.state.valid = false; }, false, false},
        {"status set flag", [](CartridgeReads::Reading& r) { r.status.set = false; }, false, false},
        {"state", [](CartridgeReads::Reading& r) { r.state.value = 3; }, false, true},
        {"status bits", [](CartridgeReads::Reading& r) { r.status.bits = 0x6; }, false, true},
        {"presence omitted", [](CartridgeReads::Reading&) {}, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LogCapture capture;
        CartridgeReads reads;
        CartridgeReads::Reading reading{"C1"};
        reads.read(reading);
        // Drops the block logged by the first reading, so that the count below covers the second
        // reading alone.
        capture.take();
        row.change(reading);
        IMS::ICartridgeElement* element = reads.read(reading, row.omitPresence);

        EXPECT_EQ(reads.list.size(), 1u);
        EXPECT_EQ(reads.addedPresent.size(), 1u);
        EXPECT_EQ(reads.subscriber.referencesSeen.size(), row.notified ? 1u : 0u);
        EXPECT_EQ(capture.count("Cartridge C1 {"), 1u);  // the block, changed or not
        auto* snapshot = element->getSnapshot();
        EXPECT_EQ(snapshot->getIsPresent(), !row.omitPresence);  // an omitted value is reset
        // The flags do not trigger a copy, but they travel with one. They are therefore compared
        // with the reading only in rows where some other field changed.
        if (row.notified) {
            // The new values, flags included, were copied in.
            EXPECT_EQ(snapshot->getState().valid, reading.state.valid);
            EXPECT_EQ(snapshot->getLevelPercentage(), reading.level);
        }
        element->deleteSnapshot(snapshot);
        // Back to 1 shows that the update, the subscriber and this test each returned what they
        // took, on both the notified and the silent path.
        EXPECT_EQ(references(static_cast<CartridgeImpl*>(element)->getSnapshot(0)), 1u);
    }
}

TEST(MaintenanceUpdateTest, ElementsAreFoundByKeyAndAddedInOrder) {
    LogCapture capture;
    CartridgeReads reads;
    IMS::ICartridgeElement* first = reads.read({"C1"});
    IMS::ICartridgeElement* second = reads.read({"C2"});
    EXPECT_NE(first, second);
    // Reading C1 again after C2 must return the first element without a new entry or announcement;
    // the three reads give two of each.
    EXPECT_EQ(reads.read({"C1"}), first);
    EXPECT_EQ(reads.list, (std::vector<IMS::ICartridgeElement*>{first, second}));
    EXPECT_EQ(reads.addedPresent.size(), 2u);
}

TEST(MaintenanceUpdateTest, NoAnnouncementWithoutASubscriber) {
    LogCapture capture;
    std::vector<IMS::IPreventiveKitElement*> kits;
    auto fill = [](PreventiveKitSnapshotImpl& fresh) {
        fresh.id = 4;
        fresh.percentageConsumed = 12.0;
    };
    // A null subscriber is allowed: the element is still created, appended and returned. The
    // second call finds it by key 4.
    IMS::IPreventiveKitElement* kit =
        updateMaintenanceElement<PreventiveKitImpl>(kits, 4, fill, nullptr, dumpPreventiveKit, "P");
    EXPECT_EQ(kit->getId(), 4);
    EXPECT_EQ(kits.size(), 1u);
    EXPECT_EQ(updateMaintenanceElement<PreventiveKitImpl>(kits, 4, fill, nullptr, dumpPreventiveKit, "P"),
              kit);
    // The vector does not own its elements. Both calls returned the same pointer, so it is deleted
    // once.
    delete kit;
}

// Single-field changes against equal readings, for the kinds whose reals
// compare in different ways.
template <class Element>
void expectEquality(const char* what, const std::function<void(typename Element::SnapshotImpl&)>& change,
                    bool equal) {
    SCOPED_TRACE(what);
    Element element;
    // Both snapshots start from the same defaults and only b is altered, so the result depends on
    // that one field. Comparing in both directions also catches an operator that is not symmetric.
    typename Element::SnapshotImpl a(&element), b(&element);
    change(b);
    EXPECT_EQ(a == b, equal);
    EXPECT_EQ(b == a, equal);
}

double oneBitAbove(double v) {
    // The target 2 * v + 1 lies above v for any v greater than -1, so the step goes upwards. For
    // 0.0 the target is 1 and the result is the smallest positive double, far below DBL_EPSILON.
    return std::nextafter(v, 2 * v + 1);
}

TEST(MaintenanceEqualityTest, WiperTankAndWasteCollectorRealsCompareExactly) {
    using Wiper = PrintheadWiperSnapshotImpl;
    // The smallest possible step away from zero already makes two wipers differ. The same step on
    // a preventive kit counts as equal, so one shared comparison for reals would change the
    // behaviour of one group.
    expectEquality<PrintheadWiperImpl>(
        "wiper percentage", [](Wiper& s) { s.percentage = oneBitAbove(0.0); }, false);
    expectEquality<PrintheadWiperImpl>(
        "wiper remaining capacity", [](Wiper& s) { s.remainingCapacity = std::nextafter(0.0f, 1.0f); },
        false);
    expectEquality<PrintheadWiperImpl>(
        "wiper state valid flag", [](Wiper& s) { s.state.valid = false; }, true);
    expectEquality<PrintheadWiperImpl>(
        "wiper status set flag", [](Wiper& s) { s.status.set = false; }, true);
    expectEquality<PrintheadWiperImpl>(
        "wiper status", [](Wiper& s) { s.status.bits = 0x100; }, false);
    expectEquality<PrintheadWiperImpl>(
        "wiper length 1 inch in other units", [](Wiper& s) { s.totalLength = Distance(1, 1u); }, false);
    {
        PrintheadWiperImpl element;
        Wiper a(&element), b(&element);
        // 9600 units at 9600 per inch and 1 unit at 1 per inch are the same length. Distance
        // compares the length itself, not value and resolution separately, so a change of unit
        // alone is no change.
        a.totalLength = Distance(9600, 9600u);
        b.totalLength = Distance(1, 1u);
        EXPECT_TRUE(a == b);
    }

    using Tank = LiquidTankSnapshotImpl;
    expectEquality<LiquidTankImpl>(
        "tank level percentage", [](Tank& s) { s.levelPercentage = std::nextafter(0.0f, 1.0f); }, false);
    expectEquality<LiquidTankImpl>(
        "tank status set flag", [](Tank& s) { s.status.set = false; }, true);
    expectEquality<LiquidTankImpl>(
        "tank liquid type valid flag", [](Tank& s) { s.liquidType.valid = false; }, true);
    expectEquality<LiquidTankImpl>(
        "tank supported type", [](Tank& s) { s.supportedLiquidType.value = 1; }, false);
    expectEquality<LiquidTankImpl>(
        "tank level", [](Tank& s) { s.level = Volume(0, 1); }, false);

    using Waste = WasteCollectorSnapshotImpl;
    expectEquality<WasteCollectorImpl>(
        "waste level percentage", [](Waste& s) { s.levelPercentage = oneBitAbove(0.0); }, false);
    expectEquality<WasteCollectorImpl>(
        "waste remaining capacity", [](Waste& s) { s.remainingCapacityPercentage = oneBitAbove(0.0); },
        false);
    expectEquality<WasteCollectorImpl>(
        "waste identifier valid flag", [](Waste& s) { s.identifier.valid = false; }, true);
    expectEquality<WasteCollectorImpl>(
        "waste identifier", [](Waste& s) { s.identifier.value = 2; }, false);
    expectEquality<WasteCollectorImpl>(
        "waste installation date", [](Waste& s) { s.installationDate = 1; }, false);
}

TEST(MaintenanceEqualityTest, OtherKindsCompareRealsWithinDblEpsilon) {
    using Kit = PreventiveKitSnapshotImpl;
    // Here the difference must reach DBL_EPSILON, about 2.2e-16, to count. The smallest double and
    // the 1e-17 used below stay under it, while exactly DBL_EPSILON in the next check makes the
    // kits differ.
    expectEquality<PreventiveKitImpl>(
        "kit consumed below epsilon", [](Kit& s) { s.percentageConsumed = oneBitAbove(0.0); }, true);
    expectEquality<PreventiveKitImpl>(
        "kit consumed by epsilon", [](Kit& s) { s.percentageConsumed = DBL_EPSILON; }, false);
    expectEquality<PreventiveKitImpl>(
        "kit statuses set flag", [](Kit& s) { s.statuses.set = false; }, true);
    expectEquality<PreventiveKitImpl>(
        "kit id", [](Kit& s) { s.id = 0; }, false);
    expectEquality<PreventiveKitImpl>(
        "kit pmk id", [](Kit& s) { s.pmkId = "PMK0"; }, false);

    using Condensate = CondensateCollectorSnapshotImpl;
    expectEquality<CondensateCollectorImpl>(
        "condensate usage below epsilon", [](Condensate& s) { s.usagePercentage = 1e-17; }, true);
    expectEquality<CondensateCollectorImpl>(
        "condensate capacity", [](Condensate& s) { s.totalCapacity = Volume(0, 1); }, false);
    using Airflows = AirflowsKitSnapshotImpl;
    expectEquality<AirflowsKitImpl>(
        "airflows remaining below epsilon", [](Airflows& s) { s.remainingCapacityPercentage = 1e-17; }, true);
    expectEquality<AirflowsKitImpl>(
        "airflows state", [](Airflows& s) { s.state.value = 5; }, false);
    using Filter = FilterSnapshotImpl;
    expectEquality<FilterImpl>(
        "filter usage time", [](Filter& s) { s.usageTime = 1; }, false);
    expectEquality<FilterImpl>(
        "filter name", [](Filter& s) { s.name = "n"; }, false);
    // A difference involving NaN is NaN and is not smaller than anything, so a NaN level never
    // passes as equal to the default level.
    expectEquality<FilterImpl>(
        "filter level NaN", [](Filter& s) { s.levelPercentage = std::nan(""); }, false);
}

TEST(MaintenanceEqualityTest, WasteCollectorAssignmentCopiesFieldsButNotTheCount) {
    WasteCollectorImpl element;
    WasteCollectorSnapshotImpl fresh(&element);
    fresh.partNumber = "W-1";
    fresh.capacity = Volume(3, 0);
    fresh.status.value = 2;
    // Taken before the update on purpose: the checks below read the new values through this old
    // pointer, which shows that the update writes into the existing snapshot instead of replacing
    // it.
    auto* current = element.getSnapshot();
    // The result tells whether anything changed: true for the first call, false for the second,
    // when the stored values already equal the fresh ones.
    EXPECT_TRUE(element.updateSnapshot(fresh));
    EXPECT_FALSE(element.updateSnapshot(fresh));
    EXPECT_EQ(current->getPartNumber(), "W-1");
    EXPECT_EQ(current->getCapacity(), Volume(3, 0));
    EXPECT_EQ(current->getTreeElement(), &element);
    // The element and this test hold one reference each. Copying the count along with the fields
    // would have overwritten the 2 with the fresh snapshot's 1, and a later release would no
    // longer match.
    EXPECT_EQ(references(current), 2u);
    EXPECT_EQ(fresh.referenceCount(), 1u);
    element.deleteSnapshot(current);
}

}  // namespace
