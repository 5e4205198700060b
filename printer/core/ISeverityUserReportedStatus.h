// The user-reported severity shared by cutting devices, cutter modules, ink
// and printhead supplies, and input and output devices.
#ifndef ZVTL_PRINTER_ISEVERITYUSERREPORTEDSTATUS_H
#define ZVTL_PRINTER_ISEVERITYUSERREPORTEDSTATUS_H

#include <cstdint>
#include <string>

#include "printer/core/OptionalEnum.h"

struct ISeverityUserReportedStatus {
    enum SeverityUserReportedStatus : int32_t {
        UnknownByTLH = 0,
        Informative = 1,
        Warning = 2,
        Error = 3,
    };
};

// "Unknown By TLH", "Informative", "Warning", "Error".
std::string toString(ISeverityUserReportedStatus::SeverityUserReportedStatus value,
                     const std::string& prefix);
bool fromString(OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>& out,
                const std::string& text, const std::string& prefix);

#endif
