// The printer's job queues as clients see them. The queues are the job
// model's objects, reached through the back-end's IJobQueueGetter; the
// printer model keeps none of its own.
//
// Threads: called on client threads.
#ifndef ZVTL_PRINTER_IJOBQUEUESYSTEMSTATUS_H
#define ZVTL_PRINTER_IJOBQUEUESYSTEMSTATUS_H

#include <string>
#include <vector>

#include "printer/IJobQueueTypes.h"
#include "printer/OptionalEnum.h"

namespace Tolvane {

class IJobQueueSystemStatus {
public:
    // One job queue of the printer, made and owned by the job model; what
    // the printer model reads of it.
    class IJobQueue {
    public:
        virtual OptionalEnum<IJobQueueTypes::QueueType> getType() = 0;
        virtual std::string getName() = 0;
        virtual ~IJobQueue() = default;
    };

    using JobQueueList = std::vector<IJobQueue*>;

    // Fills queues with the printer's job queues; leaves it unchanged while
    // no back-end serves them. clientUuid identifies the asking client.
    virtual void getJobQueues(JobQueueList& queues, const std::string& clientUuid) = 0;

protected:
    ~IJobQueueSystemStatus() = default;
};

}  // namespace Tolvane

#endif
