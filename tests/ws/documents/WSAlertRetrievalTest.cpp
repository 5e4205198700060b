// The alert retrieval against the fake printer and a real alert list:
// loading builds one alert per registered alert, updates switch loaded
// alerts on and off by full name and notify only those they change, and a
// client loading and releasing alerts while the updater applies them is
// safe.
#include "WS/documents/WSAlertRetrieval.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/transport/SoapSessionHolder.h"
#include "printer/core/ListCap.h"
#include "printer/status/AlertsManagerObserverImpl.h"
#include "printer/status/IAlertsGetter.h"
#include "support/CountingLogSink.h"
#include "ws/support/WsJsonText.h"
#include "ws/support/WsTestSupport.h"

using Tolvane::AlertList;
using Tolvane::AlertsManagerObserverImpl;
using Tolvane::IAlert;
using Tolvane::IAlertSnapshot;
using WebServiceHost::qmowsAlertRetrieval;
using WebServiceHost::qmowsSession;

namespace {

// The web-service retrieval's side of the alert list, as the walk's owner
// gives it: loading and releasing go to the alert retrieval.
class ForwardingGetter : public Tolvane::IAlertsGetter {
public:
    explicit ForwardingGetter(qmowsAlertRetrieval& alerts) : alerts_(alerts) {}
    bool loadAlerts(AlertList& list) override {
        const bool read = alerts_.loadRegisteredAlerts(list);
        // The user count goes up even when nothing could be read, so that the matching release,
        // which always lowers it, keeps the count balanced. The result of the read is passed on
        // separately.
        users_.fetch_add(1);
        return read;
    }
    void releaseAlerts(AlertList& list) override {
        users_.fetch_sub(1);
        alerts_.releaseAlerts(list);
    }
    // Returns the number of users before this one was added, so the first caller gets 0.
    int addAlertsUser() override { return users_.fetch_add(1); }

private:
    qmowsAlertRetrieval& alerts_;
    std::atomic<int> users_{0};
};

// The subscription lasts as long as the object. An instance must therefore be destroyed before the
// list is released, because its destructor still calls the alert.
class CountingSubscriber : public IAlert::IStatusSubscriber {
public:
    explicit CountingSubscriber(IAlert* alert) : alert_(alert) { alert_->subscribe(this); }
    ~CountingSubscriber() override { alert_->unsubscribe(this); }
    void onStatusChange(IAlertSnapshot* snapshot) override {
        ++calls;
        // Each notification hands over a snapshot that the subscriber has to give back to the
        // alert it came from.
        alert_->deleteSnapshot(snapshot);
    }
    int calls = 0;

private:
    IAlert* alert_;
};

struct State {
    bool active;
    int64_t timestamp;
    int severity;
};

// Copies the values out before the snapshot goes back, so the result stays usable after later
// updates. Each call takes a new snapshot and so shows the alert as it is at that moment.
State stateOf(IAlert* alert) {
    IAlertSnapshot* snapshot = alert->getSnapshot();
    const State state{snapshot->isActive(), snapshot->getTimestamp(),
                      static_cast<int>(snapshot->getSeverity())};
    alert->deleteSnapshot(snapshot);
    return state;
}

// One second-generation alert; an empty member is left out.
std::string alert2(const std::string& fullName, const std::string& severity, const std::string& time,
                   const std::string& raised = "true", const std::string& id = "7") {
    auto member = [](const char* name, const std::string& value) {
        return value.empty() ? std::string() : "<t:" + std::string(name) + ">" + value + "</t:" + name + ">";
    };
    // Name is the same useless text in every alert, while the loading test expects "A" for
    // "/ink/A"; this shows that the alert's name comes from the last part of the full name.
    // CardinalName follows the full name, so an alert without the one also lacks the other.
    return "<t:Alert>" + member("Name", "ignored") + member("FullName", fullName) +
           member("CardinalName", fullName.empty() ? "" : fullName + "%s") + member("Id", id) +
           member("Severity", severity) + member("Timestamp", time) + member("IsRaised", raised) +
           "<t:IsRuntime>true</t:IsRuntime></t:Alert>";
}

std::string document2(const std::string& root, const std::string& alerts) {
    return "<t:" + root + " xmlns:t='urn:any' xmlns:tlws='urn:any'><t:List>" + alerts +
           "</t:List></t:" + root + ">";
}

const char* kT1 = "2024-01-01T00:00:00Z";
// kT1 in seconds since 1970: 19723 days of 86400 seconds make 1704067200. kT2 is ten seconds
// later, so an update that wrongly took over the new time would show.
constexpr int64_t kT1Seconds = 1704067200;
const char* kT2 = "2024-01-01T00:00:10Z";

// Four entries of which three load, since the third has no full name. The first B has a severity
// text that is not listed and lacks time, raised flag and id, which exercises the defaults. The
// second B repeats the full name, so that the update test can show which of two equal names is
// switched on. No entry is raised, which leaves them all free to be activated.
const std::string kRegistered =
    document2("RegisteredAlerts", alert2("/ink/A", "Warning", kT1, "false", "1") +
                                      alert2("/media/B", "Critical", "", "", "") + alert2("", "Error", kT1) +
                                      alert2("/media/B", "Error", kT1, "false", "3"));

// A session, the observer and the alert retrieval on node "/A", with the
// observer loading and releasing its list through the retrieval.
struct AlertRig {
    explicit AlertRig(const std::string& address)
        : session(address, 2000000, 8080), retrieval(address, "/A", &session, &observer), getter(retrieval) {
        // The getter is the last member to be built, so it can only be handed to the observer in
        // the constructor body, once it exists.
        observer.setAlertsGetter(&getter);
    }

    qmowsSession session;
    // The retrieval takes the addresses of the session and the observer, and the getter refers to
    // the retrieval, so the members have to stay in this order.
    AlertsManagerObserverImpl observer{nullptr};
    qmowsAlertRetrieval retrieval;
    ForwardingGetter getter;
};

class WSAlertRetrievalTest : public FakePrinterTest {
protected:
    // Keys are list positions and not full names, because "/media/B" occurs twice and a name key
    // would lose one of them. The pointers are good only until the alerts are released. Looking up
    // a position that is absent would insert a null pointer, so the tests check the size first.
    std::map<std::string, IAlert*> byPosition(AlertsManagerObserverImpl& observer) {
        std::map<std::string, IAlert*> out;
        int n = 0;
        for (IAlert* alert : observer.alerts("", nullptr)) {
            out[std::to_string(n++)] = alert;
        }
        return out;
    }
};

TEST_F(WSAlertRetrievalTest, LoadingBuildsTheRegisteredAlertsInOrder) {
    startPrinter(script(route("GET /A/RegisteredAlerts", jsonBody(kRegistered))));
    AlertRig rig(address());
    LogCapture capture;
    EXPECT_TRUE(rig.observer.loadAlerts()) << "the printer's alerts were read";
    EXPECT_EQ(capture.count("Using SOAP_TYPE_soap20__qmows2ns__RegisteredAlerts"), 1u);
    // The session's alerts holder is needed only during the load; the built alerts are read below
    // after it has been given up.
    EXPECT_EQ(rig.session.holder(qmowsSession::AlertsHolder).userCount(), 0) << "the holder is released";
    const AlertList alerts = rig.observer.alerts("", nullptr);
    ASSERT_EQ(alerts.size(), 3u) << "the alert without a full name is left out";
    std::vector<std::string> names;
    for (IAlert* alert : alerts) {
        names.push_back(alert->getFullName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"/ink/A", "/media/B", "/media/B"}));
    IAlert* a = alerts.front();
    IAlert* b = *std::next(alerts.begin());
    EXPECT_EQ(a->getName(), "A");
    EXPECT_EQ(a->getCardinalName(), "/ink/A%s");
    EXPECT_EQ(a->getId(), 1);
    const State sa = stateOf(a);
    EXPECT_FALSE(sa.active);
    EXPECT_EQ(sa.timestamp, kT1Seconds);
    EXPECT_EQ(sa.severity, IAlertSnapshot::SeverityWarning);
    // Members missing: id 0, time 0, not raised; an unlisted severity text
    // gives 100 without an assertion.
    EXPECT_EQ(b->getId(), 0);
    const State sb = stateOf(b);
    EXPECT_FALSE(sb.active);
    EXPECT_EQ(sb.timestamp, 0);
    EXPECT_EQ(sb.severity, 100);
    // Log lines may still be pending, so they are flushed before the check that something is
    // absent; otherwise a late assertion could be missed.
    LogCapture::flushPending();
    EXPECT_FALSE(capture.contains("ASSERT"));
    rig.observer.releaseAlerts();
    EXPECT_TRUE(rig.observer.alerts("", nullptr).empty());
}

// A time stamp, a flag or an id that is no value of its kind reads 0 or false
// with its line; the alert and the rest of the list are still read.
TEST_F(WSAlertRetrievalTest, AnUnreadableScalarLosesOnlyItself) {
    // A has three unreadable values at once: month 13, "TRUE" in capitals and a word for the id.
    // Its severity is fine and must survive, and B after it must load in full.
    const std::string registered =
        document2("RegisteredAlerts", alert2("/ink/A", "Warning", "2024-13-01T00:00:00Z", "TRUE", "seven") +
                                          alert2("/media/B", "Error", kT1, "true", "3"));
    const std::string active = document2("ActiveAlerts", alert2("/ink/A", "Error", "soon"));
    startPrinter(script(route("GET /A/RegisteredAlerts", jsonBody(registered)) + "," +
                        route("GET /A/ActiveAlerts", jsonBody(active))));
    AlertRig rig(address());
    LogCapture capture;
    rig.observer.loadAlerts();
    auto alerts = byPosition(rig.observer);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts["0"]->getId(), 0);
    State a = stateOf(alerts["0"]);
    EXPECT_FALSE(a.active);
    EXPECT_EQ(a.timestamp, 0);
    EXPECT_EQ(a.severity, IAlertSnapshot::SeverityWarning);
    EXPECT_EQ(alerts["1"]->getId(), 3);
    const State b = stateOf(alerts["1"]);
    EXPECT_TRUE(b.active);
    EXPECT_EQ(b.timestamp, kT1Seconds);
    // A was loaded as not raised because "TRUE" is no accepted flag, so this update can switch it
    // on. The unreadable time "soon" becomes 0, yet the new severity Error is still taken over.
    ASSERT_EQ(rig.retrieval.updateActiveAlerts(), 0);
    a = stateOf(alerts["0"]);
    EXPECT_TRUE(a.active);
    EXPECT_EQ(a.timestamp, 0);
    EXPECT_EQ(a.severity, IAlertSnapshot::SeverityError);
    LogCapture::flushPending();
    for (const char* line :
         {"Error: qmowsAlertRetrieval::loadRegisteredAlerts. Invalid date-time value for Alert/Timestamp: "
          "\"2024-13-01T00:00:00Z\"",
          "Error: qmowsAlertRetrieval::loadRegisteredAlerts. Invalid boolean value for Alert/IsRaised: "
          "\"TRUE\"",
          "Error: qmowsAlertRetrieval::loadRegisteredAlerts. Invalid integer value for Alert/Id: \"seven\"",
          "Error: qmowsAlertRetrieval::updateActiveAlerts. Invalid date-time value for Alert/Timestamp: "
          "\"soon\""}) {
        EXPECT_EQ(capture.count(line), 2u) << line;  // the line and its echo
    }
    rig.observer.releaseAlerts();
}

TEST_F(WSAlertRetrievalTest, FailedOrUnexpectedLoadsLeaveTheListEmptyAndReleaseTheHolder) {
    startPrinter(script(
        route("GET /Other/RegisteredAlerts", jsonBody(document2("ActiveAlerts", alert2("/a", "", ""))))));
    struct Case {
        const char* node;
        const char* line;
        int level;
    };
    // Two ways to fail: /Missing has no route and so yields no alert object, logged as
    // information, while /Other answers with ActiveAlerts where RegisteredAlerts is wanted, logged
    // as a warning.
    const Case cases[] = {{"/Missing", "Invalid or unknown Alert object", kLogInfo},
                          {"/Other", "Unexpected Alert object", kLogWarning}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        qmowsSession session(address(), 2000000, 8080);
        AlertsManagerObserverImpl observer(nullptr);
        qmowsAlertRetrieval retrieval(address(), c.node, &session, &observer);
        AlertList list{nullptr};
        LogCapture capture;
        EXPECT_FALSE(retrieval.loadRegisteredAlerts(list)) << "nothing read";
        EXPECT_TRUE(list.empty());
        const auto lines = linesWith(capture.take(), c.line);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].first, c.level);
        EXPECT_NE(lines[0].second.find("(Alert )"), std::string::npos);
        // Both failing paths have to release the holder as well, or its user count would stay
        // above zero after the load.
        EXPECT_EQ(session.holder(qmowsSession::AlertsHolder).userCount(), 0);
    }
}

TEST_F(WSAlertRetrievalTest, UnusableTlsSetUpAssertsAndSendsNothing) {
    // The setting names a certificate file that does not exist, and it has to be written before
    // the session uses it.
    ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "CAFile", printer_.dir() + "/missing.pem"));
    startPrinter(script(route("GET /A/RegisteredAlerts", jsonBody(kRegistered))));
    qmowsSession session(address(), 2000000, 8080);
    AlertsManagerObserverImpl observer(nullptr);
    qmowsAlertRetrieval retrieval(address(), "/A", &session, &observer);
    AlertList list;
    LogCapture capture;
    EXPECT_FALSE(retrieval.loadRegisteredAlerts(list));
    EXPECT_TRUE(list.empty());
    LogCapture::flushPending();
    EXPECT_EQ(capture.count("qmowsSession::getAlertsTree, FATAL error trying to configure alerts with SSL"),
              3u)
        << "TLAssert, its echo and the record";
    EXPECT_TRUE(capture.contains("Invalid or unknown Alert object"));
    // The printer has a route that would have answered this request, so an empty request list
    // shows that the load stopped before sending anything.
    EXPECT_TRUE(printer_.requests().empty());
    EXPECT_EQ(session.holder(qmowsSession::AlertsHolder).userCount(), 0);
}

TEST_F(WSAlertRetrievalTest, UpdatesSwitchAlertsByFullName) {
    // The answers are given out one per update in this order, so every updateActiveAlerts call
    // below depends on the calls before it. Adding or removing a call shifts all later answers.
    const std::string steps =
        // A raised, X not registered.
        jsonBody(document2("ActiveAlerts", alert2("/ink/A", "Error", kT1) + alert2("/x/X", "Error", kT1))) +
        "," +
        // A again with a new time: already active, untouched.
        jsonBody(document2("ActiveAlerts", alert2("/ink/A", "Warning", kT2))) + "," +
        // Nothing raised.
        jsonBody(document2("ActiveAlerts", "")) + "," +
        // B: only the first inactive B.
        jsonBody(document2("ActiveAlerts", alert2("/media/B", "Informative", kT2))) + "," +
        jsonBody(document2("RegisteredAlerts", ""));
    startPrinter(script(route("GET /A/RegisteredAlerts", jsonBody(kRegistered)) +
                        ",\"GET /A/ActiveAlerts\": [" + steps + "]"));
    AlertRig rig(address());
    rig.observer.loadAlerts();
    auto alerts = byPosition(rig.observer);
    ASSERT_EQ(alerts.size(), 3u);
    {
        // The inner block ends before releaseAlerts, so the three subscribers leave their alerts
        // while those still exist.
        CountingSubscriber a(alerts["0"]), b1(alerts["1"]), b2(alerts["2"]);

        LogCapture capture;
        EXPECT_EQ(rig.retrieval.updateActiveAlerts(), 0);
        EXPECT_EQ(capture.count("Using SOAP_TYPE_soap20__qmows2ns__ActiveAlerts"), 1u);
        State s = stateOf(alerts["0"]);
        EXPECT_TRUE(s.active);
        EXPECT_EQ(s.timestamp, kT1Seconds);
        EXPECT_EQ(s.severity, IAlertSnapshot::SeverityError);
        EXPECT_EQ(a.calls, 1);
        EXPECT_EQ(b1.calls + b2.calls, 0);
        EXPECT_EQ(rig.observer.alerts("", nullptr).size(), 3u) << "no alert made for X";
        rig.session.cleanTreeContext();

        EXPECT_EQ(rig.retrieval.updateActiveAlerts(), 0);
        s = stateOf(alerts["0"]);
        // The second answer carried kT2 and Warning, yet the alert keeps the time and severity it
        // was activated with, and the subscriber hears nothing. An alert takes new values only on
        // going from inactive to active.
        EXPECT_EQ(s.timestamp, kT1Seconds);
        EXPECT_EQ(s.severity, IAlertSnapshot::SeverityError);
        EXPECT_EQ(a.calls, 1);
        rig.session.cleanTreeContext();

        EXPECT_EQ(rig.retrieval.updateActiveAlerts(), 0);
        // An alert missing from the active list is switched off, and that counts as a change: the
        // subscriber's second call.
        EXPECT_FALSE(stateOf(alerts["0"]).active);
        EXPECT_EQ(a.calls, 2);
        rig.session.cleanTreeContext();

        EXPECT_EQ(rig.retrieval.updateActiveAlerts(), 0);
        // One active entry switches on one alert. Both B alerts were inactive and match by name,
        // so the first in list order takes the entry and the second is neither changed nor
        // notified.
        EXPECT_TRUE(stateOf(alerts["1"]).active);
        EXPECT_FALSE(stateOf(alerts["2"]).active);
        EXPECT_EQ(b1.calls, 1);
        EXPECT_EQ(b2.calls, 0);
        EXPECT_EQ(a.calls, 2);
        rig.session.cleanTreeContext();

        capture.take();
        // A wrong root element is an error with result 5, not an empty list. The difference
        // matters: an empty ActiveAlerts would have switched B off, whereas here it stays active.
        EXPECT_EQ(rig.retrieval.updateActiveAlerts(), 5);
        EXPECT_EQ(capture.count("Unexpected Alert object"), 2u) << "the warning and its echo";
        EXPECT_TRUE(stateOf(alerts["1"]).active) << "nothing changes";
    }
    rig.observer.releaseAlerts();
}

TEST_F(WSAlertRetrievalTest, FirstGenerationActiveAlerts) {
    // This generation's alerts have neither id nor cardinal name and are always raised, which is
    // why they are active as soon as they are loaded.
    auto alert1 = [](const std::string& fullName, const std::string& severity) {
        return "<Alert><FullName>" + fullName + "</FullName><Severity>" + severity +
               "</Severity><Timestamp>2024-01-01T00:00:00Z</Timestamp><IsRaised>true</IsRaised></Alert>";
    };
    const std::string registered = "<r:RegisteredAlerts xmlns:r='urn:one'><List>" +
                                   alert1("/a/A", "Informative") + alert1("/a/C", "Informative") +
                                   "</List></r:RegisteredAlerts>";
    // Registered as raised: switch them off first, then raise them again.
    const std::string none = "<r:ActiveAlerts xmlns:r='urn:one'><List/></r:ActiveAlerts>";
    const std::string active = "<r:ActiveAlerts xmlns:r='urn:one'><List>" + alert1("/a/A", "Warning") +
                               alert1("/a/C", "3") + "</List></r:ActiveAlerts>";
    startPrinter(script(route("GET /A/RegisteredAlerts", jsonBody(registered)) +
                        ",\"GET /A/ActiveAlerts\": [" + jsonBody(none) + "," + jsonBody(active) + "]"));
    AlertRig rig(address());
    LogCapture capture;
    rig.observer.loadAlerts();
    EXPECT_EQ(capture.count("Using SOAP_TYPE__qmowsns22__RegisteredAlerts"), 1u);
    ASSERT_EQ(rig.retrieval.updateActiveAlerts(), 0);
    rig.session.cleanTreeContext();
    // Drops the lines of the first update, which also logged the ActiveAlerts type, so that the
    // count of 1 below covers the second update alone.
    capture.take();
    ASSERT_EQ(rig.retrieval.updateActiveAlerts(), 0);
    EXPECT_EQ(capture.count("Using SOAP_TYPE__qmowsns22__ActiveAlerts"), 1u);
    auto alerts = byPosition(rig.observer);
    EXPECT_EQ(stateOf(alerts["0"]).severity, IAlertSnapshot::SeverityWarning);
    // The severity "3" of the second alert is no listed name and ends as 100, here with an
    // assertion. In the second generation the unlisted text "Critical" gives the same 100
    // silently.
    EXPECT_EQ(stateOf(alerts["1"]).severity, 100);
    LogCapture::flushPending();
    EXPECT_EQ(capture.count("(ASSERT) "), 1u) << "the unlisted code asserts once";
    rig.observer.releaseAlerts();
}

// A client loading and releasing the list while the updater applies active
// alerts: the updater's pass holds the write lock, so no alert is destroyed
// under it (ASan/TSan builds find it otherwise).
TEST_F(WSAlertRetrievalTest, ClientLoadsAndReleasesWhileTheUpdaterApplies) {
    // Switching both names on and off in turn makes the passes write to the alerts and not merely
    // compare them, which gives the release something to collide with.
    const std::string on =
        document2("ActiveAlerts", alert2("/ink/A", "Error", kT1) + alert2("/media/B", "Error", kT1));
    const std::string off = document2("ActiveAlerts", "");
    startPrinter(script(route("GET /A/RegisteredAlerts", jsonBody(kRegistered)) +
                        ",\"GET /A/ActiveAlerts\": [" + jsonBody(on) + "," + jsonBody(off) + "," +
                        jsonBody(on) + "," + jsonBody(off) + "," + jsonBody(on) + "," + jsonBody(off) + "]"));
    AlertRig rig(address());
    std::atomic<bool> done{false};
    std::thread updater([&] {
        while (!done.load()) {
            rig.retrieval.updateActiveAlerts();
            // The session's tree is cleaned on the updater thread after each pass, while the main
            // thread may be loading through the same session.
            rig.session.cleanTreeContext();
        }
    });
    for (int i = 0; i < 15; ++i) {
        rig.observer.loadAlerts();
        rig.observer.releaseAlerts();
    }
    // The updater loops until this flag is set, so it has to come before the join. The join in
    // turn must come before the rig goes out of scope, because the thread uses it by reference.
    done.store(true);
    updater.join();
    EXPECT_TRUE(rig.observer.alerts("", nullptr).empty());
}

// A release that a client starts while the updater's pass notifies (the
// subscriber below holds the pass for a while) waits until the pass is done.
TEST_F(WSAlertRetrievalTest, ReleaseWaitsForTheUpdatersPass) {
    // The subscriber holds the updater's pass for 150 ms after it lets the
    // client release; the release must not finish inside that time.
    class HoldingSubscriber : public IAlert::IStatusSubscriber {
    public:
        HoldingSubscriber(IAlert* alert, const std::atomic<bool>& released)
            : alert_(alert), released_(released) {}
        void onStatusChange(IAlertSnapshot* snapshot) override {
            // The snapshot goes back before the flag is raised, so the subscriber no longer needs
            // the alert once the client is allowed to release.
            alert_->deleteSnapshot(snapshot);
            notified.store(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            // This is read while the notification, and so the pass, is still running. If the
            // release did not wait, the client would set the flag during the 150 ms and the value
            // stored here would be true.
            releasedDuringThePass.store(released_.load());
        }
        std::atomic<bool> notified{false};
        std::atomic<bool> releasedDuringThePass{false};

    private:
        IAlert* alert_;
        const std::atomic<bool>& released_;
    };
    startPrinter(script(route("GET /A/RegisteredAlerts", jsonBody(kRegistered)) + "," +
                        route("GET /A/ActiveAlerts",
                              jsonBody(document2("ActiveAlerts", alert2("/ink/A", "Error", kT1) +
                                                                     alert2("/media/B", "Error", kT1))))));
    AlertRig rig(address());
    rig.observer.loadAlerts();
    auto alerts = byPosition(rig.observer);
    ASSERT_EQ(alerts.size(), 3u);
    std::atomic<bool> released{false};
    HoldingSubscriber subscriber(alerts["0"], released);
    alerts["0"]->subscribe(&subscriber);
    std::thread client([&] {
        // The client waits for the notification so that its release starts inside the pass.
        // Released earlier, the list would be empty and the update would have nobody to notify.
        while (!subscriber.notified.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        rig.observer.releaseAlerts();
        released.store(true);
    });
    // The main thread plays the updater here. The subscriber sits on the first alert only, so
    // activating B as well does not hold the pass a second time.
    EXPECT_EQ(rig.retrieval.updateActiveAlerts(), 0);
    client.join();
    EXPECT_TRUE(subscriber.notified.load());
    EXPECT_FALSE(subscriber.releasedDuringThePass.load());
    EXPECT_TRUE(rig.observer.alerts("", nullptr).empty());
}

// The alerts' list cap: a load keeps the first kMaxElements alerts and
// leaves the rest out with one warning; a load at the cap says nothing.
TEST_F(WSAlertRetrievalTest, TheAlertsCapAndOnePastIt) {
    constexpr size_t kCap = Tolvane::ListCap::kMaxElements;
    for (const size_t count : {kCap, kCap + 1}) {
        SCOPED_TRACE(count);
        std::string alerts;
        for (size_t n = 1; n <= count; ++n) {
            // Names and ids count from 1, so the last alert kept must be "/a/" followed by the cap
            // itself. With one alert too many, this shows that the surplus is dropped from the end
            // and not from the front.
            alerts += alert2("/a/" + std::to_string(n), "Warning", kT1, "false", std::to_string(n));
        }
        startPrinter(
            script(route("GET /A/RegisteredAlerts", jsonBody(document2("RegisteredAlerts", alerts)))));
        AlertRig rig(address());
        // The sink is in place before the load, because the warning is written while the list is
        // being read.
        CountingLogSink warnings("more than 10000 elements", kLogWarning);
        rig.observer.loadAlerts();
        const AlertList loaded = rig.observer.alerts("", nullptr);
        ASSERT_EQ(loaded.size(), kCap);
        EXPECT_EQ(loaded.back()->getFullName(), "/a/" + std::to_string(kCap));
        LogCapture::flushPending();
        // One warning: its line, and the log's "(WARNING)" echo of it.
        EXPECT_EQ(warnings.count("Warning: alerts: more than 10000 elements, those past them are left out."),
                  count > kCap ? 2u : 0u);
        rig.observer.releaseAlerts();
        // Each round scripts a different answer, so the printer is stopped before the next round
        // starts it again.
        printer_.stop();
    }
}

TEST_F(WSAlertRetrievalTest, FixturesOfBothGenerations) {
    for (int generation : {1, 2}) {
        SCOPED_TRACE(generation);
        const std::string n = std::to_string(generation);
        startPrinter(
            script(route("GET /A/RegisteredAlerts", "{\"file\": \"registeredalerts" + n + ".xml\"}") + "," +
                   route("GET /A/ActiveAlerts", "{\"file\": \"activealerts" + n + ".xml\"}")));
        AlertRig rig(address());
        rig.observer.loadAlerts();
        auto alerts = byPosition(rig.observer);
        ASSERT_EQ(alerts.size(), 2u);
        EXPECT_EQ(rig.retrieval.updateActiveAlerts(), 0);
        // The two fixture pairs raise different alerts: the second in the list for generation 1
        // and the first for generation 2. The other one must stay inactive, so an update that
        // switched on everything would fail.
        IAlert* raised = alerts[generation == 1 ? "1" : "0"];
        const State state = stateOf(raised);
        EXPECT_TRUE(state.active);
        EXPECT_EQ(state.severity, IAlertSnapshot::SeverityError);
        EXPECT_EQ(state.timestamp, 1798279500);  // 2026-12-26T10:05:00Z
        EXPECT_FALSE(stateOf(alerts[generation == 1 ? "0" : "1"]).active);
        rig.observer.releaseAlerts();
    }
}

}  // namespace
