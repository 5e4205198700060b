/*
 * Pins the exact text of the log blocks written for ink slots, slot groups, supply groups and
 * printhead slots. Each test fills a model object through a fresh snapshot, starts a capture,
 * calls a dump function and compares the delivered lines with the expected list, order included.
 * Most then check that the reference count is back at one, so a dump must return the snapshots it
 * takes. The last test feeds text from a printer through the string fields and expects it escaped
 * in the log but unchanged in the model.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "printer/ink/InkSystemLog.h"
#include "printer/ink/PrintheadLog.h"
#include "printer/ink/SlotGroupImpl.h"
#include "printer/ink/SlotImpl.h"
#include "printer/ink/SlotPHImpl.h"
#include "support/LogCapture.h"
#include "support/PrinterTextLines.h"

namespace {

using Tolvane::SlotGroupImpl;
using Tolvane::SlotImpl;
using Tolvane::SlotPHImpl;
using Lines = std::vector<std::string>;

// The delivered form of a block line for printer "P".
std::string ink(const std::string& text) {
    return "(P) (Ink   )(P)" + blanks(18) + text;
}
std::string ph(const std::string& text) {
    return "(P) (PH    )(P)" + blanks(18) + text;
}

// Checks the level of each captured line and returns the texts alone. Taking the lines also
// empties the capture, so a second call sees what was logged since the first.
Lines linesOf(LogCapture& capture, int expectedLevel) {
    Lines lines;
    for (const auto& line : capture.take()) {
        EXPECT_EQ(line.first, expectedLevel) << line.second;
        lines.push_back(line.second);
    }
    return lines;
}

TEST(InkDumpTest, SlotWithoutSupplyWritesSixLines) {
    SlotImpl slot;
    slot.setId(3);
    slot.setColor("cyan");
    slot.setAgent("marking");
    SlotImpl::SlotSnapshotImpl fresh(&slot);
    fresh.visible = true;
    fresh.slotSupplyType.value = 2;
    // Set on purpose although no supply is present: the cumulative lines belong to the part that
    // is left out, so this volume must not appear.
    fresh.cumulativeInk = Volume(1, 0);
    slot.writeSnapshot(fresh);

    // Created after the model is filled, so what it holds comes from the dump.
    LogCapture capture;
    dumpInkSlot(&slot, "P");
    EXPECT_EQ(linesOf(capture, kLogDetail),
              (Lines{ink("Slot 3 {"), ink("\tcolor        = cyan"), ink("\tagent        = marking"),
                     ink("\tpresent      = no"), ink("\tvisible      = yes"),
                     ink("\tSlot supply type = Reservoir")}));
    EXPECT_EQ(slot.getSlotSnapshot(0)->referenceCount(), 1u);
}

// With a supply present the block grows from 6 to 23 lines. Fields left alone show their defaults,
// such as visible as no and the slot supply type as unknown.
TEST(InkDumpTest, SlotWithSupplyWritesEveryLine) {
    SlotImpl slot;
    slot.setId(12);
    slot.setColor("light-magenta");
    slot.setAgent("fixing");
    SlotImpl::SlotSnapshotImpl fresh(&slot);
    fresh.present = true;
    fresh.cumulativeInk = Volume(1, 500000000);
    // Volumes print as the raw pair of fields, each with its own sign, so this one reads (0,-5)
    // and not as a decimal number.
    fresh.cumulativeZVInk = Volume(0, -5);
    SlotImpl::SupplySnapshotImpl& s = fresh.supply();
    s.statusCode = "0x17";
    s.brand = "ZV";
    s.order = "O-1";
    s.part = "P-2";
    s.serial = "S-3";
    s.capacity = Volume(775, 0);
    s.level = Volume(-2, -250);
    // The fractions in these tests, such as 37.5, 0.125 and -0.25, are exact in binary, so their
    // printed form has no rounding noise.
    s.percentLevel = 37.5;
    // The largest unsigned 32-bit value: printed through a signed type it would come out as -1.
    s.manufactured = 4294967295u;
    s.expiration = 1700000000u;
    // A zero time is still printed, as 0, and its line is not skipped.
    s.install = 0;
    s.inWarranty = true;
    s.supplyType.value = 1;
    // The user status, like the supply type and the severity, is given as a number and printed by
    // name: 16 reads Ready, 1 reads Supply and 2 reads Warning.
    s.userStatus.value = 16;
    s.severity.value = 2;
    slot.writeSnapshot(fresh);

    LogCapture capture;
    dumpInkSlot(&slot, "P");
    EXPECT_EQ(linesOf(capture, kLogDetail), (Lines{ink("Slot 12 {"),
                                                   ink("\tcolor        = light-magenta"),
                                                   ink("\tagent        = fixing"),
                                                   ink("\tpresent      = yes"),
                                                   ink("\tvisible      = no"),
                                                   ink("\tSlot supply type = Unknown By TLH"),
                                                   ink("\tcumulative ink    = (1,500000000)"),
                                                   ink("\tcumulative ZV ink = (0,-5)"),
                                                   ink("\tStatus code  = 0x17"),
                                                   ink("\tbrand        = ZV"),
                                                   ink("\torder        = O-1"),
                                                   ink("\tpart         = P-2"),
                                                   ink("\tserial       = S-3"),
                                                   ink("\tcapacity     =  (775,0)"),
                                                   ink("\tlevel        =  (-2,-250)"),
                                                   ink("\t% level      = 37.5"),
                                                   ink("\tmanufactured = 4294967295"),
                                                   ink("\texpiration   = 1700000000"),
                                                   ink("\tinstall      = 0"),
                                                   ink("\tinwarranty   = yes"),
                                                   ink("\tSupply type  = Supply"),
                                                   ink("\tUserStatus   = Ready"),
                                                   ink("\tSeverity     = Warning")}));
    // The dump reads both the slot snapshot and the supply inside it, so both counts are checked.
    EXPECT_EQ(slot.getSlotSnapshot(0)->referenceCount(), 1u);
    EXPECT_EQ(slot.getSlotSnapshot(0)->supply().referenceCount(), 1u);
}

TEST(InkDumpTest, GroupAndSupplyGroupBlocks) {
    SlotGroupImpl group;
    group.setId(4);
    group.setColor("yellow");
    group.setAgent("marking");
    SlotGroupImpl::SlotGroupSnapshotImpl fresh(&group);
    fresh.cumulativeInk = Volume(1, 500000000);
    fresh.cumulativeZVInk = Volume(-1, -500000000);
    // These supply group values must stay out of the slot group block. They are printed by the
    // separate dump called further down.
    fresh.supplyGroup().capacity = Volume(914400, 0);
    fresh.supplyGroup().level = Volume(0, 125);
    fresh.supplyGroup().percentLevel = 0.125;
    fresh.supplyGroup().userStatus.value = 7;
    group.writeSnapshot(fresh);

    LogCapture capture;
    dumpInkSlotGroup(&group, "P");
    EXPECT_EQ(
        linesOf(capture, kLogDetail),
        (Lines{ink("Group Slot 4 {"), ink("\tcolor        = yellow"), ink("\tagent        = marking"),
               ink("\tcumulative ink    = (1,500000000)"), ink("\tcumulative ZV ink = (-1,-500000000)")}));

    // Takes a reference on the supply group snapshot, which serves both dumps below and is given
    // back before the final count.
    IInkSystemStatus::ISupplyGroupSnapshot* supply = group.getSlotGroupSnapshot(0)->getSupplyGroupSnapshot();
    const Lines body = {ink("\tcapacity     =  (914400,0)"), ink("\tlevel        =  (0,125)"),
                        ink("\t% level      = 0.125"), ink("\tUstatus      = Group low")};
    dumpInkSupplyGroupSnapshot(supply, false, "P");
    EXPECT_EQ(linesOf(capture, kLogDetail), body);
    // The flag adds one header line in front of the same body, which is why the expected list is
    // the body with one line inserted at the start.
    dumpInkSupplyGroupSnapshot(supply, true, "P");
    Lines withHeader = body;
    withHeader.insert(withHeader.begin(), ink("Ink supply group changed! (printer P)"));
    EXPECT_EQ(linesOf(capture, kLogDetail), withHeader);
    group.getSlotGroupSnapshot(0)->deleteSupplyGroupSnapshot(supply);
    EXPECT_EQ(group.getSlotGroupSnapshot(0)->referenceCount(), 1u);
}

TEST(PrintheadLogTest, SlotWithoutPrintheadWritesPositionAndLists) {
    SlotPHImpl slot;
    slot.setId(2);
    SlotPHImpl::SlotSnapshotPHImpl fresh(&slot);
    fresh.positionX = 1.5;
    // Colours are set and agents are not: the agents list must still print its opening and closing
    // lines with nothing between.
    fresh.colors = {"cyan", "magenta"};
    // The slot is not marked present, so the block must end after the lists and this text must not
    // turn up.
    fresh.printhead().uuid = "not written";
    slot.writeSnapshot(fresh);

    LogCapture capture;
    dumpPrintheadSlot(&slot, "P");
    EXPECT_EQ(linesOf(capture, kLogDetail),
              (Lines{ph("SlotPH 2 {"), ph("\tposition X 1.5"), ph("\tposition Y 0"), ph("\tColors  {"),
                     ph("\t\tcyan"), ph("\t\tmagenta"), ph("\t}"), ph("\tAgents  {"), ph("\t}")}));
    EXPECT_EQ(slot.getPrintheadSnapshot(0)->referenceCount(), 1u);
}

// Gives most numeric fields a different small value, so that two lines printing each other's field
// would be noticed.
TEST(PrintheadLogTest, SlotWithPrintheadWritesEveryLine) {
    SlotPHImpl slot;
    slot.setId(5);
    SlotPHImpl::SlotSnapshotPHImpl fresh(&slot);
    fresh.present = true;
    fresh.positionY = -0.25;
    fresh.agents = {"marking"};
    fresh.slotStatus = PrintheadSlotStatusSet(0x2);
    SlotPHImpl::PrintheadSnapshotImpl& h = fresh.printhead();
    h.uuid = "U-1";
    h.state = "ok";
    h.severity = "warning";
    h.partNumber = "PN";
    h.serialNumber = "SN";
    h.orderNumber = "ON";
    // Below the signed 32-bit minimum of -2147483648, so the value must stay 64 bits wide all the
    // way to the text.
    h.inkConsumption = -3000000000LL;
    h.installDate = 1;
    h.usageTime = 2;
    h.maxRecoveryLevel = 3;
    h.lastErrorCode = 4294967295u;
    h.lastErrorTimeStamp = 5;
    h.paperJams = 6;
    h.nonZvInkUsed = false;
    // The expected line shows this flag as 1, while the two other flags print as words, false for
    // the ink used and true for the warranty.
    h.expiredInkUsed = true;
    h.warrantyExpDate = 7;
    h.inWarranty = true;
    h.healthGaugeLevel = 8;
    h.nominalLife = 9;
    h.expirationDate = 10;
    h.manufacturer = "ZV";
    h.manufacturingDate = 11;
    // Bits 1 and 6 are set, so the bit line ends in 01000010 and the name line reads
    // Unknown|Non-ZV.
    h.status = PrintheadStatusSet(0x42);
    h.detailedStatus = PrintheadDetailedStatusSet(0x2);
    // Bits 0 and 10 are set, which takes eleven digits. That is why its expected line has 21 zeros
    // in front and not 24.
    h.userReportedStatus = PrintheadUserReportedStatusSet(0x401);
    h.healthStatus.value = 1;
    slot.writeSnapshot(fresh);

    LogCapture capture;
    dumpPrintheadSlot(&slot, "P");
    // The bit lines are 32 digits wide: these 24 zeros plus the last eight digits written out in
    // each line.
    const std::string zeros(24, '0');
    EXPECT_EQ(linesOf(capture, kLogDetail),
              (Lines{ph("SlotPH 5 {"),
                     ph("\tposition X 0"),
                     ph("\tposition Y -0.25"),
                     ph("\tColors  {"),
                     ph("\t}"),
                     ph("\tAgents  {"),
                     ph("\t\tmarking"),
                     ph("\t}"),
                     ph("\tUUID                   = U-1"),
                     ph("\tState                  = ok"),
                     ph("\tSeverity               = warning"),
                     ph("\tpart number            = PN"),
                     ph("\tserial number          = SN"),
                     ph("\torder number           = ON"),
                     ph("\tInk consumption        = -3000000000 pl"),
                     ph("\tInstall date           = 1"),
                     ph("\tUsage time             = 2"),
                     ph("\tMax recovery level     = 3"),
                     ph("\tLast error code        = 4294967295"),
                     ph("\tLast error time stamp  = 5"),
                     ph("\tPaper jams             = 6"),
                     ph("\tNon zv ink used        = false"),
                     ph("\tExpired ink used       = 1"),
                     ph("\tWarranty exp date      = 7"),
                     ph("\tIn warranty            = true"),
                     ph("\tHealth gauge level     = 8"),
                     ph("\tNominal life           = 9"),
                     ph("\tExpiration date        = 10"),
                     ph("\tManufacturer           = ZV"),
                     ph("\tManufacturering date   = 11"),
                     ph("\tSlot Status(bitset) = " + zeros + "00000010"),
                     ph("\tSlot Status = Present"),
                     ph("\tStatus(bitset) = " + zeros + "01000010"),
                     ph("\tStatus = Unknown|Non-ZV"),
                     ph("\tDetailedStatus(bitset) = " + zeros + "00000010"),
                     ph("\tDetailedStatus = Working"),
                     ph("\tUserReportedStatus(bitset) = " + std::string(21, '0') + "10000000001"),
                     ph("\tUserReportedStatus = Unknown By TLH|Ready"),
                     ph("\tHealthstatus = In warranty")}));
    EXPECT_EQ(slot.getPrintheadSnapshot(0)->referenceCount(), 1u);
    EXPECT_EQ(slot.getPrintheadSnapshot(0)->printhead().referenceCount(), 1u);
}

// The dump of a slot whose supply holds the text in one field, and the
// field as the model keeps it.
std::string dumpedSupply(std::string SlotImpl::SupplySnapshotImpl::*field, const std::string& text) {
    SlotImpl slot;
    SlotImpl::SlotSnapshotImpl fresh(&slot);
    // Without this the dump would leave out the supply lines, and the text would never reach the
    // log.
    fresh.present = true;
    fresh.supply().*field = text;
    slot.writeSnapshot(fresh);
    dumpInkSlot(&slot, "P");
    // Returned by value, because the slot that owns the string is destroyed on return.
    return slot.getSlotSnapshot(0)->supply().*field;
}

// The same for a printhead slot whose printhead holds the text.
std::string dumpedPrinthead(std::string SlotPHImpl::PrintheadSnapshotImpl::*field, const std::string& text) {
    SlotPHImpl slot;
    SlotPHImpl::SlotSnapshotPHImpl fresh(&slot);
    fresh.present = true;
    fresh.printhead().*field = text;
    slot.writeSnapshot(fresh);
    dumpPrintheadSlot(&slot, "P");
    return slot.getPrintheadSnapshot(0)->printhead().*field;
}

// Each row puts the printer text into one field a block prints and returns
// what the model keeps afterwards.
TEST(InkBlockEscapeTest, PrinterTextsAppearEscapedWhileTheModelKeepsThem) {
    using Supply = SlotImpl::SupplySnapshotImpl;
    using Head = SlotPHImpl::PrintheadSnapshotImpl;
    struct Row {
        // Names the row in failure messages. It plays no part in choosing the field.
        const char* field;
        // Holds both the plain lambdas written in the table and those built by the two factories
        // below, which carry a member pointer with them.
        std::function<std::string(const std::string&)> dump;
    };
    auto supply = [](std::string Supply::*field) {
        // The member pointer is captured by value, since the returned function is called long
        // after the factory's parameter is gone.
        return [field](const std::string& text) { return dumpedSupply(field, text); };
    };
    auto head = [](std::string Head::*field) {
        return [field](const std::string& text) { return dumpedPrinthead(field, text); };
    };
    const std::vector<Row> rows = {
        {"group color",
         [](const std::string& text) {
             SlotGroupImpl group;
             // Group and slot colours and agents are set on the object itself, so these rows need
             // no snapshot.
             group.setColor(text);
             dumpInkSlotGroup(&group, "P");
             return group.getColor();
         }},
        {"group agent",
         [](const std::string& text) {
             SlotGroupImpl group;
             group.setAgent(text);
             dumpInkSlotGroup(&group, "P");
             return group.getAgent();
         }},
        {"slot color",
         [](const std::string& text) {
             SlotImpl slot;
             slot.setColor(text);
             dumpInkSlot(&slot, "P");
             return slot.getColor();
         }},
        {"slot agent",
         [](const std::string& text) {
             SlotImpl slot;
             slot.setAgent(text);
             dumpInkSlot(&slot, "P");
             return slot.getAgent();
         }},
        {"supply brand", supply(&Supply::brand)},
        {"supply order", supply(&Supply::order)},
        {"supply part", supply(&Supply::part)},
        {"supply serial", supply(&Supply::serial)},
        {"printhead color",
         [](const std::string& text) {
             SlotPHImpl slot;
             SlotPHImpl::SlotSnapshotPHImpl fresh(&slot);
             // Printhead colours and agents live in the slot snapshot and are printed even without
             // a printhead, so present can stay unset here.
             fresh.colors = {text};
             slot.writeSnapshot(fresh);
             dumpPrintheadSlot(&slot, "P");
             return slot.getPrintheadSnapshot(0)->getColors().at(0);
         }},
        {"printhead agent",
         [](const std::string& text) {
             SlotPHImpl slot;
             SlotPHImpl::SlotSnapshotPHImpl fresh(&slot);
             fresh.agents = {text};
             slot.writeSnapshot(fresh);
             dumpPrintheadSlot(&slot, "P");
             return slot.getPrintheadSnapshot(0)->getAgents().at(0);
         }},
        {"printhead uuid", head(&Head::uuid)},
        {"printhead part number", head(&Head::partNumber)},
        {"printhead serial number", head(&Head::serialNumber)},
        {"printhead order number", head(&Head::orderNumber)},
        {"printhead manufacturer", head(&Head::manufacturer)},
    };
    for (const Row& row : rows) {
        // A new capture for each row keeps the lines of one field from being counted for the next.
        LogCapture capture;
        const std::string kept = row.dump(kPrinterText);
        expectPrinterTextEscaped(capture.texts(), row.field);
        // Escaping belongs to the log output alone: the stored text must equal the input, or
        // clients reading the model would get altered data.
        EXPECT_EQ(kept, kPrinterText) << row.field;
    }
}

}  // namespace
