// Change-log blocks of the eight maintenance kinds, written as level-1
// "(Maint)" lines for the printer named, after every read of an element
// whether or not it changed. Each block opens with the kind's title, the key
// and " {", closes itself, and is written in one section under the log lock
// with one snapshot reference taken and given back.
#ifndef ZVTL_PRINTER_MAINTENANCELOG_H
#define ZVTL_PRINTER_MAINTENANCELOG_H

#include <string>

#include "printer/maintenance/IPrinterMaintenanceStatus.h"

void dumpCartridge(Tolvane::IPrinterMaintenanceStatus::ICartridgeElement* element,
                   const std::string& printerName);
void dumpFilter(Tolvane::IPrinterMaintenanceStatus::IFilterElement* element, const std::string& printerName);
void dumpCondensateCollector(Tolvane::IPrinterMaintenanceStatus::ICondensateCollectorElement* element,
                             const std::string& printerName);
void dumpAirflowsKit(Tolvane::IPrinterMaintenanceStatus::IAirflowsKitElement* element,
                     const std::string& printerName);
void dumpWasteCollector(Tolvane::IPrinterMaintenanceStatus::IWasteCollectorElement* element,
                        const std::string& printerName);
void dumpLiquidTank(Tolvane::IPrinterMaintenanceStatus::ILiquidTankElement* element,
                    const std::string& printerName);
void dumpWiper(Tolvane::IPrinterMaintenanceStatus::IPrintheadWiperElement* element,
               const std::string& printerName);
void dumpPreventiveKit(Tolvane::IPrinterMaintenanceStatus::IPreventiveKitElement* element,
                       const std::string& printerName);

#endif
