// Enumerations of the device status: the printer's top-level status, its
// severity, the category of a legacy status message, and the type and name
// of a device activity; each with its text (fallback "UnknownByTLH", the
// legacy category "Unknown by TLH").
#ifndef ZVTL_PRINTER_DEVICESTATUSTYPES_H
#define ZVTL_PRINTER_DEVICESTATUSTYPES_H

#include <cstdint>
#include <string>

enum PrinterStatus : int32_t {
    PrinterStatusUnknownByTLH = 0,
    PrinterStatusAwake = 1,
    PrinterStatusSleep = 2,
    PrinterStatusUnreachable = 3,
    PrinterStatusTurnOff = 4,
    PrinterStatusLegacyUserReportedTopLevelStatus = 5,
    PrinterStatusWithAlerts = 6,
    PrinterStatusBusyWithActivities = 7,
    PrinterStatusWithSystemErrors = 8,
    PrinterStatusNotInitialized = 9,
};

enum DeviceStatusSeverity : int32_t {
    DeviceStatusSeverityUnknownByTLH = 0,
    DeviceStatusSeverityOk = 1,
    DeviceStatusSeverityWarning = 2,
    DeviceStatusSeverityError = 3,
    DeviceStatusSeveritySevere = 4,
};

enum PrinterStatusLegacyCategory : int32_t {
    PrinterStatusLegacyCategoryUnknownByTLH = 0,
    PrinterStatusLegacyCategoryReady = 1,
    PrinterStatusLegacyCategoryVormela = 2,
    PrinterStatusLegacyCategoryInfo = 3,
    PrinterStatusLegacyCategoryWarning = 4,
    PrinterStatusLegacyCategoryError = 5,
    PrinterStatusLegacyCategoryWorking = 6,
};

enum DeviceActivityType : int32_t {
    DeviceActivityTypeUnknownByTLH = 0,
    DeviceActivityTypeSystem = 1,
    DeviceActivityTypeUserBackground = 2,
    DeviceActivityTypeUserInteractive = 3,
};

enum DeviceActivityName : int32_t {
    DeviceActivityNameUnknownByTLH = 0,
    DeviceActivityNameNoActivity = 1,
    DeviceActivityNameProcessing = 2,
    DeviceActivityNamePrinting = 3,
    DeviceActivityNameScanning = 4,
    DeviceActivityNameReplacingConsumables = 5,
    DeviceActivityNameDeviceMaintenance = 6,
    DeviceActivityNameDeviceReshiping = 7,
    DeviceActivityNameDeviceOptimizing = 8,
    DeviceActivityNameUpgrade = 9,
    DeviceActivityNameInstallingAccessory = 10,
    DeviceActivityNamePreparingToPrint = 11,
    DeviceActivityNameDrying = 12,
    DeviceActivityNameTerminatingPrint = 13,
    DeviceActivityNameCancellingPrint = 14,
    DeviceActivityNameCheckingPrinter = 15,
};

// prefix + name; the empty text for a value outside the table.
std::string toString(PrinterStatus value, const std::string& prefix);
std::string toString(DeviceStatusSeverity value, const std::string& prefix);
std::string toString(PrinterStatusLegacyCategory value, const std::string& prefix);
std::string toString(DeviceActivityType value, const std::string& prefix);
std::string toString(DeviceActivityName value, const std::string& prefix);

#endif
