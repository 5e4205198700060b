// The exported diagnostic dumps and one-line reporters of the dump log.
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"
#include "vrelkit/PrinterVrel/dumps/CuttingDeviceDumps.h"
#include "vrelkit/PrinterVrel/dumps/InkDumps.h"
#include "vrelkit/PrinterVrel/dumps/MaintenanceDumps.h"
#include "vrelkit/PrinterVrel/dumps/MediaInputDumps.h"
#include "vrelkit/PrinterVrel/dumps/MediaOutputDumps.h"
#include "vrelkit/PrinterVrel/dumps/PrintheadDumps.h"
#include "vrelkit/PrinterVrel/dumps/StatusDumps.h"
#include "zvtlhost/Diagnostics.h"

// Forwards both strings by reference, without a copy here, and fixes the third argument of
// showMediaInputItem at 0; callers of the export cannot choose another value.
void TLBpub_showMediaInputItem(const std::string& text, const std::string& printer) {
    showMediaInputItem(text, printer, 0);
}

void TLBpub_showMediaOutputItem(const std::string& text, const std::string& printer) {
    showMediaOutputItem(text, printer);
}

// The pointer is neither tested nor stored here; a null one reaches showIdentification as null.
void TLBpub_showIdentification(IIdentificationVrel* identification, const std::string& printer) {
    showIdentification(identification, printer);
}

// Takes the overview part alone: a caller holding a whole IStatusSnapshot must get its overview
// first, whereas the activities function below takes the snapshot itself.
void TLBpub_showDeviceStatusOverview(IDeviceStatusVrel::IStatusSnapshot::IStatusOverview* overview,
                                     const std::string& printer) {
    showDeviceStatusOverview(overview, printer);
}

// The caller must know the value of changed: it is not worked out here, and no earlier snapshot is
// kept between calls to compare with.
void TLBpub_showDeviceStatusActivitiesOverview(IDeviceStatusVrel::IStatusSnapshot* snapshot, bool changed,
                                               const std::string& printer) {
    showDeviceStatusActivitiesOverview(snapshot, changed, printer);
}

// Here printer is the discovered object, and no name string is taken. A string literal given as
// the second argument would still compile, since a pointer converts to bool, and would arrive as
// callback = true.
void TLBpub_showDiscoveredPrinter(IDiscovery::IDiscoveredPrinter* printer, bool callback) {
    showDiscoveredPrinter(printer, callback);
}

void TLBpub_showMediaInput(IMediaSystemStatusVrel::IInputDevice* device, const std::string& printer) {
    showMediaInput(device, printer);
}

void TLBpub_showDrawer(IMediaSystemStatusVrel::IDrawer* drawer, const std::string& printer) {
    showDrawer(drawer, printer);
}

void TLBpub_showDrawerSnapshot(IMediaSystemStatusVrel::IDrawerSnapshot* snapshot, bool changed,
                               const std::string& printer) {
    showDrawerSnapshot(snapshot, changed, printer);
}

// indent is passed on as a raw pointer, so the text behind it must stay valid until the call
// returns.
void TLBpub_showInkSlot(IInkSystemStatusVrel::ISlot* slot, const char* indent, const std::string& printer) {
    showInkSlot(slot, indent, printer);
}

void TLBpub_showInkSlotGroup(IInkSystemStatusVrel::ISlotGroup* group, const std::string& printer) {
    showInkSlotGroup(group, printer);
}

void TLBpub_showInkSupplyGroupSnapshot(IInkSystemStatusVrel::ISupplyGroupSnapshot* snapshot, bool changed,
                                       const std::string& printer) {
    showInkSupplyGroupSnapshot(snapshot, changed, printer);
}

// indent comes before printer. Both accept a string literal, so two swapped literals compile and
// the mistake shows only at run time.
void TLBpub_showPHSlot(IPrintheadsSystemVrel::IPrintheadSlot* slot, const char* indent,
                       const std::string& printer) {
    showPHSlot(slot, indent, printer);
}

// The maintenance functions from here to the airflows kit share one shape (snapshot, indent,
// printer) and take no changed flag, so a caller that wants a dump only on a change must test for
// it before calling.
void TLBpub_showMaintenanceFilter(IPrinterMaintenanceStatusVrel::IFilterSnapshot* snapshot,
                                  const char* indent, const std::string& printer) {
    showMaintenanceFilter(snapshot, indent, printer);
}

void TLBpub_showMaintenanceTank(IPrinterMaintenanceStatusVrel::ILiquidTankSnapshot* snapshot,
                                const char* indent, const std::string& printer) {
    showMaintenanceTank(snapshot, indent, printer);
}

void TLBpub_showMaintenanceCartridge(IPrinterMaintenanceStatusVrel::ICartridgeSnapshot* snapshot,
                                     const char* indent, const std::string& printer) {
    showMaintenanceCartridge(snapshot, indent, printer);
}

void TLBpub_showMaintenancePreventiveKit(IPrinterMaintenanceStatusVrel::IPreventiveKitSnapshot* snapshot,
                                         const char* indent, const std::string& printer) {
    showMaintenancePreventiveKit(snapshot, indent, printer);
}

void TLBpub_showMaintenanceCondensateCollector(
    IPrinterMaintenanceStatusVrel::ICondensateCollectorSnapshot* snapshot, const char* indent,
    const std::string& printer) {
    showMaintenanceCondensateCollector(snapshot, indent, printer);
}

void TLBpub_showMaintenanceAirflowsKit(IPrinterMaintenanceStatusVrel::IAirflowsKitSnapshot* snapshot,
                                       const char* indent, const std::string& printer) {
    showMaintenanceAirflowsKit(snapshot, indent, printer);
}

// The one function here with both indent and changed, in that order. If they were swapped, the
// pointer would silently convert to true, but a bool variable in the place of indent would stop
// the compile.
void TLBpub_showMediaInputSnapshot(IMediaSystemStatusVrel::IInputDeviceSnapshot* snapshot, const char* indent,
                                   bool changed, const std::string& printer) {
    showMediaInputSnapshot(snapshot, indent, changed, printer);
}

void TLBpub_showMediaOutput(IMediaSystemStatusVrel::IOutputDevice* device, const std::string& printer) {
    showMediaOutput(device, printer);
}

// Has the same parameters as TLBpub_showMediaOutput, so the compiler cannot catch one called for
// the other; the difference lies wholly in the function reached.
void TLBpub_showMediaOutputInstalledInfo(IMediaSystemStatusVrel::IOutputDevice* device,
                                         const std::string& printer) {
    showMediaOutputInstalledInfo(device, printer);
}

// Unlike the input device snapshot, this one takes no indent: changed follows the snapshot
// directly.
void TLBpub_showMediaOutputSnapshot(IMediaSystemStatusVrel::IOutputDeviceSnapshot* snapshot, bool changed,
                                    const std::string& printer) {
    showMediaOutputSnapshot(snapshot, changed, printer);
}

void TLBpub_showMediaOutbin(IMediaSystemStatusVrel::IOutbin* outbin, const std::string& printer) {
    showMediaOutbin(outbin, printer);
}

void TLBpub_showMediaOutbinSnapshot(IMediaSystemStatusVrel::IOutbinSnapshot* snapshot, bool changed,
                                    const std::string& printer) {
    showMediaOutbinSnapshot(snapshot, changed, printer);
}

void TLBpub_showMediaCuttingDevice(IMediaSystemStatusVrel::ICuttingDevice* device,
                                   const std::string& printer) {
    showMediaCuttingDevice(device, printer);
}

// The name leaves out the Device of ICuttingDeviceSnapshot, so a search for showMediaCuttingDevice
// misses this function.
void TLBpub_showMediaCuttingSnapshot(IMediaSystemStatusVrel::ICuttingDeviceSnapshot* snapshot, bool changed,
                                     const std::string& printer) {
    showMediaCuttingSnapshot(snapshot, changed, printer);
}
