// One airflows kit of the printer model, keyed by the printer's identifier text. The back-end makes it when
// the printer first reports it and writes its key right after construction.
#ifndef ZVTL_PRINTER_AIRFLOWSKITIMPL_H
#define ZVTL_PRINTER_AIRFLOWSKITIMPL_H

#include "printer/maintenance/AirflowsKitSnapshotImpl.h"

namespace Tolvane {

class AirflowsKitImpl : public AirflowsKitElementBase {
public:
    AirflowsKitImpl() : AirflowsKitElementBase(std::string()) {}
};

}  // namespace Tolvane

#endif
