// One condensate collector of the printer model, keyed by the printer's identifier text. The back-end makes
// it when the printer first reports it and writes its key right after construction.
#ifndef ZVTL_PRINTER_CONDENSATECOLLECTORIMPL_H
#define ZVTL_PRINTER_CONDENSATECOLLECTORIMPL_H

#include "printer/maintenance/CondensateCollectorSnapshotImpl.h"

namespace Tolvane {

class CondensateCollectorImpl : public CondensateCollectorElementBase {
public:
    CondensateCollectorImpl() : CondensateCollectorElementBase(std::string()) {}
};

}  // namespace Tolvane

#endif
