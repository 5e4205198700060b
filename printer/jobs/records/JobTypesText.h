// Names of the job, page and queue enumerations, as log lines show them. Each
// toString gives prefix + name, or the empty text for a value the table does
// not know; the job type is only ever read from text.
#ifndef ZVTL_PRINTER_JOBTYPESTEXT_H
#define ZVTL_PRINTER_JOBTYPESTEXT_H

#include <string>

#include "printer/core/OptionalEnum.h"
#include "printer/jobs/records/IJobQueueTypes.h"
#include "printer/jobs/records/IJobTypes.h"
#include "printer/jobs/records/JobPrintTypes.h"

namespace Tolvane {

std::string toString(IJobTypes::JobChangeType value, const std::string& prefix);
std::string toString(IJobTypes::PageChangeType value, const std::string& prefix);
std::string toString(IJobTypes::JobStatus value, const std::string& prefix);
std::string toString(IJobTypes::JobCompletionStatus value, const std::string& prefix);
std::string toString(IJobTypes::RotationType value, const std::string& prefix);
std::string toString(IJobTypes::PrivacyLevel value, const std::string& prefix);
std::string toString(IJobTypes::JobSource value, const std::string& prefix);
// prefix + "UNKNOWN_BY_TLH", "PRINT", "SCAN", "COPY", "DOWNLOAD" or "UPLOAD"
// gives 0 to 5 with the valid flag; any other text leaves out unchanged.
bool fromString(OptionalEnum<IJobTypes::Type>& out, const std::string& text, const std::string& prefix);

std::string toString(IJobQueueTypes::QueueType value, const std::string& prefix);
std::string toString(IJobQueueTypes::JobQueueChangeType value, const std::string& prefix);
std::string toString(IJobQueueTypes::QueueStatus value, const std::string& prefix);

}  // namespace Tolvane

std::string toString(PrintQuality value, const std::string& prefix);
std::string toString(ColorMode value, const std::string& prefix);
std::string toString(PrintingOrder value, const std::string& prefix);
std::string toString(CollateType value, const std::string& prefix);
std::string toString(HoldReason value, const std::string& prefix);

#endif
