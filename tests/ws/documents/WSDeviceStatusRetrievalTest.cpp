// The device-status retrieval against the fake printer and a real device
// status: a tree equal to the model writes nothing, every difference (the
// status list taken as a multiset, the activities in order) writes and
// notifies once, reachability changes reach the walk, and unusable
// documents leave the model alone.
#include "WS/documents/WSDeviceStatusRetrieval.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WS/documents/WSSession.h"
#include "printer/status/DeviceSnapshotImpl.h"
#include "printer/status/DeviceStatusImpl.h"
#include "ws/support/WsJsonText.h"
#include "ws/support/WsTestSupport.h"

using Tolvane::DeviceStatusImpl;
using Tolvane::IDeviceStatus;
using WebServiceHost::qmowsDeviceStatusRetrieval;
using WebServiceHost::qmowsSession;

namespace {

// Counts the notifications that reach it and hands each snapshot straight back, so it holds no
// reference of its own when TreeAgainstModel checks the reference count.
class CountingSubscriber : public IDeviceStatus::IDeviceStatusSubscriber {
public:
    // The model is kept by reference because deleteSnapshot() has to be called on it, so the model
    // must outlive the subscriber's last callback.
    explicit CountingSubscriber(DeviceStatusImpl& element) : element_(element) {}
    void onStatusChange(IDeviceStatus::IStatusSnapshot* snapshot) override {
        ++calls;
        // The same release that written() makes after getSnapshot(). The snapshot must not be
        // touched after this call.
        element_.deleteSnapshot(snapshot);
    }
    int calls = 0;

private:
    DeviceStatusImpl& element_;
};

// One activity in the document's form.
std::string activity(const std::string& type, const std::string& name) {
    // The arguments go in as raw markup without escaping, so they must not contain XML special
    // characters. These elements carry no prefix although tree() puts them inside prefixed ones.
    return "<DeviceActivity><Type>" + type + "</Type><Name>" + name + "</Name></DeviceActivity>";
}

// As a (type, name) pair of numbers this activity reads back as {3, 3}, and kDrying below as {1,
// 12}. The expected lists in the tests use those numbers.
const std::string kPrinting = activity("UserInteractive", "Printing");
const std::string kDrying = activity("System", "Drying");

// A second-generation tree; an empty optional part is left out.
std::string tree(const std::string& status, const std::vector<std::string>& list,
                 const std::optional<std::string>& activities = kPrinting + kDrying,
                 const std::optional<std::string>& mostRelevant =
                     std::string("<Type>UserInteractive</Type><Name>Printing</Name>")) {
    // No element uses the tlws prefix. Its declaration on the root is there because
    // qmowsSession::detectSchemaGeneration() takes such an attribute as the sign of the second
    // generation.
    std::string text =
        "<t:DeviceStatus xmlns:t='urn:any' xmlns:tlws='urn:any'><t:StatusOverview><t:MostRelevantStatus>" +
        status + "</t:MostRelevantStatus><t:StatusList>";
    // Entries are written in the given order with duplicates kept, which the multiset cases depend
    // on. An empty list still leaves an empty StatusList element.
    for (const std::string& entry : list) {
        text += "<t:Status>" + entry + "</t:Status>";
    }
    text += "</t:StatusList><t:StatusSeverity>Ok</t:StatusSeverity></t:StatusOverview><t:ActivitiesOverview>";
    // A missing value drops the whole element, while an empty string would still write an empty
    // one. The "no most relevant activity" case needs the element gone.
    if (mostRelevant) {
        text += "<t:MostRelevantActivity>" + *mostRelevant + "</t:MostRelevantActivity>";
    }
    if (activities) {
        text += "<t:CurrentActivities>" + *activities + "</t:CurrentActivities>";
    }
    // The ready activity, like the severity Ok above, is fixed to what writeModel() sets. A
    // difference between tree and model therefore comes from the arguments and not from these
    // parts.
    return text +
           "</t:ActivitiesOverview><t:ReadyToExecuteActivities><t:ActivityName>Drying</t:ActivityName>"
           "</t:ReadyToExecuteActivities></t:DeviceStatus>";
}

// The model before the tree is read: the tree() default, with its status
// and status list.
void writeModel(DeviceStatusImpl& model, PrinterStatus status, const std::vector<PrinterStatus>& list) {
    // Every entry gets its flag set to true, so the model holds present values and not absent
    // ones. Order and duplicates are carried over.
    std::vector<OptionalEnum<PrinterStatus>> statuses;
    for (PrinterStatus entry : list) {
        statuses.emplace_back(true, entry);
    }
    // Printing serves both as the most relevant activity and as the first current one, the same as
    // the tree() defaults. The order printing, drying matters because activities are compared in
    // order.
    const DeviceActivity printing(true, DeviceActivityNamePrinting, true, DeviceActivityTypeUserInteractive);
    const DeviceActivity drying(true, DeviceActivityNameDrying, true, DeviceActivityTypeSystem);
    // Severity Ok and the ready activity Drying have to stay in step with tree(). If one side
    // changed alone, the "equal" case would see a difference and expect no write where one
    // happens.
    model.setDeviceStatus({true, status}, {true, DeviceStatusSeverityOk}, statuses, &printing,
                          {printing, drying}, {{true, DeviceActivityNameDrying}});
}

// A copy of the snapshot's values as plain numbers, so that states from before and after an update
// can be compared once their snapshots are released.
struct Written {
    int32_t status;
    std::vector<int32_t> list;
    std::vector<std::pair<int32_t, int32_t>> activities;  // type, name
    std::pair<int32_t, int32_t> mostRelevant;
    // References to the snapshot other than the one written() holds while it reads.
    uint32_t references;
};

// Takes a snapshot, copies what the tests compare, and gives it back before returning, so a call
// leaves the reference count as it found it.
Written written(DeviceStatusImpl& model) {
    IDeviceStatus::IStatusSnapshot* snapshot = model.getSnapshot();
    Written out{};
    // The value is read without looking at its flag, so an absent status is not told apart from a
    // present one with the same number.
    out.status = snapshot->getStatusOverview()->getMostRelevantStatus().value;
    std::vector<OptionalEnum<PrinterStatus>> list;
    snapshot->getStatusOverview()->getDeviceStatuses(list);
    for (const auto& entry : list) {
        out.list.push_back(entry.value);
    }
    std::vector<DeviceActivity> activities;
    snapshot->getActivities(activities);
    for (const auto& entry : activities) {
        out.activities.emplace_back(entry.getType().value, entry.getName().value);
    }
    const std::optional<DeviceActivity> most = snapshot->getMostRelevantActivity();
    // The pair -9, -9 records that the snapshot has no most relevant activity. It differs from the
    // pairs the tests expect, so a missing activity cannot pass for a written one.
    out.mostRelevant =
        most ? std::make_pair(most->getType().value, most->getName().value) : std::make_pair(-9, -9);
    // The reference taken here is the second one.
    out.references = static_cast<Tolvane::DeviceSnapshotImpl*>(snapshot)->referenceCount() - 1;
    // This has to follow the last read through the snapshot. Left out, each call to written()
    // would leave one more reference and upset the check made after the update.
    model.deleteSnapshot(snapshot);
    return out;
}

// One fake printer serves all cases of a test, each on its own path, so it is started once and the
// case index picks the reply.
class WSDeviceStatusRetrievalTest : public FakePrinterTest {
protected:
    // Starts the printer with a route "GET <prefix><i>" for each case i,
    // answering with answer(case).
    template <typename Case, size_t N, typename Answer>
    void startPrinterPerCase(const std::string& prefix, const Case (&cases)[N], Answer answer) {
        std::string routes;
        for (size_t i = 0; i < N; ++i) {
            // The separator goes before each route but the first, so no comma trails. With the
            // prefix "/S" and three cases the routes are GET /S0, GET /S1 and GET /S2.
            routes += (i > 0 ? "," : "") + route("GET " + prefix + std::to_string(i), answer(cases[i]));
        }
        startPrinter(script(routes));
    }
};

// Each case sets up a model, runs one update() against its document, and then checks the result,
// the reachability, the number of notifications, the log and the model's content.
TEST_F(WSDeviceStatusRetrievalTest, TreeAgainstModel) {
    const PrinterStatus awake = PrinterStatusAwake;
    const PrinterStatus alerts = PrinterStatusWithAlerts;
    struct Case {
        const char* name;
        std::string document;
        // The model: Unreachable through the walk's setter, or written.
        bool modelUnreachable;
        // Read only when modelUnreachable is false, and so is modelList. The "reachable again" row
        // fills both in without effect.
        PrinterStatus modelStatus;
        std::vector<PrinterStatus> modelList;
        // In these cases 0 goes with a document that was understood, whether or not it changed the
        // model, and 4 with one that was rejected.
        int result;
        // 0 when the model's reachability stays as it was, 1 when the document makes it
        // unreachable, 2 when an unreachable model becomes reachable.
        int reachability;
        // Stands for three things at once: one notification, one "Updating" log line, and new
        // activities in the model.
        bool changed;
        const char* warning;                                  // a "(Status)" warning, or null
        std::vector<std::pair<int32_t, int32_t>> activities;  // written, when changed
    };
    // Printing then drying as (type, name), which is what the default activities of tree() give.
    const std::vector<std::pair<int32_t, int32_t>> both = {{3, 3}, {1, 12}};
    // List cases compare counts, not positions: {WithAlerts, Awake} equals {Awake, WithAlerts},
    // but {Awake, Awake} differs from {Awake}. Activities have no such freedom, so swapping them
    // is a change. In the last row the second activity has no type and is kept as {0, 3}, a zero
    // type with the name Printing, instead of being dropped.
    const Case cases[] = {
        {"equal",
         tree("Awake", {"Awake", "WithAlerts"}),
         false,
         awake,
         {awake, alerts},
         0,
         0,
         false,
         nullptr,
         {}},
        {"status list reordered",
         tree("Awake", {"WithAlerts", "Awake"}),
         false,
         awake,
         {awake, alerts},
         0,
         0,
         false,
         nullptr,
         {}},
        {"activities reordered",
         tree("Awake", {"Awake"}, kDrying + kPrinting),
         false,
         awake,
         {awake},
         0,
         0,
         true,
         nullptr,
         {{1, 12}, {3, 3}}},
        {"status list loses an entry",
         tree("Awake", {"Awake"}),
         false,
         awake,
         {awake, alerts},
         0,
         0,
         true,
         nullptr,
         both},
        {"status list repeats an entry",
         tree("Awake", {"Awake", "Awake"}),
         false,
         awake,
         {awake},
         0,
         0,
         true,
         nullptr,
         both},
        {"status list gains an entry",
         tree("Awake", {"Awake", "WithAlerts"}),
         false,
         awake,
         {awake},
         0,
         0,
         true,
         nullptr,
         both},
        {"activities gone",
         tree("Awake", {"Awake"}, std::nullopt),
         false,
         awake,
         {awake},
         0,
         0,
         true,
         nullptr,
         {}},
        {"reachable again", tree("Awake", {"Awake"}), true, awake, {}, 0, 2, true, nullptr, both},
        {"unreachable now",
         tree("Unreachable", {"Unreachable"}),
         false,
         awake,
         {awake},
         0,
         1,
         true,
         nullptr,
         both},
        {"unlisted status text", tree("Foo", {"Awake"}), false, awake, {awake}, 0, 0, true, nullptr, both},
        {"no most relevant activity",
         tree("Awake", {"Awake", "Sleep"}, kPrinting + kDrying, std::nullopt),
         false,
         awake,
         {awake},
         0,
         0,
         true,
         nullptr,
         both},
        {"no status overview",
         "<t:DeviceStatus xmlns:t='urn:any' xmlns:tlws='urn:any'><t:ActivitiesOverview/></t:DeviceStatus>",
         false,
         awake,
         {awake},
         4,
         0,
         false,
         "Invalid or unknown DeviceStatusSystem object",
         {}},
        {"no severity",
         "<t:DeviceStatus "
         "xmlns:t='urn:any'><t:StatusOverview><t:MostRelevantStatus>Awake</t:MostRelevantStatus>"
         "</t:StatusOverview></t:DeviceStatus>",
         false,
         awake,
         {awake},
         4,
         0,
         false,
         "Invalid or unknown DeviceStatusSystem object",
         {}},
        {"another document",
         "<t:Discovery xmlns:t='urn:any' xmlns:tlws='urn:any'/>",
         false,
         awake,
         {awake},
         4,
         0,
         false,
         "Unexpected DeviceStatusSystem object",
         {}},
        {"first generation, an activity without its type",
         "<d:DeviceStatus xmlns:d='urn:one'><StatusOverview><MostRelevantStatus>Awake</MostRelevantStatus>"
         "<StatusList><Status>Awake</Status></StatusList><StatusSeverity>Ok</StatusSeverity></StatusOverview>"
         "<ActivitiesOverview><MostRelevantActivity><Type>UserInteractive</Type><Name>Printing</Name>"
         "</MostRelevantActivity><CurrentActivities><Activity><Type>UserInteractive</Type><Name>Printing</"
         "Name>"
         "</Activity><Activity><Name>Printing</Name></Activity></CurrentActivities>"
         "</ActivitiesOverview></d:DeviceStatus>",
         false,
         awake,
         {awake},
         0,
         0,
         true,
         nullptr,
         {{3, 3}, {0, 3}}},
    };
    // The path carries the case index, so the loop below must walk the same array in the same
    // order.
    startPrinterPerCase("/S", cases, [](const Case& c) { return jsonBody(c.document); });
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        DeviceStatusImpl model(address());
        if (c.modelUnreachable) {
            // Only the status is passed in here. The row's list and activities play no part, and
            // the expected activities must come from the document.
            model.setTopLevelStatus({true, PrinterStatusUnreachable}, false);
        } else {
            writeModel(model, c.modelStatus, c.modelList);
        }
        CountingSubscriber subscriber(model);
        // Subscribing after the setup writes keeps them out of the count, so calls reflects what
        // update() causes.
        model.subscribe(&subscriber, Distance());
        // Taken before the update, as the reference for the cases that must leave the model alone.
        const Written before = written(model);
        qmowsSession session(address(), 2000000, 8080);
        qmowsDeviceStatusRetrieval retrieval(address(), &session, &model);
        LogCapture capture;
        // No case expects -1, so an update() that failed to set the value would be noticed.
        int reachability = -1;
        EXPECT_EQ(retrieval.update("/S" + std::to_string(i), reachability), c.result);
        EXPECT_EQ(reachability, c.reachability);
        EXPECT_EQ(subscriber.calls, c.changed ? 1 : 0);
        // Lines still pending would be missing from the counts below.
        LogCapture::flushPending();
        EXPECT_EQ(capture.count("Updating device status snapshot from WS"), c.changed ? 1u : 0u);
        EXPECT_FALSE(capture.contains("ASSERT")) << "unlisted second-generation texts are silent";
        if (c.warning != nullptr) {
            EXPECT_EQ(capture.count(c.warning), 2u) << "the warning and its echo";
        }
        const Written after = written(model);
        // Anything above one would mean that the update or the notification had kept a reference.
        EXPECT_EQ(after.references, 1u);
        if (!c.changed) {
            // The comparison is by position, so the reordered list must also keep the model's old
            // order: {Awake, WithAlerts} stays, although the document says {WithAlerts, Awake}.
            EXPECT_EQ(after.list, before.list);
            EXPECT_EQ(after.activities, before.activities);
            continue;
        }
        EXPECT_EQ(after.activities, c.activities);
        model.unsubscribe(&subscriber);
    }
}

// Checks the exact values an update leaves behind, including the substitutes for an unlisted
// status and for a missing most relevant activity.
TEST_F(WSDeviceStatusRetrievalTest, WrittenValues) {
    startPrinter(script(route("GET /S", jsonBody(tree("Foo", {"Sleep", "Awake"}, kDrying, std::nullopt)))));
    DeviceStatusImpl model(address());
    // The starting values differ from those expected below in status, list, activities and most
    // relevant activity, so each check proves that update() replaced them.
    writeModel(model, PrinterStatusAwake, {PrinterStatusAwake});
    qmowsSession session(address(), 2000000, 8080);
    qmowsDeviceStatusRetrieval retrieval(address(), &session, &model);
    int reachability = -1;
    ASSERT_EQ(retrieval.update("/S", reachability), 0);
    const Written after = written(model);
    EXPECT_EQ(after.status, 0) << "an unlisted text is UnknownByTLH";
    EXPECT_EQ(after.list, (std::vector<int32_t>{PrinterStatusSleep, PrinterStatusAwake}))
        << "in document order";
    // A document without this element does not leave the model without one: a fixed substitute
    // pair is written, so the -9 marker of written() does not show up.
    EXPECT_EQ(after.mostRelevant, std::make_pair(int32_t{DeviceActivityTypeUserBackground},
                                                 int32_t{DeviceActivityNameNoActivity}));
    // Only drying is left. The model's printing entry is gone, so the activities are replaced and
    // not merged.
    EXPECT_EQ(after.activities, (std::vector<std::pair<int32_t, int32_t>>{{1, 12}}));
}

// A first-generation Status document is usable when its top level has both a message and a
// category. Otherwise update() returns 5 and writes no status, yet still reports the reachability.
TEST_F(WSDeviceStatusRetrievalTest, LegacyStatusMessage) {
    // An empty argument leaves the inner Status element empty, which makes the "no top level"
    // cases.
    auto status = [](const std::string& topLevel) {
        return "<s:Status xmlns:s='urn:one'><UserReported><Status>" + topLevel +
               "</Status></UserReported></s:Status>";
    };
    struct Case {
        const char* name;
        std::string document;
        bool modelUnreachable;
        int result;
        int reachability;
        // Whether one notification comes and the legacy status ends up as the most relevant one.
        bool written;
    };
    // Result and reachability are independent: with an unreachable model, a document without a top
    // level gives 5 and still 2, because the printer did answer.
    const Case cases[] = {
        {"top level",
         status("<TopLevel><Message>Load paper</Message><Category>WARNING</Category></TopLevel>"), false, 0,
         0, true},
        {"top level, model unreachable",
         status("<TopLevel><Message>Ready</Message><Category>READY</Category></TopLevel>"), true, 0, 2, true},
        {"no top level", status(""), false, 5, 0, false},
        {"no top level, model unreachable", status(""), true, 5, 2, false},
        {"top level without category", status("<TopLevel><Message>Ready</Message></TopLevel>"), false, 5, 0,
         false},
        {"top level without message", status("<TopLevel><Category>READY</Category></TopLevel>"), false, 5, 0,
         false},
    };
    startPrinterPerCase("/L", cases, [](const Case& c) { return jsonBody(c.document); });
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        DeviceStatusImpl model(address());
        // Neither starting status is the legacy one, so finding that one afterwards shows that the
        // update wrote it.
        model.setTopLevelStatus({true, c.modelUnreachable ? PrinterStatusUnreachable : PrinterStatusAwake},
                                false);
        CountingSubscriber subscriber(model);
        model.subscribe(&subscriber, Distance());
        qmowsSession session(address(), 2000000, 8080);
        qmowsDeviceStatusRetrieval retrieval(address(), &session, &model);
        int reachability = -1;
        EXPECT_EQ(retrieval.update("/L" + std::to_string(i), reachability), c.result);
        EXPECT_EQ(reachability, c.reachability);
        EXPECT_EQ(subscriber.calls, c.written ? 1 : 0);
        IDeviceStatus::IStatusSnapshot* snapshot = model.getSnapshot();
        // The comparison is checked against the flag in both directions, so a case that must not
        // write also fails if the legacy status appears.
        EXPECT_EQ(snapshot->getStatusOverview()->getMostRelevantStatus().value ==
                      PrinterStatusLegacyUserReportedTopLevelStatus,
                  c.written);
        // The texts checked here belong to the first row, which therefore has to stay first in the
        // array.
        if (c.written && i == 0) {
            std::string message;
            OptionalEnum<PrinterStatusLegacyCategory> category;
            snapshot->getStatusOverview()->getUserReportedTopLevelStatus(message, category);
            EXPECT_EQ(message, "Load paper");
            EXPECT_EQ(category.value, PrinterStatusLegacyCategoryWarning);
        }
        model.deleteSnapshot(snapshot);
        model.unsubscribe(&subscriber);
    }
}

// Runs whole fixture files through update(), two with a device status and two with the older
// status document.
TEST_F(WSDeviceStatusRetrievalTest, FixturesOfBothGenerations) {
    struct Case {
        const char* file;
        int result;
        int32_t status;  // the most relevant status afterwards
    };
    // The last file has no usable top level, so the result is 5 and the model keeps the
    // NotInitialized it started with.
    const Case cases[] = {
        {"devicestatus1.xml", 0, PrinterStatusBusyWithActivities},
        {"devicestatus2.xml", 0, PrinterStatusBusyWithActivities},
        {"status1.xml", 0, PrinterStatusLegacyUserReportedTopLevelStatus},
        {"status1-notoplevel.xml", 5, PrinterStatusNotInitialized},
    };
    // The reply names a file for the fake printer to serve, in place of the inline body the other
    // tests use.
    startPrinterPerCase("/F", cases,
                        [](const Case& c) { return std::string("{\"file\": \"") + c.file + "\"}"; });
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.file);
        DeviceStatusImpl model(address());
        qmowsSession session(address(), 2000000, 8080);
        qmowsDeviceStatusRetrieval retrieval(address(), &session, &model);
        // Needed as an output argument; its value is not checked in this test.
        int reachability = -1;
        EXPECT_EQ(retrieval.update("/F" + std::to_string(i), reachability), c.result);
        EXPECT_EQ(written(model).status, c.status);
    }
}

}  // namespace
