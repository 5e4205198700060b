// The client element pattern over a real core alert: references per snapshot
// policy, the core registration that follows the client list, the relay's
// empty-list branch, and (un)subscribing from callbacks and from threads.
#include "vrelkit/PrinterVrel/core/VrelElement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "TestVrelElement.h"
#include "support/FinishesWithin.h"
#include "support/RecordingCallback.h"
#include "vrelkit/PrinterVrel/core/FixedSnapshotCache.h"
#include "vrelkit/PrinterVrel/core/PerCallSnapshots.h"
#include "vrelkit/PrinterVrel/core/RenewedSnapshotCache.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"
#include "vrelkit/core/VrelLinesSink.h"

namespace {

using Tolvane::AlertImpl;
using VrelLines = RecordingCallback<3>;

const char kRelayLine[] = "TestVrel: on status changed!!!";

// Taking the lines empties the recorder, so the count covers what was written since the last take
// and a second call starts from zero. The text is searched for within the line because the
// reporter puts its tags in front.
size_t relayLines() {
    size_t n = 0;
    for (const auto& line : VrelLines::take()) {
        n += line.second.find(kRelayLine) != std::string::npos;
    }
    return n;
}

// One element of any policy behind one interface, for the policy table.
struct ElementUnderTest {
    virtual ~ElementUnderTest() = default;
    virtual bool subscribe(ITestSubscriberVrel* s) = 0;
    virtual ITestSubscriberVrel* unsubscribe(ITestSubscriberVrel* s) = 0;
    virtual ITestSnapshotVrel* getSnapshot() = 0;
    virtual bool deleteSnapshot(ITestSnapshotVrel* s) = 0;
};

// Each policy makes TestVrelElement a different type; this adapter only forwards, so one
// parameterized test body can run against all of them.
template <template <class> class Policy>
struct ElementOf : ElementUnderTest {
    explicit ElementOf(Tolvane::IAlert* core) : e(core) {}
    bool subscribe(ITestSubscriberVrel* s) override { return e.element.subscribe(s); }
    ITestSubscriberVrel* unsubscribe(ITestSubscriberVrel* s) override { return e.element.unsubscribe(s); }
    ITestSnapshotVrel* getSnapshot() override { return e.element.getSnapshot(); }
    bool deleteSnapshot(ITestSnapshotVrel* s) override { return e.element.deleteSnapshot(s); }
    TestVrelElement<Policy> e;
};

struct PolicyCase {
    const char* title;
    // The alert must outlive the element made here, which gives its references back to it on
    // destruction.
    std::function<std::unique_ptr<ElementUnderTest>(Tolvane::IAlert*)> make;
    bool sameObject;  // getSnapshot hands every caller the same object
    friend void PrintTo(const PolicyCase& c, std::ostream* os) { *os << c.title; }
};

// The order matters: the suite below names its tests by the index in this table.
const PolicyCase kPolicies[] = {
    {"per call", [](Tolvane::IAlert* a) { return std::make_unique<ElementOf<Tolvane::PerCallSnapshots>>(a); },
     false},
    {"fixed cache",
     [](Tolvane::IAlert* a) { return std::make_unique<ElementOf<Tolvane::FixedSnapshotCache>>(a); }, true},
    {"renewed cache",
     [](Tolvane::IAlert* a) { return std::make_unique<ElementOf<Tolvane::RenewedSnapshotCache>>(a); }, true},
};

// Routes the client layer's log to VrelLines for its lifetime.
using VrelLinesSink = VrelLinesSinkOf<VrelLines>;

// The sink is a base and therefore set up before alert_ is built and removed after it is gone, so
// the alert's whole life is logged to VrelLines.
class ElementPolicyTest : public ::testing::TestWithParam<PolicyCase>, protected VrelLinesSink {
protected:
    AlertImpl alert_{"Ink/low", "Ink/low", 1, "P"};
};

TEST_P(ElementPolicyTest, CoreReferencesFollowTheSnapshotsHeld) {
    auto element = GetParam().make(&alert_);
    // Read after the element is built, so that references a policy keeps for itself drop out of
    // the comparisons that follow.
    const uint32_t baseline = heldReferences(alert_);
    TestSubscriber subscriber;
    // Only a lower bound holds here: the relay is still running, and what it holds at this moment
    // depends on the policy.
    subscriber.hook = [&](ITestSnapshotVrel*) { EXPECT_GE(heldReferences(alert_), baseline); };
    ASSERT_TRUE(element->subscribe(&subscriber));

    writeActive(alert_, true);
    ASSERT_EQ(subscriber.calls(), 1u);
    EXPECT_TRUE(subscriber.active[0]);
    EXPECT_EQ(heldReferences(alert_), baseline) << "the relay gave everything back";

    ITestSnapshotVrel* first = element->getSnapshot();
    ITestSnapshotVrel* second = element->getSnapshot();
    ASSERT_NE(first, nullptr);
    // The cached policies hand out one object twice, yet each getSnapshot must count as a hold of
    // its own: both cases expect baseline + 2 below.
    EXPECT_EQ(first == second, GetParam().sameObject);
    EXPECT_TRUE(second->isActive());
    EXPECT_EQ(heldReferences(alert_), baseline + 2);
    // False means that the core snapshot was not destroyed by this call, not that giving it back
    // failed; the count does drop by one.
    EXPECT_FALSE(element->deleteSnapshot(first)) << "the core keeps its own reference";
    EXPECT_EQ(heldReferences(alert_), baseline + 1);
    EXPECT_FALSE(element->deleteSnapshot(second));
    EXPECT_EQ(heldReferences(alert_), baseline);
    EXPECT_FALSE(element->deleteSnapshot(nullptr));

    EXPECT_EQ(element->unsubscribe(&subscriber), &subscriber);
    EXPECT_EQ(heldReferences(alert_), baseline);
    // Drops the line of the first change, so the zero below speaks for the second change alone.
    VrelLines::take();
    writeActive(alert_, false);
    EXPECT_EQ(subscriber.calls(), 1u);
    EXPECT_EQ(relayLines(), 0u) << "unregistered from the core";
    // Destroyed while the alert still lives. From here the expected count is 0 and no longer the
    // baseline, since the policy's own references must be gone too.
    element.reset();
    EXPECT_EQ(heldReferences(alert_), 0u) << "nothing left behind";
}

// A relay already running when the last subscriber leaves: a core
// subscriber ahead of the relay unsubscribes the client's only subscriber.
TEST_P(ElementPolicyTest, RelayInFlightAfterTheLastUnsubscribeCallsNobodyAndGivesBack) {
    auto element = GetParam().make(&alert_);
    TestSubscriber client;
    // Stands ahead of the relay in the alert's notification and removes the client from there, so
    // that the relay is reached when its client list is already empty.
    struct Leaver : Tolvane::IAlert::IStatusSubscriber {
        std::function<void()> leave;
        void onStatusChange(Tolvane::IAlertSnapshot* s) override {
            leave();
            // Each core subscriber gives back the snapshot it was notified with; without this the
            // final count would stay one above the baseline.
            s->getAlert()->deleteSnapshot(s);
        }
    } leaver;
    leaver.leave = [&] { element->unsubscribe(&client); };
    // Must come before the client subscribes: the element registers with the core at its first
    // client, and the core then notifies the leaver first.
    alert_.subscribe(&leaver);
    ASSERT_TRUE(element->subscribe(&client));
    // Taken with both registrations in place and no change under way.
    const uint32_t baseline = heldReferences(alert_);
    VrelLines::take();

    writeActive(alert_, true);
    EXPECT_EQ(client.calls(), 0u);
    // The line is expected although nobody is called: the notification already under way still
    // reaches the relay after its registration has been removed.
    EXPECT_EQ(relayLines(), 1u) << "the relay ran and wrote its line";
    EXPECT_EQ(heldReferences(alert_), baseline);
    // The leaver is a local of this test while the alert belongs to the fixture, so it must not
    // stay registered.
    alert_.unsubscribe(&leaver);
}

INSTANTIATE_TEST_SUITE_P(Policies, ElementPolicyTest, ::testing::ValuesIn(kPolicies),
                         [](const ::testing::TestParamInfo<PolicyCase>& info) {
                             // A fourth policy would also get the name "RenewedCache", and gtest
                             // refuses duplicate names, so this chain has to grow with kPolicies.
                             return std::string(info.index == 0   ? "PerCall"
                                                : info.index == 1 ? "FixedCache"
                                                                  : "RenewedCache");
                         });

class ElementRegistrationTest : public ::testing::Test, protected VrelLinesSink {
protected:
    AlertImpl alert_{"Ink/low", "Ink/low", 1, "P"};
    // Declared after alert_ and so destroyed before it, which lets the element unregister from a
    // live alert.
    TestVrelElement<Tolvane::PerCallSnapshots> element_{&alert_};
};

struct EntriesCase {
    const char* title;
    // The same index may occur more than once, and each occurrence is an entry of its own: {0, 0}
    // means two calls per change for subscriber 0.
    std::vector<int> entries;  // subscriber index per subscribe call
    int stranger;              // index unsubscribed without an entry, -1 for none
    // Expected calls by subscriber index. The test has three subscribers, so indexes in all fields
    // stay within 0 to 2.
    std::vector<size_t> callsPerChange;
    friend void PrintTo(const EntriesCase& c, std::ostream* os) { *os << c.title; }
};

class ElementEntriesTest : public ::testing::TestWithParam<EntriesCase> {};

TEST_P(ElementEntriesTest, EachEntryIsCalledOncePerChange) {
    const EntriesCase& c = GetParam();
    VrelLinesSink sink;
    AlertImpl alert("Ink/low", "Ink/low", 1, "P");
    TestVrelElement<Tolvane::PerCallSnapshots> element(&alert);
    TestSubscriber subscribers[3];
    for (int index : c.entries) {
        ASSERT_TRUE(element.element.subscribe(&subscribers[index]));
    }
    if (c.stranger >= 0) {
        // Removing somebody without an entry returns null and must leave the other entries alone,
        // which the counts below check.
        EXPECT_EQ(element.element.unsubscribe(&subscribers[c.stranger]), nullptr);
    }
    VrelLines::take();
    writeActive(alert, true);
    for (size_t i = 0; i < c.callsPerChange.size(); ++i) {
        EXPECT_EQ(subscribers[i].calls(), c.callsPerChange[i]) << "subscriber " << i;
    }
    // One line per change however many entries there are: {0, 0} gives two calls but one relay.
    // Without entries the core has no registration and no relay runs.
    EXPECT_EQ(relayLines(), c.entries.empty() ? 0u : 1u) << "one relay per change";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ElementEntriesTest,
    ::testing::Values(EntriesCase{"one object twice", {0, 0}, -1, {2, 0, 0}},
                      EntriesCase{"two objects", {0, 1}, -1, {1, 1, 0}},
                      EntriesCase{"a stranger's unsubscribe changes nothing", {0}, 2, {1, 0, 0}},
                      EntriesCase{"a stranger beside two entries", {0, 1}, 2, {1, 1, 0}},
                      EntriesCase{"nobody", {}, 0, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<EntriesCase>& info) { return "Row" + std::to_string(info.index); });

TEST_F(ElementRegistrationTest, NullSubscriberGetsNoEntryAndNoRegistration) {
    EXPECT_FALSE(element_.element.subscribe(nullptr));
    EXPECT_EQ(element_.element.unsubscribe(nullptr), nullptr);
    // Only a registration would let this change reach the relay and write its line, so zero lines
    // show that the null subscriber caused none.
    writeActive(alert_, true);
    EXPECT_EQ(relayLines(), 0u);
}

TEST_F(ElementRegistrationTest, SubscribingAnotherInsideACallbackTakesEffectFromTheNextChange) {
    TestSubscriber first, second;
    first.hook = [&](ITestSnapshotVrel*) {
        // The call is recorded before the hook runs, so this is true in the first change only, and
        // the second subscriber is entered once.
        if (first.calls() == 1) {
            EXPECT_TRUE(element_.element.subscribe(&second));
        }
    };
    element_.element.subscribe(&first);
    writeActive(alert_, true);
    // The running relay does not call an entry added during it. After the next change the totals
    // are 2 calls for first, 1 for second and 2 relays.
    EXPECT_EQ(second.calls(), 0u);
    writeActive(alert_, false);
    EXPECT_EQ(first.calls(), 2u);
    EXPECT_EQ(second.calls(), 1u);
    EXPECT_EQ(relayLines(), 2u);
}

TEST_F(ElementRegistrationTest, UnsubscribingItselfInsideItsCallbackUnregisters) {
    TestSubscriber self;
    // Runs on the thread that is inside the callback, so an unsubscribe that waited for running
    // callbacks to end would hang here.
    self.hook = [&](ITestSnapshotVrel*) { EXPECT_EQ(element_.element.unsubscribe(&self), &self); };
    element_.element.subscribe(&self);
    writeActive(alert_, true);
    writeActive(alert_, false);
    EXPECT_EQ(self.calls(), 1u);
    EXPECT_EQ(relayLines(), 1u) << "the second change found no registration";
}

TEST_F(ElementRegistrationTest, DestructorUnregistersALiveRegistration) {
    TestSubscriber subscriber;
    {
        // A second element on the fixture's alert. The fixture's own element has no subscriber and
        // holds no snapshot, so the zeros below concern this one.
        TestVrelElement<Tolvane::RenewedSnapshotCache> element(&alert_);
        element.element.subscribe(&subscriber);
    }
    writeActive(alert_, true);
    EXPECT_EQ(subscriber.calls(), 0u);
    EXPECT_EQ(relayLines(), 0u);
    EXPECT_EQ(heldReferences(alert_), 0u);
}

// Two elements notified on two threads (a polling thread and a request
// thread, say): each one's callback unsubscribes the other's subscriber while
// that one's callback runs. Neither waits for the other, and once both have
// returned neither subscriber is called again.
TEST_F(ElementRegistrationTest, CallbacksOnTwoThreadsUnsubscribingEachOtherDoNotWait) {
    AlertImpl otherAlert{"Ink/out", "Ink/out", 2, "P"};
    TestVrelElement<Tolvane::PerCallSnapshots> other{&otherAlert};
    TestSubscriber a, b;
    std::atomic<bool> aIn{false}, bIn{false};
    std::atomic<int> removed{0};
    // Keeps each callback running until the other has started, so the unsubscribes really cross.
    // The wait ends after 2000 rounds of 1 ms, so a callback that never starts makes the checks
    // fail instead of blocking the test.
    const auto both = [&] {
        for (int i = 0; i < 2000 && !(aIn && bIn); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    a.hook = [&](ITestSnapshotVrel*) {
        aIn = true;
        both();
        // The comparison is made first and adds 1 when the removed subscriber comes back, although
        // its own callback is still running on the other thread.
        removed += other.element.unsubscribe(&b) == &b;
    };
    b.hook = [&](ITestSnapshotVrel*) {
        bIn = true;
        both();
        removed += element_.element.unsubscribe(&a) == &a;
    };
    ASSERT_TRUE(element_.element.subscribe(&a));
    ASSERT_TRUE(other.element.subscribe(&b));
    // The limit of 10 seconds lies well above the roughly 2 seconds that both() may take, so a
    // slow start is not taken for a deadlock.
    const bool finished = finishesWithin(std::chrono::seconds(10), [&] {
        std::thread first([&] { writeActive(alert_, true); });
        std::thread second([&] { writeActive(otherAlert, true); });
        first.join();
        second.join();
    });
    ASSERT_TRUE(finished) << "the two unsubscribes waited for each other";
    EXPECT_EQ(removed.load(), 2);
    // Both unsubscribes have returned by now, so these changes must reach nobody and each count
    // stays at 1.
    writeActive(alert_, false);
    writeActive(otherAlert, false);
    EXPECT_EQ(a.calls(), 1u);
    EXPECT_EQ(b.calls(), 1u);
}

// Four threads subscribe and unsubscribe (themselves and strangers) while a
// writer notifies: a subscriber present throughout is called exactly once
// per change, and once everybody left the core holds no registration.
TEST_F(ElementRegistrationTest, RegisteredExactlyWhileTheListHasEntriesUnderConcurrency) {
    TestSubscriber steady;
    // Entered before the writer starts, so that no change can pass without it and the exact
    // comparison at the end holds.
    ASSERT_TRUE(element_.element.subscribe(&steady));
    std::atomic<bool> done{false};
    std::atomic<int> started{0};
    std::atomic<int> changes{0};
    // The subscribers live outside their threads because unsubscribe can return while the writer
    // is still inside the callback; they must last until the writer is joined. They are held by
    // pointer because the mutex inside makes them impossible to move.
    std::vector<std::unique_ptr<TestSubscriber>> own;
    for (int t = 0; t < 4; ++t) {
        own.push_back(std::make_unique<TestSubscriber>());
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value, as the loop variable moves on while the thread runs.
        threads.emplace_back([&, t] {
            TestSubscriber stranger;
            ++started;
            // At least 300 rounds, and on until the writer has notified a few
            // times, so that the rounds always overlap some changes.
            for (int i = 0; i < 300 || changes < 20; ++i) {
                EXPECT_TRUE(element_.element.subscribe(own[t].get()));
                EXPECT_EQ(element_.element.unsubscribe(&stranger), nullptr);
                EXPECT_EQ(element_.element.unsubscribe(own[t].get()), own[t].get());
            }
        });
    }
    std::thread writer([&] {
        // Waits for all four threads, so that the changes do not run ahead of the subscribing they
        // are meant to overlap.
        while (started < 4) {
            std::this_thread::yield();
        }
        while (!done) {
            // Only this thread changes the counter, so the flag alternates, starting with active
            // for change 0.
            writeActive(alert_, changes % 2 == 0);
            // Counted after the notification has returned: a counted change has already reached
            // the steady subscriber.
            ++changes;
        }
    });
    for (auto& thread : threads) {
        thread.join();
    }
    // Only after the joins: the threads go on until 20 changes have been made, and a writer
    // stopped earlier could leave them looping for ever.
    done = true;
    writer.join();
    ASSERT_GT(changes.load(), 0);
    // Exact because the writer is joined: no change is half done and none is still to be counted.
    EXPECT_EQ(steady.calls(), static_cast<size_t>(changes.load()));
    EXPECT_EQ(element_.element.unsubscribe(&steady), &steady);
    // Clears the lines of the concurrent part, so the last change is judged alone.
    VrelLines::take();
    writeActive(alert_, true);
    EXPECT_EQ(relayLines(), 0u);
    EXPECT_EQ(heldReferences(alert_), 0u);
}

// The renewed cache keeps a replaced snapshot for its holder.
TEST(RenewedSnapshotCacheTest, HeldSnapshotOutlivesTwoRenewalsUntilGivenBack) {
    VrelLinesSink sink;
    AlertImpl alert("Ink/low", "Ink/low", 1, "P");
    TestVrelElement<Tolvane::RenewedSnapshotCache> element(&alert);
    const uint32_t baseline = heldReferences(alert);
    TestSubscriber subscriber;
    std::vector<ITestSnapshotVrel*> inCallback;
    subscriber.hook = [&](ITestSnapshotVrel* passed) {
        // The cache is renewed before the clients are called, so asking for the snapshot inside
        // the callback gives the very object passed in.
        ITestSnapshotVrel* now = element.element.getSnapshot();
        inCallback.push_back(now);
        EXPECT_EQ(now, passed) << "the callback gets the new cached snapshot";
        // Gives back the hold just taken, so that the counts at the end concern held alone.
        element.element.deleteSnapshot(now);
    };
    element.element.subscribe(&subscriber);
    // Taken before the first change, so both renewals happen while this hold exists.
    ITestSnapshotVrel* held = element.element.getSnapshot();
    writeActive(alert, true);
    writeActive(alert, false);
    ASSERT_EQ(inCallback.size(), 2u);
    // The held object is still alive and its address cannot have been used again, so a different
    // address proves a new object.
    EXPECT_NE(inCallback[0], held);
    EXPECT_FALSE(held->isActive()) << "still valid, reading the current values";
    EXPECT_EQ(heldReferences(alert), baseline + 2) << "its hold and its own reference";
    // Ends the last hold on a replaced snapshot, which drops two references at once: the hold and
    // the one the snapshot kept for itself.
    EXPECT_FALSE(element.element.deleteSnapshot(held));
    EXPECT_EQ(heldReferences(alert), baseline);
    // Giving the same pointer back twice must not take a reference away from the snapshot now in
    // the cache; the unchanged count below shows it.
    EXPECT_FALSE(element.element.deleteSnapshot(held)) << "no hold left: nothing released";
    EXPECT_EQ(heldReferences(alert), baseline);
    element.element.unsubscribe(&subscriber);
}

}  // namespace
