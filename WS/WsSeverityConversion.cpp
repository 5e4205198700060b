/*
 * Converts the schema's severity texts and codes to the model's severity. The text version looks
 * up the code and passes it to the code version, so both share one mapping. Every result is marked
 * valid; a missing or unknown input shows only as UnknownByTLH.
 */
#include "WS/WsSeverityConversion.h"

#include "printer/core/CoreLog.h"

namespace {
// Reports carry the schema converter's unit name, not the path of this file.
const char kUnit[] = "WS/WSSchemaConverter";
}  // namespace

OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus> severityUserReportedStatusFromSchema(
    soap20::qmows2ns__SeverityUserReportedStatusValues code, const std::string& printer) {
    using Severity = ISeverityUserReportedStatus;
    // There is no default case: a number outside the listed values falls out of the switch to the
    // report below.
    switch (code) {
        case soap20::qmows2ns__SeverityUserReportedStatusValues__Informative:
            return {true, Severity::Informative};
        case soap20::qmows2ns__SeverityUserReportedStatusValues__Warning:
            return {true, Severity::Warning};
        case soap20::qmows2ns__SeverityUserReportedStatusValues__Error:
            return {true, Severity::Error};
    }
    reportAssertion(
        kUnit, __LINE__,
        "Error: fromSchemaToTL in the Web Service system, not valid severity user reported status "
        "for inks",
        printer);
    return {true, Severity::UnknownByTLH};
}

OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus> getSeverityUserReportedStatus(
    struct soap* soap, const std::string* text, const std::string& printer) {
    if (text == nullptr) {
        return {true, ISeverityUserReportedStatus::UnknownByTLH};
    }
    soap20::qmows2ns__SeverityUserReportedStatusValues code;
    // A failed look-up sets the context's error, which later calls on the same context would take
    // for their own, so it is put back in either case.
    const int error = soap->error;
    const bool found =
        soap20::soap_s2qmows2ns__SeverityUserReportedStatusValues(soap, text->c_str(), &code) == SOAP_OK;
    soap->error = error;
    if (!found) {
        return {true, ISeverityUserReportedStatus::UnknownByTLH};
    }
    return severityUserReportedStatusFromSchema(code, printer);
}
