// The converter's operations for the device status (printer status,
// severity, legacy category, activity name and type: client value = model
// value - 1), the alert severity (the same number) and the user-reported
// severity of supplies and devices (model value - 1).
//
//   int32_t status = TLHconverter::fromTLToVrel(overview->getMostRelevantStatus());
//   OptionalEnum<PrinterStatus> back = TLHconverter::fromVrelToTL<PrinterStatus>(status);
//
// A model value is converted by its value alone; its valid flag is not read.
// Threads: any; no state.
#ifndef ZVTL_VRELKIT_PRINTERVREL_STATUS_STATUSCONVERTER_H
#define ZVTL_VRELKIT_PRINTERVREL_STATUS_STATUSCONVERTER_H

#include <cstdint>

#include "printer/core/ISeverityUserReportedStatus.h"
#include "printer/core/OptionalEnum.h"
#include "printer/status/DeviceStatusTypes.h"
#include "printer/status/IAlertSnapshot.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"

namespace TLHconverter {

// Unlisted values fall back to the client's NotInitialized, Ok, the
// unknown category, NoActivity and System respectively.
int32_t fromTLToVrel(OptionalEnum<PrinterStatus> value);
int32_t fromTLToVrel(OptionalEnum<DeviceStatusSeverity> value);
int32_t fromTLToVrel(OptionalEnum<PrinterStatusLegacyCategory> value);
int32_t fromTLToVrel(OptionalEnum<DeviceActivityName> value);
int32_t fromTLToVrel(OptionalEnum<DeviceActivityType> value);
// 0, 1, 2 and 100 pass; anything else gives 100.
int32_t fromTLToVrel(Tolvane::IAlertSnapshot::Severity value);
// Unlisted values give -1.
int32_t fromTLToVrel(OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus> value);

// Unlisted client values give the model's unknown value 0, valid.
template <>
OptionalEnum<PrinterStatus> fromVrelToTL<PrinterStatus>(int32_t value);
template <>
OptionalEnum<DeviceStatusSeverity> fromVrelToTL<DeviceStatusSeverity>(int32_t value);
template <>
OptionalEnum<PrinterStatusLegacyCategory> fromVrelToTL<PrinterStatusLegacyCategory>(int32_t value);
template <>
OptionalEnum<DeviceActivityName> fromVrelToTL<DeviceActivityName>(int32_t value);
template <>
OptionalEnum<DeviceActivityType> fromVrelToTL<DeviceActivityType>(int32_t value);
template <>
OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>
fromVrelToTL<ISeverityUserReportedStatus::SeverityUserReportedStatus>(int32_t value);

}  // namespace TLHconverter

#endif
