// The client alert list over the web-service back-end and the fake printer,
// with the walks made on the test's thread: users who open the list before
// the first walk has met the printer's Alerts tree, and after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "printer/root/Printer.h"
#include "support/RecordingCallback.h"
#include "vrelkit/PrinterVrel/status/AlertsManagerObserverVrelImpl.h"
#include "vrelkit/core/VrelLinesSink.h"
#include "ws/support/WsRetrievalTestSupport.h"

namespace {

using VrelLines = RecordingCallback<58>;

// The back-end's alert getter as the model sees it, counting the loads and
// releases that reach it.
class CountingAlertsGetter final : public Tolvane::IAlertsGetter {
public:
    explicit CountingAlertsGetter(Tolvane::IAlertsGetter& backEnd) : backEnd_(backEnd) {}
    bool loadAlerts(Tolvane::AlertList& alerts) override {
        ++loads;
        return backEnd_.loadAlerts(alerts);
    }
    void releaseAlerts(Tolvane::AlertList& alerts) override {
        ++releases;
        backEnd_.releaseAlerts(alerts);
    }
    int addAlertsUser() override { return backEnd_.addAlertsUser(); }

    std::atomic<int> loads{0};
    std::atomic<int> releases{0};

private:
    Tolvane::IAlertsGetter& backEnd_;
};

class ActiveSubscriber : public IAlertVrel::IStatusSubscriber {
public:
    void onStatusChange(IAlertSnapshotVrel* snapshot) override {
        ++calls;
        active = snapshot->isActive();
    }
    int calls = 0;
    bool active = false;
};

struct OpenCase {
    const char* title;
    std::string registered;  // the RegisteredAlerts route's steps
    int early;               // initAlerts before the first walk
    std::vector<int> late;   // what each initAlerts after it returns
    std::vector<std::string> names;
    size_t reads;  // RegisteredAlerts requests
    friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.title; }
};

class ClientAlertsEndToEndTest : public RetrievalTest, public ::testing::WithParamInterface<OpenCase> {
protected:
    VrelLinesSinkOf<VrelLines> lines_;
};

// Every initAlerts after the first walk gives the printer's alerts, however
// many users opened the list before it (and got 0), or after a read that
// failed; the alerts relay the printer's changes; a list that holds the
// printer's alerts is shared, not read again; one clear per initAlerts, and
// the back-end's loads and releases balance (ASan: no alert leaked or freed
// twice).
TEST_P(ClientAlertsEndToEndTest, AListOpenedBeforeTheFirstWalkFillsOnceTheAlertsCanBeRead) {
    const OpenCase& c = GetParam();
    auto alertsNode = [](int mod) { return discovery2({{"Alerts", "/A", mod}}); };
    startPrinter(script(bodies(kDiscoveryRoute, {alertsNode(3), alertsNode(4)}) + "," +
                        route("GET /A/RegisteredAlerts", c.registered) + "," +
                        route("GET /A/ActiveAlerts", R"({"file": "activealerts2.xml"})")));
    qmowsRetrieval& retrieval = makeRetrieval(0x80, true);
    CountingAlertsGetter getter(retrieval);
    Tolvane::PrinterGetters getters = retrieval.getGetters();
    getters.alerts = &getter;
    Tolvane::Printer model("P", &retrieval, getters);
    Tolvane::AlertsManagerObserverVrelImpl alerts(&model.alertsObserver(), &model.alertsObserver());

    for (int i = 0; i < c.early; ++i) {
        EXPECT_EQ(alerts.initAlerts(), 0) << "before the first walk, user " << i;
    }
    EXPECT_TRUE(alerts.alerts("").empty());
    ASSERT_TRUE(retrieval.update(true)) << "the first walk meets the Alerts tree";

    for (size_t i = 0; i < c.late.size(); ++i) {
        EXPECT_EQ(alerts.initAlerts(), c.late[i]) << "after it, user " << i;
    }
    EXPECT_EQ(printer_.requestsTo("/A/RegisteredAlerts"), c.reads) << "read until read, then shared";
    std::map<std::string, ActiveSubscriber> subscribers;
    std::vector<std::string> names;
    for (IAlertVrel* alert : alerts.alerts("")) {
        names.push_back(alert->getFullName());
        EXPECT_TRUE(alert->subscribe(&subscribers[alert->getFullName()]));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names);

    // The printer raises /ink/A: its subscriber hears it once, the others not.
    ASSERT_TRUE(retrieval.update(false));
    EXPECT_EQ(printer_.requestsTo("/A/ActiveAlerts"), 1u) << "read for the list's users";
    for (const auto& named : subscribers) {
        const bool raised = named.first == "/ink/A";
        EXPECT_EQ(named.second.calls, raised ? 1 : 0) << named.first;
        EXPECT_EQ(named.second.active, raised) << named.first;
    }
    EXPECT_EQ(alerts.alertsByStatus("", nullptr).size(), subscribers.count("/ink/A"));
    for (IAlertVrel* alert : alerts.alerts("")) {
        EXPECT_EQ(alert->unsubscribe(&subscribers[alert->getFullName()]), &subscribers[alert->getFullName()]);
    }

    const int users = c.early + static_cast<int>(c.late.size());
    for (int i = 1; i < users; ++i) {
        alerts.clear();
    }
    EXPECT_EQ(getter.releases.load(), getter.loads.load() - 1) << "the last user still holds the list";
    EXPECT_EQ(alerts.alerts("").size(), c.names.size());
    alerts.clear();
    EXPECT_EQ(getter.releases.load(), getter.loads.load());
    EXPECT_TRUE(alerts.alerts("").empty());
    EXPECT_EQ(retrieval.addAlertsUser(), 0) << "no user left at the back-end";
    Tolvane::AlertList none;
    retrieval.releaseAlerts(none);
}

const std::string kRegisteredTwo = R"({"file": "registeredalerts2.xml"})";
const std::string kRegisteredNone =
    jsonBody("<t:RegisteredAlerts xmlns:t='urn:any'><t:List></t:List></t:RegisteredAlerts>");
const std::string kFailedThenTwo = R"({"status": 500, "body": ""}, {"file": "registeredalerts2.xml"})";
const std::vector<std::string> kTwo = {"/ink/A", "/media/B"};

INSTANTIATE_TEST_SUITE_P(
    Table, ClientAlertsEndToEndTest,
    ::testing::Values(OpenCase{"one user before, again after", kRegisteredTwo, 1, {2}, kTwo, 1},
                      OpenCase{"one user before, another after", kRegisteredTwo, 1, {2, 2}, kTwo, 1},
                      OpenCase{"two users before, one after", kRegisteredTwo, 2, {2}, kTwo, 1},
                      OpenCase{"users after only", kRegisteredTwo, 0, {2, 2}, kTwo, 1},
                      OpenCase{"a printer with no alerts", kRegisteredNone, 1, {0, 0}, {}, 1},
                      OpenCase{"the first read fails", kFailedThenTwo, 1, {0, 2, 2}, kTwo, 2}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return "Row" + std::to_string(info.index); });

}  // namespace
