// One printhead wiper of the printer model, keyed by the identifier parsed from the printer's wiper id text.
// The back-end makes it when the printer first reports it and writes its key right after construction.
#ifndef ZVTL_PRINTER_PRINTHEADWIPERIMPL_H
#define ZVTL_PRINTER_PRINTHEADWIPERIMPL_H

#include "printer/maintenance/PrintheadWiperSnapshotImpl.h"

namespace Tolvane {

class PrintheadWiperImpl : public PrintheadWiperElementBase {
public:
    PrintheadWiperImpl()
        : PrintheadWiperElementBase(OptionalEnum<IPrinterMaintenanceTypes::WiperIdentifier>(
              true, IPrinterMaintenanceTypes::WiperIdUnknownByTLH)) {}
};

}  // namespace Tolvane

#endif
