// The device-status, alert-severity and user-reported-severity conversions,
// one table per operation and direction: the first, an interior and the
// last listed value, and the first unlisted one with its fallback and its
// assertion (formatted for the device status, plain for the severities).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "vrelkit/PrinterVrel/status/StatusConverter.h"
#include "vrelkit/core/ConversionRow.h"

namespace {

using Severity = ISeverityUserReportedStatus::SeverityUserReportedStatus;

// Gives the alert severity the same integer-to-integer shape as the other conversions, so that one
// table type fits them all. The cast lets rows pass numbers that are no listed severity, such as 3
// and -1, which is how the fallback is reached.
int64_t alertSeverity(int64_t value) {
    return TLHconverter::fromTLToVrel(static_cast<Tolvane::IAlertSnapshot::Severity>(value));
}

// These five texts belong to the model-to-client direction of the device status. The rows pass
// them through formatted(), because these conversions report through the formatted kind of
// assertion; comparing the bare text would test the wrong kind.
const char kStatus[] = "Error: TLHconverter, not valid printer status";
const char kSeverity[] = "Error: TLHconverter, not valid printer status severity";
const char kCategory[] = "Error: TLHconverter, not valid printer status legacy category";
const char kName[] = "Error: TLHconverter, not valid printer activity name";
const char kType[] = "Error: TLHconverter, not valid printer activity type";
// The opposite direction has its own five texts, which differ by the word vrel. A conversion that
// reported the text of the wrong direction would therefore fail its row.
const char kVrelStatus[] = "Error: TLHconverter, not valid vrel printer status";
const char kVrelSeverity[] = "Error: TLHconverter, not valid vrel printer status severity";
const char kVrelCategory[] = "Error: TLHconverter, not valid vrel printer status legacy category";
const char kVrelName[] = "Error: TLHconverter, not valid vrel printer activity name";
const char kVrelType[] = "Error: TLHconverter, not valid vrel printer activity type";
// The three severity texts from here on are used as they stand, without formatted(), since these
// conversions assert with plain text.
const char kAlert[] = "TLHconverter: Invalid value of IAlertSnapshot::Severity!";
const char kUser[] = "Invalid value of ISeverityUserReportedStatus::SeverityUserReportedStatus!";
const char kVrelUser[] = "Invalid value of IMediaSystemStatusVrel::TLH_SeverityUserReportedStatus!";

// One body serves both instantiations below. Their prefixes keep the generated test names apart
// where a table name, such as PrinterStatus, occurs in both directions. A row holds a label, the
// input and the expected output, then optionally the assertion text and a converter that replaces
// the table's own for that row. A row with no text, or an empty one, stands for a silent
// conversion, so a new unlisted value needs its text.
TEST_P(ConversionTest, EveryRowGivesItsValueAndOnlyUnlistedValuesAssert) {
    expectTable(GetParam());
}

// Apart from the alert severity, the client number is the model number less one: Awake goes from 1
// to 0, TurnOff from 4 to 3, and model 0 becomes -1. Fallbacks differ by type: an unlisted status
// gives 8, a legacy category or user-reported severity -1, and a device severity, activity name or
// activity type 0. Status 9 and unlisted 10 both give 8, so only the assertion tells them apart.
// Alert severities keep their number; 100 passes silently, while 3 gives 100 with an assertion.
INSTANTIATE_TEST_SUITE_P(
    ModelToClient, ConversionTest,
    ::testing::Values(table("PrinterStatus", toClient<PrinterStatus>(),
                            {{"UnknownByTLH", 0, -1},
                             {"Awake", 1, 0},
                             {"TurnOff", 4, 3},
                             {"NotInitialized, silently", 9, 8},
                             {"first unlisted", 10, 8, formatted(kStatus)},
                             {"negative", -1, 8, formatted(kStatus)},
                             {"WithAlerts held invalid converts by value", 6, 5, "",
                              heldInvalidToClient<PrinterStatus>()}}),
                      table("DeviceStatusSeverity", toClient<DeviceStatusSeverity>(),
                            {{"UnknownByTLH", 0, -1},
                             {"Warning", 2, 1},
                             {"Severe", 4, 3},
                             {"first unlisted reads as Ok", 5, 0, formatted(kSeverity)}}),
                      table("PrinterStatusLegacyCategory", toClient<PrinterStatusLegacyCategory>(),
                            {{"Unknown by TLH", 0, -1},
                             {"user-reported-info", 3, 2},
                             {"user-reported-working", 6, 5},
                             {"first unlisted", 7, -1, formatted(kCategory)}}),
                      table("DeviceActivityName", toClient<DeviceActivityName>(),
                            {{"UnknownByTLH", 0, -1},
                             {"DeviceReshiping", 7, 6},
                             {"CheckingPrinter", 15, 14},
                             {"first unlisted is NoActivity", 16, 0, formatted(kName)}}),
                      table("DeviceActivityType", toClient<DeviceActivityType>(),
                            {{"UnknownByTLH", 0, -1},
                             {"System", 1, 0},
                             {"UserInteractive", 3, 2},
                             {"first unlisted is System", 4, 0, formatted(kType)},
                             {"unlisted held invalid", -4, 0, formatted(kType),
                              heldInvalidToClient<DeviceActivityType>()}}),
                      table("AlertSeverity", alertSeverity,
                            {{"informative", 0, 0},
                             {"warning", 1, 1},
                             {"error", 2, 2},
                             {"outside the schema's list passes", 100, 100},
                             {"first unlisted gives 100, plain", 3, 100, kAlert},
                             {"negative", -1, 100, kAlert}}),
                      table("SeverityUserReportedStatus", toClient<Severity>(),
                            {{"Unknown By TLH", 0, -1},
                             {"Informative", 1, 0},
                             {"Error", 3, 2},
                             {"first unlisted, plain", 4, -1, kUser}})),
    tableName);

// This direction adds one: client 3 becomes model 4, and -1 becomes model 0 without an assertion.
// Every unlisted value also falls back to 0, whatever the type, so the assertion is all that
// separates it from a genuine -1. The fallbacks of the two directions do not mirror each other:
// unlisted model status 10 becomes client 8, which converts back to 9. The first unlisted value is
// always one past the highest client number, for example 9 after NotInitialized at 8. The alert
// severity has no table here.
INSTANTIATE_TEST_SUITE_P(ClientToModel, ConversionTest,
                         ::testing::Values(table("PrinterStatus", toModel<PrinterStatus>(),
                                                 {{"-1 is model 0, valid", -1, 0},
                                                  {"TurnOff", 3, 4},
                                                  {"NotInitialized", 8, 9},
                                                  {"first unlisted", 9, 0, formatted(kVrelStatus)}}),
                                           table("DeviceStatusSeverity", toModel<DeviceStatusSeverity>(),
                                                 {{"-1", -1, 0},
                                                  {"Warning", 1, 2},
                                                  {"Severe", 3, 4},
                                                  {"first unlisted", 4, 0, formatted(kVrelSeverity)},
                                                  {"below the range", -2, 0, formatted(kVrelSeverity)}}),
                                           table("PrinterStatusLegacyCategory",
                                                 toModel<PrinterStatusLegacyCategory>(),
                                                 {{"-1", -1, 0},
                                                  {"user-reported-info", 2, 3},
                                                  {"user-reported-working", 5, 6},
                                                  {"first unlisted", 6, 0, formatted(kVrelCategory)}}),
                                           table("DeviceActivityName", toModel<DeviceActivityName>(),
                                                 {{"-1", -1, 0},
                                                  {"DeviceReshiping", 6, 7},
                                                  {"CheckingPrinter", 14, 15},
                                                  {"first unlisted", 15, 0, formatted(kVrelName)}}),
                                           table("DeviceActivityType", toModel<DeviceActivityType>(),
                                                 {{"-1", -1, 0},
                                                  {"System", 0, 1},
                                                  {"UserInteractive", 2, 3},
                                                  {"first unlisted", 3, 0, formatted(kVrelType)}}),
                                           table("SeverityUserReportedStatus", toModel<Severity>(),
                                                 {{"-1", -1, 0},
                                                  {"Informative", 0, 1},
                                                  {"Error", 2, 3},
                                                  {"first unlisted, plain", 3, 0, kVrelUser}})),
                         tableName);

}  // namespace
