// One maintenance cartridge of the printer model, keyed by the printer's identifier text. The back-end makes
// it when the printer first reports it and writes its key right after construction.
#ifndef ZVTL_PRINTER_CARTRIDGEIMPL_H
#define ZVTL_PRINTER_CARTRIDGEIMPL_H

#include "printer/maintenance/CartridgeSnapshotImpl.h"

namespace Tolvane {

class CartridgeImpl : public CartridgeElementBase {
public:
    CartridgeImpl() : CartridgeElementBase(std::string()) {}
};

}  // namespace Tolvane

#endif
