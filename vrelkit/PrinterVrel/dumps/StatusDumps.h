// Dumps of the printer's identification, its device-status overview, its
// activities, and the one line about a printer found by discovery.
//
//   showIdentification(root->getIdentification(), "P1");
//
// A null overview, snapshot or discovered printer writes nothing; a null
// identification writes its one "does not implement" line.
// Threads: any client thread, also inside subscriber callbacks, never inside
// the log callback. Each dump is one section under the dump lock.
#ifndef ZVTL_VRELKIT_PRINTERVREL_DUMPS_STATUSDUMPS_H
#define ZVTL_VRELKIT_PRINTERVREL_DUMPS_STATUSDUMPS_H

#include <string>

#include "zvtlhost/Discovery.h"
#include "zvtlhost/IDeviceStatusVrel.h"
#include "zvtlhost/IIdentificationVrel.h"

void showIdentification(IIdentificationVrel* identification, const std::string& printer);
void showDeviceStatusOverview(IDeviceStatusVrel::IStatusSnapshot::IStatusOverview* overview,
                              const std::string& printer);
void showDeviceStatusActivitiesOverview(IDeviceStatusVrel::IStatusSnapshot* snapshot, bool changed,
                                        const std::string& printer);
// The callback form adds "(tlz callback) " and the address; the printer
// column and the record's printer name are empty.
void showDiscoveredPrinter(IDiscovery::IDiscoveredPrinter* printer, bool callback);

#endif
