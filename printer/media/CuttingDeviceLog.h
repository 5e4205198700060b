// The change-log blocks of cutting devices and cutter modules: level-1
// records of the printer's category under the "(InDev )" tag. Each block holds
// the log lock for its lines, so the getters it calls take element locks
// after the log lock, never before. Null elements write nothing.
#ifndef ZVTL_PRINTER_CUTTINGDEVICELOG_H
#define ZVTL_PRINTER_CUTTINGDEVICELOG_H

#include <string>

#include "printer/media/IMediaSystemStatus.h"

// The whole device: static part, snapshot (without header) and modules, "}".
void dumpCuttingDevice(IMediaSystemStatus::ICuttingDevice* device, const std::string& printerName);
void dumpCuttingDeviceSnapshot(IMediaSystemStatus::ICuttingDeviceSnapshot* snapshot, bool withHeader,
                               const std::string& printerName);
void dumpCutterModuleSnapshot(IMediaSystemStatus::ICutterModuleSnapshot* snapshot,
                              const std::string& printerName, bool withParentLine);

#endif
