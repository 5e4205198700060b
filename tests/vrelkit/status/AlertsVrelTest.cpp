// The client alert list over a real printer and alert list: filtering,
// selection and order, the users of the list and the lifetimes of alerts
// and snapshots, and the alert parameters.
#include "vrelkit/PrinterVrel/status/AlertsManagerObserverVrelImpl.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "AlertsTestRig.h"
#include "support/RecordingCallback.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"
#include "vrelkit/core/AssertionTraces.h"
#include "vrelkit/core/VrelLinesSink.h"

namespace {

using VrelLines = RecordingCallback<5>;
using Line = VrelLines::Line;

// Fixed pieces of the expected log lines, with their padding. A full line is the prefix, then this
// column, then the message, and the tests compare it exactly.
const std::string kColumn = "(alertsURL)" + blanks(10);
const std::string kErrorEcho = "(ERROR  )" + blanks(14) + "(TL    )";

// Keeps the order of the list, so one comparison with the expected names checks both selection and
// sorting.
std::vector<std::string> namesOf(const AlertVrelList& alerts) {
    std::vector<std::string> names;
    for (IAlertVrel* alert : alerts) {
        names.push_back(alert->getFullName());
    }
    return names;
}

// Records what the last notification carried. The counter and the flag are atomic because a test
// may notify from an updater thread; lastAlert is a plain pointer, compared only where the pass
// runs on the test's own thread. The snapshot is read during the call and not kept.
class SnapshotSubscriber : public IAlertVrel::IStatusSubscriber {
public:
    void onStatusChange(IAlertSnapshotVrel* snapshot) override {
        ++calls;
        lastActive = snapshot->isActive();
        lastAlert = snapshot->getAlert();
    }
    std::atomic<int> calls{0};
    std::atomic<bool> lastActive{false};
    IAlertVrel* lastAlert = nullptr;
};

// Client log lines go to VrelLines through the base class and core log lines to core_, so a test
// can examine either one without the other.
class AlertsVrelTest : public ::testing::Test, protected VrelLinesSinkOf<VrelLines> {
protected:
    LogCapture core_;  // the core log, kept off standard output
};

// Equal severities and times: the list is in full-name order.
const std::vector<AlertRow> kThree = {{"Ink/low_1", "Ink/low_%s", 1, 5, false},
                                      {"Head/x", "Head/x", 1, 5, false},
                                      {"word", "word", 1, 5, false}};

// The expected names are in list order, not in the order of the rows in kThree. A null error also
// selects which log lines the test expects.
struct FilterCase {
    const char* filter;
    std::vector<std::string> expected;
    const char* error;  // PCRE2's message, null when it compiles
    friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << '"' << c.filter << '"'; }
};

class AlertFilterTest : public AlertsVrelTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(AlertFilterTest, SelectsTheAlertsWhoseWholeFullNameMatches) {
    const FilterCase& c = GetParam();
    AlertsRig rig(kThree);
    ASSERT_EQ(rig.observer.initAlerts(), 3);
    // Drops the lines written by initAlerts, so the next take holds those of the filter call
    // alone.
    VrelLines::take();
    EXPECT_EQ(namesOf(rig.observer.alerts(c.filter)), c.expected);
    if (c.error == nullptr) {
        // An expression that compiles gives one line at level 0 even if it selects nothing: for
        // "wor" the line ends in "delivered after filter 0".
        EXPECT_EQ(VrelLines::take(),
                  (std::vector<Line>{{0, "(alertsURL) (Alert )" + kColumn +
                                             "AlertsManagerObserverVrelImpl::alerts, total alerts 3, "
                                             "delivered after filter " +
                                             std::to_string(c.expected.size())}}));
    } else {
        // A bad expression gives an empty list and three lines: the fatal text twice at level 3,
        // the second time with the error echo, then the matcher's own message at level 0.
        const std::string fatal = "AlertsManagerObserverVrelImpl::alerts, FATAL, incorrect regex syntax";
        EXPECT_EQ(
            VrelLines::take(),
            (std::vector<Line>{{3, "(alertsURL) (Alert )" + kColumn + fatal},
                               {3, "(alertsURL) " + kErrorEcho + kColumn + fatal},
                               {0, "(alertsURL) (Alert )" + kColumn +
                                       "AlertsManagerObserverVrelImpl::alerts, regex error :" + c.error}}));
    }
    rig.observer.clear();
}

INSTANTIATE_TEST_SUITE_P(Table, AlertFilterTest,
                         ::testing::Values(FilterCase{"", {"Head/x", "Ink/low_1", "word"}, nullptr},
                                           FilterCase{".*word.*", {"word"}, nullptr},
                                           FilterCase{"word", {"word"}, nullptr},
                                           FilterCase{"wor", {}, nullptr}, FilterCase{"Ink", {}, nullptr},
                                           FilterCase{"Ink/.*|Head/x", {"Head/x", "Ink/low_1"}, nullptr},
                                           FilterCase{".*(?<=low)_\\d", {"Ink/low_1"}, nullptr},
                                           FilterCase{"\\u0077ord", {"word"}, nullptr},
                                           FilterCase{"(", {}, "missing closing parenthesis"}),
                         [](const ::testing::TestParamInfo<FilterCase>& info) {
                             // The index serves as the name because the filters contain characters
                             // that a test name cannot hold.
                             return "Row" + std::to_string(info.index);
                         });

// A backtracking-heavy expression over a long name on a thread with a small
// stack: the matcher's limit ends it with the two lines, without a crash.
TEST_F(AlertsVrelTest, RunawayMatchHitsTheLimitOnASmallStack) {
    // The name holds no x, so the expression below can never match; the group takes the 100000
    // letters one at a time and has to backtrack through them.
    AlertsRig rig({{"Ink/" + std::string(100000, 'a'), "Ink/%s", 1, 5, false}});
    ASSERT_EQ(rig.observer.initAlerts(), 1);
    VrelLines::take();
    struct Run {
        AlertsRig* rig;
        // With one alert in the list no real result can be 99, so a 0 afterwards shows that the
        // thread stored its answer.
        size_t selected = 99;
    } run{&rig};
    // A pthread is used because std::thread has no way to set the stack size, here 64 KiB. The run
    // struct lives on this stack, which is fine because the thread is joined before the function
    // goes on.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 64 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void* p) -> void* {
                      auto* r = static_cast<Run*>(p);
                      r->selected = r->rig->observer.alerts(".*/(a|b)*x").size();
                      return nullptr;
                  },
                  &run),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(run.selected, 0u);
    const std::vector<Line> lines = VrelLines::take();
    ASSERT_EQ(lines.size(), 3u);
    // Hitting the limit is reported like a syntax error, although the expression compiles. Only
    // the third line tells the two apart, by naming the limit.
    EXPECT_NE(lines[0].second.find("FATAL, incorrect regex syntax"), std::string::npos);
    EXPECT_NE(lines[2].second.find("regex error :"), std::string::npos);
    EXPECT_NE(lines[2].second.find("limit"), std::string::npos) << lines[2].second;
    rig.observer.clear();
}

TEST_F(AlertsVrelTest, ActiveAlertsByDefaultOrderSeverityThenLaterTimeThenName) {
    // Severity 100 comes first, then severity 2, where time 9 precedes time 5 and the two alerts
    // with time 9 go by name (A/new, B/new, A/old), then severity 0. A/inactive would rank at the
    // top but is left out for being inactive.
    AlertsRig rig({{"A/old", "A/old", 2, 5, true},
                   {"A/unknown", "A/unknown", 100, 1, true},
                   {"B/new", "B/new", 2, 9, true},
                   {"A/new", "A/new", 2, 9, true},
                   {"A/inactive", "A/inactive", 100, 9, false},
                   {"A/info", "A/info", 0, 9, true}});
    rig.observer.initAlerts();
    VrelLines::take();
    EXPECT_EQ(namesOf(rig.observer.alertsByStatus("", nullptr)),
              (std::vector<std::string>{"A/unknown", "A/new", "B/new", "A/old", "A/info"}));
    EXPECT_TRUE(VrelLines::received("AlertsManagerObserverVrelImpl::alertsByStatus, found 5 alerts"));
    // A comparator of the caller's: a stable sort (equal areas keep the list order).
    auto byArea = [](IAlertVrel* a, IAlertVrel* b) { return a->getArea() > b->getArea(); };
    // The filter removes B/new, and the remaining alerts share one area, so the comparator finds
    // them all equal and their default order has to survive.
    EXPECT_EQ(namesOf(rig.observer.alertsByStatus("A/.*", byArea)),
              (std::vector<std::string>{"A/unknown", "A/new", "A/old", "A/info"}));
    rig.observer.clear();
}

TEST_F(AlertsVrelTest, NameWithoutSlashIsReportedOnceAtConstruction) {
    const std::string text = "wrong base Alert data for building a vrelkit Alert";
    AlertsRig rig(kThree);
    // Clears what the core log holds so far, so the counts below belong to initAlerts.
    core_.take();
    rig.observer.initAlerts();
    EXPECT_EQ(takeAssertionTraces(core_, text), (AssertionTraces{1, 1, 0})) << "for \"word\" alone";
    // Reading the list twice adds no trace, which shows that these calls reuse the alerts made by
    // initAlerts instead of building them again.
    rig.observer.alerts("");
    rig.observer.alertsByStatus("", nullptr);
    EXPECT_EQ(takeAssertionTraces(core_, text).tlAssertLines, 0u);
    rig.observer.clear();
}

// Two users of one list: the second initAlerts shares the list; the first
// clear leaves the other's alerts and snapshots alive and relaying.
TEST_F(AlertsVrelTest, TwoUsersShareOneListUntilTheLastClear) {
    AlertsRig rig(kThree);
    EXPECT_EQ(rig.observer.initAlerts(), 3);
    EXPECT_EQ(rig.observer.initAlerts(), 3) << "same count, one list";
    ASSERT_EQ(rig.observer.alerts("").size(), 3u);
    // This pointer belongs to the shared list and stays valid until the last user clears it, so
    // the test must not delete it.
    IAlertVrel* ink = rig.observer.alerts("Ink/low_1").front();
    SnapshotSubscriber subscriber;
    ASSERT_TRUE(ink->subscribe(&subscriber));
    // Taken while the alert is inactive and kept through both passes below; it has to be given
    // back through deleteSnapshot.
    IAlertSnapshotVrel* held = ink->getSnapshot();

    // Two initAlerts calls need two clears. After the first the core list is not released, and the
    // alert still passes on changes.
    rig.observer.clear();
    EXPECT_EQ(rig.getter.releases.load(), 0);
    rig.updaterPass({"Ink/low_1"});
    EXPECT_EQ(subscriber.calls.load(), 1);
    EXPECT_TRUE(subscriber.lastActive.load());
    EXPECT_EQ(subscriber.lastAlert, ink);
    // An empty set turns the alert inactive again, a second change and so a second call. The other
    // two alerts were inactive throughout and do not notify.
    rig.updaterPass({});
    EXPECT_EQ(subscriber.calls.load(), 2);
    EXPECT_FALSE(held->isActive()) << "held across two renewals";
    EXPECT_EQ(held->getAlert(), ink);
    EXPECT_FALSE(ink->deleteSnapshot(held));
    EXPECT_EQ(ink->unsubscribe(&subscriber), &subscriber);

    // The first of these ends the second user; the next is one clear too many and must change
    // nothing. Releases stay at 1 and the user count at 0, not below.
    rig.observer.clear();
    rig.observer.clear();
    EXPECT_EQ(rig.getter.loads.load(), 1);
    EXPECT_EQ(rig.getter.reads.load(), 1);
    EXPECT_EQ(rig.getter.releases.load(), 1);
    EXPECT_EQ(rig.getter.alertUsers(), 0);
    EXPECT_TRUE(rig.observer.alerts("").empty());
}

TEST_F(AlertsVrelTest, AnAlertLookedUpByNameBelongsToTheCaller) {
    AlertsRig rig(kThree);
    rig.observer.initAlerts();
    EXPECT_EQ(rig.observer.alert("Head/none"), nullptr);
    // The lookup makes a separate client object over the same core alert, so the caller has to
    // delete it; clear does not do so.
    IAlertVrel* head = rig.observer.alert("Head/x");
    ASSERT_NE(head, nullptr);
    for (IAlertVrel* listed : rig.observer.alerts("")) {
        EXPECT_NE(listed, head) << "not entered in the list";
    }
    SnapshotSubscriber subscriber;
    head->subscribe(&subscriber);
    rig.updaterPass({"Head/x"});
    EXPECT_EQ(subscriber.calls.load(), 1);
    // Deleted while still subscribed. The next pass turns Head/x inactive, a change that would
    // raise the count to 2 if the registration had survived.
    delete head;
    rig.updaterPass({});
    EXPECT_EQ(subscriber.calls.load(), 1) << "unregistered by its destructor";
    rig.observer.clear();
}

// The updater keeps applying active alerts while a client loads and clears
// the list, looks alerts up and subscribes (for ASan and TSan).
TEST_F(AlertsVrelTest, ClearWhileTheUpdaterAppliesActiveAlerts) {
    // Each round loads the list, subscribes to every alert and clears it without unsubscribing,
    // while the other thread keeps switching the same alerts on and off.
    AlertsRig rig(kThree);
    std::atomic<bool> done{false};
    std::thread updater([&] {
        bool on = false;
        while (!done) {
            rig.updaterPass(on ? std::set<std::string>{"Ink/low_1", "Head/x", "word"}
                               : std::set<std::string>{});
            on = !on;
        }
    });
    SnapshotSubscriber subscriber;
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(rig.observer.initAlerts(), 3);
        for (IAlertVrel* alert : rig.observer.alerts("")) {
            alert->subscribe(&subscriber);
            IAlertSnapshotVrel* snapshot = alert->getSnapshot();
            // The result does not matter; the call reads the snapshot while the updater may be
            // renewing it.
            snapshot->isActive();
            alert->deleteSnapshot(snapshot);
        }
        IAlertVrel* own = rig.observer.alert("word");
        if (own != nullptr) {
            own->subscribe(&subscriber);
            // Gives the updater a chance to notify between the subscription and the delete.
            std::this_thread::yield();
            delete own;
        }
        rig.observer.clear();
    }
    // The updater has to be stopped and joined before the counters are compared and before the rig
    // it uses goes away.
    done = true;
    updater.join();
    // There is one user per round, so each clear is the last one and the next initAlerts reads
    // afresh: 60 rounds, 60 reads, 60 releases.
    EXPECT_EQ(rig.getter.reads.load(), 60);
    EXPECT_EQ(rig.getter.releases.load(), 60);
}

// The count is the return value, and parts is what the two buffers hold afterwards. They differ
// when there are more parts than buffers.
struct ParameterCase {
    const char* title;
    std::string cardinal;
    std::string full;
    int count;
    std::vector<std::string> parts;
    friend void PrintTo(const ParameterCase& c, std::ostream* os) { *os << c.title; }
};

class AlertParametersTest : public AlertsVrelTest, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(AlertParametersTest, TakesEachPartWithoutUsingTheNameAsAFormat) {
    const ParameterCase& c = GetParam();
    // The printer has no alerts; the rig only supplies the observer, and the alert under test is
    // built directly over its own core alert.
    AlertsRig rig({});
    Tolvane::AlertImpl core(c.full, c.cardinal, 1, "P");
    Tolvane::AlertVrelImpl alert(&core, "URL", nullptr);
    // The first two buffers are zeroed so that one left unfilled reads as empty and is skipped
    // below. The third stands after the terminating null and must keep its text.
    char a[ZVTL_ALERT_PARAMETER_MAX], b[ZVTL_ALERT_PARAMETER_MAX], untouched[8] = "keep";
    std::memset(a, 0, sizeof a);
    std::memset(b, 0, sizeof b);
    EXPECT_EQ(rig.observer.getAlertParameters(&alert, a, b, nullptr, untouched), c.count);
    std::vector<std::string> parts;
    for (const char* buffer : {a, b}) {
        if (buffer[0] != '\0') {
            parts.push_back(buffer);
        }
    }
    EXPECT_EQ(parts, c.parts);
    EXPECT_STREQ(untouched, "keep") << "nothing read past the null";
}

// A part ends at / or _, so "Cy_an" yields "Cy", and matching stops there because the pattern
// wants a / next. Only %s takes a part; %d is compared as text, so "5" does not fit and the count
// is 0. With "a/b/c" all three parts are counted although only two are stored. The result is -1
// when the name ends before the first part begins, as "Ink" does against "Ink/%s".
INSTANTIATE_TEST_SUITE_P(
    Table, AlertParametersTest,
    ::testing::Values(ParameterCase{"one part", "Ink/%s_low", "Ink/Cyan_low", 1, {"Cyan"}},
                      ParameterCase{"a part stops at / and _", "Ink/%s/%s", "Ink/Cy_an/x", 1, {"Cy"}},
                      ParameterCase{"%n and %d are literal", "Ink/%n%d/%s", "Ink/%n%d/x", 1, {"x"}},
                      ParameterCase{"%d does not scan a number", "Ink/%d/%s", "Ink/5/x", 0, {}},
                      ParameterCase{"three parts, two buffers", "%s/%s/%s", "a/b/c", 3, {"a", "b"}},
                      ParameterCase{"name ends before the first part", "Ink/%s", "Ink", -1, {}}),
    [](const ::testing::TestParamInfo<ParameterCase>& info) { return "Row" + std::to_string(info.index); });

TEST_F(AlertsVrelTest, AlertParametersAreCutToTheBuffers) {
    AlertsRig rig({});
    const std::string longPart(300, 'p');
    Tolvane::AlertImpl core("Ink/" + longPart + "_x", "Ink/%s_x", 1, "P");
    Tolvane::AlertVrelImpl alert(&core, "URL", nullptr);

    // The fill character shows how far the call wrote. The part of 300 characters is cut to the
    // maximum less one, leaving room for the terminating null, and the byte at the maximum stays
    // Z.
    std::vector<char> big(400, 'Z');
    EXPECT_EQ(rig.observer.getAlertParameters(&alert, big.data(), nullptr), 1);
    EXPECT_EQ(std::strlen(big.data()), static_cast<size_t>(ZVTL_ALERT_PARAMETER_MAX - 1));
    EXPECT_EQ(big[ZVTL_ALERT_PARAMETER_MAX], 'Z') << "nothing past the limit";

    char small[20];
    std::memset(small, 'Z', sizeof small);
    char* buffers[] = {small};
    // The call is told 16 of the 20 bytes: 15 characters and the null fit, and the byte at index
    // 16 has to stay Z.
    const size_t sizes[] = {16};
    EXPECT_EQ(rig.observer.getAlertParameters(&alert, buffers, sizes, 1), 1);
    EXPECT_EQ(std::string(small), std::string(15, 'p'));
    EXPECT_EQ(small[16], 'Z');

    // With no room at all the result is still 1, so the count tells how many parts were found, not
    // how many were stored.
    const size_t none[] = {0};
    EXPECT_EQ(rig.observer.getAlertParameters(&alert, buffers, none, 1), 1);
    // Without an alert both forms return 0, which is also the result when no part matches.
    EXPECT_EQ(rig.observer.getAlertParameters(nullptr, buffers, sizes, 1), 0);
    EXPECT_EQ(rig.observer.getAlertParameters(nullptr, big.data(), nullptr), 0);
}

}  // namespace
