/*
 * Turns a severity text of the schema into the model's severity. The pointer overload deals with
 * an absent text and passes the rest to the string overload, which looks the text up and hands the
 * code to fromSchemaToTL. An absent or unlisted text becomes UnknownByTLH without a report, while
 * a code outside the switch is reported as well.
 */
#include "WS/schema/WsSeverityConversion.h"

#include "WS/schema/SchemaTextLookUp.h"
#include "printer/core/CoreLog.h"

namespace WebServiceHost {

namespace {
const char kUnit[] = "WS/WsSeverityConversion";
}

SeverityValue fromSchemaToTL(soap20::qmows2ns__SeverityUserReportedStatusValues code,
                             const std::string& printer) {
    // There is no default case: each listed code returns from the switch, so only a code outside
    // the three reaches the report below.
    switch (code) {
        case soap20::qmows2ns__SeverityUserReportedStatusValues__Informative:
            return SeverityValue(true, ISeverityUserReportedStatus::Informative);
        case soap20::qmows2ns__SeverityUserReportedStatusValues__Warning:
            return SeverityValue(true, ISeverityUserReportedStatus::Warning);
        case soap20::qmows2ns__SeverityUserReportedStatusValues__Error:
            return SeverityValue(true, ISeverityUserReportedStatus::Error);
    }
    reportAssertion(
        kUnit, __LINE__,
        "Error: fromSchemaToTL in the Web Service system, not valid severity user reported status "
        "for inks",
        printer);
    // Still flagged valid, so callers recognise this case by the value and not by the flag.
    return SeverityValue(true, ISeverityUserReportedStatus::UnknownByTLH);
}

SeverityValue getSeverityUserReportedStatus(struct soap* soap, const std::string& text,
                                            const std::string& printer) {
    soap20::qmows2ns__SeverityUserReportedStatusValues code;
    if (!lookUpSchemaText(soap, text, soap20::soap_s2qmows2ns__SeverityUserReportedStatusValues,
                          soap20::soap_qmows2ns__SeverityUserReportedStatusValues2s, code)) {
        return SeverityValue(true, ISeverityUserReportedStatus::UnknownByTLH);
    }
    return fromSchemaToTL(code, printer);
}

SeverityValue getSeverityUserReportedStatus(struct soap* soap, const std::string* text,
                                            const std::string& printer) {
    if (text == nullptr) {
        return SeverityValue(true, ISeverityUserReportedStatus::UnknownByTLH);
    }
    return getSeverityUserReportedStatus(soap, *text, printer);
}

}  // namespace WebServiceHost
