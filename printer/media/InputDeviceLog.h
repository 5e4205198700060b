// The change-log blocks of input devices and drawers, and the device status
// lines that the output-device block shares. Every line is a level-1 record
// of the printer's category under the "(InDev )" tag ("(OutDev)" for an output
// device's status lines). A block holds the log lock for its lines, so the
// getters it calls take element locks after the log lock, never before.
//
// The input-device and drawer blocks stay open: the writer that created the
// element follows them with the element's snapshot block (without header)
// and closes them with its own "}" line.
#ifndef ZVTL_PRINTER_INPUTDEVICELOG_H
#define ZVTL_PRINTER_INPUTDEVICELOG_H

#include <string>

#include "printer/media/IMediaSystemStatus.h"

void dumpInputDevice(IMediaSystemStatus::IInputDevice* device, const std::string& printerName);
void dumpInputDeviceSnapshot(IMediaSystemStatus::IInputDeviceSnapshot* snapshot, bool withHeader,
                             const std::string& printerName);
void dumpDrawer(IMediaSystemStatus::IDrawer* drawer, const std::string& printerName);
void dumpDrawerSnapshot(IMediaSystemStatus::IDrawerSnapshot* snapshot, bool withHeader,
                        const std::string& printerName);

// The status lines of the input device when its snapshot is given, else of
// the output device.
void logDeviceStatusLines(IMediaSystemStatus::IInputDeviceSnapshot* inputSnapshot,
                          IMediaSystemStatus::IOutputDeviceSnapshot* outputSnapshot,
                          const std::string& printerName);
// The compatible-output-devices lines; the caller holds the log lock and
// flushes after them.
void logCompatibleOutputDevices(IMediaSystemStatus::IInputDeviceSnapshot* snapshot,
                                const std::string& printerName);

#endif
