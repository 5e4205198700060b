// Dumps of the six maintenance snapshots (filter, liquid tank, cartridge,
// preventive kit, condensate collector, airflows kit), and the texts of the
// maintenance states and status sets that they print.
//
//   showMaintenanceFilter(snapshot, "", "P1");
//
// A null snapshot writes nothing; a filter or tank snapshot without its
// element writes an empty identifier.
// Threads: any client thread, also inside subscriber callbacks, never inside
// the log callback. Each dump is one section under the dump lock.
#ifndef ZVTL_VRELKIT_PRINTERVREL_DUMPS_MAINTENANCEDUMPS_H
#define ZVTL_VRELKIT_PRINTERVREL_DUMPS_MAINTENANCEDUMPS_H

#include <cstdint>
#include <string>

#include "zvtlhost/IPrinterMaintenanceStatusVrel.h"

// Enumerations: a value not listed gives "Unknown by TLH".
std::string liquidTypeText(int32_t value);
std::string liquidTankStateText(int32_t value);
std::string cartridgeStateText(int32_t value);
std::string filterStateText(int32_t value);
std::string filterStatusText(int32_t value);
std::string condensateCollectorStateText(int32_t value);
std::string airflowsKitStateText(int32_t value);
// Bit sets: the texts of the set bits in table order, each with its own
// separator; empty when no listed bit is set.
std::string liquidTankStatusText(uint64_t bits);
std::string cartridgeStatusText(uint64_t bits);
std::string preventiveKitStatusText(uint64_t bits);

void showMaintenanceFilter(IPrinterMaintenanceStatusVrel::IFilterSnapshot* snapshot, const char* indent,
                           const std::string& printer);
void showMaintenanceTank(IPrinterMaintenanceStatusVrel::ILiquidTankSnapshot* snapshot, const char* indent,
                         const std::string& printer);
void showMaintenanceCartridge(IPrinterMaintenanceStatusVrel::ICartridgeSnapshot* snapshot, const char* indent,
                              const std::string& printer);
void showMaintenancePreventiveKit(IPrinterMaintenanceStatusVrel::IPreventiveKitSnapshot* snapshot,
                                  const char* indent, const std::string& printer);
void showMaintenanceCondensateCollector(IPrinterMaintenanceStatusVrel::ICondensateCollectorSnapshot* snapshot,
                                        const char* indent, const std::string& printer);
void showMaintenanceAirflowsKit(IPrinterMaintenanceStatusVrel::IAirflowsKitSnapshot* snapshot,
                                const char* indent, const std::string& printer);

#endif
