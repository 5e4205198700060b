// The PrinterSettings reader against the real printer model: the extra
// passes handed over, the subscribers told at every read, and the documents
// that leave the model alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/transport/SoapBindings.h"
#include "WsNamespaceUris.h"
#include "printer/root/Printer.h"
#include "soap20H.h"
#include "support/LogCapture.h"

namespace {

using WebServiceHost::qmowsRetrieval;

// Marks a case with no ExtraPasses element at all. withExtraPasses compares the text with it and
// drops the element, so this string never reaches the XML.
const char kEmpty[] = "(absent)";

// An empty quality still leaves DefaultPrintingConfiguration in place with its PaperOptions, so
// only PrintingQuality is absent.
std::string document(const std::string& quality) {
    return "<s:PrinterSettings xmlns:s=\"" + std::string(WsNamespaceUris::kQmows2) +
           "\"><s:JobManagement><s:Any>1</s:Any></s:JobManagement><s:DefaultPrintingConfiguration>" +
           quality + "<s:PaperOptions/></s:DefaultPrintingConfiguration></s:PrinterSettings>";
}

std::string withExtraPasses(const std::string& value) {
    const std::string element = value == kEmpty ? "" : "<s:ExtraPasses>" + value + "</s:ExtraPasses>";
    return document("<s:PrintingQuality><s:MaximumDetails>on</s:MaximumDetails>" + element +
                    "<s:EconoMode>off</s:EconoMode></s:PrintingQuality>");
}

// Keeps the extra passes value of each notification in order, so a test can check both how often
// it was told and what it was told.
class Recorder : public Tolvane::IPrinterSettings::IDefaultPrintingConfigurationSubscriber {
public:
    void onStatusChange(Tolvane::IPrinterSettings::IDefaultPrintingConfigurationSnapshot* snapshot) override {
        seen.push_back(snapshot->getPrintingQuality()->getExtraPasses().value);
        // The value is copied out first because the snapshot goes back to its printer settings
        // here and must not be used afterwards.
        snapshot->getPrinterSettings()->deleteSnapshot(snapshot);
    }
    std::vector<int32_t> seen;
};

class PrinterSettingsReaderTest : public ::testing::Test {
protected:
    // The printer is built from the address and getters of retrieval_, so retrieval_ has to stay
    // declared before printer_.
    PrinterSettingsReaderTest()
        : retrieval_("127.0.0.1", 1000000, 8080, true),
          printer_("ps", &retrieval_, retrieval_.getGetters()) {}

    // Parses the text, passes the tree to the reader and returns its result: the tests expect 0
    // for an accepted document and 1 for a refused one.
    int read(const std::string& text) {
        int type = 0;
        void* root =
            SoapBindings::readRoot(retrieval_.session().getTreeContext(), 2, text.data(), text.size(), type);
        EXPECT_EQ(type, SOAP_TYPE_soap20_qmows2ns__PrinterSettings) << text;
        const int result = retrieval_.updatePrinterSettings_20(root);
        // The root was read into this tree context, so the cleanup has to wait until the update
        // has finished with it.
        retrieval_.session().cleanTreeContext();
        LogCapture::flushPending();
        return result;
    }

    // Returns a copy, taken before the snapshot is deleted, so callers have nothing to release.
    OptionalEnum<ExtraPasses> current() {
        auto* snapshot = printer_.printerSettings().getSnapshot();
        const OptionalEnum<ExtraPasses> out = snapshot->getPrintingQuality()->getExtraPasses();
        printer_.printerSettings().deleteSnapshot(snapshot);
        return out;
    }

    qmowsRetrieval retrieval_;
    Tolvane::Printer printer_;
};

TEST_F(PrinterSettingsReaderTest, ExtraPassesReachTheModelAtEveryRead) {
    struct Case {
        const char* text;
        int32_t want;
        size_t asserted;
    };
    // An unknown text keeps the conversion's valid fallback.
    const std::vector<Case> cases = {{"off", 1, 0}, {"on", 2, 0}, {kEmpty, 0, 0}, {"x", 0, 1}};
    // The model carries over between cases: "on" leaves 2, so the absent element must bring it
    // back to 0 rather than keep the old value.
    for (const Case& c : cases) {
        Recorder recorder;
        printer_.printerSettings().subscribe(&recorder);
        LogCapture log;
        EXPECT_EQ(read(withExtraPasses(c.text)), 0) << c.text;
        // The second, identical read changes no value yet must notify again, hence two entries in
        // seen.
        EXPECT_EQ(read(withExtraPasses(c.text)), 0) << c.text;
        EXPECT_EQ(recorder.seen, (std::vector<int32_t>{c.want, c.want})) << c.text;
        EXPECT_EQ(current().value, c.want) << c.text;
        EXPECT_EQ(log.count("Default Printing Configuration "), 2u) << c.text;
        // asserted counts per read, so "x" expects 2 * 1 = 2 lines and the other cases none.
        EXPECT_EQ(log.count("(ASSERT) "), 2 * c.asserted) << c.text;
        if (c.asserted > 0) {
            EXPECT_TRUE(
                log.contains("Error: qmowsConverter::getPrinterSettingsExtraPasses. Invalid value for extra "
                             "passes."));
        }
        // The recorder lives for one pass of the loop and must be unsubscribed before it is
        // destroyed.
        printer_.printerSettings().unsubscribe(&recorder);
    }
}

TEST_F(PrinterSettingsReaderTest, DocumentsWithoutTheQualityLeaveTheModelAlone) {
    // Sets the model to 2 before the recorder and log exist, so this read is not counted and the
    // final check can tell "untouched" from the 0 of an absent element.
    ASSERT_EQ(read(withExtraPasses("on")), 0);
    Recorder recorder;
    printer_.printerSettings().subscribe(&recorder);
    LogCapture log;
    EXPECT_EQ(read(document("")), 1);
    EXPECT_TRUE(log.contains(
        "qmowsRetrieval::updatePrinterSettings. The web service returned a null PrintingQuality."));
    // A root without children, using the default namespace instead of a prefix; it must still
    // parse as PrinterSettings.
    const std::string bare = "<PrinterSettings xmlns=\"" + std::string(WsNamespaceUris::kQmows2) + "\"/>";
    EXPECT_EQ(read(bare), 1);
    EXPECT_TRUE(log.contains("The web service returned a null DefaultPrintingConfiguration."));
    // Calls the reader directly, since read always parses a text first.
    EXPECT_EQ(retrieval_.updatePrinterSettings_20(nullptr), 1);
    EXPECT_TRUE(log.contains("The web service returned a null printersettings tree."));
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_EQ(log.count("Default Printing Configuration "), 0u);
    EXPECT_EQ(current().value, 2);
    printer_.printerSettings().unsubscribe(&recorder);
}

}  // namespace
