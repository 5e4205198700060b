/*
 * Feeds hand-written drawers, drawer snapshots and input devices to the media input dumps and
 * compares the log lines that come out. A test sets up a DumpJournal before anything is written,
 * adjusts the public fields of a stub, calls a show function and reads the lines with take(). Long
 * outputs are compared with golden files and short ones by count or text, while the last test
 * sends special printer text through the string fields. A device only points at its drawer, so the
 * test keeps both alive on the stack.
 */
#include "vrelkit/PrinterVrel/dumps/MediaInputDumps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DumpJournal.h"
#include "support/PrinterTextLines.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class StubDrawer : public IMediaSystemStatusVrel::IDrawer {
public:
    bool subscribe(IMediaSystemStatusVrel::IStatusSubscriber*) override { return false; }
    bool unsubscribe(IMediaSystemStatusVrel::IStatusSubscriber*) override { return false; }
    int32_t getId() override { return 3; }
    int32_t getPosition() override { return 1; }
    // Public so that the escape test can replace it; getName() hands out a copy of whatever stands
    // here at the time of the call.
    std::string name = "Drawer1";
    std::string getName() override { return name; }
    IMediaSystemStatusVrel::IDrawerSnapshot* getSnapshot() override { return nullptr; }
    bool deleteSnapshot(IMediaSystemStatusVrel::IDrawerSnapshot*) override { return false; }
    void getInputDevices(std::vector<IMediaSystemStatusVrel::IInputDevice*>&) override {}
};

class StubDrawerSnapshot : public IMediaSystemStatusVrel::IDrawerSnapshot {
public:
    // 5 sets bits 0 and 2. A test that needs the all-clear case sets it to 0 before the dump.
    uint32_t status = 5;
    uint32_t getStatus() override { return status; }
    IMediaSystemStatusVrel::IDrawer* getDrawer() override { return nullptr; }
};

// A roll in Drawer1, or a tray with installation type -1 and no drawer.
class StubInputDevice : public IMediaSystemStatusVrel::IInputDevice {
public:
    IMediaSystemStatusVrel::IDrawer* drawer = nullptr;
    int32_t installationType = -1;
    bool roll = false;
    bool limitsValid = false;
    std::string idForPrn;  // when empty, "roll-1" or "tray-1"

    bool subscribe(IMediaSystemStatusVrel::IStatusSubscriber*) override { return false; }
    bool unsubscribe(IMediaSystemStatusVrel::IStatusSubscriber*) override { return false; }
    IMediaSystemStatusVrel::IInputDeviceSnapshot* getSnapshot() override { return nullptr; }
    bool deleteSnapshot(IMediaSystemStatusVrel::IInputDeviceSnapshot*) override { return false; }
    std::string getIdForPrn() override {
        if (!idForPrn.empty()) {
            return idForPrn;
        }
        return roll ? "roll-1" : "tray-1";
    }
    int32_t getIdForUI() override { return roll ? 1 : 7; }
    int32_t getType() override { return roll ? 0 : 2; }
    int32_t getInstallationType() override { return installationType; }
    bool isRoll() override { return roll; }
    bool isSwitchable() override { return true; }
    // Fills both values whatever it returns, so a caller that ignores a false result still reads
    // 1066800 and 600 here, not leftovers of its own.
    bool getPaperLimits(double& maxWidth, double& minWidth) override {
        maxWidth = 1066800;
        minWidth = 600;
        return limitsValid;
    }
    // Four different values, so that two swapped sides cannot look alike, with a fraction and a
    // zero among them for the number formatting.
    bool getPaperMargins(double& top, double& left, double& bottom, double& right) override {
        top = 5000;
        left = 3000;
        bottom = 12.5;
        right = 0;
        return true;
    }
    IMediaSystemStatusVrel::IDrawer* getDrawer() override { return drawer; }
};

// The roll has a drawer, installation type 0 and valid limits, while the tray keeps the stub's
// defaults. Both dumps go into one journal, so the golden lines fix the order of the calls too.
TEST(MediaInputDumpTest, RollAndTrayBlocksGolden) {
    DumpJournal journal;
    StubDrawer drawer;
    StubInputDevice roll;
    roll.roll = true;
    roll.drawer = &drawer;
    roll.installationType = 0;
    roll.limitsValid = true;
    StubInputDevice tray;
    showMediaInput(&roll, "P1");
    showMediaInput(&tray, "P1");
    EXPECT_THAT(journal.take(), ElementsAreArray(DumpJournal::golden("media-input.golden")));
}

// Checks the count alone: a line added for the absent installation type or drawer would raise it
// above seven.
TEST(MediaInputDumpTest, TrayWithoutInstallationTypeOrDrawerGivesSevenLines) {
    DumpJournal journal;
    StubInputDevice tray;
    showMediaInput(&tray, "P1");
    EXPECT_EQ(journal.take().size(), 7u);
}

TEST(DrawerDumpTest, DrawerAndSnapshotGoldenWithCoreBitsBeforeTheNames) {
    DumpJournal journal;
    StubDrawer drawer;
    StubDrawerSnapshot snapshot;
    showDrawer(&drawer, "P1");
    // The flag is true here, so the golden lines include the header that the next test expects to
    // be absent.
    showDrawerSnapshot(&snapshot, true, "P1");
    EXPECT_THAT(journal.take(), ElementsAreArray(DumpJournal::golden("drawer.golden")));
}

TEST(DrawerDumpTest, ChangedFalseLeavesOutTheHeader) {
    DumpJournal journal;
    StubDrawerSnapshot snapshot;
    snapshot.status = 0;
    showDrawerSnapshot(&snapshot, false, "P1");
    // The doubled backslash stands for a backslash and a t in the journal's text, not for a tab.
    // Status 0 gives a core line of 32 zero digits first and then the client line with the status
    // in words.
    EXPECT_THAT(journal.take(),
                ElementsAre("core 1 (P1) (InDev )(P1)                 \\tStatus(bitset) = " +
                                std::string(32, '0') + "|",
                            "vrel 1 (P1) (InDev )(P1)                 \\tStatus = not-installed|"));
}

// Each row puts the printer text into one field a device or drawer dump prints.
TEST(MediaInputDumpTest, PrinterTextsAppearEscaped) {
    // A plain function pointer is enough because none of the lambdas below captures anything.
    struct Row {
        const char* field;
        void (*show)(const std::string& text);
    };
    const std::vector<Row> rows = {
        {"id for the printer",
         [](const std::string& text) {
             StubInputDevice tray;
             tray.idForPrn = text;
             showMediaInput(&tray, "P1");
         }},
        {"drawer name in the device dump",
         [](const std::string& text) {
             StubDrawer drawer;
             drawer.name = text;
             StubInputDevice roll;
             roll.roll = true;
             roll.drawer = &drawer;
             showMediaInput(&roll, "P1");
         }},
        {"drawer name in its own dump",
         [](const std::string& text) {
             StubDrawer drawer;
             drawer.name = text;
             showDrawer(&drawer, "P1");
         }},
    };
    for (const Row& row : rows) {
        // A new journal for each row keeps the lines of one field from satisfying or failing the
        // check of the next.
        DumpJournal journal;
        row.show(kPrinterText);
        expectPrinterTextEscaped(journal.take(), row.field);
    }
}

}  // namespace
