/*
 * Drives a device status element through its setters and checks what each write leaves behind: the
 * values read back from a snapshot, the calls to a subscriber and the blocks of lines in the log.
 * setTopLevelStatus and setAllTreesRead compare with the current value first and may write
 * nothing, while setLegacyStatus writes and notifies on a repeated call too. Snapshots are
 * borrowed from the element and go back through deleteSnapshot, inside a subscriber's callback as
 * well. The last tests feed a hand-made snapshot to the activities dump and check the texts of the
 * enums.
 */
#include "printer/status/DeviceStatusImpl.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "printer/status/DeviceStatusLog.h"
#include "support/LogCapture.h"
#include "support/PrinterTextLines.h"
#include "support/WithoutLinePrefix.h"

namespace {

using Tolvane::DeviceSnapshotImpl;
using Tolvane::DeviceStatusImpl;
using Tolvane::IDeviceStatus;
using Overview = IDeviceStatus::IStatusSnapshot::IStatusOverview;

// The start of the lines that a status write logs for printer "P"; it is taken off before
// comparing, so the expected lists hold the messages alone.
const std::string kPrefix = "(P) (Status)(P)" + blanks(18);

std::vector<std::string> withoutPrefix(const std::vector<std::string>& lines) {
    return withoutLinePrefix(kPrefix, lines);
}

// Takes the value first and the flag second, the reverse of OptionalEnum itself, so that valid
// statuses can be written short.
OptionalEnum<PrinterStatus> status(PrinterStatus value, bool valid = true) {
    return {valid, value};
}

// Counts its calls, checks that the snapshot it gets is the element's own and
// gives its reference back.
class CountingSubscriber : public IDeviceStatus::IDeviceStatusSubscriber {
public:
    explicit CountingSubscriber(DeviceStatusImpl& element) : element_(element) {}
    void onStatusChange(IDeviceStatus::IStatusSnapshot* snapshot) override {
        ++calls;
        EXPECT_EQ(snapshot->getDeviceStatus(), &element_);
        // The value is copied out while the snapshot is still held, so tests can read it after the
        // callback.
        lastStatus = snapshot->getStatusOverview()->getMostRelevantStatus().value;
        element_.deleteSnapshot(snapshot);
    }
    int calls = 0;
    int32_t lastStatus = -1;

private:
    DeviceStatusImpl& element_;
};

struct Fixture {
    // Subscribing does not notify, so the counts in the tests start at zero. The subscriber refers
    // to the element and is destroyed first, which is why the destructor unsubscribes it while
    // both still exist.
    Fixture() : element("P"), subscriber(element) { element.subscribe(&subscriber, Distance(5000, 9600u)); }
    ~Fixture() { element.unsubscribe(&subscriber); }
    Overview* overview() {
        IDeviceStatus::IStatusSnapshot* snapshot = element.getSnapshot();
        Overview* result = snapshot->getStatusOverview();
        element.deleteSnapshot(snapshot);
        return result;
    }
    DeviceStatusImpl element;
    CountingSubscriber subscriber;
};

TEST(DeviceStatusTest, NewElementIsNotInitializedWithOkAndNoActivities) {
    DeviceStatusImpl element("P");
    auto* snapshot = static_cast<DeviceSnapshotImpl*>(element.getSnapshot());
    Overview* overview = snapshot->getStatusOverview();
    EXPECT_EQ(overview->getMostRelevantStatus().value, PrinterStatusNotInitialized);
    EXPECT_TRUE(overview->getMostRelevantStatus().valid);
    EXPECT_EQ(overview->getSeverity().value, DeviceStatusSeverityOk);
    // Filled beforehand to show that getDeviceStatuses replaces the contents and does not append.
    std::vector<OptionalEnum<PrinterStatus>> statuses{status(PrinterStatusAwake)};
    overview->getDeviceStatuses(statuses);
    EXPECT_TRUE(statuses.empty());
    EXPECT_FALSE(overview->isAllTreesRead());
    // A new element does have a most relevant activity, the no-activity one in the background,
    // with both numbers at -1; an empty optional comes from the other snapshot class further down.
    std::optional<DeviceActivity> activity = snapshot->getMostRelevantActivity();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->getType().value, DeviceActivityTypeUserBackground);
    EXPECT_EQ(activity->getName().value, DeviceActivityNameNoActivity);
    EXPECT_EQ(activity->firstNumber, -1);
    EXPECT_EQ(activity->secondNumber, -1);
    std::vector<DeviceActivity> activities;
    snapshot->getActivities(activities);
    EXPECT_TRUE(activities.empty());
    EXPECT_TRUE(snapshot->getReadyToExecuteActivities().empty());
    EXPECT_EQ(snapshot->getDeviceStatus(), &element);
    EXPECT_EQ(element.getDeviceStatus(), &element);
    element.deleteSnapshot(snapshot);
}

TEST(DeviceStatusTest, TopLevelStatusWritesOnlyRealChanges) {
    struct Call {
        OptionalEnum<PrinterStatus> status;
        // When true, the call leaves the current status alone in both rows that use it, even if
        // the new status differs.
        bool keepCurrent;
    };
    struct Row {
        const char* label;
        std::vector<Call> calls;
        int expectedWrites;  // blocks and notifications alike
        int32_t finalStatus;
    };
    // Each row starts from a new element, which is not initialized. A status equal to the current
    // one is skipped, except not-initialized, which is written again on a repeated call. Going
    // back to unreachable in the last row counts as a third write because the comparison is with
    // the current status, not with earlier ones.
    const Row rows[] = {
        {"unreachable twice",
         {{status(PrinterStatusUnreachable), false}, {status(PrinterStatusUnreachable), false}},
         1,
         PrinterStatusUnreachable},
        {"valid flag is not compared",
         {{status(PrinterStatusUnreachable), false}, {status(PrinterStatusUnreachable, false), false}},
         1,
         PrinterStatusUnreachable},
        {"not-initialized kept",
         {{status(PrinterStatusNotInitialized), true}, {status(PrinterStatusNotInitialized), true}},
         0,
         PrinterStatusNotInitialized},
        {"not-initialized written every time",
         {{status(PrinterStatusNotInitialized), false}, {status(PrinterStatusNotInitialized), false}},
         2,
         PrinterStatusNotInitialized},
        {"keep current on an unreachable printer",
         {{status(PrinterStatusUnreachable), false}, {status(PrinterStatusAwake), true}},
         1,
         PrinterStatusUnreachable},
        {"back and forth",
         {{status(PrinterStatusUnreachable), false},
          {status(PrinterStatusAwake), false},
          {status(PrinterStatusUnreachable), false}},
         3,
         PrinterStatusUnreachable},
    };
    for (const Row& row : rows) {
        LogCapture capture;
        Fixture f;
        for (const Call& call : row.calls) {
            f.element.setTopLevelStatus(call.status, call.keepCurrent);
        }
        EXPECT_EQ(static_cast<int>(capture.count("Device status changed!")), row.expectedWrites) << row.label;
        EXPECT_EQ(f.subscriber.calls, row.expectedWrites) << row.label;
        EXPECT_EQ(f.overview()->getMostRelevantStatus().value, row.finalStatus) << row.label;
    }
}

TEST(DeviceStatusTest, TopLevelStatusReplacesStatusesAndSeverityAndLogsTheBlock) {
    LogCapture capture;
    Fixture f;
    // Gives the element two statuses and an error severity to lose: the top-level status must
    // leave one status in the list and bring the severity back to Ok. The lines of this first
    // write are then discarded.
    f.element.setDeviceStatus(status(PrinterStatusWithAlerts), {true, DeviceStatusSeverityError},
                              {status(PrinterStatusWithAlerts), status(PrinterStatusBusyWithActivities)},
                              nullptr, {}, {});
    capture.take();
    f.element.setTopLevelStatus(status(PrinterStatusUnreachable), false);
    EXPECT_EQ(withoutPrefix(capture.texts()),
              (std::vector<std::string>{
                  "Device status changed! (printer P) most relevant status = Unreachable; severity = Ok",
                  "->Device statuses list ", "\tDevice status = Unreachable", "<-Device statuses list "}));
    std::vector<OptionalEnum<PrinterStatus>> statuses;
    f.overview()->getDeviceStatuses(statuses);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].value, PrinterStatusUnreachable);
    EXPECT_EQ(f.overview()->getSeverity().value, DeviceStatusSeverityOk);
    EXPECT_EQ(f.subscriber.lastStatus, PrinterStatusUnreachable);
}

// The legacy message is a printer text: the block line carries it escaped,
// the snapshot keeps it as sent.
TEST(DeviceStatusTest, LegacyMessageIsEscapedInTheBlockAndKeptInTheSnapshot) {
    LogCapture capture;
    Fixture f;
    f.element.setLegacyStatus(kPrinterText, {true, PrinterStatusLegacyCategoryWarning});
    const std::vector<std::string> lines = capture.texts();
    expectPrinterTextEscaped(lines, "legacy message");
    // The heading comes first, so the message is the second line. at() throws when it is absent,
    // which fails the test instead of reading past the end.
    EXPECT_EQ(withoutPrefix(lines).at(1),
              "Legacy printer. Message = " + kLoggedText + " category = user-reported-warning");
    std::string message;
    OptionalEnum<PrinterStatusLegacyCategory> category;
    f.overview()->getUserReportedTopLevelStatus(message, category);
    EXPECT_EQ(message, kPrinterText);
}

TEST(DeviceStatusTest, LegacyStatusIsLoggedReadBackAndGuardedForOtherPrinters) {
    LogCapture capture;
    Fixture f;
    f.element.setLegacyStatus("M", {true, PrinterStatusLegacyCategoryWarning});
    // The list between its two markers is empty: a legacy status puts no entry into the statuses
    // of a new element, unlike setTopLevelStatus, which lists its own.
    EXPECT_EQ(withoutPrefix(capture.texts()),
              (std::vector<std::string>{"Device status changed! (printer P) most relevant status = "
                                        "LegacyUserReportedTopLevelStatus; severity = Ok",
                                        "Legacy printer. Message = M category = user-reported-warning",
                                        "->Device statuses list ", "<-Device statuses list "}));
    std::string message;
    OptionalEnum<PrinterStatusLegacyCategory> category;
    f.overview()->getUserReportedTopLevelStatus(message, category);
    EXPECT_EQ(message, "M");
    EXPECT_TRUE(category.valid);
    EXPECT_EQ(category.value, PrinterStatusLegacyCategoryWarning);

    // Every call is written and notified, nothing is compared.
    f.element.setLegacyStatus("M", {true, PrinterStatusLegacyCategoryWarning});
    EXPECT_EQ(f.subscriber.calls, 2);

    // Takes the element out of the legacy status; its block is discarded so that the search below
    // sees only what the refused read logs.
    f.element.setTopLevelStatus(status(PrinterStatusAwake), false);
    capture.take();
    std::string keptMessage = "mine";
    // Values that the element was not given, so a write to either output would show. The refused
    // read must leave text, flag and value untouched.
    OptionalEnum<PrinterStatusLegacyCategory> keptCategory(false, 6);
    f.overview()->getUserReportedTopLevelStatus(keptMessage, keptCategory);
    LogCapture::flushPending();
    EXPECT_TRUE(capture.contains("TLAssert, ASSERTION FAILED: " + blanks(14) + "(TL    )()" + blanks(19) +
                                 "Calling getUserReportedTopLevelStatus for non legacy printer!!!"));
    EXPECT_EQ(keptMessage, "mine");
    EXPECT_FALSE(keptCategory.valid);
    EXPECT_EQ(keptCategory.value, 6);
}

TEST(DeviceStatusTest, AllTreesReadNotifiesOnChangeOnlyAndLogsNothing) {
    LogCapture capture;
    Fixture f;
    // The flag starts as false, so the first call is a change and the repeated one is not; the log
    // stays empty even for the changes.
    f.element.setAllTreesRead(true);
    f.element.setAllTreesRead(true);
    EXPECT_EQ(f.subscriber.calls, 1);
    EXPECT_TRUE(f.overview()->isAllTreesRead());
    f.element.setAllTreesRead(false);
    EXPECT_EQ(f.subscriber.calls, 2);
    EXPECT_FALSE(f.overview()->isAllTreesRead());
    EXPECT_TRUE(capture.take().empty());
}

TEST(DeviceStatusTest, DeviceStatusWritesEverythingAndItsThreeBlocksInOrder) {
    LogCapture capture;
    Fixture f;
    // setDeviceStatus has no parameter for these fields, so they are written first to see that it
    // leaves the trees flag standing.
    f.element.setLegacyStatus("M", {true, PrinterStatusLegacyCategoryInfo});
    f.element.setAllTreesRead(true);
    capture.take();

    DeviceActivity mostRelevant(true, DeviceActivityNamePrinting, true, DeviceActivityTypeUserInteractive);
    f.element.setDeviceStatus(
        status(PrinterStatusBusyWithActivities), {true, DeviceStatusSeverityWarning},
        {status(PrinterStatusBusyWithActivities), status(PrinterStatusWithAlerts)}, &mostRelevant,
        {DeviceActivity(true, DeviceActivityNamePrinting, true, DeviceActivityTypeUserInteractive),
         DeviceActivity(true, DeviceActivityNameDrying, false, DeviceActivityTypeSystem)},
        {{true, DeviceActivityNameCancellingPrint}, {true, DeviceActivityNameCheckingPrinter}});

    // Lists are logged in the order they were passed. Drying was passed with a type marked not
    // valid, yet its line still prints "System": the dump prints the value and ignores the flag.
    // Entries of the ready-to-execute list have a name and no type.
    EXPECT_EQ(
        withoutPrefix(capture.texts()),
        (std::vector<std::string>{
            "Device status changed! (printer P) most relevant status = BusyWithActivities; severity = "
            "Warning",
            "->Device statuses list ",
            "\tDevice status = BusyWithActivities",
            "\tDevice status = WithAlerts",
            "<-Device statuses list ",
            "Device status activities changed! (printer P) most relevant activity name = Printing; type = "
            "UserInteractive",
            "Activities list ->",
            "\tActivity name = Printing; type = UserInteractive",
            "\tActivity name = Drying; type = System",
            "Activities list <-",
            "Ready to execute activities list ->",
            "\tActivity name = CancellingPrint",
            "\tActivity name = CheckingPrinter",
            "Ready to execute activities list <-",
        }));
    // Two notifications came from the preparing calls, so the write with its three blocks caused
    // one, not three.
    EXPECT_EQ(f.subscriber.calls, 3);

    auto* snapshot = static_cast<DeviceSnapshotImpl*>(f.element.getSnapshot());
    EXPECT_EQ(snapshot->getMostRelevantActivity()->getName().value, DeviceActivityNamePrinting);
    std::vector<DeviceActivity> activities;
    snapshot->getActivities(activities);
    ASSERT_EQ(activities.size(), 2u);
    EXPECT_FALSE(activities[1].getType().valid);
    // The legacy fields and the trees flag are left alone.
    EXPECT_TRUE(snapshot->getStatusOverview()->isAllTreesRead());
    f.element.deleteSnapshot(snapshot);

    // No most relevant activity given: the current one stays.
    f.element.setDeviceStatus(status(PrinterStatusAwake), {true, DeviceStatusSeverityOk}, {}, nullptr, {},
                              {});
    snapshot = static_cast<DeviceSnapshotImpl*>(f.element.getSnapshot());
    EXPECT_EQ(snapshot->getMostRelevantActivity()->getName().value, DeviceActivityNamePrinting);
    EXPECT_TRUE(snapshot->getReadyToExecuteActivities().empty());
    f.element.deleteSnapshot(snapshot);
}

TEST(DeviceStatusTest, ReadyToExecuteComparesValuesOnly) {
    DeviceStatusImpl element("P");
    IDeviceStatus::IStatusSnapshot* snapshot = element.getSnapshot();
    EXPECT_FALSE(snapshot->isReadyToExecute({false, DeviceActivityNamePrinting}));
    LogCapture capture;
    element.setDeviceStatus(status(PrinterStatusAwake), {true, DeviceStatusSeverityOk}, {}, nullptr, {},
                            {{true, DeviceActivityNamePrinting}});
    // This is the snapshot taken before the write, so it shows the element's current state and not
    // a copy from the time it was taken. The stored entry is valid and the one asked for is not;
    // just the names are compared.
    EXPECT_TRUE(snapshot->isReadyToExecute({false, DeviceActivityNamePrinting}));
    EXPECT_FALSE(snapshot->isReadyToExecute({true, DeviceActivityNameDrying}));
    element.deleteSnapshot(snapshot);
}

// A snapshot of another implementation that has no most relevant activity.
class SnapshotWithoutActivity : public IDeviceStatus::IStatusSnapshot {
public:
    // Null here and in getDeviceStatus: the activities dump has to work from the activities and
    // its printer argument alone.
    IStatusOverview* getStatusOverview() override { return nullptr; }
    bool isReadyToExecute(const OptionalEnum<DeviceActivityName>&) const override { return false; }
    void getActivities(std::vector<DeviceActivity>& activities) const override {
        activities = {DeviceActivity(true, DeviceActivityNameUpgrade, true, DeviceActivityTypeSystem)};
    }
    std::optional<DeviceActivity> getMostRelevantActivity() const override { return std::nullopt; }
    IDeviceStatus* getDeviceStatus() const override { return nullptr; }
};

TEST(DeviceStatusTest, ActivitiesBlockWithoutMostRelevantActivityStartsWithAWarning) {
    LogCapture capture;
    SnapshotWithoutActivity snapshot;
    dumpDeviceStatusActivities(&snapshot, "P");
    // The warning takes the place of the heading line with name and type, and the list still
    // follows. The warning has level 2 and the others 1. The ready-to-execute list is not part of
    // this dump.
    EXPECT_EQ(capture.take(),
              (std::vector<LogCapture::Line>{{2, "(P) (WARNING)" + blanks(16) + "(TL    )(P)" + blanks(18) +
                                                     "Most relevant activity returns NULL!!!"},
                                             {1, kPrefix + "Activities list ->"},
                                             {1, kPrefix + "\tActivity name = Upgrade; type = System"},
                                             {1, kPrefix + "Activities list <-"}}));
}

TEST(DeviceStatusTest, TextsFollowTheirTables) {
    struct Row {
        // A function per row, since the toString overloads take different enum types and could not
        // share one field as values.
        std::function<std::string()> text;
        std::string expected;
    };
    // A prefix goes in front of a known name: "P" and Unreachable give "PUnreachable". A number
    // beyond the table gives an empty string with the prefix dropped as well, as 10 with "P"
    // shows, while 0 has a text of its own. The last row prints the name for value 3 although its
    // flag says not valid.
    const Row rows[] = {
        {[] { return toString(PrinterStatus(0), ""); }, "UnknownByTLH"},
        {[] { return toString(PrinterStatusNotInitialized, ""); }, "NotInitialized"},
        {[] { return toString(PrinterStatusUnreachable, "P"); }, "PUnreachable"},
        {[] { return toString(PrinterStatus(10), "P"); }, ""},
        {[] { return toString(DeviceStatusSeveritySevere, ""); }, "Severe"},
        {[] { return toString(DeviceStatusSeverity(0), ""); }, "UnknownByTLH"},
        {[] { return toString(PrinterStatusLegacyCategory(0), ""); }, "Unknown by TLH"},
        {[] { return toString(PrinterStatusLegacyCategoryVormela, ""); }, "user-reported-vormela"},
        {[] { return toString(PrinterStatusLegacyCategory(7), ""); }, ""},
        {[] { return toString(DeviceActivityTypeUserInteractive, ""); }, "UserInteractive"},
        {[] { return toString(DeviceActivityNameDeviceReshiping, ""); }, "DeviceReshiping"},
        {[] { return toString(DeviceActivityNameCheckingPrinter, ""); }, "CheckingPrinter"},
        {[] { return toString(DeviceActivityName(16), "P"); }, ""},
        {[] { return OptionalEnum<PrinterStatus>(false, 3).toString(""); }, "Unreachable"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.text(), row.expected);
    }
}

}  // namespace
