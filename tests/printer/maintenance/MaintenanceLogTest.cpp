/*
 * Compares the log text of maintenance elements such as cartridges, filters and tanks with the
 * exact lines expected. A test sets a key, publishes a filled snapshot through write, calls the
 * dump with a printer name, and checks the lines from block against text built by maint. A dump
 * reads the element's current snapshot, so write has to come first; without it the defaults are
 * printed. LogCapture is the shared state, and block empties it so that one test can check several
 * dumps in turn.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "printer/maintenance/AirflowsKitImpl.h"
#include "printer/maintenance/CartridgeImpl.h"
#include "printer/maintenance/CondensateCollectorImpl.h"
#include "printer/maintenance/FilterImpl.h"
#include "printer/maintenance/LiquidTankImpl.h"
#include "printer/maintenance/MaintenanceLog.h"
#include "printer/maintenance/PreventiveKitImpl.h"
#include "printer/maintenance/PrintheadWiperImpl.h"
#include "printer/maintenance/WasteCollectorImpl.h"
#include "support/LogCapture.h"
#include "support/PrinterTextLines.h"

namespace {

using namespace Tolvane;
using Lines = std::vector<std::string>;

// Builds the expected start of a line: the name in parentheses, the tag, then the name again in a
// column that is 21 characters wide with its parentheses. "(P)" takes 3 of them, hence the 18
// blanks, so this fits only dumps called with the name "P".
std::string maint(const std::string& text) {
    return "(P) (Maint)(P)" + blanks(18) + text;
}

// Takes the lines captured since the previous call, so indexes start at 0 again for each dump. A
// line at a level other than kLogDetail is reported but still returned, because EXPECT does not
// stop the function.
Lines block(LogCapture& capture) {
    Lines lines;
    for (const auto& line : capture.take()) {
        EXPECT_EQ(line.first, kLogDetail) << line.second;
        lines.push_back(line.second);
    }
    return lines;
}

// Publishes a new snapshot instead of editing the current one. A field that fill leaves alone
// therefore goes back to its default and does not keep the value of an earlier write. fresh is
// destroyed on return, so later dumps see only what updateSnapshot took over from it.
template <class Element, class Fill>
void write(Element& element, Fill fill) {
    typename Element::SnapshotImpl fresh(&element);
    fill(fresh);
    element.updateSnapshot(fresh);
}

TEST(MaintenanceLogTest, CartridgeWritesOneStatusLinePerFlag) {
    CartridgeImpl cartridge;
    cartridge.setKey("MC1");
    write(cartridge, [](CartridgeSnapshotImpl& s) {
        s.spittoonLevelPercentage = 36.0;
        s.webLevelPercentage = 0.125;
        // Reals in this dump use up to six significant digits without trailing zeros: 36.0 becomes
        // 36, and 914400.0 just fits and stays out of exponent form.
        s.levelPercentage = 914400.0;
        s.isPresent = true;
        s.state.value = 2;
        // 0x1C has bits 2, 3 and 4 set, which give AlmostFull, Full and Bad Inserted, lowest bit
        // first.
        s.status = MaintenanceCartridgeStatus(0x1C);
    });
    LogCapture capture;
    dumpCartridge(&cartridge, "P");
    EXPECT_EQ(
        block(capture),
        (Lines{maint("Cartridge MC1 {"), maint("\tSpittoon Level percentage   36"),
               maint("\tWeb Level percentage        0.125"), maint("\tLevel percentage            914400"),
               maint("\tIs present                  1"), maint("\tState                       AlmostFull"),
               maint("\tStatus                      AlmostFull"), maint("\tStatus                      Full"),
               maint("\tStatus                      Bad Inserted"), maint("MC1 }")}));

    write(cartridge, [](CartridgeSnapshotImpl& s) {
        s.status = MaintenanceCartridgeStatus(0);
        s.state.value = 5;  // above the table
    });
    dumpCartridge(&cartridge, "P");
    Lines lines = block(capture);
    // The ten lines above lose their three Status lines, which leaves seven. ASSERT stops the test
    // on a wrong count, because lines[5] could otherwise read past the end.
    ASSERT_EQ(lines.size(), 7u);  // no Status line
    EXPECT_EQ(lines[5], maint("\tState                       "));
    // After two dumps the count is still 1, so a dump must give back any reference it takes on the
    // snapshot.
    EXPECT_EQ(dynamic_cast<SnapshotRefCount*>(cartridge.getSnapshot(0))->referenceCount(), 1u);
}

// This dump joins the names of the set bits with | on one line, where the cartridge dump writes a
// line for each bit. The line stays even when no bit is set.
TEST(MaintenanceLogTest, FilterAlwaysWritesOneStatusLine) {
    FilterImpl filter;
    filter.setKey("F1");
    write(filter, [](FilterSnapshotImpl& s) {
        s.name = "Aerosol";
        s.partNumber = "PN";
        s.serialNumber = "SN";
        s.manufacturer = "ZV";
        s.selectabilityNumber = "SEL";
        s.canBeCleaned = true;
        // The largest unsigned 64-bit value, 2^64 - 1; a signed or narrower conversion on the way
        // to the log would change the digits.
        s.installationDate = 18446744073709551615ull;
        s.levelPercentage = 12.5;
        // 2^32, one more than 32 bits can hold; cut to 32 bits it would read 0.
        s.usageTime = 4294967296ull;
        s.status = FilterStatusSet(0x6);
        s.state.value = 1;
    });
    LogCapture capture;
    dumpFilter(&filter, "P");
    EXPECT_EQ(block(capture),
              (Lines{maint("Filter F1 {"), maint("\tName                    Aerosol"),
                     maint("\tPart Number             PN"), maint("\tSerial Number           SN"),
                     maint("\tManufacturer            ZV"), maint("\tSelectibility Number    SEL"),
                     maint("\tCan Be Cleaned          1"), maint("\tIs Present              0"),
                     maint("\tInstallation Date       18446744073709551615"),
                     maint("\tLevel Percentage        12.5"), maint("\tUsage Time              4294967296"),
                     maint("\tStatus                  Bad Inserted|AlmostFull"),
                     maint("\tState                   Ok"), maint("F1 }")}));
    write(filter, [](FilterSnapshotImpl& s) { s.status = FilterStatusSet(0); });
    dumpFilter(&filter, "P");
    // Index 11 is the Status line, after the opening line and ten fields. at throws on a shorter
    // block, which gtest reports as a failure.
    EXPECT_EQ(block(capture).at(11), maint("\tStatus                  "));
}

TEST(MaintenanceLogTest, CondensateCollectorAndAirflowsKit) {
    CondensateCollectorImpl condensate;
    condensate.setKey("CC0");
    write(condensate, [](CondensateCollectorSnapshotImpl& s) {
        s.state.value = 4;
        s.isPresent = true;
        s.level = Volume(2, 0);
        s.totalCapacity = Volume(5, 500000000);
        s.usagePercentage = 40.0;
    });
    AirflowsKitImpl airflows;
    airflows.setKey("AK1");
    write(airflows, [](AirflowsKitSnapshotImpl& s) {
        s.state.value = 3;
        s.manufacturer = "ZV";
        s.partNumber = "PN";
        s.selectabilityNumber = "SEL";
        // One third is rounded to the six digits 0.333333. The 1e7 below has eight digits before
        // the point, more than six, and so is written as 1e+07.
        s.levelPercentage = 1.0 / 3.0;
        s.remainingCapacityPercentage = 1e7;
        // Above 2147483647, the largest signed 32-bit value; handled as signed, the date would
        // come out as -294967296.
        s.installationDate = 4000000000u;
    });
    LogCapture capture;
    dumpCondensateCollector(&condensate, "P");
    EXPECT_EQ(block(capture), (Lines{maint("CondensateCollector CC0 {"), maint("\tState               Error"),
                                     maint("\tIs present          1"), maint("\tLevel               (2,0)"),
                                     maint("\tTotal capacity      (5,500000000)"),
                                     maint("\tUsage percentage    40"), maint("CC0 }")}));
    dumpAirflowsKit(&airflows, "P");
    EXPECT_EQ(
        block(capture),
        (Lines{maint("Airflows Kit AK1 {"), maint("\tState                         EndOfLife"),
               maint("\tIs present                    0"), maint("\tManufacturer                  ZV"),
               maint("\tPart Number                   PN"), maint("\tSelectability Number          SEL"),
               maint("\tLevel Percentage              0.333333"),
               maint("\tRemaining Capacity Percentage 1e+07"),
               maint("\tInstallation Date             4000000000"), maint("AK1 }")}));
}

// The first dump runs without a write, so a new element must already have a snapshot to read. The
// key is a number, and the closing line is a bare brace without it.
TEST(MaintenanceLogTest, WasteCollectorWithDefaults) {
    WasteCollectorImpl waste;
    waste.setKey(3);
    LogCapture capture;
    dumpWasteCollector(&waste, "P");
    EXPECT_EQ(block(capture),
              (Lines{maint("Waste collector 3 {"), maint("\tIs present                    0"),
                     maint("\tPart number                   "), maint("\tserial number                 "),
                     maint("\tManufacturer                  "), maint("\tSelectability number          "),
                     maint("\tInstallation date             0"), maint("\tCapacity                      0"),
                     maint("\tLevel percentage              0"),
                     maint("\tStatus                        UnKnownbyTLH"),
                     maint("\tIdentifier                    UnKnownbyTLH"),
                     maint("\tRemaining capacity percentage 0"), maint(" }")}));
    // Only the millilitres of the capacity are written.
    write(waste, [](WasteCollectorSnapshotImpl& s) { s.capacity = Volume(7, 999); });
    dumpWasteCollector(&waste, "P");
    EXPECT_EQ(block(capture).at(7), maint("\tCapacity                      7"));
}

// The tank dump repeats its Status line for each set bit, so the indexes of the lines behind it
// move with the status.
TEST(MaintenanceLogTest, LiquidTankStatusLines) {
    LiquidTankImpl tank;
    tank.setKey("LT0");
    LogCapture capture;
    dumpLiquidTank(&tank, "P");
    Lines defaults = block(capture);
    ASSERT_EQ(defaults.size(), 15u);
    EXPECT_EQ(defaults[7], maint("\tStatus                UnknwonByTlh"));

    write(tank, [](LiquidTankSnapshotImpl& s) {
        s.liquidType.value = 1;
        s.supportedLiquidType.value = 2;
        s.name = "Water tank";
        s.isVisible = true;
        s.state.value = 2;
        // 0xA sets bits 1 and 3, hence the two lines BadInserted and HwError, and a block of 16
        // lines where the defaults gave 15.
        s.status = IPrinterMaintenanceTypes::LiquidTankStatus(0xA);
        s.orderNumber = "ON";
        s.partNumber = "PN";
        s.serialNumber = "SN";
        s.capacity = Volume(2, 250);
        s.levelPercentage = 12.5f;
    });
    dumpLiquidTank(&tank, "P");
    EXPECT_EQ(
        block(capture),
        (Lines{maint("LiquidTank LT0 {"), maint("\tLiquid type           Water"),
               maint("\tSupported Liquid type DistilledWater"), maint("\tName                  Water tank"),
               maint("\tIs visible            1"), maint("\tIs present            0"),
               maint("\tState                 VeryLow"), maint("\tStatus                BadInserted"),
               maint("\tStatus                HwError"), maint("\tOrder number          ON"),
               maint("\tPart number           PN"), maint("\tSerial number         SN"),
               maint("\tCapacity              (2,250)"), maint("\tLevel                 (0,0)"),
               maint("\tLevel percentage      12.5"), maint("LT0 }")}));
}

// This dump prints reals with six fixed decimals, where the cartridge dump drops trailing zeros,
// and it puts its status names inside a framed array.
TEST(MaintenanceLogTest, WiperWritesFixedRealsAndItsStatusArray) {
    PrintheadWiperImpl wiper;
    OptionalEnum<IPrinterMaintenanceTypes::WiperIdentifier> id(false, 0);
    // The key is an enum parsed from its text. ASSERT ends the test if that fails, since the
    // expected opening line contains Wiper2.
    ASSERT_TRUE(fromString(id, "Wiper2", ""));
    wiper.setKey(id);
    write(wiper, [](PrintheadWiperSnapshotImpl& s) {
        s.partNumber = "PN";
        s.manufacturer = "ZV";
        // 0x102 sets bits 1 and 8, for Working and Unknown, each on its own line inside the frame.
        s.status = IPrinterMaintenanceTypes::WiperStatus(0x102);
        s.percentage = 37.5;
        s.selectability = "SEL";
        s.serialNumber = "SN";
        s.installationDate = 1700000000u;
        s.state.value = 1;
        s.present = true;
        s.remainingCapacity = 62.25f;
        // The length is written as the quotient of the two arguments: 19200 / 9600 = 2.000000.
        s.totalLength = Distance(19200, 9600u);
    });
    LogCapture capture;
    dumpWiper(&wiper, "P");
    EXPECT_EQ(
        block(capture),
        (Lines{maint("Wiper Wiper2 {"), maint("\tPart Number         PN"), maint("\tManufacturer        ZV"),
               maint("\tStatus array {      "), maint("\t\tStatus:       Working"),
               maint("\t\tStatus:       Unknown"), maint("\t}"), maint("\tPercentage          37.500000"),
               maint("\tSelectability       SEL"), maint("\tSerial number       SN"),
               maint("\tInstallation date   1700000000"), maint("\tState               Ready"),
               maint("\tPresent             1"), maint("\tRemaining capacity  62.250000"),
               maint("\tTotal length        2.000000"), maint(" }")}));
    // The form with two floats gives 1.5 / 2.0 = 0.750000. The fill leaves status alone, so the
    // names from the first write must be gone from the array.
    write(wiper, [](PrintheadWiperSnapshotImpl& s) { s.totalLength = Distance(1.5f, 2.0f); });
    dumpWiper(&wiper, "P");
    Lines lines = block(capture);
    ASSERT_EQ(lines.size(), 14u);  // the status array shows only its frame
    EXPECT_EQ(lines[3], maint("\tStatus array {      "));
    EXPECT_EQ(lines[4], maint("\t}"));
    EXPECT_EQ(lines[12], maint("\tTotal length        0.750000"));
}

// The status names appear twice in this dump: joined with | behind the opening brace, then one per
// line inside the frame.
TEST(MaintenanceLogTest, PreventiveKitStatuses) {
    PreventiveKitImpl kit;
    kit.setKey(7);
    write(kit, [](PreventiveKitSnapshotImpl& s) {
        s.id = 7;
        s.partNumber = "PN";
        s.description = "Kit";
        s.pmkId = "PMK7";
        s.serviceId = "S7";
        s.statuses = PMK_Status(0x6);
        s.percentageConsumed = 12.5;
    });
    LogCapture capture;
    dumpPreventiveKit(&kit, "P");
    EXPECT_EQ(block(capture),
              (Lines{maint("PreventiveKit 7 {"), maint("\tPart Number         PN"),
                     maint("\tDescription         Kit"), maint("\tPMK Id              PMK7"),
                     maint("\tService Id          S7"), maint("\tStatuses {         Ok|AlmostExhausted"),
                     maint("\t\t  Ok"), maint("\t\t  AlmostExhausted"), maint("\t}"),
                     maint("\tPercentage Consumed 12.5"), maint("7 }")}));
    write(kit, [](PreventiveKitSnapshotImpl& s) { s.statuses = PMK_Status(0); });
    dumpPreventiveKit(&kit, "P");
    Lines lines = block(capture);
    // With no bit set the two name lines disappear, 11 - 2 = 9, but the frame stays.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[5], maint("\tStatuses {         "));
    EXPECT_EQ(lines[6], maint("\t}"));
}

// The name has 25 characters. The first parentheses hold it whole, while the column keeps its
// first 19, which with the parentheses make up the same 21 characters that maint builds for "P".
TEST(MaintenanceLogTest, LongPrinterNamesAreCutInTheColumnOnly) {
    CondensateCollectorImpl condensate;
    condensate.setKey("CC");
    const std::string name = "printer-name-of-25-chars!";
    LogCapture capture;
    dumpCondensateCollector(&condensate, name);
    dumpCondensateCollector(&condensate, name);
    Lines lines = block(capture);
    ASSERT_EQ(lines.size(), 14u);  // two complete blocks
    EXPECT_EQ(lines[0], "(" + name + ") (Maint)(printer-name-of-25-)CondensateCollector CC {");
    EXPECT_EQ(lines[13], "(" + name + ") (Maint)(printer-name-of-25-)CC }");
}

// A row of the table below: writes the text into one snapshot field of a
// fresh element, dumps the element and gives back what its getter returns.
template <class Element, class Dump, class Getter>
std::function<std::string(const std::string&)> dumped(Dump dump, std::string Element::SnapshotImpl::*field,
                                                      Getter getter) {
    // The returned lambda outlives this function, so it copies dump, field and getter. The inner
    // lambda may hold references, because write calls it before returning.
    return [=](const std::string& text) {
        Element element;
        write(element, [&](typename Element::SnapshotImpl& s) { s.*field = text; });
        dump(&element, "P");
        // Reads the snapshot the element now holds, not the one that was filled. The getter
        // belongs to the concrete class, hence the cast; a failed cast gives an empty text instead
        // of using a null pointer.
        auto* kept = dynamic_cast<typename Element::SnapshotImpl*>(element.getSnapshot(0));
        return kept ? (kept->*getter)() : std::string();
    };
}

// Sends the same printer text through one text field per row. The log has to show it escaped while
// the getter returns it unchanged, so escaping belongs to the dump and not to the stored value.
TEST(MaintenanceLogTest, PrinterTextsAppearEscapedWhileTheModelKeepsThem) {
    struct Row {
        const char* field;
        std::function<std::string(const std::string&)> dump;
    };
    // Only the element type is given to dumped; the types of the dump function and the getter are
    // deduced. Field and getter must belong together, or the text read back is not the one that
    // was written.
    const std::vector<Row> rows = {
        {"filter name",
         dumped<FilterImpl>(dumpFilter, &FilterSnapshotImpl::name, &FilterSnapshotImpl::getName)},
        {"filter part number",
         dumped<FilterImpl>(dumpFilter, &FilterSnapshotImpl::partNumber, &FilterSnapshotImpl::getPartNumber)},
        {"filter serial number", dumped<FilterImpl>(dumpFilter, &FilterSnapshotImpl::serialNumber,
                                                    &FilterSnapshotImpl::getSerialNumber)},
        {"filter manufacturer", dumped<FilterImpl>(dumpFilter, &FilterSnapshotImpl::manufacturer,
                                                   &FilterSnapshotImpl::getManufacturer)},
        {"filter selectability", dumped<FilterImpl>(dumpFilter, &FilterSnapshotImpl::selectabilityNumber,
                                                    &FilterSnapshotImpl::getSelectabilityNumber)},
        {"airflows manufacturer",
         dumped<AirflowsKitImpl>(dumpAirflowsKit, &AirflowsKitSnapshotImpl::manufacturer,
                                 &AirflowsKitSnapshotImpl::getManufacturer)},
        {"airflows part number",
         dumped<AirflowsKitImpl>(dumpAirflowsKit, &AirflowsKitSnapshotImpl::partNumber,
                                 &AirflowsKitSnapshotImpl::getPartNumber)},
        {"airflows selectability",
         dumped<AirflowsKitImpl>(dumpAirflowsKit, &AirflowsKitSnapshotImpl::selectabilityNumber,
                                 &AirflowsKitSnapshotImpl::getSelectabilityNumber)},
        {"waste part number",
         dumped<WasteCollectorImpl>(dumpWasteCollector, &WasteCollectorSnapshotImpl::partNumber,
                                    &WasteCollectorSnapshotImpl::getPartNumber)},
        {"waste serial number",
         dumped<WasteCollectorImpl>(dumpWasteCollector, &WasteCollectorSnapshotImpl::serialNumber,
                                    &WasteCollectorSnapshotImpl::getSerialNumber)},
        {"waste manufacturer",
         dumped<WasteCollectorImpl>(dumpWasteCollector, &WasteCollectorSnapshotImpl::manufacturer,
                                    &WasteCollectorSnapshotImpl::getManufacturer)},
        {"waste selectability",
         dumped<WasteCollectorImpl>(dumpWasteCollector, &WasteCollectorSnapshotImpl::selectabilityNumber,
                                    &WasteCollectorSnapshotImpl::getSelectabilityNumber)},
        {"tank name", dumped<LiquidTankImpl>(dumpLiquidTank, &LiquidTankSnapshotImpl::name,
                                             &LiquidTankSnapshotImpl::getName)},
        {"tank order number", dumped<LiquidTankImpl>(dumpLiquidTank, &LiquidTankSnapshotImpl::orderNumber,
                                                     &LiquidTankSnapshotImpl::getOrderNumber)},
        {"tank part number", dumped<LiquidTankImpl>(dumpLiquidTank, &LiquidTankSnapshotImpl::partNumber,
                                                    &LiquidTankSnapshotImpl::getPartNumber)},
        {"tank serial number", dumped<LiquidTankImpl>(dumpLiquidTank, &LiquidTankSnapshotImpl::serialNumber,
                                                      &LiquidTankSnapshotImpl::getSerialNumber)},
        {"wiper part number", dumped<PrintheadWiperImpl>(dumpWiper, &PrintheadWiperSnapshotImpl::partNumber,
                                                         &PrintheadWiperSnapshotImpl::getPartNumber)},
        {"wiper manufacturer",
         dumped<PrintheadWiperImpl>(dumpWiper, &PrintheadWiperSnapshotImpl::manufacturer,
                                    &PrintheadWiperSnapshotImpl::getManufacturer)},
        {"wiper serial number",
         dumped<PrintheadWiperImpl>(dumpWiper, &PrintheadWiperSnapshotImpl::serialNumber,
                                    &PrintheadWiperSnapshotImpl::getSerialNumber)},
        {"kit part number",
         dumped<PreventiveKitImpl>(dumpPreventiveKit, &PreventiveKitSnapshotImpl::partNumber,
                                   &PreventiveKitSnapshotImpl::getPartNumber)},
        {"kit description",
         dumped<PreventiveKitImpl>(dumpPreventiveKit, &PreventiveKitSnapshotImpl::description,
                                   &PreventiveKitSnapshotImpl::getDescription)},
        {"kit service id", dumped<PreventiveKitImpl>(dumpPreventiveKit, &PreventiveKitSnapshotImpl::serviceId,
                                                     &PreventiveKitSnapshotImpl::getServiceId)},
    };
    for (const Row& row : rows) {
        // Made anew for each row, so the texts checked come from this row's dump alone.
        LogCapture capture;
        const std::string kept = row.dump(kPrinterText);
        expectPrinterTextEscaped(capture.texts(), row.field);
        EXPECT_EQ(kept, kPrinterText) << row.field;
    }
}

}  // namespace
