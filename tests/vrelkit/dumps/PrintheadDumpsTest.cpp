/*
 * Runs the printhead slot dump over stub objects and checks its lines, the order of core and
 * client output, and the return of what it borrowed. The stubs are nested: a slot holds its
 * snapshot, which holds the printhead, and each level can be switched to return null or be filled
 * with other values. The dump walks down this chain, and the slot and its snapshot count what is
 * given back. One test leaves the dump aside and checks the conversion of user-reported status
 * bits in both directions.
 */
#include "vrelkit/PrinterVrel/dumps/PrintheadDumps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DumpJournal.h"
#include "support/PrinterTextLines.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// Answers with fixed values. The text getters return references, so the strings are fields that
// live as long as the stub, and they are public so that the escape test can overwrite them.
class StubPrinthead : public IPrintheadsSystemVrel::IPrintheadSnapshot {
public:
    // Client bits, not core bits: the conversion test below shows that this value becomes 0x100 |
    // 0x1 on the core side.
    uint64_t userReported = 0x1 | 0x1000;
    IPrintheadsSystemVrel::IPrintheadSlot* getPrintheadSlot() override { return nullptr; }
    const std::string& getUUID() override { return uuid_; }
    const std::string& getState() override { return state_; }
    uint64_t getStatus() override { return 5; }
    // Sets bit 32 and bit 1. The core line has room for 32 digits, so only the lower part shows
    // there, ending in 10.
    uint64_t getDetailedStatus() override { return 0x100000002; }
    uint64_t getUserReportedStatus() override { return userReported; }
    const std::string& getSeverity() override { return severity_; }
    const std::string& getPartNumber() override { return part_; }
    const std::string& getSerialNumber() override { return serial_; }
    const std::string& getOrderNumber() override { return order_; }
    int64_t getInkConsumption() override { return 1500; }
    uint32_t getInstallDate() override { return 20260101; }
    uint32_t getUsageTime() override { return 42; }
    uint32_t getMaxRecoveryLevel() override { return 3; }
    // Larger than a signed 32-bit number can hold; printed as signed it would come out as
    // -294967296.
    uint32_t getLastErrorCode() override { return 4000000000u; }
    uint32_t getLastErrorTimeStamp() override { return 7; }
    uint32_t getPaperJams() override { return 2; }
    bool getNonZvInkUsed() override { return false; }
    bool getExpiredInkUsed() override { return true; }
    uint32_t getWarrantyExpDate() override { return 20280101; }
    bool getInWarranty() override { return true; }
    uint32_t getExpirationDate() override { return 20290101; }
    const std::string& getManufacturer() override { return manufacturer_; }
    uint32_t getManufacturingDate() override { return 20250505; }
    uint32_t getNominalLife() override { return 1000; }
    uint32_t getHealthGaugeLevel() override { return 80; }
    TLH_PRINTHEAD_HEALTH_STATUS getHealthStatus() override { return 1; }

    std::string uuid_ = "uuid-1";
    std::string state_ = "ok";
    std::string severity_ = "info";
    std::string part_ = "PH-PART";
    std::string serial_ = "PH-SER";
    std::string order_ = "PH-ORD";
    std::string manufacturer_ = "Maker";
};

// A slot snapshot that counts the printhead snapshots given back.
class StubSlotSnapshot : public IPrintheadsSystemVrel::IPrintheadSlotSnapshot {
public:
    // Together with hasPrinthead this steers how far the dump gets: the flag must be set and the
    // printhead present for anything beyond the slot's first line.
    bool slotFlag = true;
    bool hasPrinthead = true;
    // The numeric colours are separate from colorTexts, so a test can make one invalid or change
    // the text of the other without touching both.
    std::vector<TLH_INK_COLOR> colorValues = {0, 3};
    StubPrinthead printhead;
    int printheadsGivenBack = 0;
    IPrintheadsSystemVrel::IPrintheadSlot* getPrintheadSlot() override { return nullptr; }
    bool getSlotFlag() override { return slotFlag; }
    void getPosition(double* x, double* y) override {
        *x = 1.5;
        *y = 2;
    }
    std::vector<std::string> colorTexts = {"Cyan", "Black"};
    std::vector<std::string> agentTexts = {"ink"};
    void getColors(std::vector<std::string>& colors) override { colors = colorTexts; }
    void getColorsEnumerator(std::vector<TLH_INK_COLOR>& colors) override { colors = colorValues; }
    uint64_t getSlotStatus() override { return 0x2; }
    void getAgents(std::vector<std::string>& agents) override { agents = agentTexts; }
    // Hands out the address of a member, so giving it back frees nothing and the stub can be read
    // after the dump.
    IPrintheadsSystemVrel::IPrintheadSnapshot* getPrintheadSnapshot() override {
        return hasPrinthead ? &printhead : nullptr;
    }
    // Adds 1 only for the very object handed out above; null or a foreign pointer adds 0 and
    // leaves the count short.
    void deletePrintheadSnapshot(IPrintheadsSystemVrel::IPrintheadSnapshot* given) override {
        printheadsGivenBack += given == &printhead;
    }
};

// The top of the chain and the object the tests pass to the dump. It keeps its snapshot as a
// member and counts returns in the same way.
class StubSlot : public IPrintheadsSystemVrel::IPrintheadSlot {
public:
    bool hasSnapshot = true;
    StubSlotSnapshot snapshot;
    int snapshotsGivenBack = 0;
    uint32_t getId() override { return 2; }
    IPrintheadsSystemVrel::IPrintheadSlotSnapshot* getSnapshot() override {
        return hasSnapshot ? &snapshot : nullptr;
    }
    void deleteSnapshot(IPrintheadsSystemVrel::IPrintheadSlotSnapshot* given) override {
        snapshotsGivenBack += given == &snapshot;
    }
    bool subscribe(IPrintheadStatusSubscriber*) override { return false; }
    IPrintheadStatusSubscriber* unsubscribe(IPrintheadStatusSubscriber*) override { return nullptr; }
};

const std::string kHead = "vrel 0 (P1) (PH    )(P1)                 ";

// Besides the golden text, both counts must be exactly 1: 0 would mean a snapshot was kept and 2
// that it was given back twice.
TEST(PrintheadDumpTest, FullSlotGoldenWithCoreLinesBeforeTheirTexts) {
    DumpJournal journal;
    StubSlot slot;
    showPHSlot(&slot, "\t", "P1");
    EXPECT_THAT(journal.take(), ElementsAreArray(DumpJournal::golden("printhead.golden")));
    EXPECT_EQ(slot.snapshot.printheadsGivenBack, 1);
    EXPECT_EQ(slot.snapshotsGivenBack, 1);
}

// Each case breaks the chain at one point and leaves the other conditions good, so each check in
// the dump is tested on its own.
TEST(PrintheadDumpTest, SlotWithoutPrintheadGivesTheHeadLineOnly) {
    struct Case {
        const char* title;
        bool hasSnapshot;
        bool slotFlag;
        bool hasPrinthead;
    };
    for (const Case& c : {Case{"flag clear", true, false, true}, Case{"no slot snapshot", false, true, true},
                          Case{"flag set, no printhead snapshot", true, true, false}}) {
        DumpJournal journal;
        StubSlot slot;
        slot.hasSnapshot = c.hasSnapshot;
        slot.snapshot.slotFlag = c.slotFlag;
        slot.snapshot.hasPrinthead = c.hasPrinthead;
        showPHSlot(&slot, "", "P1");
        EXPECT_THAT(journal.take(), ElementsAre(kHead + "SlotPH 2 {|")) << c.title;
        // An early end must still give the slot snapshot back. Where there was none, nothing may
        // be counted.
        EXPECT_EQ(slot.snapshotsGivenBack, c.hasSnapshot ? 1 : 0) << c.title;
    }
}

// The threshold of 1 drops the client lines, which are written with 0, and shows that the core
// lines do not depend on it.
TEST(PrintheadDumpTest, ClientThresholdOneLeavesTheFourCoreLinesInOrder) {
    DumpJournal journal(1);
    StubSlot slot;
    showPHSlot(&slot, "", "P1");
    const std::vector<std::string> lines = journal.take();
    // ASSERT, because the lines are read by index below and a shorter list would be read past its
    // end.
    ASSERT_THAT(lines, SizeIs(4));
    EXPECT_THAT(lines[0], HasSubstr("core 1 (P1) (PH    )(P1)                 \\tSlot Status(bitset) = "));
    // Status 5 is 101 in binary, after 29 zeros to fill 32 digits.
    EXPECT_THAT(lines[1], HasSubstr("\\tStatus(bitset) = " + std::string(29, '0') + "101|"));
    EXPECT_THAT(lines[2], HasSubstr("\\tDetailedStatus(bitset) = " + std::string(30, '0') + "10|"));
    EXPECT_THAT(lines[3], HasSubstr("\\tUserReportedStatus(bitset) = "));
}

// Sends single core bits to the client side and back, and expects the same bit again. Then it
// checks a combined value and a bit that has no counterpart.
TEST(PrintheadDumpTest, UserReportedBitsMapBackToTheCoreBits) {
    for (int bit = 0; bit < 14; ++bit) {
        const uint64_t core = uint64_t{1} << bit;
        // Bit 12 is left out of the round trip, so 13 of the 14 bits are tested.
        if (core == 0x1000) {
            continue;
        }
        const uint32_t client = TLHconverter::fromTLToVrel(PrintheadUserReportedStatusSet(core));
        EXPECT_EQ(userReportedStatusFromVrel(client).bits, core) << "core bit 0x" << std::hex << core;
    }
    // Two bits at once must each be mapped and then joined: the numbers differ on the two sides,
    // so passing the value through unchanged would fail here.
    EXPECT_EQ(userReportedStatusFromVrel(0x1 | 0x1000).toString(""),
              PrintheadUserReportedStatusSet(0x100 | 0x1).toString(""));
    EXPECT_EQ(userReportedStatusFromVrel(uint64_t{1} << 20).bits, 0u) << "unlisted client bits drop";
}

// Puts 40 in the list of numeric colours. The complaint arrives as a log line with number 2, ahead
// of the slot's other output, and the dump returns normally afterwards.
TEST(PrintheadDumpTest, InvalidColourAssertsAndWritesTheFallback) {
    DumpJournal journal;
    StubSlot slot;
    slot.snapshot.colorValues = {40};
    showPHSlot(&slot, "", "P1");
    const std::vector<std::string> lines = journal.take();
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines[0], HasSubstr("Invalid value of TLH_INK_COLOR!"));
    EXPECT_EQ(lines[0].rfind("core 2 ", 0), 0u) << lines[0];
}

// Each row puts the printer text into one field the slot's dump prints.
TEST(PrintheadDumpTest, PrinterTextsAppearEscaped) {
    // Fills one field only; the dump and the check are the same for each row and stand in the loop
    // below.
    struct Row {
        const char* field;
        void (*fill)(StubSlot& slot, const std::string& text);
    };
    const std::vector<Row> rows = {
        {"color", [](StubSlot& s, const std::string& t) { s.snapshot.colorTexts.at(0) = t; }},
        {"agent", [](StubSlot& s, const std::string& t) { s.snapshot.agentTexts.at(0) = t; }},
        {"UUID", [](StubSlot& s, const std::string& t) { s.snapshot.printhead.uuid_ = t; }},
        {"part number", [](StubSlot& s, const std::string& t) { s.snapshot.printhead.part_ = t; }},
        {"serial number", [](StubSlot& s, const std::string& t) { s.snapshot.printhead.serial_ = t; }},
        {"order number", [](StubSlot& s, const std::string& t) { s.snapshot.printhead.order_ = t; }},
        {"manufacturer", [](StubSlot& s, const std::string& t) { s.snapshot.printhead.manufacturer_ = t; }},
    };
    for (const Row& row : rows) {
        DumpJournal journal;
        // Built anew for each row, so the text of an earlier row is gone and a match can come only
        // from the field under test.
        StubSlot slot;
        row.fill(slot, kPrinterText);
        showPHSlot(&slot, "", "P1");
        expectPrinterTextEscaped(journal.take(), row.field);
    }
}

}  // namespace
