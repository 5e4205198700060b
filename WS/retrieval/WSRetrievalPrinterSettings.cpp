// The PrinterSettings tree reader (the extra passes of the default printing
// configuration).
#include <string>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/schema/WSSchemaConverter.h"
#include "printer/core/CoreLog.h"
#include "printer/status/DefaultPrintingConfigurationSnapshotImpl.h"
#include "printer/status/IPrinterSettingsSetter.h"
#include "printer/status/PrinterSettingsLog.h"
#include "soap20H.h"

namespace WebServiceHost {

namespace {
const char kUnit[] = "WS/WSRetrievalPrinterSettings";
}  // namespace

// Returns 1 when there is no tree, 3 when the tree is of another type, and otherwise the result of
// updatePrinterSettings_20. The tree arrives as void*, so the type number that getTree writes is
// all that justifies the cast made there; the test has to stay ahead of the call.
int qmowsRetrieval::updatePrinterSettings(const std::string& uri) {
    int type = 0;
    void* root = m_session->getTree(uri, type, "PrinterSettings");
    if (root == nullptr) {
        logCore(
            "qmowsRetrieval::updatePrinterSettings. The web service returned a null PrinterSettings tree.",
            m_printerAddress, kLogError);
        return 1;
    }
    if (type != SOAP_TYPE_soap20_qmows2ns__PrinterSettings) {
        reportAssertion(kUnit, __LINE__, "Error: WS return an unknown print maintenance tree object!",
                        m_printerAddress);
        return 3;
    }
    return updatePrinterSettings_20(root);
}

// Checks the document one level at a time before following the next pointer. A missing level
// returns 1 ahead of the setter call, so this reader leaves the printing quality stored earlier as
// it was.
int qmowsRetrieval::updatePrinterSettings_20(const void* root) {
    const auto* document = static_cast<const soap20::qmows2ns__PrinterSettings*>(root);
    if (document == nullptr) {
        logCore(
            "qmowsRetrieval::updatePrinterSettings. The web service returned a null printersettings tree.",
            m_printerAddress, kLogError);
        return 1;
    }
    if (document->DefaultPrintingConfiguration == nullptr) {
        logCore(
            "qmowsRetrieval::updatePrinterSettings. The web service returned a null "
            "DefaultPrintingConfiguration.",
            m_printerAddress, kLogError);
        return 1;
    }
    const soap20::qmows2ns__PrintingQualityType* quality =
        document->DefaultPrintingConfiguration->PrintingQuality;
    if (quality == nullptr) {
        logCore("qmowsRetrieval::updatePrinterSettings. The web service returned a null PrintingQuality.",
                m_printerAddress, kLogError);
        return 1;
    }
    // A carrier of the value read; the setter copies it into the model's
    // snapshot.
    Tolvane::DefaultPrintingConfigurationSnapshotImpl reading(nullptr);
    // Set before the element is looked at: a PrintingQuality without ExtraPasses then still hands
    // the setter a set optional holding ExtraPassesUnknownByTLH, and the read ends with ReadOk,
    // not as a failure.
    reading.printingQuality().setExtraPasses(OptionalEnum<ExtraPasses>(true, ExtraPassesUnknownByTLH));
    if (quality->ExtraPasses != nullptr) {
        reading.printingQuality().setExtraPasses(
            qmowsConverter::getPrinterSettingsExtraPasses(quality->ExtraPasses, m_printerAddress));
    }
    m_printerSettingsSetter->setPrintingQuality(&reading.printingQuality());
    // The dump takes the settings back from the setter after the write, so it works on what the
    // setter holds, not on the local reading.
    dumpDefaultPrintingConfiguration(m_printerSettingsSetter->getPrinterSettings(), m_printerAddress);
    return ReadOk;
}

}  // namespace WebServiceHost
