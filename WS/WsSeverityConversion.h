// The user-reported severity of the second-generation documents (ink and
// printhead supplies, input and output devices) as a model value.
//
// Threads: any; stateless (the look-up uses the caller's context).
#ifndef ZVTL_WS_WSSEVERITYCONVERSION_H
#define ZVTL_WS_WSSEVERITYCONVERSION_H

#include <string>

#include "printer/core/ISeverityUserReportedStatus.h"
#include "printer/core/OptionalEnum.h"
#include "soap20H.h"

// Informative 1, Warning 2, Error 3; a code outside the list asserts (with
// the printer's column) and gives {valid, 0}.
OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus> severityUserReportedStatusFromSchema(
    soap20::qmows2ns__SeverityUserReportedStatusValues code, const std::string& printer);

// The text as the document carries it, possibly absent: {valid, 0} for an
// absent text or one that is not exactly a schema value, without a message;
// otherwise the conversion above. The context's error is left as it was.
OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus> getSeverityUserReportedStatus(
    struct soap* soap, const std::string* text, const std::string& printer);

#endif
