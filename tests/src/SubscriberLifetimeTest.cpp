// A client frees its subscriber as soon as its unsubscribe (or disconnect)
// has returned, while the printer goes on notifying: for a legacy printer
// that other clients keep, a client element and a job-queue subscription.
// The freed subscriber is either inside its own callback when it is removed
// (the removal must wait for that call) or still ahead in a delivery that
// copied the list (the delivery must leave it out). ASan and TSan builds
// watch the freed memory; the watch kept outside the subscriber counts what
// reached it late.
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "printer/status/AlertImpl.h"
#include "printer/status/AlertSnapshotImpl.h"
#include "support/Eventually.h"
#include "support/JobQueueFixture.h"
#include "tests/legacy/PolledAgentFixture.h"
#include "vrelkit/PrinterVrel/jobs/JobQueueVrelImpl.h"
#include "vrelkit/PrinterVrel/status/AlertVrelImpl.h"
#include "zvtlhost/LegacyPrinters.h"

namespace {

using namespace std::chrono_literals;
using ClientQueue = IJobQueueSystemStatusVrel::IJobQueue;

// What a test knows of one subscriber, kept apart from it so that it can be
// read after the subscriber is freed.
struct Watch {
    std::atomic<int> calls{0};
    std::atomic<bool> inCall{false};
    std::atomic<bool> freed{false};
    std::atomic<int> callsAfterFree{0};
};

// One subscriber for all three kinds. Each callback marks the watch, holds
// the delivering thread for hold, then writes the subscriber's own memory.
class Probe final : public IPrinterAbridged::IPrinterAbridgedSubscriber,
                    public IAlertVrel::IStatusSubscriber,
                    public ClientQueue::IJobQueueStatusSubscriber {
public:
    Probe(Watch& watch, std::chrono::milliseconds hold) : watch_(&watch), hold_(hold) {}

    void onPrinterAbridgedChange(uint32_t, IIdentificationAbridged*,
                                 std::vector<IPrinterAbridged::IInputDeviceAbridged*>&,
                                 const OptionalEnum<AbridgedPrinterStatus>&) override {
        called();
    }
    void onIdentificationChange(IIdentificationAbridged*) override { called(); }
    void onInputDevicesChange(std::vector<IPrinterAbridged::IInputDeviceAbridged*>&) override { called(); }
    void onMostRelevantStatusChange(const OptionalEnum<AbridgedPrinterStatus>&) override { called(); }
    void onStatusChange(IAlertSnapshotVrel*) override { called(); }
    void onQueueChange(uint64_t, int32_t,
                       const std::list<ClientQueue::IJobQueueStatusSubscriber::IJobQueueChange*>&) override {
        called();
    }

private:
    void called() {
        Watch* watch = watch_;
        if (watch->freed.load()) {
            ++watch->callsAfterFree;
        }
        watch->inCall = true;
        std::this_thread::sleep_for(hold_);
        ++calls_;
        watch->inCall = false;
        ++watch->calls;
    }

    Watch* const watch_;
    const std::chrono::milliseconds hold_;
    int calls_ = 0;  // written after the hold: where a freed subscriber shows
};

struct LifetimeCase;

// The SNMP agent, which a legacy row starts.
class SubscriberLifetimeTest : public legacy_test::PolledAgentTest,
                               public ::testing::WithParamInterface<LifetimeCase> {
public:
    std::string printerAddress() const { return address(); }
    void startPrinter() { startAgent(legacy_test::printerTable("xxZV Neva 500")); }
    void setPrinterDown(bool down) { set(legacy_test::kDeviceStatus, "i", down ? "5" : "2"); }
};

// One printer model of a kind that notifies its subscribers on each notify.
class Subject {
public:
    virtual ~Subject() = default;
    virtual void subscribe(Probe* probe) = 0;
    // The call after which the client frees probe.
    virtual void unsubscribe(Probe* probe) = 0;
    virtual void notify() = 0;
};

// A legacy printer polled every 100 ms, kept by a client without subscriber;
// its status alternates so that each poll notifies.
class LegacySubject final : public Subject {
public:
    explicit LegacySubject(SubscriberLifetimeTest& agent) : agent_(agent), address_(agent.printerAddress()) {
        agent_.startPrinter();
        PrinterAbridgedHandle keeper;
        EXPECT_TRUE(printerAbridgedCreate(address_, legacy_test::kTimeout, keeper, 0x1F, nullptr, nullptr));
    }
    ~LegacySubject() override { EXPECT_TRUE(printerAbridgedDisconnect(address_, nullptr)); }
    void subscribe(Probe* probe) override {
        PrinterAbridgedHandle handle;
        EXPECT_TRUE(printerAbridgedCreate(address_, legacy_test::kTimeout, handle, 0x1F, probe, &unit_));
    }
    void unsubscribe(Probe* probe) override { EXPECT_TRUE(printerAbridgedDisconnect(address_, probe)); }
    void notify() override {
        down_ = !down_;
        agent_.setPrinterDown(down_);
        std::this_thread::sleep_for(30ms);
    }

private:
    SubscriberLifetimeTest& agent_;
    const std::string address_;
    Distance unit_;
    bool down_ = false;
};

// A client alert over a core alert whose active flag alternates.
class ElementSubject final : public Subject {
public:
    void subscribe(Probe* probe) override { EXPECT_TRUE(client_.subscribe(probe)); }
    void unsubscribe(Probe* probe) override { EXPECT_EQ(client_.unsubscribe(probe), probe); }
    void notify() override {
        auto* snapshot = static_cast<Tolvane::AlertSnapshotImpl*>(core_.getSnapshot());
        active_ = !active_;
        snapshot->setActive(active_);
        core_.deleteSnapshot(snapshot);
        core_.notifySubscribers();
        std::this_thread::sleep_for(2ms);
    }

private:
    Tolvane::AlertImpl core_{"Ink/low", "Ink/low", 1, "P"};
    Tolvane::AlertVrelImpl client_{&core_, "Ink/low", nullptr};
    bool active_ = false;
};

// A client queue over a job-model queue whose status alternates; the
// subscriptions have no minimum interval.
class JobQueueSubject final : public Subject {
public:
    explicit JobQueueSubject(bool immediately) : immediately_(immediately) {
        Tolvane::JobModelEventQueues::setClock(clock_);
        core_ = std::make_unique<TestJobQueue>(&base_);
        client_ = std::make_unique<Tolvane::JobQueueVrelImpl>(core_.get());
    }
    ~JobQueueSubject() override {
        client_.reset();
        core_.reset();
        Tolvane::JobModelEventQueues::setClock(nullptr);
    }
    void subscribe(Probe* probe) override {
        IJobQueueSystemStatusVrel::IJobQueueSnapshot* snapshot = client_->subscribe(status(probe), 0, 0);
        EXPECT_NE(snapshot, nullptr);
        client_->deleteJobQueueSnapshot(snapshot);
    }
    void unsubscribe(Probe* probe) override { client_->unsubscribe(status(probe), immediately_); }
    void notify() override {
        paused_ = !paused_;
        core_->lock();
        core_->setStatus(OptionalEnum<Tolvane::IJobQueueTypes::QueueStatus>(
            true, paused_ ? Tolvane::IJobQueueTypes::QueueStatusPaused
                          : Tolvane::IJobQueueTypes::QueueStatusRunning));
        core_->unlock();
        std::this_thread::sleep_for(20ms);
    }

private:
    static ClientQueue::IJobQueueStatusSubscriber* status(Probe* probe) { return probe; }

    const bool immediately_;
    std::shared_ptr<FakeEventClock> clock_ = std::make_shared<FakeEventClock>();
    BaseVersioning base_;
    std::unique_ptr<TestJobQueue> core_;
    std::unique_ptr<Tolvane::JobQueueVrelImpl> client_;
    bool paused_ = false;
};

// Calls notify on a thread of its own until destroyed.
class Notifier {
public:
    explicit Notifier(Subject& subject)
        : thread_([this, &subject] {
              while (!stop_.load()) {
                  subject.notify();
              }
          }) {}
    ~Notifier() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct LifetimeCase {
    const char* title;
    std::function<std::unique_ptr<Subject>(SubscriberLifetimeTest&)> make;
    // True: the freed subscriber is inside its own callback when removed;
    // false: another subscriber's callback holds a delivery that still has
    // the freed one ahead of it.
    bool inItsOwnCall;
    friend void PrintTo(const LifetimeCase& c, std::ostream* os) {
        *os << c.title << (c.inItsOwnCall ? ", in its own call" : ", ahead in a copied delivery");
    }
};

std::unique_ptr<Subject> legacyPrinter(SubscriberLifetimeTest& agent) {
    return std::make_unique<LegacySubject>(agent);
}
std::unique_ptr<Subject> clientElement(SubscriberLifetimeTest&) {
    return std::make_unique<ElementSubject>();
}
std::unique_ptr<Subject> queueAtOnce(SubscriberLifetimeTest&) {
    return std::make_unique<JobQueueSubject>(true);
}
std::unique_ptr<Subject> queueWaiting(SubscriberLifetimeTest&) {
    return std::make_unique<JobQueueSubject>(false);
}

const LifetimeCase kCases[] = {
    {"legacy printer", legacyPrinter, true},
    {"legacy printer", legacyPrinter, false},
    {"client element", clientElement, true},
    {"client element", clientElement, false},
    {"job queue, immediately", queueAtOnce, true},
    {"job queue, immediately", queueAtOnce, false},
    {"job queue, not immediately", queueWaiting, true},
    {"job queue, not immediately", queueWaiting, false},
};

TEST_P(SubscriberLifetimeTest, FreedRightAfterItsRemovalIsNeverCalledAgain) {
    const LifetimeCase& c = GetParam();
    std::unique_ptr<Subject> subject = c.make(*this);
    Watch earlierWatch;
    Watch freedWatch;
    // Subscribed first, so that a delivery calls it before the freed one.
    Probe earlier(earlierWatch, c.inItsOwnCall ? 0ms : 150ms);
    auto freed = std::make_unique<Probe>(freedWatch, c.inItsOwnCall ? 150ms : 0ms);
    subject->subscribe(&earlier);
    subject->subscribe(freed.get());
    // When a wait below fails, the probes still subscribed are removed before
    // they go, so a slow run fails on its assertion alone.
    struct Leftovers {
        Subject& subject;
        Probe& earlier;
        std::unique_ptr<Probe>& freed;
        bool done = false;
        ~Leftovers() {
            if (done) {
                return;
            }
            if (freed) {
                subject.unsubscribe(freed.get());
            }
            subject.unsubscribe(&earlier);
        }
    } leftovers{*subject, earlier, freed};
    // Generous: a loaded machine slows the legacy printer's polls.
    constexpr std::chrono::milliseconds kWait = 20s;
    {
        Notifier notifier(*subject);
        ASSERT_TRUE(eventually([&] { return freedWatch.calls.load() >= 1; }, kWait));
        // A delivery that began after the freed subscriber's first call:
        // its copy of the list holds both.
        Watch& held = c.inItsOwnCall ? freedWatch : earlierWatch;
        const int before = held.calls.load();
        ASSERT_TRUE(eventually([&] { return held.calls.load() > before && held.inCall.load(); }, kWait));

        subject->unsubscribe(freed.get());
        EXPECT_FALSE(freedWatch.inCall.load()) << "returned while its callback ran";
        freedWatch.freed = true;
        freed.reset();

        // Two more calls of the earlier subscriber: the held delivery is over.
        const int now = earlierWatch.calls.load();
        EXPECT_TRUE(eventually([&] { return earlierWatch.calls.load() >= now + 2; }, kWait));
    }
    EXPECT_EQ(freedWatch.callsAfterFree.load(), 0);
    leftovers.done = true;
    subject->unsubscribe(&earlier);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SubscriberLifetimeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LifetimeCase>& info) {
                             std::string name = std::to_string(info.index);
                             for (const char* p = info.param.title; *p != '\0'; ++p) {
                                 if (std::isalnum(static_cast<unsigned char>(*p))) {
                                     name += *p;
                                 }
                             }
                             return name + (info.param.inItsOwnCall ? "OwnCall" : "CopiedDelivery");
                         });

}  // namespace
