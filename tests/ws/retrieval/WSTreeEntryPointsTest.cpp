// The entry points of the ink, printhead, maintenance and settings readers
// against the fake printer: a tree of the right kind is read, one of another
// kind or a failed request is not, and each result tells the walk whether
// to record the revision.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/JobQueueImpl.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/transport/ConnectionCache.h"
#include "WS/transport/SoapBindings.h"
#include "WsNamespaceUris.h"
#include "printer/root/Printer.h"
#include "support/PrinterTextLines.h"
#include "support/ReplyPeer.h"
#include "support/TempRegistry.h"
#include "ws/support/WsJsonText.h"
#include "ws/support/WsTestSupport.h"

namespace {

using WebServiceHost::qmowsRetrieval;
using WebServiceHost::qmowsSession;

std::string treeDocument(const std::string& name, const std::string& body) {
    return "<qmows2ns:" + name + " xmlns:qmows2ns=\"" + std::string(WsNamespaceUris::kQmows2) + "\">" + body +
           "</qmows2ns:" + name + ">";
}

class TreeEntryPointsTest : public FakePrinterTest {};

TEST_F(TreeEntryPointsTest, ResultsOfEachReader) {
    const std::string other = treeDocument("DeviceStatus", "");
    struct Reader {
        const char* name;
        std::string document;
        std::function<int(qmowsRetrieval&, const std::string&)> read;
        int wrongKind;
        const char* wrongKindText;
        const char* missingText;  // logged when no document came, or null
    };
    const std::vector<Reader> readers = {
        {"ink", treeDocument("InkSystem", "<qmows2ns:InkSlotGroupCollection/>"),
         [](qmowsRetrieval& r, const std::string& uri) { return r.updateInkSystem(uri); }, 3,
         "Error: WS return an unknown inkTree object!", nullptr},
        {"printheads", treeDocument("PrintheadsStatus", "<qmows2ns:PrintheadSlotCollection/>"),
         [](qmowsRetrieval& r, const std::string& uri) { return r.updatePrintheads(uri); }, 3,
         "Error: WS return an unknown print heads tree object!", nullptr},
        {"maintenance", treeDocument("PrinterMaintenance", ""),
         [](qmowsRetrieval& r, const std::string& uri) { return r.updatePrinterMaintenance(uri); }, 3,
         "Error: WS return an unknown print maintenance tree object!",
         "qmowsRetrieval::updatePrinterMaintenance. The web service returned a null maintenance tree."},
        {"settings",
         treeDocument("PrinterSettings",
                      "<qmows2ns:DefaultPrintingConfiguration><qmows2ns:PrintingQuality><qmows2ns:"
                      "ExtraPasses>on</qmows2ns:ExtraPasses>"
                      "</qmows2ns:PrintingQuality></qmows2ns:DefaultPrintingConfiguration>"),
         [](qmowsRetrieval& r, const std::string& uri) { return r.updatePrinterSettings(uri); }, 3,
         "Error: WS return an unknown print maintenance tree object!",
         "qmowsRetrieval::updatePrinterSettings. The web service returned a null PrinterSettings tree."},
    };
    std::string routes = route("GET /other", jsonBody(other));
    for (const Reader& reader : readers) {
        routes += "," + route(std::string("GET /") + reader.name, jsonBody(reader.document));
    }
    startPrinter(script(routes));
    qmowsRetrieval retrieval(address(), 2000000, 8080, true);
    Tolvane::Printer printer("entry", &retrieval, retrieval.getGetters());
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        LogCapture log;
        EXPECT_EQ(reader.read(retrieval, std::string("/") + reader.name), 0);
        EXPECT_EQ(reader.read(retrieval, "/other"), reader.wrongKind);
        EXPECT_EQ(reader.read(retrieval, "/missing"), 1);
        retrieval.session().cleanTreeContext();
        LogCapture::flushPending();
        EXPECT_TRUE(log.contains(reader.wrongKindText));
        if (reader.missingText != nullptr) {
            EXPECT_TRUE(log.contains(reader.missingText));
        }
    }
}

class JobQueueEntryPointsTest : public TempRegistry {};

// The queues are made from the first collection applied: the only
// connections asked for (the session's connector refuses and counts them)
// are the new queue's first job read, HTTPS then HTTP, and no collection
// request. A queue whose URI is not a path on the printer is left out; a
// later collection makes none; another tree or none is refused. A job list
// applied to a queue gives the low 32 bits of its modification number.
TEST_F(JobQueueEntryPointsTest, CollectionsMakeTheQueuesOnceAndJobListsGiveTheirNumber) {
    ReplyPeer nobody({});
    qmowsRetrieval retrieval("127.0.0.1", 1000000, 8080, true);
    qmowsSession& session = retrieval.session();
    session.connections().setConnectorForTesting(nobody.connector());
    auto queue = [](const std::string& name, const std::string& uri) {
        return "<qmows2ns:Queue><qmows2ns:Name>" + name +
               "</qmows2ns:Name><qmows2ns:Type>Print</qmows2ns:Type>" + "<qmows2ns:URI>" + uri +
               "</qmows2ns:URI></qmows2ns:Queue>";
    };
    auto apply = [&](const std::string& text) {
        int type = 0;
        void* root = SoapBindings::readRoot(session.getTreeContext(), 2, text.data(), text.size(), type);
        const bool applied = retrieval.applyJobQueueCollection(root, type);
        session.cleanTreeContext();
        return applied;
    };
    EXPECT_FALSE(retrieval.applyJobQueueCollection(nullptr, 0));
    EXPECT_FALSE(apply(treeDocument("DeviceStatus", "")));
    EXPECT_TRUE(apply(treeDocument("JobQueueCollection",
                                   queue("Print", "/jq/print") + queue("Away", "http://192.0.2.1/jq"))));
    EXPECT_TRUE(apply(treeDocument("JobQueueCollection", queue("Later", "/jq/later"))));
    Tolvane::IJobQueueSystemStatus::JobQueueList queues;
    retrieval.getJobQueues(queues, "");
    ASSERT_EQ(queues.size(), 1u);
    auto* print = dynamic_cast<Tolvane::JobQueueImpl*>(queues[0]);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->getName(), "Print");
    EXPECT_EQ(nobody.ports(), (std::vector<int>{443, 8080}));

    const std::string jobs = treeDocument(
        "JobQueueSnapshot", "<qmows2ns:ModificationNumber>4294967302</qmows2ns:ModificationNumber>");
    int type = 0;
    void* root = SoapBindings::readRoot(session.getTreeContext(), 2, jobs.data(), jobs.size(), type);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(retrieval.applyJobs(root, type, print->getJobsUrl(), print), 6u);
    session.cleanTreeContext();
}

// A queue left out names itself and its URI in its error line; both are the
// printer's texts, shown escaped.
TEST_F(JobQueueEntryPointsTest, AQueueLeftOutIsNamedEscaped) {
    struct Row {
        const char* field;
        std::string name;
        std::string uri;
    };
    const std::string sent = "A&#9;B&#27;[0m";  // kPrinterText as the document writes it
    const std::vector<Row> rows = {
        {"name", sent, "http://192.0.2.1/jq"},
        {"uri", "Away", "http://192.0.2.1/" + sent},
    };
    for (const Row& row : rows) {
        ReplyPeer nobody({});
        qmowsRetrieval retrieval("127.0.0.1", 1000000, 8080, true);
        qmowsSession& session = retrieval.session();
        session.connections().setConnectorForTesting(nobody.connector());
        const std::string text = treeDocument(
            "JobQueueCollection", "<qmows2ns:Queue><qmows2ns:Name>" + row.name +
                                      "</qmows2ns:Name><qmows2ns:Type>Print</qmows2ns:Type><qmows2ns:URI>" +
                                      row.uri + "</qmows2ns:URI></qmows2ns:Queue>");
        LogCapture log;
        int type = 0;
        void* root = SoapBindings::readRoot(session.getTreeContext(), 2, text.data(), text.size(), type);
        EXPECT_TRUE(retrieval.applyJobQueueCollection(root, type)) << row.field;
        session.cleanTreeContext();
        LogCapture::flushPending();
        const std::vector<std::string> lines = log.texts();
        expectPrinterTextEscaped(lines, row.field);
        bool named = false;
        for (const std::string& line : lines) {
            named = named || line.find("ignored, its URI is not a path on the printer") != std::string::npos;
        }
        EXPECT_TRUE(named) << row.field;
        Tolvane::IJobQueueSystemStatus::JobQueueList queues;
        retrieval.getJobQueues(queues, "");
        EXPECT_TRUE(queues.empty()) << row.field;
    }
}

}  // namespace
