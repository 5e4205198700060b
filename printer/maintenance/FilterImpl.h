// One filter of the printer model, keyed by the printer's identifier text. The back-end makes it when the
// printer first reports it and writes its key right after construction.
#ifndef ZVTL_PRINTER_FILTERIMPL_H
#define ZVTL_PRINTER_FILTERIMPL_H

#include "printer/maintenance/FilterSnapshotImpl.h"

namespace Tolvane {

class FilterImpl : public FilterElementBase {
public:
    FilterImpl() : FilterElementBase(std::string()) {}
};

}  // namespace Tolvane

#endif
