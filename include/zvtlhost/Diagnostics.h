// The diagnostic dumps: readable blocks of lines about the client objects
// that the library hands out, written into the library's dump log, and two
// one-line reports for a client that writes its own lines among them.
//
//   TLBpub_showIdentification(handle.identification, "P1");
//
// Threads: every function may run on any client thread, also inside a
// subscriber callback, but never inside the log callback. The lines of one
// dump section stay together. A null object writes nothing and leaves the
// dump lock free (the identification dump writes its "does not implement"
// line). The cutting-device dumps and the raw status-bit lines of the
// snapshot dumps go to the core log, at its threshold.
//
// C++ interface: the client must be built with the same C++ standard library
// ABI as the library (a client with another std::string ABI fails to link).
#ifndef ZVTLHOST_DIAGNOSTICS_H
#define ZVTLHOST_DIAGNOSTICS_H

#include <string>

#include "zvtlhost/Discovery.h"
#include "zvtlhost/Export.h"
#include "zvtlhost/IDeviceStatusVrel.h"
#include "zvtlhost/IIdentificationVrel.h"
#include "zvtlhost/IInkSystemStatusVrel.h"
#include "zvtlhost/IMediaSystemStatusVrel.h"
#include "zvtlhost/IPrinterMaintenanceStatusVrel.h"
#include "zvtlhost/IPrintheadsSystemVrel.h"

// "(InDev )" + the printer column + text, at level 0, to the dump log's
// callback (or standard output). Threads: any thread, but not from inside a
// log callback: a line written there is delivered with the next dump.
ZVTL_API void TLBpub_showMediaInputItem(const std::string& text, const std::string& printer);

// "(OutDev)" + the printer column + text, at level 0. Threads: as above.
ZVTL_API void TLBpub_showMediaOutputItem(const std::string& text, const std::string& printer);

// Version, names, machine width and feature groups, at level 1.
ZVTL_API void TLBpub_showIdentification(IIdentificationVrel* identification, const std::string& printer);
// Most relevant status and severity, then the legacy message or the status list.
ZVTL_API void TLBpub_showDeviceStatusOverview(IDeviceStatusVrel::IStatusSnapshot::IStatusOverview* overview,
                                              const std::string& printer);
// The most relevant activity and the activity list.
ZVTL_API void TLBpub_showDeviceStatusActivitiesOverview(IDeviceStatusVrel::IStatusSnapshot* snapshot,
                                                        bool changed, const std::string& printer);
// One level-0 line about a printer found by discovery; the callback form
// adds the address.
ZVTL_API void TLBpub_showDiscoveredPrinter(IDiscovery::IDiscoveredPrinter* printer, bool callback);

// An input device's block: ids, installation type, roll and switch flags,
// drawer name, paper limits and margins.
ZVTL_API void TLBpub_showMediaInput(IMediaSystemStatusVrel::IInputDevice* device, const std::string& printer);
// An input-device snapshot: dynamic properties, supported outputs, media,
// status (raw bits to the core log) and the compatible output devices.
ZVTL_API void TLBpub_showMediaInputSnapshot(IMediaSystemStatusVrel::IInputDeviceSnapshot* snapshot,
                                            const char* indent, bool changed, const std::string& printer);
// A drawer's name, id and position.
ZVTL_API void TLBpub_showDrawer(IMediaSystemStatusVrel::IDrawer* drawer, const std::string& printer);
// A drawer's status bits (to the core log) and their names.
ZVTL_API void TLBpub_showDrawerSnapshot(IMediaSystemStatusVrel::IDrawerSnapshot* snapshot, bool changed,
                                        const std::string& printer);

// An output device's type and ids.
ZVTL_API void TLBpub_showMediaOutput(IMediaSystemStatusVrel::IOutputDevice* device,
                                     const std::string& printer);
// An output device's identification, folder limits and outbins.
ZVTL_API void TLBpub_showMediaOutputInstalledInfo(IMediaSystemStatusVrel::IOutputDevice* device,
                                                  const std::string& printer);
// An output-device snapshot: dynamic properties, folder data and status.
ZVTL_API void TLBpub_showMediaOutputSnapshot(IMediaSystemStatusVrel::IOutputDeviceSnapshot* snapshot,
                                             bool changed, const std::string& printer);
// An outbin's working parameters and static properties.
ZVTL_API void TLBpub_showMediaOutbin(IMediaSystemStatusVrel::IOutbin* outbin, const std::string& printer);
// A fixed placeholder block for an outbin snapshot.
ZVTL_API void TLBpub_showMediaOutbinSnapshot(IMediaSystemStatusVrel::IOutbinSnapshot* snapshot, bool changed,
                                             const std::string& printer);
// A cutting device, or its snapshot, into the core log (not the dump log).
ZVTL_API void TLBpub_showMediaCuttingDevice(IMediaSystemStatusVrel::ICuttingDevice* device,
                                            const std::string& printer);
ZVTL_API void TLBpub_showMediaCuttingSnapshot(IMediaSystemStatusVrel::ICuttingDeviceSnapshot* snapshot,
                                              bool changed, const std::string& printer);

// An ink slot and, when present, its supply; indent opens every line.
ZVTL_API void TLBpub_showInkSlot(IInkSystemStatusVrel::ISlot* slot, const char* indent,
                                 const std::string& printer);
// An ink slot group and its cumulative ink.
ZVTL_API void TLBpub_showInkSlotGroup(IInkSystemStatusVrel::ISlotGroup* group, const std::string& printer);
// A supply group's capacity, level and user status; the snapshot stays the caller's.
ZVTL_API void TLBpub_showInkSupplyGroupSnapshot(IInkSystemStatusVrel::ISupplyGroupSnapshot* snapshot,
                                                bool changed, const std::string& printer);

// A printhead slot and its printhead, at level 0; the four raw status sets
// go to the core log at level 1. indent opens every line.
ZVTL_API void TLBpub_showPHSlot(IPrintheadsSystemVrel::IPrintheadSlot* slot, const char* indent,
                                const std::string& printer);

// One maintenance snapshot as a block, at level 0; indent opens every line.
ZVTL_API void TLBpub_showMaintenanceFilter(IPrinterMaintenanceStatusVrel::IFilterSnapshot* snapshot,
                                           const char* indent, const std::string& printer);
ZVTL_API void TLBpub_showMaintenanceTank(IPrinterMaintenanceStatusVrel::ILiquidTankSnapshot* snapshot,
                                         const char* indent, const std::string& printer);
ZVTL_API void TLBpub_showMaintenanceCartridge(IPrinterMaintenanceStatusVrel::ICartridgeSnapshot* snapshot,
                                              const char* indent, const std::string& printer);
ZVTL_API void TLBpub_showMaintenancePreventiveKit(
    IPrinterMaintenanceStatusVrel::IPreventiveKitSnapshot* snapshot, const char* indent,
    const std::string& printer);
ZVTL_API void TLBpub_showMaintenanceCondensateCollector(
    IPrinterMaintenanceStatusVrel::ICondensateCollectorSnapshot* snapshot, const char* indent,
    const std::string& printer);
ZVTL_API void TLBpub_showMaintenanceAirflowsKit(IPrinterMaintenanceStatusVrel::IAirflowsKitSnapshot* snapshot,
                                                const char* indent, const std::string& printer);

#endif
