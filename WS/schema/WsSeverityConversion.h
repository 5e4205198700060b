// The user-reported severity of the second-generation documents (ink
// supplies, cutting devices and cutter modules, output devices): the text of
// the schema's severity list turned into the model's severity.
//
// Threads: the updater thread's tree readers; no state of its own. The soap
// context is only used for the text look-up, its error is left as it was.
#ifndef ZVTL_WS_WSSEVERITYCONVERSION_H
#define ZVTL_WS_WSSEVERITYCONVERSION_H

#include <string>

#include "printer/core/ISeverityUserReportedStatus.h"
#include "printer/core/OptionalEnum.h"
#include "soap20H.h"

namespace WebServiceHost {

using SeverityValue = OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>;

// Informative 1, Warning 2, Error 3; a code outside the list asserts (naming
// the printer) and gives 0. Always valid.
SeverityValue fromSchemaToTL(soap20::qmows2ns__SeverityUserReportedStatusValues code,
                             const std::string& printer);

// The text looked up in the schema's list and converted; a text that is no
// schema value (empty included) gives {valid, 0} without a message.
SeverityValue getSeverityUserReportedStatus(struct soap* soap, const std::string& text,
                                            const std::string& printer);
// An absent text gives Unknown By TLH as well.
SeverityValue getSeverityUserReportedStatus(struct soap* soap, const std::string* text,
                                            const std::string& printer);

}  // namespace WebServiceHost

#endif
