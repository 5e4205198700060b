// The seven client maintenance element kinds, each a MaintenanceElementVrel
// over its snapshot class's Kind.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_MAINTENANCEELEMENTSVREL_H
#define ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_MAINTENANCEELEMENTSVREL_H

#include "vrelkit/PrinterVrel/maintenance/AirflowsKitSnapshotVrelImpl.h"
#include "vrelkit/PrinterVrel/maintenance/CartridgeSnapshotVrelImpl.h"
#include "vrelkit/PrinterVrel/maintenance/CondensateCollectorSnapshotVrelImpl.h"
#include "vrelkit/PrinterVrel/maintenance/FilterSnapshotVrelImpl.h"
#include "vrelkit/PrinterVrel/maintenance/LiquidTankSnapshotVrelImpl.h"
#include "vrelkit/PrinterVrel/maintenance/MaintenanceElementVrel.h"
#include "vrelkit/PrinterVrel/maintenance/PreventiveKitSnapshotVrelImpl.h"
#include "vrelkit/PrinterVrel/maintenance/WasteCollectorSnapshotVrelImpl.h"

namespace Tolvane {

using AirflowsKitVrelImpl = MaintenanceElementVrel<AirflowsKitSnapshotVrelImpl::Kind>;
using CartridgeVrelImpl = MaintenanceElementVrel<CartridgeSnapshotVrelImpl::Kind>;
using CondensateCollectorVrelImpl = MaintenanceElementVrel<CondensateCollectorSnapshotVrelImpl::Kind>;
using FilterVrelImpl = MaintenanceElementVrel<FilterSnapshotVrelImpl::Kind>;
using LiquidTankVrelImpl = MaintenanceElementVrel<LiquidTankSnapshotVrelImpl::Kind>;
using PreventiveKitVrelImpl = MaintenanceElementVrel<PreventiveKitSnapshotVrelImpl::Kind>;
using WasteCollectorVrelImpl = MaintenanceElementVrel<WasteCollectorSnapshotVrelImpl::Kind>;

}  // namespace Tolvane

#endif
