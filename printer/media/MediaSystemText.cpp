/*
 * Gives the media-system enumerations their texts through constant number-to-name tables, which
 * the toString overloads hand to the shared enumToString. The two cutter-module parsers read their
 * tables in the other direction, so they expect the same names and prefix that toString writes.
 * Nothing here keeps state or takes a lock.
 */
#include "printer/media/MediaSystemText.h"

#include "printer/core/EnumText.h"

namespace {

// The fallback row is -1 here because 0 is a real kind, "bin"; tables whose real values start at 1
// use 0 for it.
const EnumName kOutputDeviceTypeNames[] = {
    {-1, FallbackText::kUnknownByTLH}, {0, "bin"}, {1, "stacker"}, {2, "takeUpReel"}, {3, "folder"},
    {4, "genericAccessory"},
};

// Value 1, "not-initialized", is a state of its own, apart from the fallback row 0.
const EnumName kMediaSystemStatusNames[] = {
    {0, FallbackText::kUnknownByTLH},
    {1, "not-initialized"},
    {2, "initializing"},
    {3, "checking"},
    {4, "no-media"},
    {5, "printing"},
    {6, "ready"},
    {7, "error"},
};

// These names are separate from the status-bit names of InputDeviceStatusSet: "OutOfmedia" here,
// "out-of-media" there. A search through the logs needs the exact spelling of each.
const EnumName kInputDeviceUserReportedStatusNames[] = {
    {0, FallbackText::kUnknownByTLH},
    {1, "LeverLifted"},
    {2, "Checking"},
    {3, "Initializing"},
    {4, "HardwareError"},
    {5, "BadMediaMovements"},
    {6, "ProduceBadLengthPlots"},
    {7, "InvalidLength"},
    {8, "IncorrectlyLoaded"},
    {9, "GenericError"},
    {10, "MediaLengthConsumed"},
    {11, "OutOfmedia"},
    {12, "NoMedia"},
    {13, "Uninstalled"},
    {14, "CalibrationPending"},
    {15, "AlmostOutOfMedia"},
    {16, "StandBy"},
    {17, "Ok"},
    {18, "Disabled"},
    {19, "NotInitialized"},
    {20, "EndOfRoll"},
    {21, "ComError"},
    {22, "Uncuttable"},
    {23, "Sensitive"},
    {24, "Unhooked"},
};

const EnumName kInstallationTypeNames[] = {
    {0, FallbackText::kUnknownByTLH},
    {1, "built-in"},
    {2, "user-installable"},
    {3, "service-installable"},
};

const EnumName kInputTypeNames[] = {
    {-1, FallbackText::kUnknownByTLH}, {0, "roll"}, {1, "sheet"}, {2, "manual"}, {3, "rigid-table"},
    {4, "Multi-sheet-tray"},
};

// The roll numbers run two behind the values: 3 is "Roll1" and 8 is "Roll6", while 2 is a plain
// "Roll" without a number. The trays start at 10 with "Tray1".
const EnumName kInputIdNames[] = {
    {0, FallbackText::kUnknownByTLH},
    {1, "Default"},
    {2, "Roll"},
    {3, "Roll1"},
    {4, "Roll2"},
    {5, "Roll3"},
    {6, "Roll4"},
    {7, "Roll5"},
    {8, "Roll6"},
    {9, "ManualSheet"},
    {10, "Tray1"},
    {11, "Tray2"},
    {12, "Rigid"},
};

const EnumName kCuttingDeviceIdentifierNames[] = {
    {-1, FallbackText::kUnknownByTLH},
    {0, "HorizontalCutter0"},
    {1, "VerticalCutter0"},
};

const EnumName kCuttingDeviceTypeNames[] = {
    {-1, FallbackText::kUnknownByTLH},
    {0, "x-axis"},
    {1, "y-axis"},
    {2, "x-y-axis"},
};

// Cutting devices and cutter modules share the state names.
const EnumName kCuttingStateNames[] = {
    {-1, FallbackText::kUnknownByTLH},
    {0, "not-initialized"},
    {1, "ok"},
    {2, "error"},
};

// Read both ways: toString writes these names and fromString matches them, so a changed text also
// changes what the parser accepts.
const EnumName kCutterModuleIdentifierNames[] = {
    {-1, FallbackText::kUnknownByTLH},
    {0, "CutterModule0"},
    {1, "CutterModule1"},
};

const EnumName kCuttingDeviceUserReportedStatusNames[] = {
    {0, FallbackText::kUnknownbyTLH},
    {1, "Ready"},
    {2, "CheckPending"},
    {3, "Disabled"},
    {4, "HardwareError"},
    {5, "AnyModuleNotPresent"},
    {6, "CalibrationPending"},
    {7, "NotInitialized"},
};

// Like the module identifiers, these names serve both toString and fromString.
const EnumName kCutterModuleUserReportedStatusNames[] = {
    {0, FallbackText::kUnknownbyTLH},
    {1, "Ready"},
    {2, "HardwareError"},
    {3, "NotPresent"},
};

}  // namespace

std::string toString(IMediaSystemTypes::OutputDeviceType value, const std::string& prefix) {
    return enumToString(kOutputDeviceTypeNames, value, prefix);
}

std::string toString(MediaSystemStatus value, const std::string& prefix) {
    return enumToString(kMediaSystemStatusNames, value, prefix);
}

std::string toString(InputDeviceUserReportedStatus value, const std::string& prefix) {
    return enumToString(kInputDeviceUserReportedStatusNames, value, prefix);
}

std::string toString(IMediaSystemTypes::InstallationType value, const std::string& prefix) {
    return enumToString(kInstallationTypeNames, value, prefix);
}

std::string toString(IMediaSystemTypes::InputType value, const std::string& prefix) {
    return enumToString(kInputTypeNames, value, prefix);
}

std::string toString(IMediaSystemTypes::InputId value, const std::string& prefix) {
    return enumToString(kInputIdNames, value, prefix);
}

std::string toString(IMediaSystemStatus::CuttingDeviceIdentifier value, const std::string& prefix) {
    return enumToString(kCuttingDeviceIdentifierNames, value, prefix);
}

std::string toString(IMediaSystemStatus::CuttingDeviceType value, const std::string& prefix) {
    return enumToString(kCuttingDeviceTypeNames, value, prefix);
}

// This overload and the next share one table, so a new row in kCuttingStateNames changes the texts
// of cutting devices and cutter modules alike.
std::string toString(IMediaSystemStatus::CuttingDeviceState value, const std::string& prefix) {
    return enumToString(kCuttingStateNames, value, prefix);
}

std::string toString(IMediaSystemStatus::CutterModuleState value, const std::string& prefix) {
    return enumToString(kCuttingStateNames, value, prefix);
}

std::string toString(CutterModuleIdentifier value, const std::string& prefix) {
    return enumToString(kCutterModuleIdentifierNames, value, prefix);
}

std::string toString(IMediaSystemStatus::CuttingDeviceUserReportedStatusValues value,
                     const std::string& prefix) {
    return enumToString(kCuttingDeviceUserReportedStatusNames, value, prefix);
}

std::string toString(IMediaSystemStatus::CutterModuleUserReportedStatusValues value,
                     const std::string& prefix) {
    return enumToString(kCutterModuleUserReportedStatusNames, value, prefix);
}

// The -1 is the number of this table's fallback row. With prefix "x." the text "x.CutterModule1"
// gives value 1, while "CutterModule1" or "x.cuttermodule1" matches nothing.
bool fromString(OptionalEnum<CutterModuleIdentifier>& out, const std::string& text,
                const std::string& prefix) {
    return enumFromString(kCutterModuleIdentifierNames, -1, out, text, prefix);
}

// Passes 0 where the identifier parser passes -1, because the fallback row of this table is
// numbered 0. Renumbering that row means changing this argument too.
bool fromString(OptionalEnum<IMediaSystemStatus::CutterModuleUserReportedStatusValues>& out,
                const std::string& text, const std::string& prefix) {
    return enumFromString(kCutterModuleUserReportedStatusNames, 0, out, text, prefix);
}
