// The printer's job queues as clients see them. The queues are the job
// model's objects, reached through the back-end's IJobQueueGetter; the
// printer model keeps none of its own.
//
// Threads: called on client threads.
#ifndef ZVTL_PRINTER_IJOBQUEUESYSTEMSTATUS_H
#define ZVTL_PRINTER_IJOBQUEUESYSTEMSTATUS_H

#include <string>
#include <vector>

namespace Tolvane {

class IJobQueueSystemStatus {
public:
    // One job queue of the printer; defined by the job model.
    class IJobQueue;

    using JobQueueList = std::vector<IJobQueue*>;

    // Fills queues with the printer's job queues; leaves it unchanged while
    // no back-end serves them. clientUuid identifies the asking client.
    virtual void getJobQueues(JobQueueList& queues, const std::string& clientUuid) = 0;

protected:
    ~IJobQueueSystemStatus() = default;
};

}  // namespace Tolvane

#endif
