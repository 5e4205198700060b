// Enumerations of job queues: the queue's type and state, and the kinds of
// queue change that subscribers receive. Held in OptionalEnum; their names are
// in JobTypesText.h.
#ifndef ZVTL_PRINTER_IJOBQUEUETYPES_H
#define ZVTL_PRINTER_IJOBQUEUETYPES_H

#include <cstdint>

namespace Tolvane {

struct IJobQueueTypes {
    enum QueueType : int32_t {
        QueueTypeUnknownByTLH = 0,
        QueueTypeGeneric = 1,
        QueueTypePrint = 2,
        QueueTypeScan = 3,
        QueueTypeCopy = 4,
        QueueTypeDownload = 5,
        QueueTypeUpload = 6,
        QueueTypeMaxQueues = 7,
    };

    enum JobQueueChangeType : int32_t {
        JobQueueChangeTypeUnknownByTLH = 0,
        JobQueueChangeTypeQueueStatusChanged = 1,
        JobQueueChangeTypeJobAdded = 2,
        JobQueueChangeTypeJobChanged = 3,
        JobQueueChangeTypeJobMoved = 4,
        JobQueueChangeTypeJobDeleted = 5,
    };

    enum QueueStatus : int32_t {
        QueueStatusUnknownByTLH = 0,
        QueueStatusRunning = 1,
        QueueStatusPaused = 2,
        QueueStatusPauseInProgress = 3,
    };
};

}  // namespace Tolvane

#endif
