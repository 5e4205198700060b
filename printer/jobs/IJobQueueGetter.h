// The back-end's side of the job queues: the printer forwards its clients'
// queue requests here. The back-end makes and owns the queue objects.
//
// Threads: called on client threads.
#ifndef ZVTL_PRINTER_IJOBQUEUEGETTER_H
#define ZVTL_PRINTER_IJOBQUEUEGETTER_H

#include <string>

#include "printer/jobs/IJobQueueSystemStatus.h"

namespace Tolvane {

class IJobQueueGetter {
public:
    // Fills queues from the printer's job-queue collection.
    virtual void getJobQueues(IJobQueueSystemStatus::JobQueueList& queues, const std::string& clientUuid) = 0;

protected:
    ~IJobQueueGetter() = default;
};

}  // namespace Tolvane

#endif
