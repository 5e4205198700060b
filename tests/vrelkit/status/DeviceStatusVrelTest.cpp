// The client device status over a real printer written through its
// device-status setter: the snapshot's converted getters, the per-call
// snapshots and the relay to client subscribers.
#include "vrelkit/PrinterVrel/status/DeviceStatusVrelImpl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "printer/root/Printer.h"
#include "printer/status/DeviceSnapshotImpl.h"
#include "support/LogCapture.h"
#include "support/RecordingCallback.h"
#include "support/RecordingPrinterUpdater.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"
#include "vrelkit/core/VrelLinesSink.h"

// Field by field, for the expectations below.
bool operator==(const DeviceActivityVrel& a, const DeviceActivityVrel& b) {
    return a.type == b.type && a.name == b.name && a.firstNumber == b.firstNumber &&
           a.secondNumber == b.secondNumber;
}

namespace {

using Tolvane::DeviceStatusVrelImpl;
using Vrel = IDeviceStatusVrel;
using VrelLines = RecordingCallback<4>;

// Each call uses up the lines gathered so far: the relay line counted once after the first write
// no longer counts in the later check that expects 0. A test must therefore look for everything it
// wants from a batch of lines in one call.
size_t linesWith(const std::string& text) {
    size_t n = 0;
    for (const auto& line : VrelLines::take()) {
        n += line.second.find(text) != std::string::npos;
    }
    return n;
}

class ClientSubscriber : public Vrel::IDeviceStatusSubscriber {
public:
    // The snapshot is only read here and not handed back, unlike the core subscriber in the last
    // test, which must delete its own. The status is copied out during the call, so no check
    // depends on the snapshot living longer.
    void onStatusChange(Vrel::IStatusSnapshot* snapshot) override {
        statuses.push_back(snapshot->getStatusOverview()->getMostRelevantStatus());
        if (hook) {
            hook();
        }
    }
    std::vector<int32_t> statuses;
    std::function<void()> hook;
};

class DeviceStatusVrelTest : public ::testing::Test, protected VrelLinesSinkOf<VrelLines> {
protected:
    // One status serves twice, as the most relevant one and as the first list entry, and a fixed 6
    // follows it in the list. Writing PrinterStatusAwake thus reads back as a list of Awake and
    // WithAlerts, with the fixed severity 2 read as SeverityWarning.
    void write(int32_t status, std::vector<DeviceActivity> activities = {},
               const DeviceActivity* mostRelevant = nullptr) {
        updater_.deviceStatus->setDeviceStatus(
            OptionalEnum<PrinterStatus>(true, status), OptionalEnum<DeviceStatusSeverity>(true, 2),
            {OptionalEnum<PrinterStatus>(true, status), OptionalEnum<PrinterStatus>(true, 6)}, mostRelevant,
            activities, {});
    }

    // Counting needs a snapshot of its own, so the probe is deleted before returning; otherwise
    // every call would raise the next result by one. A constant 2 comes off the raw count, and the
    // tests compare results with an earlier baseline and do not rely on the absolute figure.
    uint32_t heldReferences() {
        Tolvane::IDeviceStatus& core = printer_;
        auto* snapshot = static_cast<Tolvane::DeviceSnapshotImpl*>(core.getSnapshot());
        const uint32_t n = snapshot->referenceCount() - 2;
        core.deleteSnapshot(snapshot);
        return n;
    }

    // Declaration order matters: the printer is built with the updater's address and the status
    // object with the printer's, and destruction runs the other way round.
    RecordingPrinterUpdater<> updater_;
    Tolvane::Printer printer_{"P", &updater_, Tolvane::PrinterGetters{}};
    DeviceStatusVrelImpl status_{&printer_};
};

TEST_F(DeviceStatusVrelTest, SnapshotReadsTheCurrentCoreValuesInClientNumbering) {
    // This one snapshot is taken before anything is written and kept to the end. The later
    // expectations therefore show that its getters fetch core values when called and keep no copy
    // from its creation.
    Vrel::IStatusSnapshot* snapshot = status_.getSnapshot();
    ASSERT_NE(snapshot, nullptr);
    Vrel::IStatusSnapshot::IStatusOverview* overview = snapshot->getStatusOverview();
    EXPECT_EQ(overview->getMostRelevantStatus(), Vrel::PrinterStatusNotInitialized)
        << "before the first poll";

    const DeviceActivity printing(true, DeviceActivityNamePrinting, true, DeviceActivityTypeUserInteractive);
    // The false in front of drying's type does not suppress the type: ActivityTypeSystem is still
    // expected below, because the conversion goes by the value.
    const DeviceActivity drying(true, DeviceActivityNameDrying, false, DeviceActivityTypeSystem);
    write(PrinterStatusAwake, {printing, drying}, &printing);

    EXPECT_EQ(snapshot->getStatusOverview(), overview) << "one overview per snapshot";
    EXPECT_EQ(overview->getMostRelevantStatus(), Vrel::PrinterStatusAwake) << "read at the call";
    EXPECT_EQ(overview->getSeverity(), Vrel::SeverityWarning);
    // The vector starts with three unrelated values while two statuses are expected, so a getter
    // that appended or overwrote in place would fail the comparison.
    std::vector<int32_t> statuses{42, 43, 44};
    overview->getStatusList(statuses);
    EXPECT_EQ(statuses, (std::vector<int32_t>{Vrel::PrinterStatusAwake, Vrel::PrinterStatusWithAlerts}));
    std::vector<DeviceActivityVrel> activities{{9, 9, 9, 9}};
    snapshot->getActivities(activities);
    EXPECT_EQ(activities, (std::vector<DeviceActivityVrel>{
                              {Vrel::ActivityTypeUserInteractive, Vrel::ActivityNamePrinting, -1, -1},
                              {Vrel::ActivityTypeSystem, Vrel::ActivityNameDrying, -1, -1}}));
    DeviceActivityVrel* most = snapshot->getMostRelevantActivity();
    ASSERT_NE(most, nullptr);
    EXPECT_EQ(*most,
              (DeviceActivityVrel{Vrel::ActivityTypeUserInteractive, Vrel::ActivityNamePrinting, -1, -1}));
    EXPECT_FALSE(overview->isAllTreesRead());
    updater_.deviceStatus->setAllTreesRead(true);
    EXPECT_TRUE(overview->isAllTreesRead());

    write(PrinterStatusSleep);
    snapshot->getActivities(activities);
    EXPECT_TRUE(activities.empty()) << "emptied first";
    // False is the ordinary result of deleting a snapshot, not a sign of failure; the reference
    // test gets it for both of its snapshots while the count returns to the baseline.
    EXPECT_FALSE(status_.deleteSnapshot(snapshot));
}

TEST_F(DeviceStatusVrelTest, LegacyMessageOnlyForALegacyPrinter) {
    Vrel::IStatusSnapshot* snapshot = status_.getSnapshot();
    std::string message = "unchanged";
    int32_t category = 77;
    {
        LogCapture capture;
        EXPECT_EQ(snapshot->getStatusOverview()->getUserReportedTopLevelStatus(message, category),
                  Vrel::LegacyCategoryUnknownByTLH);
        EXPECT_TRUE(capture.contains("Calling getUserReportedTopLevelStatus for non legacy printer!!!"));
    }
    // On a printer without a legacy status the two output arguments behave differently: the
    // message keeps its old text, while the category changes from 77 to the unknown value that is
    // also returned.
    EXPECT_EQ(message, "unchanged");
    EXPECT_EQ(category, Vrel::LegacyCategoryUnknownByTLH);

    updater_.deviceStatus->setLegacyStatus(
        "Paper jam", OptionalEnum<PrinterStatusLegacyCategory>(true, PrinterStatusLegacyCategoryError));
    EXPECT_EQ(snapshot->getStatusOverview()->getUserReportedTopLevelStatus(message, category),
              Vrel::LegacyCategoryError);
    EXPECT_EQ(message, "Paper jam");
    EXPECT_EQ(category, Vrel::LegacyCategoryError);
    // Writing the legacy status also changes the general overview, whose most relevant status
    // becomes the dedicated legacy value although no device status was written in this test.
    EXPECT_EQ(snapshot->getStatusOverview()->getMostRelevantStatus(),
              Vrel::PrinterStatusLegacyUserReportedTopLevelStatus);
    status_.deleteSnapshot(snapshot);
}

TEST_F(DeviceStatusVrelTest, EachSubscriberHearsAChangeOnceAndEveryReferenceComesBack) {
    const uint32_t baseline = heldReferences();
    ClientSubscriber first, second;
    ASSERT_TRUE(status_.subscribe(&first));
    ASSERT_TRUE(status_.subscribe(&second));
    write(PrinterStatusWithAlerts);
    EXPECT_EQ(first.statuses, std::vector<int32_t>{Vrel::PrinterStatusWithAlerts});
    EXPECT_EQ(second.statuses, std::vector<int32_t>{Vrel::PrinterStatusWithAlerts});
    // Two subscribers heard the change but only one line is expected, so the relay logs once for
    // each core notification and not once for each client.
    EXPECT_EQ(linesWith("(Status)()" + blanks(19) + "On status changed!!!"), 1u);
    EXPECT_EQ(heldReferences(), baseline);

    Vrel::IStatusSnapshot* a = status_.getSnapshot();
    Vrel::IStatusSnapshot* b = status_.getSnapshot();
    EXPECT_NE(a, b) << "per call: a new object each time";
    // Each client snapshot holds one core reference until it is deleted, so two live ones give
    // baseline + 2.
    EXPECT_EQ(heldReferences(), baseline + 2);
    EXPECT_FALSE(status_.deleteSnapshot(a));
    EXPECT_FALSE(status_.deleteSnapshot(b));
    EXPECT_EQ(heldReferences(), baseline);

    EXPECT_EQ(status_.unsubscribe(&first), &first);
    EXPECT_EQ(status_.unsubscribe(&second), &second);
    // Unsubscribing returns the subscriber it removed, and null when that subscriber is no longer
    // registered.
    EXPECT_EQ(status_.unsubscribe(&second), nullptr);
    write(PrinterStatusSleep);
    EXPECT_EQ(first.statuses.size(), 1u);
    EXPECT_EQ(linesWith("On status changed!!!"), 0u) << "no registration left";
}

// The relay's empty-list branch: a core subscriber ahead of the client's
// registration unsubscribes the only client subscriber during the notify.
TEST_F(DeviceStatusVrelTest, RelayThatFindsNobodyWritesItsLineAndGivesTheReferenceBack) {
    ClientSubscriber client;
    struct Leaver : Tolvane::IDeviceStatus::IDeviceStatusSubscriber {
        std::function<void()> leave;
        void onStatusChange(Tolvane::IDeviceStatus::IStatusSnapshot* s) override {
            leave();
            // A core subscriber has to give back the snapshot it is handed. Without this call the
            // count would stay above the baseline and the last reference check would fail.
            s->getDeviceStatus()->deleteSnapshot(s);
        }
    } leaver;
    leaver.leave = [&] { status_.unsubscribe(&client); };
    Tolvane::IDeviceStatus& core = printer_;
    // The leaver must be registered before the client, so that it runs first and removes the
    // client while the same notification is still under way.
    core.subscribe(&leaver, Distance(5000, 9600u));
    status_.subscribe(&client);
    const uint32_t baseline = heldReferences();
    write(PrinterStatusAwake);
    EXPECT_TRUE(client.statuses.empty());
    EXPECT_EQ(linesWith("On status changed!!!"), 1u);
    EXPECT_EQ(heldReferences(), baseline);
    // The leaver is a local and dies before the fixture's printer, so it must not stay registered.
    core.unsubscribe(&leaver);
}

}  // namespace
