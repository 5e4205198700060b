/*
 * Gives the device status enums their texts, one table for each enum, with one toString overload
 * choosing the table by argument type. The numbers in the tables are written by hand and must
 * match the enumerators in the header. A value added there without a row here turns into empty
 * text.
 */
#include "printer/status/DeviceStatusTypes.h"

#include "printer/core/EnumText.h"

namespace {

// Texts are the enumerator names without their common start: 7 gives "BusyWithActivities", and
// with the prefix "PrinterStatus" the full enumerator name.
const EnumName kPrinterStatusNames[] = {
    {0, FallbackText::kUnknownByTLHJoined},
    {1, "Awake"},
    {2, "Sleep"},
    {3, "Unreachable"},
    {4, "TurnOff"},
    {5, "LegacyUserReportedTopLevelStatus"},
    {6, "WithAlerts"},
    {7, "BusyWithActivities"},
    {8, "WithSystemErrors"},
    {9, "NotInitialized"},
};

const EnumName kSeverityNames[] = {
    {0, FallbackText::kUnknownByTLHJoined}, {1, "Ok"}, {2, "Warning"}, {3, "Error"}, {4, "Severe"},
};

// Unlike the other tables, the fallback here is the spaced text, and the names are lower-case
// phrases: 4 gives "user-reported-warning", not "Warning".
const EnumName kLegacyCategoryNames[] = {
    {0, FallbackText::kUnknownbyTLH}, {1, "user-reported-ready"},   {2, "user-reported-vormela"},
    {3, "user-reported-info"},        {4, "user-reported-warning"}, {5, "user-reported-error"},
    {6, "user-reported-working"},
};

const EnumName kActivityTypeNames[] = {
    {0, FallbackText::kUnknownByTLHJoined},
    {1, "System"},
    {2, "UserBackground"},
    {3, "UserInteractive"},
};

// These texts go into the activity log lines, so changing one changes the log output.
const EnumName kActivityNames[] = {
    {0, FallbackText::kUnknownByTLHJoined},
    {1, "NoActivity"},
    {2, "Processing"},
    {3, "Printing"},
    {4, "Scanning"},
    {5, "ReplacingConsumables"},
    {6, "DeviceMaintenance"},
    {7, "DeviceReshiping"},
    {8, "DeviceOptimizing"},
    {9, "Upgrade"},
    {10, "InstallingAccessory"},
    {11, "PreparingToPrint"},
    {12, "Drying"},
    {13, "TerminatingPrint"},
    {14, "CancellingPrint"},
    {15, "CheckingPrinter"},
};

}  // namespace

// The overload is picked at compile time; a plain integer must first be turned into the right
// enum.
std::string toString(PrinterStatus value, const std::string& prefix) {
    return enumToString(kPrinterStatusNames, value, prefix);
}
std::string toString(DeviceStatusSeverity value, const std::string& prefix) {
    return enumToString(kSeverityNames, value, prefix);
}
std::string toString(PrinterStatusLegacyCategory value, const std::string& prefix) {
    return enumToString(kLegacyCategoryNames, value, prefix);
}
std::string toString(DeviceActivityType value, const std::string& prefix) {
    return enumToString(kActivityTypeNames, value, prefix);
}
std::string toString(DeviceActivityName value, const std::string& prefix) {
    return enumToString(kActivityNames, value, prefix);
}
