#include "vrelkit/PrinterVrel/dumps/MaintenanceDumps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DumpJournal.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::SizeIs;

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
    IPrinterMaintenanceStatusVrel::IFilter* filter = nullptr;
    int32_t status = 0;
    std::string getId() override { return "snapshot-id"; }
    std::string getName() override { return "Ink filter"; }
    bool getIsPresent() override { return true; }
    bool getCanBeCleaned() override { return false; }
    int32_t getState() override { return 2; }
    int32_t getStatus() override { return status; }
    std::string getPartNumber() override { return "F-PN"; }
    std::string getSerialNumber() override { return "F-SN"; }
    std::string getManufacturer() override { return "Maker"; }
    std::string getSelectabilityNumber() override { return "SEL"; }
    int64_t getInstallationDate() override { return 1767225600; }
    double getLevelPercentage() override { return 12.5; }
    int64_t getUsageTime() override { return 3600; }
    IPrinterMaintenanceStatusVrel::IFilter* getFilter() override { return filter; }
};

class StubTank : public IPrinterMaintenanceStatusVrel::ILiquidTankSnapshot {
public:
    IPrinterMaintenanceStatusVrel::ILiquidTank* tank = nullptr;
    int32_t liquidType = 0;
    uint64_t status = 0x2 | 0x4;
    int32_t getLiquidType() override { return liquidType; }
    int32_t getSupportedLiquidType() override { return 7; }
    std::string getName() override { return "Tank"; }
    bool getIsVisible() override { return true; }
    bool getIsPresent() override { return true; }
    int32_t getState() override { return 2; }
    uint64_t getStatus() override { return status; }
    std::string getOrderNumber() override { return "T-ON"; }
    std::string getPartNumber() override { return "T-PN"; }
    std::string getSerialNumber() override { return "T-SN"; }
    int64_t getCapacity() override { return 5000000000000; }
    int64_t getLevel() override { return -1; }
    double getLevelPercentage() override { return 100.0 / 3; }
    IPrinterMaintenanceStatusVrel::ILiquidTank* getLiquidTank() override { return tank; }
};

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
    uint64_t status = 0x1 | 0x2;
    int32_t getId() override { return 3; }
    std::string getPartNumber() override { return "K-PN"; }
    std::string getDescription() override { return "Kit"; }
    uint64_t getStatus() override { return status; }
    double getPercentageConsumed() override { return 1066800; }
    std::string getPmkId() override { return "PMK"; }
    std::string getServiceId() override { return "SVC"; }
    IPrinterMaintenanceStatusVrel::IPreventiveKit* getPreventiveKit() override { return nullptr; }
};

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
    std::string getId() override { return "AK"; }
    bool getIsPresent() override { return true; }
    std::string getManufacturer() override { return "Maker"; }
    std::string getPartNumber() override { return "never printed"; }
    double getLevelPercentage() override { return 55; }
    double getRemainingCapacityPercentage() override { return 45; }
    std::string getSelectabilityNumber() override { return "SEL"; }
    int32_t getInstallationDate() override { return 20260101; }
    int32_t getState() override { return 5; }
    IPrinterMaintenanceStatusVrel::IAirflowsKit* getAirflowsKit() override { return nullptr; }
};

TEST(MaintenanceDumpTest, SixBlocksGolden) {
    DumpJournal journal;
    StubElement<IPrinterMaintenanceStatusVrel::IFilterSnapshot, std::string> filterElement("F7");
    StubElement<IPrinterMaintenanceStatusVrel::ILiquidTankSnapshot, std::string> tankElement("T2");
    StubFilter filter;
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

TEST(MaintenanceDumpTest, EnumerationTexts) {
    EXPECT_EQ(liquidTypeText(0), "Unknown by TLH.");
    EXPECT_EQ(liquidTypeText(7), "Unknown by TLH");
    EXPECT_EQ(filterStatusText(0), "Unknown by TLH");
    EXPECT_EQ(filterStatusText(2), "Almost full");
    EXPECT_EQ(airflowsKitStateText(-1), "Unknown by TLH");
}

TEST(MaintenanceDumpTest, BitSetTextsFollowTheTableOrder) {
    struct Case {
        const char* title;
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
    ASSERT_THAT(lines, SizeIs(15));
    EXPECT_EQ(lines[0], "vrel 0 (P1) (Maint )(P1)                 LiquidTank  {|") << "no element, empty id";
    EXPECT_EQ(lines[7], "vrel 0 (P1) (Maint )(P1)                 \\tStatus list           |");
}

}  // namespace
