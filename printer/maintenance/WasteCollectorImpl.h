// One waste collector of the printer model, keyed by the printer's integer identifier. The back-end makes it
// when the printer first reports it and writes its key right after construction.
#ifndef ZVTL_PRINTER_WASTECOLLECTORIMPL_H
#define ZVTL_PRINTER_WASTECOLLECTORIMPL_H

#include "printer/maintenance/WasteCollectorSnapshotImpl.h"

namespace Tolvane {

class WasteCollectorImpl : public WasteCollectorElementBase {
public:
    WasteCollectorImpl() : WasteCollectorElementBase(0) {}
};

}  // namespace Tolvane

#endif
