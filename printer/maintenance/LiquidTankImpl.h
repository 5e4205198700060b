// One liquid tank of the printer model, keyed by the printer's identifier text. The back-end makes it when
// the printer first reports it and writes its key right after construction.
#ifndef ZVTL_PRINTER_LIQUIDTANKIMPL_H
#define ZVTL_PRINTER_LIQUIDTANKIMPL_H

#include "printer/maintenance/LiquidTankSnapshotImpl.h"

namespace Tolvane {

class LiquidTankImpl : public LiquidTankElementBase {
public:
    LiquidTankImpl() : LiquidTankElementBase(std::string()) {}
};

}  // namespace Tolvane

#endif
