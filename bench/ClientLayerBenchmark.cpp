// Cost of the client layer's relay and filter: one device-status change to N
// client subscribers beside N core subscribers, and a regular-expression
// filter over a list of 1000 client alerts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "printer/core/Distance.h"
#include "printer/status/AlertImpl.h"
#include "printer/status/AlertsGetterBase.h"
#include "printer/status/AlertsManagerObserverImpl.h"
#include "printer/status/DeviceStatusImpl.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"
#include "vrelkit/PrinterVrel/status/AlertsManagerObserverVrelImpl.h"
#include "vrelkit/PrinterVrel/status/DeviceStatusVrelImpl.h"

namespace {

void quiet(int, const char*) {}

// Reads one value, then hands the snapshot back through the device status it came from; the client
// subscriber below makes no such call.
struct CoreSubscriber : Tolvane::IDeviceStatus::IDeviceStatusSubscriber {
    void onStatusChange(Tolvane::IDeviceStatus::IStatusSnapshot* s) override {
        benchmark::DoNotOptimize(s->getStatusOverview()->getMostRelevantStatus());
        s->getDeviceStatus()->deleteSnapshot(s);
    }
};

struct ClientSubscriber : IDeviceStatusVrel::IDeviceStatusSubscriber {
    void onStatusChange(IDeviceStatusVrel::IStatusSnapshot* s) override {
        benchmark::DoNotOptimize(s->getStatusOverview()->getMostRelevantStatus());
    }
};

// Times one core notification that reaches n core subscribers directly and n client subscribers
// through the client object built on the same core. Subscribing and unsubscribing stay outside the
// timed loop.
void BM_DeviceStatusChangeToClients(benchmark::State& state) {
    VrelLogSink::set(&quiet, 4);
    Tolvane::DeviceStatusImpl core("P");
    Tolvane::DeviceStatusVrelImpl client(&core);
    const size_t n = static_cast<size_t>(state.range(0));
    std::vector<CoreSubscriber> coreSubscribers(n);
    std::vector<ClientSubscriber> clientSubscribers(n);
    for (size_t i = 0; i < n; ++i) {
        core.subscribe(&coreSubscribers[i], Distance(5000, 9600u));
        client.subscribe(&clientSubscribers[i]);
    }
    for (auto _ : state) {
        core.notifySubscribers();
    }
    // The subscriber vectors are destroyed before client and core, being declared after them, so
    // the pointers are withdrawn while they still point to live objects.
    for (size_t i = 0; i < n; ++i) {
        client.unsubscribe(&clientSubscribers[i]);
        core.unsubscribe(&coreSubscribers[i]);
    }
    // The factor 2 counts both groups: with an argument of 10, each iteration adds 20 items.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    VrelLogSink::set(nullptr, 0);
}
// Each argument is a separate run with its own n, which shows how the cost grows with the number
// of subscribers.
BENCHMARK(BM_DeviceStatusChangeToClients)->Arg(1)->Arg(10)->Arg(100);

// Half ink alerts, half media alerts.
class ThousandAlerts final : public Tolvane::AlertsGetterBase {
protected:
    bool hasAlertReader() const override { return true; }
    void readAlerts(Tolvane::AlertList& alerts) override {
        for (int i = 0; i < 1000; ++i) {
            // Even numbers give "Ink/low_0", "Ink/low_2" and so on, odd ones "Media/low_1", so 500
            // of the 1000 names contain "Ink".
            const std::string area = i % 2 == 0 ? "Ink/" : "Media/";
            alerts.push_back(
                new Tolvane::AlertImpl(area + "low_" + std::to_string(i), area + "low_%s", i, "P"));
        }
    }
};

void BM_FilterThousandAlerts(benchmark::State& state) {
    VrelLogSink::set(&quiet, 4);
    ThousandAlerts getter;
    Tolvane::AlertsManagerObserverImpl core(&getter);
    Tolvane::AlertsManagerObserverVrelImpl client(&core, &core);
    // Called once before the timed loop, so that its cost is not part of the measured filter
    // calls.
    client.initAlerts();
    for (auto _ : state) {
        // The size is passed on so that the compiler cannot drop the filter call as unused.
        benchmark::DoNotOptimize(client.alerts(".*Ink.*").size());
    }
    client.clear();
    // Counts the 1000 alerts in the list, not the matches, so the rate is alerts examined per
    // second.
    state.SetItemsProcessed(state.iterations() * 1000);
    VrelLogSink::set(nullptr, 0);
}
BENCHMARK(BM_FilterThousandAlerts);

}  // namespace
