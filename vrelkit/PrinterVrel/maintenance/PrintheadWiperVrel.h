// The client's printhead wiper over one core wiper element: the maintenance
// element pattern (one core registration while it has subscribers, a new
// snapshot per getSnapshot, no report line) over the wiper snapshot.
//
// Threads: as MaintenanceElementVrel.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_PRINTHEADWIPERVREL_H
#define ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_PRINTHEADWIPERVREL_H

#include "vrelkit/PrinterVrel/maintenance/MaintenanceElementVrel.h"
#include "vrelkit/PrinterVrel/maintenance/PrintheadWiperSnapshotVrel.h"

namespace Tolvane {

using PrintheadWiperVrel = MaintenanceElementVrel<PrintheadWiperSnapshotVrel::Kind>;

}  // namespace Tolvane

#endif
