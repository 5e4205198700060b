/*
 * Checks how an element's shared snapshot is reference counted and handed to subscribers. A toy
 * element joins the two halves: notifySubscribers gives the subscriber list to the snapshot
 * holder, which takes one reference per entry before the first callback, and each callback returns
 * its own through deleteSnapshot. At rest the count is 1, the element's own reference, so most
 * tests end by checking for that value. Further tests cover releases that are missing or one too
 * many, lists filtered by a volume change, and subscriptions made while another thread notifies.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "printer/core/GenericSubscriptionSystem.h"
#include "printer/core/SnapshotManager.h"
#include "support/LogCapture.h"

namespace {

using Tolvane::GenericSubscriptionSystem;
using Tolvane::GenericSubscriptionSystemVolume;

// A toy element built the way every model element is.
class IToySnapshot {
public:
    virtual ~IToySnapshot() = default;
    virtual int value() const = 0;
};

class IToySubscriber {
public:
    virtual ~IToySubscriber() = default;
    // The callee receives one reference along with the pointer and has to return it with
    // deleteSnapshot, or the count never falls back to 1.
    virtual void onStatusChange(IToySnapshot* snapshot) = 0;
};

class IToyElement {
public:
    virtual ~IToyElement() = default;
    virtual IToySnapshot* getSnapshot() = 0;
    // The tests get false for an ordinary release, for null and for one release too many, so a
    // false result does not tell these cases apart.
    virtual bool deleteSnapshot(IToySnapshot* snapshot) = 0;
};

class ToySnapshotImpl : public IToySnapshot, public Tolvane::SnapshotRefCount {
public:
    explicit ToySnapshotImpl(IToyElement* owner) : owner_(owner) {}
    // A fixed value that tests read back through the interface to show that a snapshot pointer
    // still leads to a usable object.
    int value() const override { return 7; }
    IToyElement* owner() const { return owner_; }

private:
    IToyElement* owner_;
};

// The SnapshotManager base supplies getSnapshot, deleteSnapshot, addReferences and holder(); the
// class itself adds only the subscriber list and a way to read the count.
class ToyElement : public Tolvane::SnapshotManager<IToySnapshot, ToySnapshotImpl, IToyElement> {
public:
    bool subscribe(IToySubscriber* s) { return subscribers_.subscribe(s); }
    bool subscribe(IToySubscriber* s, const Distance& unit) { return subscribers_.subscribe(s, unit); }
    IToySubscriber* unsubscribe(IToySubscriber* s) { return subscribers_.unsubscribe(s); }
    // The holder is given the list, not the other way round, because it has to take the references
    // for all entries before the list starts calling.
    void notifySubscribers() { holder().notify(subscribers_); }
    Distance combinedUnit() const { return subscribers_.combinedChangeUnit(); }
    uint32_t references() {
        // The guard covers both finding the current snapshot and reading its count.
        // RecordingSubscriber comes here from inside a callback, so notify must run callbacks in a
        // state where this lock can still be taken.
        auto guard = holder().lock();
        return holder().current()->referenceCount();
    }

private:
    class Subscribers : public GenericSubscriptionSystem<IToySubscriber, IToySnapshot> {
        // The list template knows nothing of the subscriber's interface; this override is the one
        // place that ties it to onStatusChange.
        void notifyOne(IToySubscriber* s, IToySnapshot* snapshot) override { s->onStatusChange(snapshot); }
    };
    Subscribers subscribers_;
};

// Records its calls and gives its reference back at once.
class RecordingSubscriber : public IToySubscriber {
public:
    // A null calls pointer is allowed and turns off the recording of names, for tests that need
    // the subscriber only as a list entry.
    RecordingSubscriber(ToyElement& element, std::vector<std::string>* calls, std::string name)
        : element_(element), calls_(calls), name_(std::move(name)) {}
    void onStatusChange(IToySnapshot* snapshot) override {
        if (calls_) {
            calls_->push_back(name_);
        }
        // The count is read before this callback's own reference goes back, so it still includes
        // that one. With the two lines swapped, three subscribers would record 3, 2, 1 instead of
        // 4, 3, 2.
        referencesSeen.push_back(element_.references());
        element_.deleteSnapshot(snapshot);
    }
    std::vector<uint32_t> referencesSeen;

protected:
    ToyElement& element_;
    std::vector<std::string>* calls_;
    std::string name_;
};

// The element's own reference plus three taken for the subscribers makes 4 at the first callback;
// each release lowers it by one, down to 1 after the last.
TEST(SubscriptionTest, SubscribersAreCalledInOrderEachWithOneReference) {
    ToyElement element;
    std::vector<std::string> calls;
    RecordingSubscriber a(element, &calls, "a"), b(element, &calls, "b"), c(element, &calls, "c");
    ASSERT_TRUE(element.subscribe(&a));
    ASSERT_TRUE(element.subscribe(&b));
    ASSERT_TRUE(element.subscribe(&c));

    element.notifySubscribers();

    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    // All three references are taken before the first call; each callback
    // gives its own back.
    EXPECT_EQ(a.referencesSeen, std::vector<uint32_t>{4});
    EXPECT_EQ(b.referencesSeen, std::vector<uint32_t>{3});
    EXPECT_EQ(c.referencesSeen, std::vector<uint32_t>{2});
    EXPECT_EQ(element.references(), 1u);
}

TEST(SubscriptionTest, NotifyWithoutSubscribersTakesNoReference) {
    ToyElement element;
    // Nobody would give a reference back here, so one taken for an empty list would stay on the
    // count for good.
    element.notifySubscribers();
    EXPECT_EQ(element.references(), 1u);
}

TEST(SubscriptionTest, NullSubscriberIsRefusedAndUnknownUnsubscribeReturnsNull) {
    ToyElement element;
    RecordingSubscriber a(element, nullptr, "a");
    EXPECT_FALSE(element.subscribe(nullptr));
    // unsubscribe returns the removed pointer, or null when the subscriber is not in the list.
    EXPECT_EQ(element.unsubscribe(&a), nullptr);
}

// A duplicate is called twice; unsubscribe removes the older entry first,
// which the combined unit shows.
TEST(SubscriptionTest, DuplicateSubscriberIsCalledTwiceAndOlderEntryGoesFirst) {
    ToyElement element;
    std::vector<std::string> calls;
    RecordingSubscriber a(element, &calls, "a");
    // The two entries hold the same pointer, so their different units are the only means to tell
    // which one a later unsubscribe removes.
    element.subscribe(&a, Distance(5000, 9600u));
    element.subscribe(&a, Distance(9600, 9600u));
    element.notifySubscribers();
    EXPECT_EQ(calls.size(), 2u);
    // Each of the two calls had a reference of its own; a single one for both would have been
    // released twice.
    EXPECT_EQ(element.references(), 1u);

    EXPECT_EQ(element.unsubscribe(&a), &a);
    // The entry with 5000 was added first and is gone. Had the newer one been removed, this would
    // read 5000.
    EXPECT_EQ(element.combinedUnit().value, 9600);
    EXPECT_EQ(element.unsubscribe(&a), &a);
    EXPECT_EQ(element.unsubscribe(&a), nullptr);
}

TEST(SubscriptionTest, CombinedUnitIsTheLargestAndEmptyListGivesZero) {
    ToyElement element;
    RecordingSubscriber a(element, nullptr, "a"), b(element, nullptr, "b");
    element.subscribe(&a, Distance(5000, 9600u));
    element.subscribe(&b, Distance(9600, 9600u));
    EXPECT_EQ(element.combinedUnit().value, 9600);
    element.unsubscribe(&b);
    // The largest unit has just left the list, so the result must come from the entries that
    // remain, not from a maximum kept since the first subscribe.
    EXPECT_EQ(element.combinedUnit().value, 5000);
    element.unsubscribe(&a);
    Distance empty = element.combinedUnit();
    EXPECT_FALSE(empty.isFloat);
    EXPECT_EQ(empty.value, 0);
    EXPECT_EQ(empty.resolution, 9600u);

    // Between equal units the later entry's representation wins.
    element.subscribe(&a, Distance(48, 9600u));
    // 3 at resolution 600 and 48 at resolution 9600 are the same length, 0.005, so only the
    // resolution shows which entry was chosen.
    element.subscribe(&b, Distance(3, 600u));
    EXPECT_EQ(element.combinedUnit().resolution, 600u);
}

class SelfRemovingSubscriber : public RecordingSubscriber {
public:
    using RecordingSubscriber::RecordingSubscriber;
    void onStatusChange(IToySnapshot* snapshot) override {
        // The entry leaves the list while a notification is under way. Its reference was taken
        // beforehand, so the base call that follows must still give it back.
        EXPECT_EQ(element_.unsubscribe(this), this);
        RecordingSubscriber::onStatusChange(snapshot);
    }
};

TEST(SubscriptionTest, SubscriberThatUnsubscribesInItsCallbackDoesNotStopTheOthers) {
    ToyElement element;
    std::vector<std::string> calls;
    SelfRemovingSubscriber self(element, &calls, "self");
    RecordingSubscriber other(element, &calls, "other");
    element.subscribe(&self);
    element.subscribe(&other);

    element.notifySubscribers();
    // The first round calls both subscribers, the second only the one still listed, which gives
    // three names in all.
    element.notifySubscribers();

    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other", "other"}));
    EXPECT_EQ(element.references(), 1u);
}

TEST(SnapshotReferenceTest, GetAndDeleteAreBalanced) {
    ToyElement element;
    IToySnapshot* s1 = element.getSnapshot();
    IToySnapshot* s2 = element.getSnapshot();
    EXPECT_EQ(s1, s2);
    // Both calls returned the same object and each added a reference: 1 + 2 = 3.
    EXPECT_EQ(element.references(), 3u);
    EXPECT_FALSE(element.deleteSnapshot(s1));
    EXPECT_FALSE(element.deleteSnapshot(s2));
    EXPECT_EQ(element.references(), 1u);
    EXPECT_FALSE(element.deleteSnapshot(nullptr));
    // addReferences takes several references in one step and returns the current snapshot; each of
    // the three needs a deleteSnapshot of its own.
    EXPECT_EQ(element.addReferences(3), s1);
    EXPECT_EQ(element.references(), 4u);
    for (int i = 0; i < 3; ++i) {
        element.deleteSnapshot(s1);
    }
    EXPECT_EQ(element.references(), 1u);
}

TEST(SnapshotReferenceTest, ElementDestroyedWithAReferenceHeldReportsTheCount) {
    // The capture is created before the inner scope because the report is written by the element's
    // destructor at the end of that scope.
    LogCapture capture;
    {
        ToyElement element;
        element.getSnapshot();  // never given back
    }
    // Log output may still be pending, so it is flushed before the captured lines are read.
    LogCapture::flushPending();
    // The part that the first and third captured lines share. The reported count is 1 although two
    // references existed, since the element's own is not counted as left over.
    const std::string text =
        blanks(14) + "(TL    )()" + blanks(19) +
        "Error: in the SnapshotManager - when deleting Snapshot, still references pointing "
        "to the object. Number of references: 1";
    auto lines = capture.texts();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "(N/A) (Core  )(N/A)" + blanks(16) + "TLAssert, ASSERTION FAILED: " + text);
    EXPECT_EQ(lines[2], "(n/a) (ASSERT) " + text);
}

// An unbalanced caller cannot destroy the element's current snapshot: the
// element stays usable and its own release neither underflows nor reports.
TEST(SnapshotReferenceTest, OverReleaseKeepsTheCurrentSnapshot) {
    LogCapture capture;
    {
        ToyElement element;
        // The count goes from 1 to 2 here and back to 1 with the next line; the second release
        // then finds only the element's own reference and leaves it alone.
        IToySnapshot* snapshot = element.getSnapshot();
        element.deleteSnapshot(snapshot);
        EXPECT_FALSE(element.deleteSnapshot(snapshot));  // one too many
        EXPECT_EQ(element.references(), 1u);
        EXPECT_EQ(element.getSnapshot()->value(), 7);
        // Returns the reference taken by the getSnapshot call inside the check above. Without it
        // the destructor would report a held reference and the capture would not be empty.
        element.deleteSnapshot(snapshot);
    }
    LogCapture::flushPending();
    EXPECT_TRUE(capture.take().empty());
}

TEST(SnapshotReferenceTest, OverReleaseLogsTheElementsOwnText) {
    struct Snap : Tolvane::SnapshotRefCount {
        virtual ~Snap() = default;
    };
    LogCapture capture;
    Tolvane::SnapshotHolder<Snap> holder(
        Tolvane::SnapshotHolderTexts{"left: ", "inputDeviceSnapshot != inputDeviceSnapshot_"});
    // No reference was ever taken from this holder, so the release hits its own one and is
    // refused. The second text given to the holder then appears in two log lines.
    EXPECT_FALSE(holder.release(holder.current()));
    EXPECT_EQ(capture.texts(),
              (std::vector<std::string>{
                  "(N/A) (Core  )(N/A)" + blanks(16) +
                      "TLAssert, ASSERTION FAILED: inputDeviceSnapshot != inputDeviceSnapshot_",
                  "(N/A) (WARNING)" + blanks(16) + "(TL    )(N/A)" + blanks(16) +
                      "TLAssert, ASSERTION FAILED: inputDeviceSnapshot != inputDeviceSnapshot_"}));
}

// Ink-level lists call only the subscribers whose unit the change reaches.
TEST(VolumeSubscriptionTest, LevelChangeReachesOnlyLargeEnoughUnits) {
    struct Sub {
        int calls = 0;
    };
    class Levels : public GenericSubscriptionSystemVolume<Sub, int> {
        // The payload pointer is ignored, which is why the test can pass nullptr to notifyAll.
        void notifyOne(Sub* s, int*) override { ++s->calls; }
    };
    struct Row {
        Volume change;
        int firstCalls;
        int secondCalls;
        // The expected result of notifyAll: true only if no subscriber was left out.
        bool everybody;
    };
    // The units are (1, 0) for the first subscriber and (0, 500000000) for the second. A change
    // equal to the unit counts as reaching it, so 500000000 calls the second one and 499999999
    // calls nobody.
    const Row rows[] = {
        {Volume(0, 600000000), 0, 1, false},
        {Volume(1, 0), 1, 1, true},
        {Volume(0, 500000000), 0, 1, false},
        {Volume(0, 499999999), 0, 0, false},
    };
    for (const Row& row : rows) {
        // Each row gets a new list and new counters, so the expected call counts start from zero.
        Levels levels;
        Sub first, second;
        levels.subscribe(&first, Volume(1, 0));
        levels.subscribe(&second, Volume(0, 500000000));
        EXPECT_EQ(levels.notifyAll(nullptr, row.change), row.everybody);
        EXPECT_EQ(first.calls, row.firstCalls);
        EXPECT_EQ(second.calls, row.secondCalls);
        // Without a level change every subscriber is called.
        EXPECT_TRUE(levels.notifyAll(nullptr));
        EXPECT_EQ(first.calls, row.firstCalls + 1);
    }
}

class ReleasingSubscriber : public IToySubscriber {
public:
    explicit ReleasingSubscriber(ToyElement& element) : element_(element) {}
    void onStatusChange(IToySnapshot* snapshot) override {
        // Relaxed order is enough because the counter does not guard any other data.
        calls.fetch_add(1, std::memory_order_relaxed);
        element_.deleteSnapshot(snapshot);
    }
    std::atomic<int> calls{0};

private:
    ToyElement& element_;
};

// Client threads subscribe and unsubscribe while the writer notifies: the
// reference count always returns to the element's own one.
TEST(SubscriptionConcurrencyTest, CountsStayBalancedUnderConcurrentSubscriptions) {
    ToyElement element;
    constexpr int kClients = 4;
    constexpr int kRounds = 2000;
    // Held by pointer because an atomic member makes the class neither copyable nor movable. The
    // objects outlive both joins, so a callback still running when unsubscribe returns finds a
    // live subscriber.
    std::vector<std::unique_ptr<ReleasingSubscriber>> subscribers;
    for (int i = 0; i < kClients; ++i) {
        subscribers.push_back(std::make_unique<ReleasingSubscriber>(element));
    }
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (!stop.load()) {
            element.notifySubscribers();
        }
    });
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        // The index is captured by value because the loop changes i while the thread is already
        // running.
        clients.emplace_back([&, i] {
            for (int round = 0; round < kRounds; ++round) {
                element.subscribe(subscribers[i].get());
                // Each client also takes a reference directly, so the count is changed from both
                // sides at once: by notifications and by plain get and delete pairs.
                IToySnapshot* s = element.getSnapshot();
                EXPECT_EQ(s->value(), 7);
                element.deleteSnapshot(s);
                element.unsubscribe(subscribers[i].get());
            }
        });
    }
    // The clients are joined while the writer is still notifying, so every round runs against live
    // notifications. The count is read only after the writer has ended too, when no callback can
    // still hold a reference.
    for (auto& client : clients) {
        client.join();
    }
    stop = true;
    writer.join();
    EXPECT_EQ(element.references(), 1u);
}

}  // namespace
