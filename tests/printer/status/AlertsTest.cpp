/*
 * Covers alerts, their ordering, and the observer that holds a list of them supplied by a getter.
 * An alert's state is written through a snapshot that has to be given back, and notifySubscribers
 * then hands it to the subscribers. The observer gets its list by loadAlerts or setAlerts, which
 * both count a user at the getter; releaseAlerts takes one off, and the last release destroys
 * alerts that were read. The getter is a mock where calls matter and a small back-end on the real
 * base class where lifetimes matter. Release also waits for the lock that a write pass holds.
 */
#include "printer/status/AlertsManagerObserverImpl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "printer/status/AlertImpl.h"
#include "printer/status/AlertSnapshotImpl.h"
#include "printer/status/AlertsGetterBase.h"
#include "support/FakeAlertsGetter.h"
#include "support/LogCapture.h"

namespace {

using ::testing::_;
using ::testing::Return;
using Tolvane::AlertImpl;
using Tolvane::AlertList;
using Tolvane::AlertsManagerObserverImpl;
using Tolvane::AlertSnapshotImpl;
using Tolvane::IAlert;
using Tolvane::IAlertSnapshot;

// Writes an alert's snapshot the way the back-end does.
void writeAlert(IAlert& alert, bool active, int64_t timestamp, int32_t severity) {
    // The setters are reached through the implementation class, so this works for alerts whose
    // snapshots are AlertSnapshotImpl. The reference goes back after the last write; one kept
    // would be reported by an assertion when the alert is destroyed.
    auto* snapshot = static_cast<AlertSnapshotImpl*>(alert.getSnapshot());
    snapshot->setActive(active);
    snapshot->setTimestamp(timestamp);
    snapshot->setSeverity(static_cast<IAlertSnapshot::Severity>(severity));
    alert.deleteSnapshot(snapshot);
}

std::vector<std::string> namesOf(const AlertList& alerts) {
    std::vector<std::string> names;
    for (IAlert* alert : alerts) {
        names.push_back(alert->getFullName());
    }
    return names;
}

// The slash stays with the area, so area and name joined give the full name again. Without a slash
// the area is empty, and with one at the end the name is.
TEST(AlertsTest, NameAndAreaSplitAtTheLastSlash) {
    struct Row {
        std::string fullName, name, area;
    };
    const Row rows[] = {
        {"ink/cyan/low", "low", "ink/cyan/"},
        {"low", "low", ""},
        {"tray/", "", "tray/"},
        {"", "", ""},
    };
    for (const Row& row : rows) {
        AlertImpl alert(row.fullName, "card", 42, "P");
        EXPECT_EQ(alert.getName(), row.name) << row.fullName;
        EXPECT_EQ(alert.getArea(), row.area) << row.fullName;
        EXPECT_EQ(alert.getFullName(), row.fullName);
        EXPECT_EQ(alert.getCardinalName(), "card");
        EXPECT_EQ(alert.getId(), 42);
    }
}

TEST(AlertsTest, NewSnapshotIsInactiveAtZeroWithSeverity100) {
    AlertImpl alert("a/b", "a/b", 1, "P");
    IAlertSnapshot* snapshot = alert.getSnapshot();
    EXPECT_FALSE(snapshot->isActive());
    EXPECT_EQ(snapshot->getTimestamp(), 0);
    // 100 ranks above the 1 and 2 used in these tests, so an alert that was never written sorts
    // ahead of them.
    EXPECT_EQ(snapshot->getSeverity(), 100);
    EXPECT_EQ(snapshot->getAlert(), &alert);
    alert.deleteSnapshot(snapshot);
}

class AlertSubscriber : public IAlert::IStatusSubscriber {
public:
    explicit AlertSubscriber(IAlert& alert) : alert_(alert) {}
    void onStatusChange(IAlertSnapshot* snapshot) override {
        active.push_back(snapshot->isActive());
        // The reference handed over belongs to the subscriber, which returns it through the alert;
        // the test below checks that none is left.
        alert_.deleteSnapshot(snapshot);
    }
    std::vector<bool> active;

private:
    IAlert& alert_;
};

TEST(AlertsTest, NotifyHandsEachSubscriberTheWrittenSnapshot) {
    LogCapture capture;
    {
        AlertImpl alert("a/b", "a/b", 1, "P");
        AlertSubscriber first(alert), second(alert);
        ASSERT_TRUE(alert.subscribe(&first));
        ASSERT_TRUE(alert.subscribe(&second));
        writeAlert(alert, true, 5, 2);
        alert.notifySubscribers();
        EXPECT_EQ(first.active, std::vector<bool>{true});
        EXPECT_EQ(second.active, std::vector<bool>{true});
        EXPECT_EQ(alert.unsubscribe(&first), &first);
    }
    // Every reference came back: no assertion at destruction.
    LogCapture::flushPending();
    EXPECT_FALSE(capture.contains("references"));
}

TEST(AlertsTest, OrderIsSeverityDownThenNewestThenFullName) {
    struct Row {
        int32_t severityA;
        int64_t timeA;
        std::string nameA;
        int32_t severityB;
        int64_t timeB;
        std::string nameB;
        bool aFirst;
    };
    // Names are set against the stronger rule where it decides: at severity 1, "z" from time 20
    // goes before "a" from time 10. Two equal alerts answer false, as std::sort requires of a
    // comparison.
    const Row rows[] = {
        {2, 0, "z", 1, 99, "a", true},       {1, 99, "a", 2, 0, "z", false},
        {1, 20, "z", 1, 10, "a", true},      {1, 10, "a", 1, 20, "z", false},
        {1, 10, "a/x", 1, 10, "a/y", true},  {1, 10, "a/y", 1, 10, "a/x", false},
        {1, 10, "a/x", 1, 10, "a/x", false}, {100, 0, "n", 2, 0, "m", true},
    };
    for (const Row& row : rows) {
        AlertImpl a(row.nameA, row.nameA, 1, "P"), b(row.nameB, row.nameB, 2, "P");
        writeAlert(a, true, row.timeA, row.severityA);
        writeAlert(b, true, row.timeB, row.severityB);
        EXPECT_EQ(Tolvane::compareAlerts(&a, &b), row.aFirst) << row.nameA << " vs " << row.nameB;
    }
    AlertImpl a("a", "a", 1, "P");
    EXPECT_FALSE(Tolvane::compareAlerts(&a, nullptr));
    EXPECT_FALSE(Tolvane::compareAlerts(nullptr, &a));
}

// Four alerts of the test, handed to the list through setAlerts.
struct AlertListFixture {
    AlertListFixture() : observer(&getter) {
        alerts.push_back(std::make_unique<AlertImpl>("ink/low", "ink/low", 1, "P"));
        alerts.push_back(std::make_unique<AlertImpl>("tray_1/empty", "tray_%s/empty", 2, "P"));
        alerts.push_back(std::make_unique<AlertImpl>("door/open", "door/open", 3, "P"));
        alerts.push_back(std::make_unique<AlertImpl>("ink/out", "ink/out", 4, "P"));
        // The inactive pair shares severity 1 and time 30, so just the name can order it; the
        // active pair differs in severity, against the order of insertion.
        writeAlert(*alerts[0], true, 10, 1);
        writeAlert(*alerts[1], false, 30, 1);
        writeAlert(*alerts[2], true, 20, 2);
        writeAlert(*alerts[3], false, 30, 1);
        // Set before setAlerts is called, because the strict mock fails the test on a call it was
        // not told to expect.
        EXPECT_CALL(getter, addAlertsUser()).WillOnce(Return(0));
        AlertList list;
        for (auto& alert : alerts) {
            list.push_back(alert.get());
        }
        observer.setAlerts(list);
    }
    ::testing::StrictMock<FakeAlertsGetter> getter;
    AlertsManagerObserverImpl observer;
    // The fixture owns the alerts; the observer gets plain pointers and is not asked to release
    // them here.
    std::vector<std::unique_ptr<AlertImpl>> alerts;
};

TEST(AlertsTest, SetAlertsCountsOneUserAndListsAreSorted) {
    AlertListFixture f;
    ::testing::Mock::VerifyAndClearExpectations(&f.getter);
    // The expectation is used up by now, so a getter call from these queries would fail. door/open
    // leads with severity 2; ink/out and tray_1/empty tie at severity 1 and time 30 and go by
    // name; ink/low is older at 10.
    EXPECT_EQ(namesOf(f.observer.alerts("", Tolvane::compareAlerts)),
              (std::vector<std::string>{"door/open", "ink/out", "tray_1/empty", "ink/low"}));
    // With no comparison the list keeps the order it was given in.
    EXPECT_EQ(namesOf(f.observer.alerts("", nullptr)),
              (std::vector<std::string>{"ink/low", "tray_1/empty", "door/open", "ink/out"}));
    EXPECT_EQ(namesOf(f.observer.activeAlerts("", Tolvane::compareAlerts)),
              (std::vector<std::string>{"door/open", "ink/low"}));
    // These two take no comparison but sort by severity, time and name as well.
    EXPECT_EQ(namesOf(f.observer.getActiveAlerts()), (std::vector<std::string>{"door/open", "ink/low"}));
    EXPECT_EQ(namesOf(f.observer.getInactiveAlerts()), (std::vector<std::string>{"ink/out", "tray_1/empty"}));
    EXPECT_TRUE(f.observer.queryStub("x") == 0);
    EXPECT_TRUE(f.observer.listStub("x").empty());
}

TEST(AlertsTest, FiltersAreRefusedWithAnAssertionAndAnEmptyList) {
    AlertListFixture f;
    LogCapture capture;
    // tray_1/empty would fit this filter, yet the result is empty: a filter that is not empty
    // gives no alerts, and callers pass "" to get the whole list.
    EXPECT_TRUE(f.observer.alerts("tray", Tolvane::compareAlerts).empty());
    EXPECT_TRUE(f.observer.activeAlerts("tray", Tolvane::compareAlerts).empty());
    LogCapture::flushPending();
    const std::string column = blanks(14) + "(TL    )()" + blanks(19);
    EXPECT_TRUE(capture.contains("(ASSERT) " + column +
                                 "Error: alerts filter implementation not done. Pending to check if needed"));
    EXPECT_TRUE(capture.contains(
        "(ASSERT) " + column +
        "Error: alerts filter by status implementation not done. Pending to check if needed"));
}

TEST(AlertsTest, LookupByFullNameLogsTheNumberOfAlerts) {
    AlertListFixture f;
    LogCapture capture;
    EXPECT_EQ(f.observer.alert("door/open"), f.alerts[2].get());
    EXPECT_EQ(f.observer.alert("door"), nullptr);
    const std::string line = "(alertsURL) (Alert )(alertsURL)" + blanks(10) +
                             "AlertsManagerObserverImpl::alert, there are 4 alerts";
    // One line per lookup, found or not, carrying the size of the list and not the number of
    // matches. "door" finds nothing since the full name has to be equal.
    EXPECT_EQ(capture.take(), (std::vector<LogCapture::Line>{{0, line}, {0, line}}));

    AlertsManagerObserverImpl empty(nullptr);
    EXPECT_EQ(empty.alert("x"), nullptr);
    EXPECT_TRUE(capture.contains("there are 0 alerts"));
}

TEST(AlertsTest, LoadAndReleaseReachTheGetterWithTheList) {
    FakeAlertsGetter first, second;
    AlertsManagerObserverImpl observer(&first);
    AlertImpl alert("a", "a", 1, "P");
    // The getter fills the observer's own list by reference, so the alert it adds shows up in
    // alerts() without a further step.
    EXPECT_CALL(first, loadAlerts(_)).WillOnce([&alert](AlertList& list) {
        list.push_back(&alert);
        return true;
    });
    EXPECT_TRUE(observer.loadAlerts()) << "the getter's answer";
    EXPECT_EQ(observer.alerts("", nullptr), AlertList{&alert});

    // A change of getter leaves the list as it is: the second getter is handed what the first one
    // loaded, and clearing it there empties the observer.
    observer.setAlertsGetter(&second);
    EXPECT_CALL(second, releaseAlerts(_)).WillOnce([&alert](AlertList& list) {
        EXPECT_EQ(list, AlertList{&alert});
        list.clear();
    });
    observer.releaseAlerts();
    EXPECT_TRUE(observer.alerts("", nullptr).empty());

    // Without a getter a load answers false and a release may still be called, while setAlerts
    // stores the list as usual.
    AlertsManagerObserverImpl withoutGetter(nullptr);
    EXPECT_FALSE(withoutGetter.loadAlerts());
    withoutGetter.releaseAlerts();
    withoutGetter.setAlerts({&alert});
    EXPECT_EQ(withoutGetter.alerts("", nullptr), AlertList{&alert});
}

// A back-end whose printer registers two alerts per read; counts the alerts
// it made and those destroyed.
class TestAlertsGetter : public Tolvane::AlertsGetterBase {
public:
    class CountedAlert : public AlertImpl {
    public:
        CountedAlert(const std::string& name, std::atomic<int>& destroyed)
            : AlertImpl(name, name, 1, "P"), destroyed_(destroyed) {}
        // Counts through a reference into the getter, so the getter has to outlive its alerts. The
        // counter is atomic as the last release may come from another thread.
        ~CountedAlert() override { ++destroyed_; }

    private:
        std::atomic<int>& destroyed_;
    };

    bool reader = true;
    // Also the suffix of the names and the timestamp: the second read makes "ink/low2", which
    // tells its alerts from those of the first.
    int reads = 0;
    std::atomic<int> destroyed{0};

protected:
    bool hasAlertReader() const override { return reader; }
    void readAlerts(AlertList& alerts) override {
        ++reads;
        for (const char* name : {"ink/low", "door/open"}) {
            auto* alert = new CountedAlert(std::string(name) + std::to_string(reads), destroyed);
            writeAlert(*alert, true, reads, 1);
            alerts.push_back(alert);
        }
    }
};

TEST(AlertsTest, AlertsLiveUntilTheirLastUserReleasesThem) {
    TestAlertsGetter getter;
    AlertsManagerObserverImpl observer(&getter);
    observer.loadAlerts();
    AlertList loaded = observer.alerts("", nullptr);
    ASSERT_EQ(loaded.size(), 2u);

    // A second user shares the loaded alerts instead of reading anew.
    observer.loadAlerts();
    EXPECT_EQ(getter.reads, 1);
    EXPECT_EQ(getter.alertUsers(), 2);
    EXPECT_EQ(observer.alerts("", nullptr), loaded);

    observer.releaseAlerts();
    EXPECT_EQ(getter.destroyed, 0);
    // Still usable by the remaining user (ASan would report a freed alert).
    IAlertSnapshot* snapshot = loaded.front()->getSnapshot();
    EXPECT_TRUE(snapshot->isActive());
    loaded.front()->deleteSnapshot(snapshot);

    observer.releaseAlerts();
    EXPECT_EQ(getter.destroyed, 2);
    EXPECT_TRUE(observer.alerts("", nullptr).empty());
    EXPECT_EQ(getter.alertUsers(), 0);

    // An unbalanced release neither destroys nor goes below zero.
    observer.releaseAlerts();
    EXPECT_EQ(getter.alertUsers(), 0);
}

TEST(AlertsTest, ReloadWithoutUsersDestroysWhatTheListStillHolds) {
    TestAlertsGetter getter;
    AlertsManagerObserverImpl observer(&getter);
    observer.loadAlerts();
    // Released while the printer had no alert reader: nothing destroyed.
    getter.reader = false;
    observer.releaseAlerts();
    EXPECT_EQ(getter.destroyed, 0);
    EXPECT_EQ(observer.alerts("", nullptr).size(), 2u);

    getter.reader = true;
    observer.loadAlerts();
    // With no user left, the load destroys the two leftovers and reads again; the last release
    // then brings the count to 2 + 2 = 4.
    EXPECT_EQ(getter.destroyed, 2);
    EXPECT_EQ(getter.reads, 2);
    EXPECT_EQ(namesOf(observer.alerts("", nullptr)), (std::vector<std::string>{"ink/low2", "door/open2"}));
    observer.releaseAlerts();
    EXPECT_EQ(getter.destroyed, 4);
}

// A load answers whether the list holds alerts the reader read: a list
// loaded without a reader is shared as it is (and answers so) until its last
// release; the next load reads.
TEST(AlertsTest, ALoadTellsWhetherTheListHoldsReadAlerts) {
    TestAlertsGetter getter;
    getter.reader = false;
    AlertsManagerObserverImpl observer(&getter);
    EXPECT_FALSE(observer.loadAlerts());
    getter.reader = true;
    EXPECT_FALSE(observer.loadAlerts()) << "shares the list loaded without a reader";
    EXPECT_EQ(getter.reads, 0);
    // Both loads counted a user although they answered false, so two releases are needed before a
    // load reads.
    observer.releaseAlerts();
    observer.releaseAlerts();

    EXPECT_TRUE(observer.loadAlerts());
    EXPECT_TRUE(observer.loadAlerts()) << "shares the alerts read";
    EXPECT_EQ(getter.reads, 1);
    observer.releaseAlerts();
    observer.releaseAlerts();
    EXPECT_EQ(getter.destroyed, 2);
    getter.reader = false;
    EXPECT_FALSE(observer.loadAlerts()) << "the read alerts are gone";
    observer.releaseAlerts();
}

TEST(AlertsTest, AlertsUsersAreCountedBySetAlertsToo) {
    TestAlertsGetter getter;
    AlertsManagerObserverImpl observer(&getter);
    observer.loadAlerts();
    AlertList loaded = observer.alerts("", nullptr);
    observer.setAlerts(loaded);
    EXPECT_EQ(getter.alertUsers(), 2);
    // addAlertsUser returns the count before its own addition: it answers 2 and leaves 3 users,
    // hence the three releases below, of which the last destroys.
    EXPECT_EQ(getter.addAlertsUser(), 2);
    observer.releaseAlerts();
    observer.releaseAlerts();
    EXPECT_EQ(getter.destroyed, 0);
    observer.releaseAlerts();
    EXPECT_EQ(getter.destroyed, 2);
}

TEST(AlertsTest, AWritePassKeepsReleaseWaiting) {
    TestAlertsGetter getter;
    AlertsManagerObserverImpl observer(&getter);
    observer.loadAlerts();
    std::atomic<bool> released{false};
    // Declared outside the block so that the join comes after the lock is given up; joined inside,
    // the client would wait for the lock and this thread for the client.
    std::thread client;
    {
        // The list getters are called below with this lock held, so they must not take the same
        // mutex: std::mutex cannot be locked twice by one thread.
        std::unique_lock<std::mutex> pass = observer.lockAlertWrites();
        // The back-end's pass: read the lists and write the alerts.
        AlertList inactive = observer.getInactiveAlerts();
        AlertList active = observer.getActiveAlerts();
        client = std::thread([&] {
            observer.releaseAlerts();
            released = true;
        });
        // Gives the client time to reach the release, so that the writes below run while it waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (IAlert* alert : active) {
            writeAlert(*alert, false, 99, 1);
            static_cast<AlertImpl*>(alert)->notifySubscribers();
        }
        EXPECT_FALSE(released);
        EXPECT_EQ(getter.destroyed, 0);
    }
    client.join();
    EXPECT_TRUE(released);
    EXPECT_EQ(getter.destroyed, 2);
}

}  // namespace
