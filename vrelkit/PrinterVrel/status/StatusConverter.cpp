/*
 * Maps status numbers between the model and the client through constant tables. Each overload or
 * specialisation only picks a table; convert and toModel do the work. A shift table holds the
 * accepted range, the offset to add, the fallback for values outside the range, and the message
 * details. Model printer status 9 gives 9 - 1 = 8, and 12 gives the fallback, also 8.
 */
#include "vrelkit/PrinterVrel/status/StatusConverter.h"

namespace TLHconverter {

namespace {

// Plain goes with the three tables whose message does not begin with "Error:"; the others use
// Formatted.
constexpr AssertForm F = AssertForm::Formatted;
constexpr AssertForm P = AssertForm::Plain;

// Model to client: the listed model range, shifted down by one.
const ShiftTable kPrinterStatus{0, 9, -1, 8, "Error: TLHconverter, not valid printer status", F, __LINE__};
// The fallback 0 is also the result for model 1, so the client cannot tell an unlisted 7 from 1,
// and converting back gives 1 for both.
const ShiftTable kSeverity{0, 4,       -1, 0, "Error: TLHconverter, not valid printer status severity",
                           F, __LINE__};
// Here the fallback -1 equals the result for model 0, so unlisted categories merge with that one.
const ShiftTable kLegacyCategory{
    0, 6, -1, -1, "Error: TLHconverter, not valid printer status legacy category", F, __LINE__};
const ShiftTable kActivityName{0, 15,      -1, 0, "Error: TLHconverter, not valid printer activity name",
                               F, __LINE__};
const ShiftTable kActivityType{0, 3,       -1, 0, "Error: TLHconverter, not valid printer activity type",
                               F, __LINE__};
const ShiftTable kUserSeverity{
    0, 3, -1, -1, "Invalid value of ISeverityUserReportedStatus::SeverityUserReportedStatus!", P, __LINE__};

// Client to model: the exact inverses, the model's unknown value 0 as fallback.
const ShiftTable kVrelPrinterStatus{-1, 8,       1, 0, "Error: TLHconverter, not valid vrel printer status",
                                    F,  __LINE__};
// The bounds are the results of the forward table: -1 + 1 = 0 and 3 + 1 = 4. A change to one
// direction's range needs the same change in the other, or round trips break.
const ShiftTable kVrelSeverity{
    -1, 3, 1, 0, "Error: TLHconverter, not valid vrel printer status severity", F, __LINE__};
const ShiftTable kVrelLegacyCategory{
    -1, 5, 1, 0, "Error: TLHconverter, not valid vrel printer status legacy category", F, __LINE__};
const ShiftTable kVrelActivityName{
    -1, 14, 1, 0, "Error: TLHconverter, not valid vrel printer activity name", F, __LINE__};
const ShiftTable kVrelActivityType{
    -1, 2, 1, 0, "Error: TLHconverter, not valid vrel printer activity type", F, __LINE__};
const ShiftTable kVrelUserSeverity{
    -1, 2, 1, 0, "Invalid value of IMediaSystemStatusVrel::TLH_SeverityUserReportedStatus!", P, __LINE__};

// Listed as pairs because 100 stands apart from 0 to 2; one range from 0 to 100 would also accept
// 3 to 99.
const EnumPair kAlertSeverityPairs[] = {{0, 0}, {1, 1}, {2, 2}, {100, 100}};
// The 4 is the number of pairs above and must change with them. A severity of 3 matches no pair
// and becomes 100, just like a listed 100.
const PairTable kAlertSeverity{
    kAlertSeverityPairs, 4, 100, "TLHconverter: Invalid value of IAlertSnapshot::Severity!", P, __LINE__};

}  // namespace

int32_t fromTLToVrel(OptionalEnum<PrinterStatus> value) {
    return convert(kPrinterStatus, value.value);
}

int32_t fromTLToVrel(OptionalEnum<DeviceStatusSeverity> value) {
    return convert(kSeverity, value.value);
}

int32_t fromTLToVrel(OptionalEnum<PrinterStatusLegacyCategory> value) {
    return convert(kLegacyCategory, value.value);
}

int32_t fromTLToVrel(OptionalEnum<DeviceActivityName> value) {
    return convert(kActivityName, value.value);
}

int32_t fromTLToVrel(OptionalEnum<DeviceActivityType> value) {
    return convert(kActivityType, value.value);
}

int32_t fromTLToVrel(Tolvane::IAlertSnapshot::Severity value) {
    return convert(kAlertSeverity, static_cast<int32_t>(value));
}

int32_t fromTLToVrel(OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus> value) {
    return convert(kUserSeverity, value.value);
}

// The caller names the model type, since an int32_t argument alone cannot select the table.
template <>
OptionalEnum<PrinterStatus> fromVrelToTL<PrinterStatus>(int32_t value) {
    return toModel<PrinterStatus>(kVrelPrinterStatus, value);
}

template <>
OptionalEnum<DeviceStatusSeverity> fromVrelToTL<DeviceStatusSeverity>(int32_t value) {
    return toModel<DeviceStatusSeverity>(kVrelSeverity, value);
}

template <>
OptionalEnum<PrinterStatusLegacyCategory> fromVrelToTL<PrinterStatusLegacyCategory>(int32_t value) {
    return toModel<PrinterStatusLegacyCategory>(kVrelLegacyCategory, value);
}

template <>
OptionalEnum<DeviceActivityName> fromVrelToTL<DeviceActivityName>(int32_t value) {
    return toModel<DeviceActivityName>(kVrelActivityName, value);
}

template <>
OptionalEnum<DeviceActivityType> fromVrelToTL<DeviceActivityType>(int32_t value) {
    return toModel<DeviceActivityType>(kVrelActivityType, value);
}

// Client 2 gives model 3; client 3 lies past the range and gives 0.
template <>
OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>
fromVrelToTL<ISeverityUserReportedStatus::SeverityUserReportedStatus>(int32_t value) {
    return toModel<ISeverityUserReportedStatus::SeverityUserReportedStatus>(kVrelUserSeverity, value);
}

}  // namespace TLHconverter
