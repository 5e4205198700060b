// The three parts of a back-end that serve the model's on-demand requests,
// handed to the printer together whenever the model is given to a back-end.
// None is owned by the printer; any may be null.
#ifndef ZVTL_PRINTER_PRINTERGETTERS_H
#define ZVTL_PRINTER_PRINTERGETTERS_H

#include "printer/jobs/IJobQueueGetter.h"
#include "printer/status/IAlertsGetter.h"
#include "printer/status/IPaperListGetter.h"

namespace Tolvane {

struct PrinterGetters {
    IPaperListGetter* paperList = nullptr;
    IJobQueueGetter* jobQueues = nullptr;
    IAlertsGetter* alerts = nullptr;
};

}  // namespace Tolvane

#endif
