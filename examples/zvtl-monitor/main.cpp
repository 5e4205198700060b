// zvtl-monitor: connects one printer and prints a line per change of its
// status, its ink levels and its alerts; or lists the printers a discovery
// finds. Uses the installed headers only.
//
//   zvtl-monitor ADDRESS [--poll-ms N] [--seconds S]
//   zvtl-monitor --discover [--filter T]
#include <zvtlhost/Discovery.h>
#include <zvtlhost/IAlertSnapshotVrel.h>
#include <zvtlhost/IAlertsManagerObserverVrel.h>
#include <zvtlhost/IDeviceStatusVrel.h>
#include <zvtlhost/IInkSystemStatusVrel.h>
#include <zvtlhost/Lifetime.h>
#include <zvtlhost/PrinterConnections.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Set by the signal handlers and polled by both the monitor and the discovery loop, so a signal
// ends them at their next check rather than in mid-call.
std::atomic<bool> interrupted{false};
// Shared by say() and the library's log callback, so that lines from different threads do not mix.
std::mutex outputMutex;

void say(const std::string& line) {
    std::lock_guard<std::mutex> guard(outputMutex);
    std::cout << line << std::endl;
}

const char* statusName(int32_t status) {
    static const char* const names[] = {"Awake",
                                        "Sleep",
                                        "Unreachable",
                                        "TurnOff",
                                        "LegacyUserReportedTopLevelStatus",
                                        "WithAlerts",
                                        "BusyWithActivities",
                                        "WithSystemErrors",
                                        "NotInitialized"};
    // The nine names cover 0 to 8, and the range test keeps other values from indexing outside the
    // table: 8 gives "NotInitialized", while 9 or -1 gives "UnknownByTLH".
    return status >= 0 && status < 9 ? names[status] : "UnknownByTLH";
}

// Prints the printer's most relevant status at each change.
class StatusPrinter : public IDeviceStatusVrel::IDeviceStatusSubscriber {
public:
    void onStatusChange(IDeviceStatusVrel::IStatusSnapshot* snapshot) override {
        IDeviceStatusVrel::IStatusSnapshot::IStatusOverview* overview = snapshot->getStatusOverview();
        if (overview != nullptr) {
            say(std::string("status: ") + statusName(overview->getMostRelevantStatus()) + " severity " +
                std::to_string(overview->getSeverity()));
        }
    }
};

// Prints one ink slot's level at each change.
class InkPrinter : public IInkSystemStatusVrel::ISlot::IStatusSubscriber {
public:
    explicit InkPrinter(uint32_t id) : id_(id) {}
    void onStatusChange(IInkSystemStatusVrel::ISlotSnapshot* snapshot) override {
        IInkSystemStatusVrel::ISupplySnapshot* supply = snapshot->getInkSupplySnapshot();
        if (supply == nullptr) {
            return;
        }
        // The level is copied out first, because supply must not be used once it has been handed
        // back to its snapshot on the next line. lround takes halves away from zero, so 49.5
        // prints as 50%.
        const long percent = std::lround(supply->getPercentLevel());
        snapshot->deleteInkSupplySnapshot(supply);
        say("ink slot " + std::to_string(id_) + ": " + std::to_string(percent) + "%");
    }

private:
    const uint32_t id_;
};

// Prints each rise and fall of one alert.
class AlertPrinter : public IAlertVrel::IStatusSubscriber {
public:
    explicit AlertPrinter(std::string name) : name_(std::move(name)) {}
    void onStatusChange(IAlertSnapshotVrel* snapshot) override { report(snapshot->isActive()); }
    // Keeps the last state and prints only when it differs. Because active_ starts false, an alert
    // that is inactive at the start prints nothing; the sequence false, true, true, false prints
    // one "raised" and one "cleared".
    void report(bool active) {
        if (active != active_) {
            active_ = active;
            say((active ? "alert raised: " : "alert cleared: ") + name_);
        }
    }

private:
    const std::string name_;
    bool active_ = false;  // written on the printer's polling thread
};

// Connects, then runs a loop that attaches the ink and alert printers as soon as their lists are
// filled. Later changes are printed from the callbacks, not from the loop. Returns 1 when the
// connection fails, 0 after the time limit or a signal.
int monitor(const std::string& address, uint32_t pollMs, uint32_t seconds) {
    PrinterVrelHandle handle;
    handle.connection.url = address;
    // In microseconds, so 10 s, whereas pollingTime below is in milliseconds. pollMs sets both the
    // library's polling period and the pause between rounds of the loop.
    handle.connection.timeout = 10000000;
    handle.connection.pollingTime = pollMs;
    handle.connection.treeMask = 0x1;
    handle.connection.fallbackPort = 8080;
    handle.connection.securePort = 443;
    handle.connection.useTls = true;
    if (!printerCreateVrel(&handle)) {
        std::cerr << "cannot connect " << address << std::endl;
        return 1;
    }
    StatusPrinter status;
    if (handle.deviceStatus != nullptr) {
        handle.deviceStatus->subscribe(&status);
    }
    IDeviceStatusVrel* deviceStatus = handle.deviceStatus;
    IInkSystemStatusVrel* inkSystem = handle.inkSystem;
    IAlertsManagerObserverVrel* alerts = handle.alertsObserver;

    // The library is given raw pointers to the printers, so each one sits in its own unique_ptr:
    // growing the vector moves the pointer but not the object. The slot or alert is kept beside it
    // for the later unsubscribe.
    std::vector<std::pair<IInkSystemStatusVrel::ISlot*, std::unique_ptr<InkPrinter>>> inks;
    std::vector<std::pair<IAlertVrel*, std::unique_ptr<AlertPrinter>>> watched;
    // The alert list is read by the first user: until the printer's alerts
    // are known, each round reads it again.
    if (alerts != nullptr) {
        alerts->initAlerts();
    }
    // The limit is tested only between sleeps, so a run can last up to about one poll period
    // longer: 10 seconds with a 4000 ms poll starts rounds near 0, 4 and 8 s and leaves near 12 s.
    // With 0 seconds no round runs.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!interrupted && std::chrono::steady_clock::now() < end) {
        // An empty list means no slots were obtained yet, so the query is repeated each round;
        // once filled, it is not read again and no slot is subscribed twice.
        if (inks.empty() && inkSystem != nullptr) {
            std::vector<IInkSystemStatusVrel::ISlot*> slots;
            inkSystem->getSlots(slots);
            for (IInkSystemStatusVrel::ISlot* slot : slots) {
                inks.emplace_back(slot, std::make_unique<InkPrinter>(slot->getId()));
                // The level now, then each change.
                if (IInkSystemStatusVrel::ISlotSnapshot* snapshot = slot->getSnapshot()) {
                    inks.back().second->onStatusChange(snapshot);
                    slot->deleteSnapshot(snapshot);
                }
                slot->subscribe(inks.back().second.get());
            }
        }
        // Clearing the alerts here drops nothing in use, since watched is still empty and holds no
        // pointer into the old list. After the first alert is stored, this block no longer runs.
        if (alerts != nullptr && watched.empty()) {
            alerts->clear();
            alerts->initAlerts();
            for (IAlertVrel* alert : alerts->alerts("")) {
                watched.emplace_back(alert, std::make_unique<AlertPrinter>(alert->getName()));
                if (IAlertSnapshotVrel* snapshot = alert->getSnapshot()) {
                    // Reported before subscribing, so this thread's use of active_ comes before
                    // the callbacks start using it.
                    watched.back().second->report(snapshot->isActive());
                    alert->deleteSnapshot(snapshot);
                }
                alert->subscribe(watched.back().second.get());
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    // Everything is unsubscribed before the alerts are cleared and the printer is disconnected,
    // because the stored pointers are still needed here and the local printers are destroyed when
    // the function returns.
    for (auto& ink : inks) {
        ink.first->unsubscribe(ink.second.get());
    }
    if (deviceStatus != nullptr) {
        deviceStatus->unsubscribe(&status);
    }
    for (auto& alert : watched) {
        alert.first->unsubscribe(alert.second.get());
    }
    if (alerts != nullptr) {
        alerts->clear();
    }
    printerDisconnectVrel(&handle);
    return 0;
}

// Prints each printer found, then the end.
class DiscoveryPrinter : public IDiscovery::IDiscoveryListener {
public:
    void onPrinterDiscovered(IDiscovery::IDiscoveredPrinter* printer) override {
        say("found: " + printer->getUrl() + " model " + printer->getModel() + " serial " +
            printer->getSerial());
    }
    void onDiscoveryFinished(bool /*byTimeOut*/) override {
        say("discovery finished");
        finished = true;
    }
    std::atomic<bool> finished{false};
};

int discover(const std::string& filter) {
    DiscoveryPrinter listener;
    // Both times are in microseconds: 2 s to wait for answers in each pass and 10 s for the whole
    // discovery.
    if (!discoverPrintersVrel({filter}, 2000000, 10000000, &listener)) {
        std::cerr << "a discovery runs already" << std::endl;
        return 1;
    }
    while (!listener.finished) {
        if (interrupted) {
            // Cancelling does not wait, so the loop goes on until the listener reports the end;
            // until then the request is simply repeated every 50 ms.
            cancelDiscoverPrintersVrel();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

int usage() {
    std::cerr << "usage: zvtl-monitor ADDRESS [--poll-ms N] [--seconds S]\n"
                 "       zvtl-monitor --discover [--filter T]"
              << std::endl;
    return 2;
}

}  // namespace

// Exits with 2 on bad arguments, otherwise with the result of the chosen mode.
int main(int argc, char** argv) {
    std::string address;
    std::string filter;
    bool discovery = false;
    uint32_t pollMs = 1000;
    uint32_t seconds = 3600;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value matches no branch that needs one and ends in
        // usage(), as does a second address.
        const bool hasValue = i + 1 < argc;
        if (arg == "--discover") {
            discovery = true;
        } else if (arg == "--filter" && hasValue) {
            filter = argv[++i];
        } else if (arg == "--poll-ms" && hasValue) {
            // Text that is not a number parses as 0, which the check after the loop rejects for
            // the poll period.
            pollMs = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--seconds" && hasValue) {
            seconds = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (!arg.empty() && arg[0] != '-' && address.empty()) {
            address = arg;
        } else {
            return usage();
        }
    }
    // Exactly one mode must be chosen: the two sides are equal when both --discover and an address
    // are given, or neither. A zero period is refused because it would poll without pause.
    if ((discovery == !address.empty()) || pollMs == 0) {
        return usage();
    }
    // The handlers only store to an atomic flag; printing or locking a mutex inside a signal
    // handler would not be safe.
    std::signal(SIGINT, [](int) { interrupted = true; });
    std::signal(SIGTERM, [](int) { interrupted = true; });
    // The library's own log goes to standard error, warnings and errors only.
    initZvtlhost([](int level, const char* line) {
        if (level >= 2) {
            std::lock_guard<std::mutex> guard(outputMutex);
            std::cerr << line << std::endl;
        }
    });
    // The result is held so that the library is shut down after a failed run too. The usage()
    // exits above come before initialization and need no shutdown.
    const int result = discovery ? discover(filter) : monitor(address, pollMs, seconds);
    terminateZvtlhost();
    return result;
}
