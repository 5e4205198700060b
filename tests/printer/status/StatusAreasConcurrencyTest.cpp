// Client threads read the status areas while writer threads write and notify
// them; run under TSan to show the fields are guarded.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "printer/status/AlertImpl.h"
#include "printer/status/AlertSnapshotImpl.h"
#include "printer/status/AlertsGetterBase.h"
#include "printer/status/AlertsManagerObserverImpl.h"
#include "printer/status/DeviceStatusImpl.h"
#include "printer/status/IdentificationImpl.h"
#include "printer/status/PaperListStatusImpl.h"
#include "printer/status/PrinterSettingsImpl.h"
#include "support/LogCapture.h"

namespace {

// Rounds per writer, not per test: two writers make 600 calls together.
const int kWrites = 300;

// Runs each writer kWrites times on a thread of its own while each reader
// loops on a thread of its own until every writer is done.
void runConcurrently(const std::vector<std::function<void(int)>>& writers,
                     const std::vector<std::function<void()>>& readers) {
    // Set to the full number of writers before any thread starts, so a reader that is scheduled
    // first does not see zero and stop early.
    std::atomic<int> writing{static_cast<int>(writers.size())};
    std::vector<std::thread> threads;
    for (const auto& reader : readers) {
        // The reader is copied into its thread, but the counter is shared by reference. That holds
        // because all threads are joined before this function returns.
        threads.emplace_back([&writing, reader] {
            // The body runs before the test of the counter, so a reader makes at least one pass
            // even if the writers finished before it was scheduled.
            do {
                reader();
            } while (writing.load() > 0);
        });
    }
    for (const auto& writer : writers) {
        threads.emplace_back([&writing, writer] {
            for (int i = 0; i < kWrites; ++i) {
                writer(i);
            }
            // Counted down only after the writer's last round, which keeps the readers looping
            // through all the writes.
            --writing;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

// The total is a plain size_t, so callbacks must not overlap. In this test a single writer thread
// calls notifySubscribers, and the total is read after the join.
class IdentificationReader : public IIdentification::IStatusSubscriber {
public:
    void onStatusChange(IIdentification* identification) override {
        names += identification->getPrinterName().size();
    }
    size_t names = 0;
};

TEST(StatusAreasConcurrencyTest, IdentificationReadsWhileTheUpdaterWrites) {
    LogCapture quiet(kLogError);
    Tolvane::IdentificationImpl identification;
    Tolvane::IdentificationImpl copy;
    IdentificationReader subscriber;
    identification.subscribe(&subscriber, Distance(5000, 9600u));
    runConcurrently(
        {[&](int i) {
            std::string text = "printer-" + std::to_string(i);
            identification.setPrinterName(text.c_str());
            identification.setDeviceUuid(text);
            identification.setMachineWidth(Length(1.0, i));
            identification.setVersion(1, 2, i);
            // Three names recur: rounds 0, 1 and 2 write f0, f1 and f2, and round 3 writes f0
            // again. From then on the writer touches names that the reader may be listing or
            // fetching.
            identification.setFeature("f" + std::to_string(i % 3), {{"k", Versatype(int32_t(i))}});
            identification.notifySubscribers();
            identification.printIdentification(i % 2 == 0, "P");
        }},
        {[&] {
             Length width;
             identification.getMachineWidth(width);
             uint32_t a, b, c;
             identification.getVersion(a, b, c);
             // The writer may change a feature between the listing of its name and the fetch, so
             // nothing is asserted about the dictionary.
             for (const std::string& name : identification.getFeatureNames()) {
                 IIdentification::FeatureMap dictionary;
                 identification.getFeature(name, dictionary);
             }
             (void)(identification.getPrinterName() + identification.getDeviceUuid() +
                    identification.getSerialNumber());
         },
         [&] {
             // Copying and comparing involve two objects while one of them is being written. The
             // comparison runs in both operand orders, and its results are dropped because a write
             // may fall between the copy and the comparison.
             copy.copyFrom(identification);
             (void)(copy == identification);
             (void)(identification == copy);
         }});
    // The subscriber is declared after the identification and so is destroyed first; it has to be
    // removed before that happens.
    identification.unsubscribe(&subscriber);
    EXPECT_GT(subscriber.names, 0u);
}

// Unlike the identification reader, this one counts in an atomic, because two writer threads
// change the status and their callbacks may overlap. As with the settings subscriber, the callback
// itself gives the snapshot back.
class DeviceStatusReader : public Tolvane::IDeviceStatus::IDeviceStatusSubscriber {
public:
    explicit DeviceStatusReader(Tolvane::DeviceStatusImpl& element) : element_(element) {}
    void onStatusChange(Tolvane::IDeviceStatus::IStatusSnapshot* snapshot) override {
        // The comparison adds 1 or 0, so calls counts the snapshots whose status value is not
        // negative.
        calls += snapshot->getStatusOverview()->getMostRelevantStatus().value >= 0;
        element_.deleteSnapshot(snapshot);
    }
    std::atomic<int> calls{0};

private:
    Tolvane::DeviceStatusImpl& element_;
};

TEST(StatusAreasConcurrencyTest, DeviceStatusReadsWhileTwoWritersWrite) {
    LogCapture quiet(kLogError);
    Tolvane::DeviceStatusImpl element("P");
    DeviceStatusReader subscriber(element);
    element.subscribe(&subscriber, Distance(5000, 9600u));
    DeviceActivity printing(true, DeviceActivityNamePrinting, true, DeviceActivityTypeUserInteractive);
    runConcurrently(
        {[&](int i) {
             // The round number cycles the enum values. Round 21, for example, gives 21 % 16 = 5
             // for the activity name and the ready-to-execute entry, and 21 % 4 = 1 for the
             // activity type.
             element.setDeviceStatus({true, PrinterStatusBusyWithActivities},
                                     {true, DeviceStatusSeverityWarning}, {{true, PrinterStatusWithAlerts}},
                                     &printing, {printing, DeviceActivity(true, i % 16, true, i % 4)},
                                     {{true, i % 16}});
             element.setAllTreesRead(i % 2 == 0);
             // The second writer sets the top-level status too, so two threads compete for the
             // same state as well as racing with the reader.
             element.setTopLevelStatus({true, PrinterStatusUnreachable}, false);
         },
         [&](int i) {
             // The legacy writer and the REST connection listener.
             element.setLegacyStatus("message " + std::to_string(i), {true, i % 7});
             element.setTopLevelStatus({true, i % 2 ? PrinterStatusAwake : PrinterStatusUnreachable}, false);
         }},
        {[&] {
            // static_cast does not check the type, so this relies on the element handing out
            // DeviceSnapshotImpl objects. The overview is reached through the snapshot, hence all
            // reads come before deleteSnapshot.
            auto* snapshot = static_cast<Tolvane::DeviceSnapshotImpl*>(element.getSnapshot());
            auto* overview = snapshot->getStatusOverview();
            std::vector<OptionalEnum<PrinterStatus>> statuses;
            overview->getDeviceStatuses(statuses);
            (void)overview->getMostRelevantStatus();
            (void)overview->getSeverity();
            (void)overview->isAllTreesRead();
            std::vector<DeviceActivity> activities;
            snapshot->getActivities(activities);
            (void)snapshot->getMostRelevantActivity();
            (void)snapshot->getReadyToExecuteActivities();
            (void)snapshot->isReadyToExecute({true, DeviceActivityNamePrinting});
            element.deleteSnapshot(snapshot);
        }});
    element.unsubscribe(&subscriber);
    EXPECT_GT(subscriber.calls.load(), 0);
}

// Leaves both lists untouched and answers the import calls with fixed results, so the test needs
// no back-end.
class StubPaperListGetter : public Tolvane::IPaperListGetter {
public:
    void getPaperList(IPaperListStatus::PaperList&, const IPaperListStatus::LocaleFilter&) override {}
    void getCategoryList(IPaperListStatus::CategoryList&) override {}
    // Assigns 1 to status and compares the assigned value, so the function returns true.
    bool doImportPaperPreset(const char*, int32_t& status) override { return (status = 1) == 1; }
    bool checkImportStatus(int32_t& status) override { return (status = 1) == 1; }
};

class VersionReader : public IPaperListStatus::IStatusSubscriber {
public:
    void onStatusChange(const std::string* version) override { length += version->size(); }
    size_t length = 0;
};

TEST(StatusAreasConcurrencyTest, PaperListAndSettingsReadWhileTheUpdaterWrites) {
    // Declared before the paper list, so both getters outlive it. The second writer swaps them on
    // alternate rounds while the reader asks for the import status.
    StubPaperListGetter first, second;
    Tolvane::PaperListStatusImpl paperList(&first);
    Tolvane::PrinterSettingsImpl settings;
    VersionReader versions;
    paperList.subscribe(&versions);

    // The value is public and changed in place on each round, with no lock. That works only if
    // setPrintingQuality copies it during the call; if the settings kept the pointer, readers
    // would race with the next assignment.
    class Quality
        : public Tolvane::IPrinterSettings::IDefaultPrintingConfigurationSnapshot::IPrintingQuality {
    public:
        OptionalEnum<ExtraPasses> getExtraPasses() const override { return value; }
        OptionalEnum<ExtraPasses> value{true, ExtraPassesOff};
    } quality;

    runConcurrently({[&](int i) {
                         paperList.setPaperListVersion("version " + std::to_string(i));
                         paperList.notifySubscribers();
                         // Validity and value vary independently: round 4 writes a valid 1, round
                         // 5 an invalid 2.
                         quality.value = OptionalEnum<ExtraPasses>(i % 2 == 0, i % 3);
                         settings.setPrintingQuality(&quality);
                     },
                     [&](int i) { paperList.setPaperListGetter(i % 2 ? &first : &second); }},
                    {[&] {
                        (void)paperList.getPaperListVersion();
                        int32_t status = 0;
                        paperList.checkImportStatus(status);
                        // Every pass takes its own snapshot and gives it back, so references are
                        // acquired and returned while the quality is being replaced.
                        auto* snapshot = settings.getSnapshot();
                        (void)snapshot->getPrintingQuality()->getExtraPasses();
                        settings.deleteSnapshot(snapshot);
                    }});
    paperList.unsubscribe(&versions);
    EXPECT_GT(versions.length, 0u);
}

// A back-end whose printer registers three alerts.
class ThreeAlertsGetter : public Tolvane::AlertsGetterBase {
protected:
    bool hasAlertReader() const override { return true; }
    // The alerts are created with new and nothing here deletes them, so ownership passes on with
    // the list.
    void readAlerts(Tolvane::AlertList& alerts) override {
        for (const char* name : {"ink/low", "tray_1/empty", "door/open"}) {
            alerts.push_back(new Tolvane::AlertImpl(name, name, 1, "P"));
        }
    }
};

TEST(StatusAreasConcurrencyTest, AlertsAreWrittenWhileClientsLoadReadAndRelease) {
    LogCapture quiet(kLogError);
    // The observer is given a pointer to the getter, so the getter is declared first and destroyed
    // last. That also leaves it available for the final user count.
    ThreeAlertsGetter getter;
    Tolvane::AlertsManagerObserverImpl observer(&getter);
    std::atomic<int> reads{0};
    runConcurrently({[&](int i) {
                        // The back-end's pass over the loaded alerts.
                        std::unique_lock<std::mutex> pass = observer.lockAlertWrites();
                        // The lock from the line above is held through both loops, because they
                        // work on raw alert pointers while the clients keep releasing alerts.
                        for (Tolvane::IAlert* alert : observer.getInactiveAlerts()) {
                            auto* snapshot = static_cast<Tolvane::AlertSnapshotImpl*>(alert->getSnapshot());
                            snapshot->setActive(true);
                            snapshot->setTimestamp(i);
                            snapshot->setSeverity(Tolvane::IAlertSnapshot::Severity(i % 3));
                            alert->deleteSnapshot(snapshot);
                            static_cast<Tolvane::AlertImpl*>(alert)->notifySubscribers();
                        }
                        // Alerts change sides with the round number. If they stay loaded, round 0
                        // activates them and leaves them active, round 1 deactivates them here,
                        // and round 2 finds them among the inactive ones again.
                        for (Tolvane::IAlert* alert : observer.getActiveAlerts()) {
                            auto* snapshot = static_cast<Tolvane::AlertSnapshotImpl*>(alert->getSnapshot());
                            snapshot->setActive(i % 2 == 0);
                            alert->deleteSnapshot(snapshot);
                            static_cast<Tolvane::AlertImpl*>(alert)->notifySubscribers();
                        }
                    }},
                    {[&] {
                         // A client that loads, reads and releases: the alerts come and go.
                         observer.loadAlerts();
                         // The alert pointers are used only between this client's loadAlerts and
                         // releaseAlerts, which is what keeps the alerts loaded meanwhile.
                         for (Tolvane::IAlert* alert : observer.alerts("", Tolvane::compareAlerts)) {
                             Tolvane::IAlertSnapshot* snapshot = alert->getSnapshot();
                             // Adds 1 if either condition holds. The timestamps written are 0 to
                             // 299, so an alert that was written and then deactivated still
                             // counts.
                             reads += snapshot->isActive() || snapshot->getTimestamp() >= 0;
                             (void)snapshot->getSeverity();
                             alert->deleteSnapshot(snapshot);
                         }
                         (void)observer.alert("door/open");
                         (void)observer.activeAlerts("", Tolvane::compareAlerts);
                         observer.releaseAlerts();
                     },
                     [&] {
                         // A second client makes loads and releases overlap, so one client may
                         // release while the other is still reading.
                         observer.loadAlerts();
                         (void)observer.alerts("", Tolvane::compareAlerts);
                         observer.releaseAlerts();
                     }});
    EXPECT_GT(reads.load(), 0);
    // Each client pass pairs one load with one release, so the user count must be back at zero
    // once the threads are joined.
    EXPECT_EQ(getter.alertUsers(), 0);
}

}  // namespace
