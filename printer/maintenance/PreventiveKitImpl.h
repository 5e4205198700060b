// One preventive maintenance kit of the printer model, keyed by the number of the printer's kit identifier
// ("PMK0" to "PMK22" give 0 to 22). The back-end makes it when the printer first reports it and writes its
// key right after construction.
#ifndef ZVTL_PRINTER_PREVENTIVEKITIMPL_H
#define ZVTL_PRINTER_PREVENTIVEKITIMPL_H

#include "printer/maintenance/PreventiveKitSnapshotImpl.h"

namespace Tolvane {

class PreventiveKitImpl : public PreventiveKitElementBase {
public:
    PreventiveKitImpl() : PreventiveKitElementBase(-1) {}
};

}  // namespace Tolvane

#endif
