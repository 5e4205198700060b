// Names of the media-system enumerations of input devices, drawers and
// cutting devices, of the output-device kinds and of the overall media-system
// state; and the parsers of the cutter-module texts that printers report.
// Each toString gives prefix + name, or the empty text for a value the table
// does not know.
#ifndef ZVTL_PRINTER_MEDIASYSTEMTEXT_H
#define ZVTL_PRINTER_MEDIASYSTEMTEXT_H

#include <string>

#include "printer/core/OptionalEnum.h"
#include "printer/media/IMediaSystemStatus.h"
#include "printer/media/IMediaSystemTypes.h"

std::string toString(IMediaSystemTypes::OutputDeviceType value, const std::string& prefix);
std::string toString(MediaSystemStatus value, const std::string& prefix);
std::string toString(InputDeviceUserReportedStatus value, const std::string& prefix);
std::string toString(IMediaSystemTypes::InstallationType value, const std::string& prefix);
std::string toString(IMediaSystemTypes::InputType value, const std::string& prefix);
std::string toString(IMediaSystemTypes::InputId value, const std::string& prefix);
std::string toString(IMediaSystemStatus::CuttingDeviceIdentifier value, const std::string& prefix);
std::string toString(IMediaSystemStatus::CuttingDeviceType value, const std::string& prefix);
std::string toString(IMediaSystemStatus::CuttingDeviceState value, const std::string& prefix);
std::string toString(IMediaSystemStatus::CutterModuleState value, const std::string& prefix);
std::string toString(CutterModuleIdentifier value, const std::string& prefix);
std::string toString(IMediaSystemStatus::CuttingDeviceUserReportedStatusValues value,
                     const std::string& prefix);
std::string toString(IMediaSystemStatus::CutterModuleUserReportedStatusValues value,
                     const std::string& prefix);

// Exact, case-sensitive match of prefix + name; out is left unchanged and the
// result is false when nothing matches.
bool fromString(OptionalEnum<CutterModuleIdentifier>& out, const std::string& text,
                const std::string& prefix);
bool fromString(OptionalEnum<IMediaSystemStatus::CutterModuleUserReportedStatusValues>& out,
                const std::string& text, const std::string& prefix);

#endif
