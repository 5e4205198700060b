// A printer whose alerts come from a list of names, as a back-end would make
// them, with the client alert list on top, and the back-end's write pass
// that sets alerts active or not and notifies them.
#ifndef ZVTL_TESTS_VRELKIT_STATUS_ALERTSTESTRIG_H
#define ZVTL_TESTS_VRELKIT_STATUS_ALERTSTESTRIG_H

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "printer/root/Printer.h"
#include "printer/status/AlertImpl.h"
#include "printer/status/AlertSnapshotImpl.h"
#include "printer/status/AlertsGetterBase.h"
#include "support/RecordingPrinterUpdater.h"
#include "vrelkit/PrinterVrel/status/AlertsManagerObserverVrelImpl.h"

struct AlertRow {
    std::string fullName;
    std::string cardinalName;
    int32_t severity;
    int64_t timestamp;
    bool active;
};

// Makes one AlertImpl per row on every read; counts loads and releases.
class ListedAlerts final : public Tolvane::AlertsGetterBase {
public:
    explicit ListedAlerts(std::vector<AlertRow> rows) : rows_(std::move(rows)) {}

    bool loadAlerts(Tolvane::AlertList& alerts) override {
        ++loads;
        return AlertsGetterBase::loadAlerts(alerts);
    }
    void releaseAlerts(Tolvane::AlertList& alerts) override {
        ++releases;
        AlertsGetterBase::releaseAlerts(alerts);
    }

    std::atomic<int> loads{0};
    std::atomic<int> releases{0};
    std::atomic<int> reads{0};

protected:
    bool hasAlertReader() const override { return true; }
    void readAlerts(Tolvane::AlertList& alerts) override {
        ++reads;
        int64_t id = 1;
        for (const AlertRow& row : rows_) {
            auto* alert = new Tolvane::AlertImpl(row.fullName, row.cardinalName, id++, "P");
            auto* snapshot = static_cast<Tolvane::AlertSnapshotImpl*>(alert->getSnapshot());
            snapshot->setSeverity(static_cast<Tolvane::IAlertSnapshot::Severity>(row.severity));
            snapshot->setTimestamp(row.timestamp);
            snapshot->setActive(row.active);
            alert->deleteSnapshot(snapshot);
            alerts.push_back(alert);
        }
    }

private:
    const std::vector<AlertRow> rows_;
};

struct AlertsRig {
    explicit AlertsRig(std::vector<AlertRow> rows) : getter(std::move(rows)) {}

    // The back-end's pass: under the write lock, the alerts named in active
    // become active and the others inactive; each changed alert notifies.
    void updaterPass(const std::set<std::string>& active) {
        Tolvane::IAlertsSetter& setter = printer.alertsObserver();
        std::unique_lock<std::mutex> writes = setter.lockAlertWrites();
        for (Tolvane::IAlert* alert : setter.getInactiveAlerts()) {
            if (active.count(alert->getFullName()) != 0) {
                write(alert, true);
            }
        }
        for (Tolvane::IAlert* alert : setter.getActiveAlerts()) {
            if (active.count(alert->getFullName()) == 0) {
                write(alert, false);
            }
        }
    }

    static void write(Tolvane::IAlert* alert, bool active) {
        auto* snapshot = static_cast<Tolvane::AlertSnapshotImpl*>(alert->getSnapshot());
        snapshot->setActive(active);
        alert->deleteSnapshot(snapshot);
        static_cast<Tolvane::AlertImpl*>(alert)->notifySubscribers();
    }

    ListedAlerts getter;
    RecordingPrinterUpdater<> updater;
    Tolvane::Printer printer{"P", &updater, Tolvane::PrinterGetters{nullptr, nullptr, &getter}};
    Tolvane::AlertsManagerObserverVrelImpl observer{&printer.alertsObserver(), &printer.alertsObserver()};
};

#endif
