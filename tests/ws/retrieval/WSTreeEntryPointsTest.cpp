// The entry points of the ink, printhead, maintenance and settings readers
// against the fake printer: a tree of the right kind is read, one of another
// kind or a failed request is not, and each result tells the walk whether
// to record the revision.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WsNamespaceUris.h"
#include "printer/root/Printer.h"
#include "ws/support/WsJsonText.h"
#include "ws/support/WsTestSupport.h"

namespace {

using WebServiceHost::qmowsRetrieval;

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

}  // namespace
