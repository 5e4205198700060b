// The device status's change-log blocks, written by the device-status
// setters after each write. Each runs on the caller's thread, holds the log
// lock for its whole block and reads the status through its getters.
#ifndef ZVTL_PRINTER_DEVICESTATUSLOG_H
#define ZVTL_PRINTER_DEVICESTATUSLOG_H

#include <string>

#include "printer/status/DeviceSnapshotImpl.h"
#include "printer/status/IDeviceStatus.h"

// Top-level status and severity, the legacy message of a legacy printer and
// the reported device statuses.
void dumpDeviceStatus(const Tolvane::IDeviceStatus::IStatusSnapshot::IStatusOverview* overview,
                      const std::string& printerName);
// The most relevant activity (or a warning line when there is none) and the
// activity list.
void dumpDeviceStatusActivities(const Tolvane::IDeviceStatus::IStatusSnapshot* snapshot,
                                const std::string& printerName);
// The activities ready to run.
void dumpReadyToExecuteActivities(const Tolvane::DeviceSnapshotImpl* snapshot,
                                  const std::string& printerName);

#endif
