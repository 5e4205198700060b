/*
 * Tests the ink dumps against stub slots, groups and supplies that return fixed values. A test
 * makes a DumpJournal, passes the stubs to the show functions and compares the lines that the
 * journal took. The slot and group stubs also count the snapshots given back to them, so a test
 * can tell whether a dump returned what it took, even when it ended early. Public fields of the
 * stubs let a test change one value or leave a snapshot out.
 */
#include "vrelkit/PrinterVrel/dumps/InkDumps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/DumpJournal.h"
#include "support/PrinterTextLines.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::SizeIs;

// The defaults agree with each other: a level of 527 out of a capacity of 775, both times 10^9, is
// 68 percent. The percentage is a field of its own, so changing it does not change the level.
class StubSupply : public IInkSystemStatusVrel::ISupplySnapshot {
public:
    int32_t supplyType = 1;
    double percent = 68;
    int32_t userStatus = 0;
    IMediaSystemStatusVrel::TLH_SeverityUserReportedStatus getSeverity() override { return 0; }
    std::string getStatusCode() override { return "ok"; }
    TLH_USER_STATUS getUserStatus() override { return userStatus; }
    IInkSystemStatusVrel::ISlot* getSlot() override { return nullptr; }
    std::string brand = "Brand";
    std::string order = "ORD";
    std::string part = "PART";
    std::string serial = "SER";
    std::string getBrand() override { return brand; }
    std::string getOrder() override { return order; }
    std::string getPart() override { return part; }
    std::string getSerial() override { return serial; }
    int64_t getCapacity() override { return 775000000000; }
    int64_t getLevel() override { return 527000000000; }
    double getPercentLevel() override { return percent; }
    int32_t getManufactured() override { return 20250101; }
    int32_t getExpiration() override { return 20270101; }
    int32_t getInstall() override { return 20260101; }
    bool getInwarranty() override { return true; }
    int32_t getSupplyType() override { return supplyType; }
};

// A slot snapshot that counts what is given back; it may give no supply.
class StubSlotSnapshot : public IInkSystemStatusVrel::ISlotSnapshot {
public:
    bool present = true;
    bool hasSupply = true;
    int32_t slotSupplyType = 2;
    StubSupply supply;
    // Compared with the number given back, this shows whether the dump asked for a supply at all;
    // an absent slot must leave it at 0.
    int suppliesTaken = 0;
    int suppliesGivenBack = 0;
    bool getPresent() override { return present; }
    bool getVisible() override { return true; }
    IInkSystemStatusVrel::ISlot* getSlot() override { return nullptr; }
    IInkSystemStatusVrel::ISupplySnapshot* getInkSupplySnapshot() override {
        // A refused request is not counted as taken, so there is nothing to give back for it.
        if (!hasSupply) {
            return nullptr;
        }
        ++suppliesTaken;
        return &supply;
    }
    bool deleteInkSupplySnapshot(IInkSystemStatusVrel::ISupplySnapshot* given) override {
        // The comparison adds 1 for this stub's own supply and 0 for any other pointer, so handing
        // back the wrong object shows up as a count that is too low.
        suppliesGivenBack += given == &supply;
        return true;
    }
    int64_t getCumulativeInk() override { return 1200; }
    int64_t getCumulativeZvInk() override { return 1100; }
    int32_t getSnapshotAttribute() override { return 0; }
    int32_t getSlotSupplyType() override { return slotSupplyType; }
};

// The snapshot is a member and not a new object: getSnapshot lends its address and deleteSnapshot
// only counts, so the slot must outlive the dump.
class StubSlot : public IInkSystemStatusVrel::ISlot {
public:
    bool hasSnapshot = true;
    StubSlotSnapshot snapshot;
    int snapshotsTaken = 0;
    int snapshotsGivenBack = 0;
    std::string color = "Cyan";
    std::string agent = "ink";
    std::string getColor() override { return color; }
    TLH_INK_COLOR getColorEnum() override { return 0; }
    int32_t getId() override { return 1; }
    std::string getAgent() override { return agent; }
    int32_t getIntegerAttribute() override { return 0; }
    int32_t getGroupId() override { return 1; }
    int32_t getReserved() override { return 0; }
    IInkSystemStatusVrel::ISlotSnapshot* getSnapshot() override {
        if (!hasSnapshot) {
            return nullptr;
        }
        ++snapshotsTaken;
        return &snapshot;
    }
    // Forwards to the other overload, so a snapshot is counted and may be refused in the same way
    // whichever one a dump calls.
    IInkSystemStatusVrel::ISlotSnapshot* getSnapshot(int32_t) override { return getSnapshot(); }
    bool deleteSnapshot(IInkSystemStatusVrel::ISlotSnapshot* given) override {
        snapshotsGivenBack += given == &snapshot;
        return true;
    }
    bool subscribe(IStatusSubscriber*) override { return false; }
    bool unsubscribe(IStatusSubscriber*) override { return false; }
};

// The default percentage has no finite decimal form, so the golden lines also fix how it is
// rounded. It is not derived from the capacity and level below.
class StubSupplyGroup : public IInkSystemStatusVrel::ISupplyGroupSnapshot {
public:
    double percent = 100.0 / 3;
    IInkSystemStatusVrel::ISlotGroup* getSlotGroup() override { return nullptr; }
    int64_t getCapacity() override { return 775000000000; }
    int64_t getLevel() override { return 12500000; }
    double getPercentLevel() override { return percent; }
    TLH_GROUP_USER_STATUS getUstatus() override { return 0; }
};

class StubGroupSnapshot : public IInkSystemStatusVrel::ISlotGroupSnapshot {
public:
    IInkSystemStatusVrel::ISlotGroup* getSlotGroup() override { return nullptr; }
    int64_t getCumulativeInk() override { return 3000; }
    int64_t getCumulativeZvInk() override { return 2000; }
    IInkSystemStatusVrel::ISupplyGroupSnapshot* getSupplyGroupSnapshot() override { return nullptr; }
    bool deleteSupplyGroupSnapshot(IInkSystemStatusVrel::ISupplyGroupSnapshot*) override { return false; }
};

class StubGroup : public IInkSystemStatusVrel::ISlotGroup {
public:
    bool hasSnapshot = true;
    StubGroupSnapshot snapshot;
    int snapshotsGivenBack = 0;
    std::string color = "Black";
    std::string agent = "ink";
    std::string getColor() override { return color; }
    TLH_INK_COLOR getColorEnum() override { return 3; }
    int32_t getId() override { return 4; }
    std::string getAgent() override { return agent; }
    void getSlots(std::vector<IInkSystemStatusVrel::ISlot*>&) override {}
    IInkSystemStatusVrel::ISlotGroupSnapshot* getSnapshot() override {
        // Requests are not counted here, unlike in StubSlot; only the snapshots given back are.
        return hasSnapshot ? &snapshot : nullptr;
    }
    bool deleteSnapshot(IInkSystemStatusVrel::ISlotGroupSnapshot* given) override {
        snapshotsGivenBack += given == &snapshot;
        return true;
    }
    bool subscribe(IStatusSubscriber*) override { return false; }
    bool unsubscribe(IStatusSubscriber*) override { return false; }
};

// Covers a slot with a supply, a slot without one, a group and a supply group in a single journal,
// so the golden file fixes the order of the blocks as well as their text. The first slot is
// indented by two spaces.
TEST(InkDumpTest, PresentAndEmptySlotsGroupAndSupplyGroupGolden) {
    DumpJournal journal;
    StubSlot present;
    StubSlot empty;
    empty.snapshot.present = false;
    StubGroup group;
    StubSupplyGroup supplyGroup;
    showInkSlot(&present, "  ", "P1");
    showInkSlot(&empty, "", "P1");
    showInkSlotGroup(&group, "P1");
    // The true asks for the header line, which PercentagesInDefaultNotation leaves out by passing
    // false.
    showInkSupplyGroupSnapshot(&supplyGroup, true, "P1");
    EXPECT_THAT(journal.take(), ElementsAreArray(DumpJournal::golden("ink.golden")));
    // Each snapshot must come back exactly once: 0 would be a leak and 2 a double release. The
    // empty slot still returns its snapshot, though its supply was never requested.
    EXPECT_EQ(present.snapshotsGivenBack, 1);
    EXPECT_EQ(present.snapshot.suppliesGivenBack, 1);
    EXPECT_EQ(empty.snapshotsGivenBack, 1);
    EXPECT_EQ(empty.snapshot.suppliesTaken, 0);
    EXPECT_EQ(group.snapshotsGivenBack, 1);
}

// 0 has a text of its own, while 5 and -1 share another one, so values above and below the known
// range end in the same fallback.
TEST(InkDumpTest, SupplyTypeWords) {
    struct Case {
        int32_t value;
        const char* text;
    };
    for (const Case& c : {Case{0, "Unkown by TLH"}, Case{1, "Supply"}, Case{2, "Reservoir"},
                          Case{5, "Unknwon"}, Case{-1, "Unknwon"}}) {
        EXPECT_EQ(supplyTypeText(c.value), c.text) << c.value;
    }
}

// Default stream notation keeps six significant digits and drops trailing zeros: 68 stays "68" and
// 100.0 / 3 becomes "33.3333".
TEST(InkDumpTest, PercentagesInDefaultNotation) {
    struct Case {
        double percent;
        const char* text;
    };
    for (const Case& c : {Case{68, "68"}, Case{12.5, "12.5"}, Case{100.0 / 3, "33.3333"}}) {
        // A new journal for each row, so that the line indexes below count from the start of this
        // dump.
        DumpJournal journal;
        StubSupplyGroup supplyGroup;
        supplyGroup.percent = c.percent;
        showInkSupplyGroupSnapshot(&supplyGroup, false, "P1");
        const std::vector<std::string> lines = journal.take();
        // An assertion that ends the test, because lines[2] is read next.
        ASSERT_THAT(lines, SizeIs(4)) << "changed false leaves out the header";
        EXPECT_EQ(lines[2],
                  std::string("vrel 1 (P1) (Ink   )(P1)                 \\t% level      = ") + c.text + "|");
    }
}

// A slot without a snapshot still writes its first 4 lines. Without a supply the dump goes on to
// the cumulative values and stops after 8 lines, where a full one has 23.
TEST(InkDumpTest, MissingSnapshotsKeepTheLinesWrittenAndGiveBackWhatWasTaken) {
    DumpJournal journal;
    StubSlot noSnapshot;
    noSnapshot.hasSnapshot = false;
    showInkSlot(&noSnapshot, "", "P1");
    EXPECT_THAT(journal.take(), SizeIs(4));

    StubSlot noSupply;
    noSupply.snapshot.hasSupply = false;
    showInkSlot(&noSupply, "", "P1");
    const std::vector<std::string> lines = journal.take();
    ASSERT_THAT(lines, SizeIs(8));
    EXPECT_EQ(lines.back(), "vrel 1 (P1) (Ink   )(P1)                 \\tcumulative ZV ink = 1100|");
    // The dump ended early for want of a supply, yet the snapshot it had taken must still be
    // returned.
    EXPECT_EQ(noSupply.snapshotsGivenBack, 1);

    StubGroup group;
    group.hasSnapshot = false;
    showInkSlotGroup(&group, "P1");
    EXPECT_THAT(journal.take(), SizeIs(4));
}

TEST(InkDumpTest, UnknownUserStatusAssertsAndWritesTheFallback) {
    DumpJournal journal;
    StubSlot slot;
    // 99 has no text of its own, so the lookup reports an assertion to the core log and the dump
    // writes the fallback.
    slot.snapshot.supply.userStatus = 99;
    showInkSlot(&slot, "", "P1");
    const std::vector<std::string> lines = journal.take();
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 can match only at the start of the line, so this is a test for the
    // prefix.
    EXPECT_EQ(lines[0].rfind("core 2 ", 0), 0u) << "the assertion comes first: " << lines[0];
    EXPECT_THAT(lines, ::testing::Contains(
                           "vrel 1 (P1) (Ink   )(P1)                 \\tUserStatus   = Unknown By TLH|"));
    // Only the dump's own lines are counted, without the assertion; 23 shows that the unknown
    // status did not cut the dump short.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("vrel ", 0) == 0; }),
              23);
}

// Each row puts the printer text into one field a dump prints.
TEST(InkDumpTest, PrinterTextsAppearEscaped) {
    struct Row {
        const char* field;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*fill)(StubSlot& slot, StubGroup& group, const std::string& text);
    };
    const std::vector<Row> rows = {
        {"slot color", [](StubSlot& s, StubGroup&, const std::string& t) { s.color = t; }},
        {"slot agent", [](StubSlot& s, StubGroup&, const std::string& t) { s.agent = t; }},
        {"group color", [](StubSlot&, StubGroup& g, const std::string& t) { g.color = t; }},
        {"group agent", [](StubSlot&, StubGroup& g, const std::string& t) { g.agent = t; }},
        {"supply brand", [](StubSlot& s, StubGroup&, const std::string& t) { s.snapshot.supply.brand = t; }},
        {"supply order", [](StubSlot& s, StubGroup&, const std::string& t) { s.snapshot.supply.order = t; }},
        {"supply part", [](StubSlot& s, StubGroup&, const std::string& t) { s.snapshot.supply.part = t; }},
        {"supply serial",
         [](StubSlot& s, StubGroup&, const std::string& t) { s.snapshot.supply.serial = t; }},
    };
    // Journal and stubs are made anew for each row, so the printer text sits in one field only and
    // a failure points to that field.
    for (const Row& row : rows) {
        DumpJournal journal;
        StubSlot slot;
        StubGroup group;
        row.fill(slot, group, kPrinterText);
        // Both dumps run for every row, as the field may belong to the slot or to the group.
        showInkSlot(&slot, "", "P1");
        showInkSlotGroup(&group, "P1");
        expectPrinterTextEscaped(journal.take(), row.field);
    }
}

}  // namespace
