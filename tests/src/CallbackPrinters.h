// Printers whose callbacks disconnect printers, for the tests of the last
// disconnect made inside a library callback: a web-service printer on a fake
// printer of its own (plain HTTP, so that several fakes share one settings
// store), the same with one job queue, and a legacy printer on an SNMP
// agent of its own; each connected with one subscriber that runs the test's
// action on its first call and records when it is called.
//
//   CallbackPrinter printer(CallbackPrinter::Kind::WebServices);
//   ASSERT_TRUE(printer.start(statusScript(1)));
//   printer.subscriber().onFirst = [&] { EXPECT_TRUE(printer.disconnect()); };
//   ASSERT_TRUE(printer.connect());
//   ASSERT_TRUE(eventually([&] { return printer.subscriber().firstReturned.load(); }));
//
// Threads: the test's thread starts, connects and reads; the library's
// threads call the subscriber, which may disconnect a printer; what they
// record is atomic.
#ifndef ZVTL_TESTS_SRC_CALLBACKPRINTERS_H
#define ZVTL_TESTS_SRC_CALLBACKPRINTERS_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "legacy/LegacyPrinterRegistry.h"
#include "src/registry/PrinterControllerList.h"
#include "support/Eventually.h"
#include "support/FakePrinterProcess.h"
#include "support/SnmpSimProcess.h"
#include "tests/legacy/PolledAgentFixture.h"
#include "tests/src/PrinterHandles.h"
#include "tests/src/PrinterScripts.h"
#include "ws/support/JobQueueTestSupport.h"
#include "ws/support/WsRetrievalTestSupport.h"
#include "zvtlhost/IDeviceStatusVrel.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"
#include "zvtlhost/IPrinterAbridged.h"
#include "zvtlhost/LegacyPrinters.h"
#include "zvtlhost/PrinterConnections.h"

namespace callback_test {

using ClientQueue = IJobQueueSystemStatusVrel::IJobQueue;

// A printer whose device status changes at each of its first `changes`
// Discovery requests (the last document then repeats): its first walk
// brings a status, and so does every poll until then.
inline std::string statusScript(uint32_t changes) {
    std::vector<std::string> discoveries;
    std::vector<std::string> statuses;
    for (uint32_t i = 1; i <= changes; ++i) {
        discoveries.push_back(discovery2({{"Identification", "/id", 1}, {"DeviceStatus", "/ds", int(i)}}));
        statuses.push_back(deviceStatusDocument(i % 2 == 1 ? "Awake" : "WithAlerts"));
    }
    return script(bodies(kDiscoveryRoute, discoveries) + "," + bodies("GET /ds", statuses) + "," +
                      bodies("GET /id", {identification2("<tlws:ModelName>M</tlws:ModelName>", "-")}),
                  "off");
}

// Subscribes to the device status, a legacy printer or a job queue. On its
// first call it runs onFirst, then marks that call returned; every call
// made once its printer's disconnect has returned is counted as late.
class CallbackSubscriber final : public IDeviceStatusVrel::IDeviceStatusSubscriber,
                                 public IPrinterAbridged::IPrinterAbridgedSubscriber,
                                 public ClientQueue::IJobQueueStatusSubscriber {
public:
    void onStatusChange(IDeviceStatusVrel::IStatusSnapshot*) override { called(); }
    void onPrinterAbridgedChange(uint32_t, IIdentificationAbridged*,
                                 std::vector<IPrinterAbridged::IInputDeviceAbridged*>&,
                                 const OptionalEnum<AbridgedPrinterStatus>&) override {
        called();
    }
    void onIdentificationChange(IIdentificationAbridged*) override { called(); }
    void onInputDevicesChange(std::vector<IPrinterAbridged::IInputDeviceAbridged*>&) override { called(); }
    void onMostRelevantStatusChange(const OptionalEnum<AbridgedPrinterStatus>&) override { called(); }
    void onQueueChange(uint64_t, IJobQueueSystemStatusVrel::QueueType,
                       const std::list<ClientQueue::IJobQueueStatusSubscriber::IJobQueueChange*>&) override {
        called();
    }

    // Set before the printer is connected.
    std::function<void()> onFirst;
    std::atomic<int> calls{0};
    std::atomic<int> lateCalls{0};
    std::atomic<bool> firstReturned{false};
    // Set once the last disconnect of this subscriber's printer returned.
    std::atomic<bool> printerGone{false};

private:
    void called() {
        if (printerGone) {
            ++lateCalls;
        }
        if (calls++ == 0) {
            if (onFirst) {
                onFirst();
            }
            firstReturned = true;
        }
    }
};

// One printer of a kind on a peer of its own, connected with a subscriber
// of its own.
class CallbackPrinter {
public:
    enum class Kind { WebServices, JobQueue, Legacy };

    explicit CallbackPrinter(Kind kind) : kind_(kind) {
        if (kind_ == Kind::Legacy) {
            agent_ = std::make_unique<SnmpSimProcess>();
        } else {
            fake_ = std::make_unique<FakePrinterProcess>();
        }
    }

    // Starts the peer: the web-service script given (jobQueueScript for a
    // job queue), the legacy printer table for an agent.
    bool start(const std::string& webServiceScript = statusScript(400)) {
        if (kind_ == Kind::Legacy) {
            return agent_->usable() &&
                   agent_->start({{testsecrets::kCommunity, legacy_test::printerTable("xxZV Neva 500")}});
        }
        return fake_->start(kind_ == Kind::JobQueue ? jobQueueScript("off") : webServiceScript);
    }
    std::string address() const { return kind_ == Kind::Legacy ? agent_->address() : fake_->address(); }
    Kind kind() const { return kind_; }
    CallbackSubscriber& subscriber() { return *subscriber_; }

    // Connects the printer with a new subscriber that runs onFirst; a job
    // queue's subscriber once the queue is listed. Call it again only once
    // the last connection's threads have ended.
    bool connect(std::function<void()> onFirst) {
        subscriber_ = std::make_unique<CallbackSubscriber>();
        subscriber_->onFirst = std::move(onFirst);
        registeredAfter = true;
        if (kind_ == Kind::Legacy) {
            return printerAbridgedCreate(address(), legacy_test::kTimeout, legacyHandle_, 0x1F,
                                         subscriber_.get(), &unit_);
        }
        handle_ = handleFor(address());
        if (kind_ == Kind::WebServices) {
            return printerCreateVrel(&handle_) && handle_.deviceStatus->subscribe(subscriber_.get());
        }
        handle_.connection.treeMask = 0x40;
        if (!printerCreateVrel(&handle_)) {
            return false;
        }
        std::vector<ClientQueue*> queues;
        if (!eventually(
                [&] {
                    queues = handle_.jobQueueSystem->getJobQueues("");
                    return queues.size() == 1;
                },
                std::chrono::seconds(30))) {
            return false;
        }
        queues[0]->deleteJobQueueSnapshot(queues[0]->subscribe(subscriber_.get(), 0, -1));
        return true;
    }

    // The last disconnect, from any thread: its result; registeredAfter
    // tells whether the registry still held the printer once it returned.
    bool disconnect() {
        const bool found = kind_ == Kind::Legacy ? printerAbridgedDisconnect(address(), subscriber_.get())
                                                 : printerDisconnectVrel(&handle_);
        registeredAfter = registered();
        subscriber_->printerGone = true;
        return found;
    }
    bool registered() const {
        return kind_ == Kind::Legacy
                   ? LegacyHost::LegacyPrinterRegistry::instance().entryCount(address()) != 0
                   : Tolvane::PrinterControllerList::instance().entriesOf(address()) != 0;
    }

    std::atomic<bool> registeredAfter{true};

private:
    const Kind kind_;
    std::unique_ptr<FakePrinterProcess> fake_;
    std::unique_ptr<SnmpSimProcess> agent_;
    PrinterVrelHandle handle_;
    PrinterAbridgedHandle legacyHandle_;
    Distance unit_;
    std::unique_ptr<CallbackSubscriber> subscriber_;
};

// The settings both kinds read: the agents' community and a 100 ms polling
// period for the legacy printers.
inline bool writeCallbackPrinterSettings() {
    return writeRegistryValue(registryKeyPath(), "CommunityName", testsecrets::kCommunity) &&
           writeRegistryValue(registryKeyPath(), "PollingTime", "100");
}

}  // namespace callback_test

#endif
