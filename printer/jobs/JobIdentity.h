// Who a job is: its type, UUID and priority, copied into every snapshot.
#ifndef ZVTL_PRINTER_JOBIDENTITY_H
#define ZVTL_PRINTER_JOBIDENTITY_H

#include <cstdint>

#include "printer/core/OptionalEnum.h"
#include "printer/core/TLUuid.h"
#include "printer/jobs/records/IJobTypes.h"

namespace Tolvane {

struct JobIdentity {
    OptionalEnum<IJobTypes::Type> type;
    TLUuid uuid;
    int32_t priority = 0;
    // Reported by snapshots and compared by them; nothing in this model sets it.
    bool job2DFlag = false;
};

}  // namespace Tolvane

#endif
