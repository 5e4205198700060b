/*
 * Tests the maintenance dumps against stub snapshots of filters, tanks, cartridges, preventive
 * kits, condensate collectors and airflows kits. The stubs return fixed values, and a test changes
 * public fields where it needs another one. A DumpJournal made before the show functions are
 * called gathers their lines, which are compared with a golden file or checked one by one. The
 * functions that turn enumerations and status bits into text are also called directly, and a last
 * test puts printer text into one field at a time to see it escaped.
 */
#include "vrelkit/PrinterVrel/dumps/MaintenanceDumps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DumpJournal.h"
#include "support/PrinterTextLines.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::SizeIs;

// Stands for the element that a snapshot belongs to and supplies nothing but its id. One template
// serves filters and tanks, which differ in the snapshot type. It gives no snapshot and accepts no
// subscriber.
template <class Snapshot, class Key>
class StubElement : public IPrinterMaintenanceStatusVrel::IElement<Snapshot, Key> {
public:
    explicit StubElement(Key id) : id_(id) {}
    Key getId() override { return id_; }
    Snapshot* getSnapshot() override { return nullptr; }
    void deleteSnapshot(Snapshot*) override {}
    bool subscribe(
        typename IPrinterMaintenanceStatusVrel::IElement<Snapshot, Key>::IStatusSubscriber*) override {
        return false;
    }
    bool unsubscribe(
        typename IPrinterMaintenanceStatusVrel::IElement<Snapshot, Key>::IStatusSubscriber*) override {
        return false;
    }

private:
    Key id_;
};

class StubFilter : public IPrinterMaintenanceStatusVrel::IFilterSnapshot {
public:
    // Null until a test links an element. The pointer is not owned, so the element has to live as
    // long as the dump that reads it.
    IPrinterMaintenanceStatusVrel::IFilter* filter = nullptr;
    int32_t status = 0;
    // Differs from the element id "F7" that the tests use, so the golden file can tell which of
    // the two a dump prints.
    std::string id = "snapshot-id";
    std::string getId() override { return id; }
    std::string name = "Ink filter";
    std::string getName() override { return name; }
    bool getIsPresent() override { return true; }
    bool getCanBeCleaned() override { return false; }
    int32_t getState() override { return 2; }
    int32_t getStatus() override { return status; }
    std::string partNumber = "F-PN";
    std::string getPartNumber() override { return partNumber; }
    std::string serialNumber = "F-SN";
    std::string getSerialNumber() override { return serialNumber; }
    std::string manufacturer = "Maker";
    std::string getManufacturer() override { return manufacturer; }
    std::string selectabilityNumber = "SEL";
    std::string getSelectabilityNumber() override { return selectabilityNumber; }
    int64_t getInstallationDate() override { return 1767225600; }
    double getLevelPercentage() override { return 12.5; }
    int64_t getUsageTime() override { return 3600; }
    IPrinterMaintenanceStatusVrel::IFilter* getFilter() override { return filter; }
};

class StubTank : public IPrinterMaintenanceStatusVrel::ILiquidTankSnapshot {
public:
    IPrinterMaintenanceStatusVrel::ILiquidTank* tank = nullptr;
    int32_t liquidType = 0;
    // Two bits at once, so the dump has to write a list; liquidTankStatusText gives "Inserted,
    // Leakage, " for this value.
    uint64_t status = 0x2 | 0x4;
    int32_t getLiquidType() override { return liquidType; }
    // liquidTypeText gives 7 a text without the final period that 0 has, so the two liquid types
    // of this stub can be told apart.
    int32_t getSupportedLiquidType() override { return 7; }
    std::string name = "Tank";
    std::string getName() override { return name; }
    bool getIsVisible() override { return true; }
    bool getIsPresent() override { return true; }
    int32_t getState() override { return 2; }
    uint64_t getStatus() override { return status; }
    std::string orderNumber = "T-ON";
    std::string getOrderNumber() override { return orderNumber; }
    std::string partNumber = "T-PN";
    std::string getPartNumber() override { return partNumber; }
    std::string serialNumber = "T-SN";
    std::string getSerialNumber() override { return serialNumber; }
    int64_t getCapacity() override { return 5000000000000; }
    // Negative although the percentage below is positive: the stub keeps the two apart, and the
    // golden file fixes what is written for each.
    int64_t getLevel() override { return -1; }
    double getLevelPercentage() override { return 100.0 / 3; }
    IPrinterMaintenanceStatusVrel::ILiquidTank* getLiquidTank() override { return tank; }
};

// The three percentages differ, 10, 20 and 30, so a dump that mixed up the web, spittoon and
// overall levels would not match the golden file.
class StubCartridge : public IPrinterMaintenanceStatusVrel::ICartridgeSnapshot {
public:
    uint64_t status = 0x2 | 0x10;
    std::string getId() override { return "C1"; }
    bool getIsPresent() override { return true; }
    int32_t getState() override { return 4; }
    uint64_t getStatus() override { return status; }
    double getWebLevelPercentage() override { return 10; }
    double getSpittoonLevelPercentage() override { return 20; }
    double getLevelPercentage() override { return 30; }
    IPrinterMaintenanceStatusVrel::ICartridge* getCartridge() override { return nullptr; }
};

class StubKit : public IPrinterMaintenanceStatusVrel::IPreventiveKitSnapshot {
public:
    // preventiveKitStatusText turns these two bits into "Ok ,Unknown by TLH ,", with the space
    // before the comma, unlike the tank and cartridge lists.
    uint64_t status = 0x1 | 0x2;
    int32_t getId() override { return 3; }
    std::string partNumber = "K-PN";
    std::string getPartNumber() override { return partNumber; }
    std::string description = "Kit";
    std::string getDescription() override { return description; }
    uint64_t getStatus() override { return status; }
    // Far above 100 and seven digits long, so the golden file fixes how a large value is written;
    // default stream notation, for one, would give 1.0668e+06.
    double getPercentageConsumed() override { return 1066800; }
    std::string pmkId = "PMK";
    std::string getPmkId() override { return pmkId; }
    std::string serviceId = "SVC";
    std::string getServiceId() override { return serviceId; }
    IPrinterMaintenanceStatusVrel::IPreventiveKit* getPreventiveKit() override { return nullptr; }
};

// Reports itself as not present but still has a state and a level, so the golden file shows what
// is written for an absent part. The usage agrees with the level: 10 of 100 is 10 percent.
class StubCollector : public IPrinterMaintenanceStatusVrel::ICondensateCollectorSnapshot {
public:
    std::string getId() override { return "CC"; }
    bool getIsPresent() override { return false; }
    int32_t getState() override { return 4; }
    int64_t getLevel() override { return 10; }
    int64_t getTotalCapacity() override { return 100; }
    IPrinterMaintenanceStatusVrel::ICondensateCollector* getCondensateCollector() override { return nullptr; }
    double getUsagePercentage() override { return 10; }
};

class StubAirflows : public IPrinterMaintenanceStatusVrel::IAirflowsKitSnapshot {
public:
    std::string id = "AK";
    std::string getId() override { return id; }
    bool getIsPresent() override { return true; }
    std::string manufacturer = "Maker";
    std::string getManufacturer() override { return manufacturer; }
    // A marker: if the dump began to write the part number, this text would appear in the journal
    // and the golden comparison would fail.
    std::string partNumber = "never printed";
    std::string getPartNumber() override { return partNumber; }
    double getLevelPercentage() override { return 55; }
    // Complements the level of 55 to 100 but differs from it, so the two lines cannot be swapped
    // unnoticed.
    double getRemainingCapacityPercentage() override { return 45; }
    std::string selectabilityNumber = "SEL";
    std::string getSelectabilityNumber() override { return selectabilityNumber; }
    int32_t getInstallationDate() override { return 20260101; }
    int32_t getState() override { return 5; }
    IPrinterMaintenanceStatusVrel::IAirflowsKit* getAirflowsKit() override { return nullptr; }
};

// All six blocks go into one journal, so their order counts too. Only the tank is indented.
TEST(MaintenanceDumpTest, SixBlocksGolden) {
    DumpJournal journal;
    StubElement<IPrinterMaintenanceStatusVrel::IFilterSnapshot, std::string> filterElement("F7");
    StubElement<IPrinterMaintenanceStatusVrel::ILiquidTankSnapshot, std::string> tankElement("T2");
    StubFilter filter;
    // The link has to be made before the dump, which finds the element through the snapshot.
    filter.filter = &filterElement;
    StubTank tank;
    tank.tank = &tankElement;
    StubCartridge cartridge;
    StubKit kit;
    StubCollector collector;
    StubAirflows airflows;
    showMaintenanceFilter(&filter, "", "P1");
    showMaintenanceTank(&tank, "  ", "P1");
    showMaintenanceCartridge(&cartridge, "", "P1");
    showMaintenancePreventiveKit(&kit, "", "P1");
    showMaintenanceCondensateCollector(&collector, "", "P1");
    showMaintenanceAirflowsKit(&airflows, "", "P1");
    EXPECT_THAT(journal.take(), ElementsAreArray(DumpJournal::golden("maintenance.golden")));
}

// Covers known values and fallbacks. The texts for liquid types 0 and 7 differ only in the final
// period, so they are separate results and must not be merged.
TEST(MaintenanceDumpTest, EnumerationTexts) {
    EXPECT_EQ(liquidTypeText(0), "Unknown by TLH.");
    EXPECT_EQ(liquidTypeText(7), "Unknown by TLH");
    EXPECT_EQ(filterStatusText(0), "Unknown by TLH");
    EXPECT_EQ(filterStatusText(2), "Almost full");
    EXPECT_EQ(airflowsKitStateText(-1), "Unknown by TLH");
}

// Each set bit that has an entry adds its text and separator, and the last separator stays: 0x2 |
// 0x4 gives "Inserted, " and then "Leakage, ". No bit gives an empty string, and so does a bit
// without an entry, such as 0x100 for the kit; there is no fallback text.
TEST(MaintenanceDumpTest, BitSetTextsFollowTheTableOrder) {
    struct Case {
        const char* title;
        // The three functions share this signature, which lets one loop run them all.
        std::string (*text)(uint64_t);
        uint64_t bits;
        const char* expected;
    };
    for (const Case& c : {Case{"tank", liquidTankStatusText, 0x2 | 0x4, "Inserted, Leakage, "},
                          Case{"cartridge", cartridgeStatusText, 0x2 | 0x10, "Bad inserted, Ready, "},
                          Case{"kit", preventiveKitStatusText, 0x1 | 0x2, "Ok ,Unknown by TLH ,"},
                          Case{"tank, no bit", liquidTankStatusText, 0, ""},
                          Case{"kit, unlisted bit only", preventiveKitStatusText, 0x100, ""}}) {
        EXPECT_EQ(c.text(c.bits), c.expected) << c.title;
    }
}

TEST(MaintenanceDumpTest, NoStatusBitLeavesTheLabelAlone) {
    DumpJournal journal;
    StubTank tank;
    tank.status = 0;
    showMaintenanceTank(&tank, "", "P1");
    const std::vector<std::string> lines = journal.take();
    // Ends the test when the count is wrong, since fixed indexes are read next. The count also
    // shows that an empty status list does not remove its line.
    ASSERT_THAT(lines, SizeIs(15));
    // The tank has no element here, so nothing stands between the space after "LiquidTank" and the
    // one before the brace, which leaves two spaces.
    EXPECT_EQ(lines[0], "vrel 0 (P1) (Maint )(P1)                 LiquidTank  {|") << "no element, empty id";
    // Only the padded label is written, with nothing between it and the closing bar.
    EXPECT_EQ(lines[7], "vrel 0 (P1) (Maint )(P1)                 \\tStatus list           |");
}

// The six stubs one table row writes into and the dumps of all of them.
struct MaintenanceStubs {
    StubElement<IPrinterMaintenanceStatusVrel::IFilterSnapshot, std::string> filterElement{"F7"};
    StubElement<IPrinterMaintenanceStatusVrel::ILiquidTankSnapshot, std::string> tankElement{"T2"};
    StubFilter filter;
    StubTank tank;
    StubKit kit;
    StubAirflows airflows;
    MaintenanceStubs() {
        // The snapshots point at members of this same object. A copy would still point at the
        // elements of the original, so each row makes its own object and passes it by reference.
        filter.filter = &filterElement;
        tank.tank = &tankElement;
    }
    // Cartridge and collector are left out: the only text their stubs return is a fixed id, so no
    // row could put printer text into them.
    void show() {
        showMaintenanceFilter(&filter, "", "P1");
        showMaintenanceTank(&tank, "", "P1");
        showMaintenancePreventiveKit(&kit, "", "P1");
        showMaintenanceAirflowsKit(&airflows, "", "P1");
    }
};

// Each row puts the printer text into one field a dump prints.
TEST(MaintenanceDumpTest, PrinterTextsAppearEscaped) {
    struct Row {
        const char* field;
        // Takes the whole set of stubs, so a row can reach a field of whichever one it needs.
        void (*fill)(MaintenanceStubs& stubs, const std::string& text);
    };
    const std::vector<Row> rows = {
        {"filter name", [](MaintenanceStubs& m, const std::string& t) { m.filter.name = t; }},
        {"filter part number", [](MaintenanceStubs& m, const std::string& t) { m.filter.partNumber = t; }},
        {"filter serial number",
         [](MaintenanceStubs& m, const std::string& t) { m.filter.serialNumber = t; }},
        {"filter selectability",
         [](MaintenanceStubs& m, const std::string& t) { m.filter.selectabilityNumber = t; }},
        {"filter manufacturer", [](MaintenanceStubs& m, const std::string& t) { m.filter.manufacturer = t; }},
        {"tank name", [](MaintenanceStubs& m, const std::string& t) { m.tank.name = t; }},
        {"tank order number", [](MaintenanceStubs& m, const std::string& t) { m.tank.orderNumber = t; }},
        {"tank part number", [](MaintenanceStubs& m, const std::string& t) { m.tank.partNumber = t; }},
        {"tank serial number", [](MaintenanceStubs& m, const std::string& t) { m.tank.serialNumber = t; }},
        {"kit part number", [](MaintenanceStubs& m, const std::string& t) { m.kit.partNumber = t; }},
        {"kit description", [](MaintenanceStubs& m, const std::string& t) { m.kit.description = t; }},
        {"kit PMK id", [](MaintenanceStubs& m, const std::string& t) { m.kit.pmkId = t; }},
        {"kit service id", [](MaintenanceStubs& m, const std::string& t) { m.kit.serviceId = t; }},
        {"airflows manufacturer",
         [](MaintenanceStubs& m, const std::string& t) { m.airflows.manufacturer = t; }},
        {"airflows selectability",
         [](MaintenanceStubs& m, const std::string& t) { m.airflows.selectabilityNumber = t; }},
    };
    // Everything is made anew for each row, so the text of an earlier row cannot satisfy the check
    // for this one.
    for (const Row& row : rows) {
        DumpJournal journal;
        MaintenanceStubs stubs;
        row.fill(stubs, kPrinterText);
        // All four dumps run whichever stub was filled, so a row does not need to name its show
        // function.
        stubs.show();
        expectPrinterTextEscaped(journal.take(), row.field);
    }
}

}  // namespace
