// The change-log blocks of output devices and outbins: level-1 records of the
// printer's category under the "(OutDev)" tag. Each block holds the log lock
// for its lines, so the getters it calls take element locks after the log
// lock, never before. Null elements write nothing.
#ifndef ZVTL_PRINTER_OUTPUTDEVICELOG_H
#define ZVTL_PRINTER_OUTPUTDEVICELOG_H

#include <string>

#include "printer/media/IMediaSystemStatus.h"

// The ids of a newly created device.
void dumpOutputDevice(IMediaSystemStatus::IOutputDevice* device, const std::string& printerName);
// The identification, a folder's properties (in millimetres) and the outbins.
void dumpOutputDeviceInstalledInfo(IMediaSystemStatus::IOutputDevice* device, const std::string& printerName);
void dumpOutbin(IMediaSystemStatus::IOutbin* outbin, const std::string& printerName);
// The dynamic state, with a folder's properties as stored.
void dumpOutputDeviceSnapshot(IMediaSystemStatus::IOutputDeviceSnapshot* snapshot, bool withHeader,
                              const std::string& printerName);

#endif
