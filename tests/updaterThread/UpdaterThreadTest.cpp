// The updater thread: its period from the settings store, the order of
// waits and polls in both configurations, its start and end protocol, and
// the owner's safety when a poll outlasts the end time-out or ends the
// thread from inside.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "printer/core/RegistrySettings.h"
#include "support/Eventually.h"
#include "support/FinishesWithin.h"
#include "support/LogCapture.h"
#include "support/RecordingPrinterSetter.h"
#include "support/ScriptedBackEnd.h"
#include "support/TempRegistry.h"
#include "updaterThread/TlwsRlxRetrievalManager.h"
#include "updaterThread/UpdaterThread.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using Tolvane::TlwsRlxRetrievalManager;
using Tolvane::UpdaterThread;

// Builds a core log line whole, prefix and padded column included, so a match covers more than the
// message. The printer name is fixed to P, which is why the threads in these tests are constructed
// with that name.
std::string coreLine(const std::string& text) {
    return "(P) (Core  )" + formatPrinterColumn("P") + text;
}

// The moments of a back-end's polls, relative to a start time.
class PollClock {
public:
    // Drops the recorded polls along with moving the start, so offsets from two different start
    // times never mix in one list.
    void reset() {
        std::lock_guard<std::mutex> guard(mutex_);
        start_ = Clock::now();
        polls_.clear();
    }
    void poll() {
        std::lock_guard<std::mutex> guard(mutex_);
        // The cast drops the fraction of a millisecond: 59.9 ms is stored as 59. That is why the
        // lower limits in the tests lie one below the period.
        polls_.push_back(std::chrono::duration_cast<milliseconds>(Clock::now() - start_));
    }
    // Hands out a copy made under the lock, so a test can index it freely while the updater thread
    // goes on appending.
    std::vector<milliseconds> polls() {
        std::lock_guard<std::mutex> guard(mutex_);
        return polls_;
    }
    size_t count() { return polls().size(); }

private:
    std::mutex mutex_;
    Clock::time_point start_ = Clock::now();
    std::vector<milliseconds> polls_;
};

// One stored setting and its outcome: logged expects the line that states the period, assertion
// expects the conversion error. With both false, the constructor must write nothing at all.
struct PollingTimeCase {
    const char* name;
    const char* stored;  // null: no value
    uint32_t period;
    bool logged;
    bool assertion;
};

// TempRegistry already serves as the test fixture, so only the parameter interface is mixed in;
// TestWithParam would add a second testing::Test base.
class UpdaterThreadPollingTimeTest : public TempRegistry,
                                     public ::testing::WithParamInterface<PollingTimeCase> {};

TEST_P(UpdaterThreadPollingTimeTest, ThePeriodComesFromTheSettingsStore) {
    const PollingTimeCase& c = GetParam();
    // A null leaves the value absent, which differs from storing a text that can't be converted.
    // The write comes before the thread is constructed, because the period is checked straight
    // after construction.
    if (c.stored != nullptr) {
        ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "PollingTime", c.stored));
    }
    LogCapture capture;
    UpdaterThread thread(nullptr, false, "P");
    EXPECT_EQ(thread.getPollingTime(), c.period);
    LogCapture::flushPending();
    const std::string line =
        coreLine("Getting polling time from the Windows registry = " + std::to_string(c.period));
    // Compared with the flag rather than just expected, so a line that appears where the case says
    // false fails too.
    EXPECT_EQ(capture.contains(line), c.logged);
    EXPECT_EQ(capture.contains("Error converting pollingTime: "), c.assertion);
    if (!c.logged && !c.assertion) {
        EXPECT_TRUE(capture.take().empty());
    }
}

// Conversion stops at the first character that doesn't fit, so 12abc gives 12, while abc has no
// digits to start from. 99999999999 is above 4294967295, the largest uint32_t. Both failures fall
// back to 5000, the same period as with no value, but report an error.
INSTANTIATE_TEST_SUITE_P(Values, UpdaterThreadPollingTimeTest,
                         ::testing::Values(PollingTimeCase{"None", nullptr, 5000, false, false},
                                           PollingTimeCase{"Number", "2000", 2000, true, false},
                                           PollingTimeCase{"BlanksAndSign", " +300", 300, true, false},
                                           PollingTimeCase{"DigitsThenLetters", "12abc", 12, true, false},
                                           PollingTimeCase{"Letters", "abc", 5000, false, true},
                                           PollingTimeCase{"TooLarge", "99999999999", 5000, false, true}),
                         [](const ::testing::TestParamInfo<PollingTimeCase>& info) {
                             // The name becomes part of the test's name, where gtest accepts only
                             // letters, digits and underscores and demands that each be unique.
                             return std::string(info.param.name);
                         });

// A thread of the web-service configuration over a chooser whose web
// services answer at once, so every poll reaches the same back-end.
struct WebServicePrinter {
    explicit WebServicePrinter(uint32_t period) {
        // The callback keeps this and reaches the clock through it, so the struct must stay at one
        // address while the thread runs.
        ws->onUpdate = [this](ScriptedBackEnd&) {
            clock.poll();
            return true;
        };
        thread->setPollingTime(period);
        thread->setChooser(&chooser);
    }
    // The destructor body runs before any member is destroyed, so the polling is told to stop
    // while the clock and journal that the callback uses still exist.
    ~WebServicePrinter() {
        LogCapture quiet(kLogError);
        chooser.end();
    }

    // The order of the members matters: the chooser is declared last and so is destroyed first,
    // while the journal, clock and linker it leads to are still alive. It also deletes the thread
    // and the back-end, which is why those are plain pointers here.
    Journal journal;
    PollClock clock;
    RecordingPrinterSetter linker{journal};
    ScriptedBackEnd* ws = new ScriptedBackEnd("ws", journal);
    UpdaterThread* thread = new UpdaterThread(nullptr, false, "P");
    TlwsRlxRetrievalManager chooser{thread, ws, nullptr, &linker, nullptr};
};

TEST(UpdaterThreadTest, WebServicePrintersWaitOnePeriodBeforeTheFirstPoll) {
    LogCapture quiet(kLogError);
    WebServicePrinter p(60);
    // Reset directly before the start; otherwise the time spent on construction would count
    // towards the first wait and could hide a poll that came too early.
    p.clock.reset();
    EXPECT_FALSE(p.thread->start());
    ASSERT_TRUE(eventually([&] { return p.clock.count() >= 3; }));
    const auto polls = p.clock.polls();
    // The first offset covers the wait before any poll, and the difference below covers the wait
    // between two polls. Both must be a full period.
    EXPECT_GE(polls[0], milliseconds(59));
    EXPECT_GE(polls[1] - polls[0], milliseconds(59));
    EXPECT_EQ(p.chooser.getState(), TlwsRlxRetrievalManager::kStateWebServices);
}

// In numbers: the wait of 200 ms starts at 0 and the period changes at about 50. The old wait
// would have ended at 200, but at about 300 there must still be no poll, because the new wait of
// 300 runs from the change and ends at about 350.
TEST(UpdaterThreadTest, AChangedPeriodRestartsTheWaitWithoutPolling) {
    LogCapture quiet(kLogError);
    WebServicePrinter p(200);
    p.clock.reset();
    p.thread->start();
    std::this_thread::sleep_for(milliseconds(50));
    p.ws->setPollingTime(300);  // forwarded to the thread once chosen; here straight to it
    p.thread->setPollingTime(300);
    std::this_thread::sleep_for(milliseconds(250));  // past the first period's end
    EXPECT_EQ(p.clock.count(), 0u);
    ASSERT_TRUE(eventually([&] { return p.clock.count() >= 1; }));
    EXPECT_GE(p.clock.polls()[0], milliseconds(349));
    EXPECT_EQ(p.thread->getPollingTime(), 300u);
}

TEST(UpdaterThreadTest, LegacyPrintersPollAtOnceThenEveryPeriod) {
    LogCapture quiet(kLogError);
    Journal journal;
    ScriptedBackEnd target("legacy", journal);
    PollClock clock;
    target.onUpdate = [&clock](ScriptedBackEnd&) {
        clock.poll();
        return true;
    };
    // The second argument selects the configuration that polls before it waits. The target is
    // given directly, so no chooser takes part. Being declared after the target and the clock, the
    // thread is destroyed before them.
    UpdaterThread thread(&target, true, "P");
    thread.setPollingTime(300);
    clock.reset();
    thread.start();
    ASSERT_TRUE(eventually([&] { return clock.count() >= 2; }));
    thread.end();
    const auto polls = clock.polls();
    // A first poll that had waited would come at 300 ms or later, so anything below shows that it
    // didn't wait.
    EXPECT_LT(polls[0], milliseconds(300));
    EXPECT_GE(polls[1] - polls[0], milliseconds(299));
}

TEST(UpdaterThreadTest, PeriodZeroPollsBackToBack) {
    LogCapture quiet(kLogError);
    Journal journal;
    ScriptedBackEnd target("legacy", journal);
    UpdaterThread thread(&target, false, "P");
    thread.setPollingTime(0);
    thread.start();
    // Fifty polls in 2000 ms leave at most 40 ms for each. With the default of 5000 not even one
    // would fit after a wait, so zero is taken as a real period and not as unset.
    EXPECT_TRUE(eventually([&] { return target.updates >= 50; }, milliseconds(2000)));
    thread.end();
}

TEST(UpdaterThreadTest, StartAndEndFollowTheirProtocol) {
    Journal journal;
    ScriptedBackEnd target("legacy", journal);
    UpdaterThread thread(&target, true, "P");
    // Long enough that no second poll is due before the end below, which the final count of one
    // poll relies on.
    thread.setPollingTime(1000);

    LogCapture capture;
    // The result is not a success flag: false means that this call started the loop, true that one
    // was already running.
    EXPECT_FALSE(thread.start());
    EXPECT_TRUE(thread.start());
    // Once the loop has polled, end finds it past its first check.
    ASSERT_TRUE(eventually([&] { return target.updates >= 1; }));
    thread.end();
    thread.end();  // the loop has gone; the target still runs
    const std::vector<std::string> lines = capture.texts();
    auto has = [&lines](const std::string& text) {
        return std::find(lines.begin(), lines.end(), coreLine(text)) != lines.end();
    };
    EXPECT_TRUE(has("UpdaterThread::start - Starting update thread."));
    EXPECT_TRUE(has("UpdaterThread - Thread started"));
    EXPECT_TRUE(has("UpdaterThread::start - Thread started"));
    EXPECT_TRUE(has("UpdaterThread::start - updater thread already running!"));
    // The earlier lines come from two threads and may interleave, so they are only looked for.
    // From the end signal on, the order is fixed, so the rest of the log is compared exactly.
    // Without that line the tail is empty and the comparison fails.
    const std::vector<std::string> tail(
        std::find(lines.begin(), lines.end(), coreLine("UpdaterThread::end - Setting end signal")),
        lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        coreLine("UpdaterThread::end - Setting end signal"),
                        coreLine("UpdaterThread::end - end signal was 0(that is expected)"),
                        coreLine("UpdaterThread::run - Quitting from the updater thread loop. "),
                        coreLine("UpdaterThread - Thread ended"),
                        coreLine("UpdaterThread::end - Updater is not running!")}));
    EXPECT_EQ(target.updates, 1);
}

// Calls update directly on the test's own thread, with no loop started, so the missing target is
// met without any timing.
TEST(UpdaterThreadTest, AnUpdateWithoutTargetReportsAndFails) {
    UpdaterThread thread(nullptr, false, "P");
    LogCapture capture;
    EXPECT_FALSE(thread.update(false));
    EXPECT_TRUE(capture.contains(coreLine("UpdaterThread::update - pollTimer should be set!")));
}

// A poll that outlasts the end time-out: end gives up and warns, and
// destroying the chooser afterwards waits for the poll before it deletes the
// thread and the back-ends.
TEST(UpdaterThreadTest, APollLongerThanTheEndTimeOutIsWaitedForByTheOwner) {
    Journal journal;
    RecordingPrinterSetter linker(journal);
    auto* ws = new ScriptedBackEnd("ws", journal);
    // The last argument shortens the end time-out to 100 ms, far below the 600 ms of the slow
    // poll, so end has to give up.
    auto* thread = new UpdaterThread(nullptr, false, "P", milliseconds(100));
    auto chooser = std::make_unique<TlwsRlxRetrievalManager>(thread, ws, nullptr, &linker, nullptr);
    std::atomic<bool> slowPollStarted{false};
    ws->onUpdate = [&](ScriptedBackEnd& self) {
        // The first poll returns at once so that the chooser can settle on this back-end; the slow
        // ones start with the second.
        if (self.updates > 1) {
            slowPollStarted = true;
            std::this_thread::sleep_for(milliseconds(600));
            self.journal().add("ws.slowPollDone");
        }
        return true;
    };
    thread->setChooser(chooser.get());
    thread->setPollingTime(10);

    LogCapture capture;
    thread->start();
    ASSERT_TRUE(eventually([&] { return slowPollStarted.load(); }));
    const auto before = Clock::now();
    chooser->end();
    // The slow poll has only just begun, so an end that waited for it would take close to 600 ms.
    // Staying below 550 shows that end returned on its time-out.
    EXPECT_LT(Clock::now() - before, milliseconds(550));
    EXPECT_TRUE(capture.contains(coreLine("UpdaterThread::end - WARNING Thread is still running!!!!: ")));
    chooser.reset();
    const auto events = journal.events();
    const auto done = std::find(events.begin(), events.end(), "ws.slowPollDone");
    const auto destroyed = std::find(events.begin(), events.end(), "ws.destroyed");
    // Both events must exist before their positions are compared: a missing one gives the end
    // iterator, and the order would then mean nothing.
    ASSERT_NE(done, events.end());
    ASSERT_NE(destroyed, events.end());
    EXPECT_LT(done, destroyed);
}

// A poll that reads the chooser's state while the client ends the chooser:
// end holds the chooser's mutex only while it stops the back-ends, so the
// poll finishes and the thread is joined well within the end time-out.
TEST(UpdaterThreadTest, EndingTheChooserLetsARunningPollReadItsState) {
    Journal journal;
    RecordingPrinterSetter linker(journal);
    auto* ws = new ScriptedBackEnd("ws", journal);
    auto* thread = new UpdaterThread(nullptr, false, "P");
    auto chooser = std::make_unique<TlwsRlxRetrievalManager>(thread, ws, nullptr, &linker, nullptr);
    std::atomic<bool> pollStarted{false};
    ws->onUpdate = [&](ScriptedBackEnd& self) {
        if (self.updates > 1) {
            pollStarted = true;
            // The pause gives the client time to get into end before the state is read. If end
            // kept the mutex while joining, this poll would block on it and the join would run
            // into its time-out.
            std::this_thread::sleep_for(milliseconds(100));
            chooser->getState();
        }
        return true;
    };
    thread->setChooser(chooser.get());
    thread->setPollingTime(10);

    LogCapture capture;
    thread->start();
    ASSERT_TRUE(eventually([&] { return pollStarted.load(); }));
    const auto before = Clock::now();
    chooser->end();
    EXPECT_LT(Clock::now() - before, milliseconds(2000));
    EXPECT_FALSE(capture.contains("still running"));
    EXPECT_TRUE(capture.contains(coreLine("UpdaterThread - Thread ended")));
    chooser.reset();
}

TEST(UpdaterThreadTest, EndFromInsideAPollNeitherThrowsNorHangs) {
    Journal journal;
    ScriptedBackEnd target("legacy", journal);
    UpdaterThread thread(&target, false, "P");
    thread.setPollingTime(10);
    target.onUpdate = [&thread](ScriptedBackEnd&) {
        // Here end runs on the very thread it is meant to stop. Joining itself would make
        // std::thread throw, so end can only set the signal and return, and the loop leaves after
        // this poll.
        thread.end();
        return true;
    };
    LogCapture capture;
    thread.start();
    // Nothing has joined the loop from outside, so its last log line is what tells the test that
    // it has finished.
    ASSERT_TRUE(eventually([&] { return capture.contains(coreLine("UpdaterThread - Thread ended")); }));
    EXPECT_EQ(target.updates, 1);
    EXPECT_TRUE(capture.contains(coreLine("UpdaterThread::end - end signal was 0(that is expected)")));
    EXPECT_FALSE(capture.contains("still running"));
}

// requestEnd, made while a poll is under way, returns without waiting for
// it; the loop ends once that poll has returned, with no poll after it (the
// period is 0: the next would follow at once), and the end that follows
// joins it, with the lines of one end.
TEST(UpdaterThreadTest, RequestEndDoesNotWaitAndNoPollStartsAfterIt) {
    Journal journal;
    ScriptedBackEnd target("legacy", journal);
    // Holds the poll open until the test lets go. Once the value is set, later waits return at
    // once, so an unwanted extra poll would show up in the count and not as a hang.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> inPoll{false};
    target.onUpdate = [&](ScriptedBackEnd&) {
        inPoll = true;
        released.wait();
        return true;
    };
    UpdaterThread thread(&target, true, "P");
    thread.setPollingTime(0);
    LogCapture capture;
    thread.start();
    ASSERT_TRUE(eventually([&] { return inPoll.load(); }));
    // The poll can't return before release is set below, so a requestEnd that waited for it would
    // never come back. The time limit turns that into a failure.
    EXPECT_TRUE(finishesWithin(milliseconds(2000), [&] { thread.requestEnd(); }));
    // Read while the poll is still held, so the number can't change between this line and the
    // release.
    const int updates = target.updates;
    release.set_value();
    // The loop ends by itself once the poll under way has returned.
    EXPECT_TRUE(eventually([&] { return capture.contains(coreLine("UpdaterThread - Thread ended")); }));
    EXPECT_EQ(target.updates, updates);
    thread.end();
    // The signal was already set by requestEnd, yet its lines must appear once in total: the later
    // end only joins and doesn't report a second signal.
    EXPECT_EQ(capture.count(coreLine("UpdaterThread::end - Setting end signal")), 1u);
    EXPECT_EQ(capture.count(coreLine("UpdaterThread::end - end signal was 0(that is expected)")), 1u);
    EXPECT_FALSE(capture.contains("still running"));
    EXPECT_FALSE(capture.contains("Updater is not running"));
}

TEST(UpdaterThreadTest, AStartAfterTheChooserEndedIsRefusedAndReleasesTheWaitingEnd) {
    Journal journal;
    RecordingPrinterSetter linker(journal);
    auto* thread = new UpdaterThread(nullptr, false, "P");
    TlwsRlxRetrievalManager chooser(thread, new ScriptedBackEnd("ws", journal), nullptr, &linker, nullptr);
    thread->setChooser(&chooser);

    LogCapture capture;
    std::atomic<bool> endReturned{false};
    // The end needs a thread of its own, because it blocks until a start arrives and the start is
    // made by the test below.
    std::thread disconnecting([&] {
        chooser.end();
        endReturned = true;
    });
    // The start must come after the chooser is marked as ended; earlier, it would find a live
    // chooser and begin to poll.
    ASSERT_TRUE(eventually([&] { return chooser.isEnded(); }));
    const auto before = Clock::now();
    // False although no loop runs: a refused start is not reported as already running. The refusal
    // is visible only in the log and in the absence of polls.
    EXPECT_FALSE(thread->start());
    ASSERT_TRUE(eventually([&] { return endReturned.load(); }, milliseconds(2000)));
    EXPECT_LT(Clock::now() - before, milliseconds(2000));
    disconnecting.join();
    EXPECT_TRUE(
        capture.contains(coreLine("UpdaterThread::start - The client disconnected while doing a first update "
                                  "(probably during a wake up).")));
    EXPECT_TRUE(capture.contains(
        coreLine("UpdaterThread::end - Disconnected before threading (probably during a wake up).")));
    // Shows that the waiting end was released by the refused start and didn't merely run out of
    // time.
    EXPECT_FALSE(capture.contains("Time out reached"));
    EXPECT_EQ(journal.count("ws.update"), 0u);
}

}  // namespace

// A legacy printer polls before it waits, so a client may disconnect (and
// destroy the thread) from a callback of the first poll while start still
// waits for the loop to come up.
TEST(UpdaterThreadTest, DestroyingTheThreadDuringTheFirstPollLetsStartReturn) {
    Journal journal;
    ScriptedBackEnd target("legacy", journal);
    auto* thread = new UpdaterThread(&target, true, "P");
    std::atomic<bool> destroyed{false};
    target.onUpdate = [&thread, &destroyed](ScriptedBackEnd&) {
        // The exchange lets only the first poll delete the thread; a further poll would otherwise
        // delete it twice.
        if (!destroyed.exchange(true)) {
            // Runs on the updater thread while start may still be waiting in the same object, so
            // neither start nor the loop may depend on that object's members once this returns.
            delete thread;
        }
        return true;
    };
    LogCapture capture;
    const auto before = Clock::now();
    EXPECT_FALSE(thread->start());
    EXPECT_LT(Clock::now() - before, milliseconds(2000));
    // The pointer is dangling by now, so the end of the loop can be observed only through the log.
    ASSERT_TRUE(eventually([&] { return capture.contains(coreLine("UpdaterThread - Thread ended")); }));
    EXPECT_TRUE(destroyed.load());
    EXPECT_EQ(target.updates, 1);
    EXPECT_TRUE(capture.contains(coreLine("UpdaterThread::start - Thread started")));
    EXPECT_FALSE(capture.contains("WARNING"));
}
