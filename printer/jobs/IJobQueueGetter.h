// The back-end's side of the job queues: the printer forwards its clients'
// queue requests here, and the queue objects keep their registration with
// the back-end's registry of followed queues through it. The back-end makes
// and owns the queue objects.
//
// Threads: client threads; the registry operations and getJobs also run on
// the updater thread, and the back-end serialises them.
#ifndef ZVTL_PRINTER_IJOBQUEUEGETTER_H
#define ZVTL_PRINTER_IJOBQUEUEGETTER_H

#include <cstdint>
#include <string>

#include "printer/jobs/IJobQueueSetter.h"
#include "printer/jobs/IJobQueueSystemStatus.h"

namespace Tolvane {

class IJobQueueGetter {
public:
    // Fills queues from the printer's job-queue collection.
    virtual void getJobQueues(IJobQueueSystemStatus::JobQueueList& queues, const std::string& clientUuid) = 0;
    // Whether the queue of that name is followed; addRef adds a reference.
    virtual bool findJobQueue(const std::string& name, bool addRef) = 0;
    // Follows the queue from modificationNumber on; a new entry starts with
    // one reference, a known one gets one more only when addRef is set.
    virtual void addJobQueue(const std::string& name, const std::string& jobsUri, IJobQueueSetter* setter,
                             uint32_t modificationNumber, bool addRef) = 0;
    // Drops one reference; the last one ends the following.
    virtual void removeJobQueue(const std::string& name) = 0;
    // Reads the jobs changed since fromModificationNumber (0: all) and hands
    // the document to setter (may be null); the document's modification
    // number, or 0 when none came.
    virtual uint32_t getJobs(const std::string& jobsUri, IJobQueueSetter* setter,
                             uint32_t fromModificationNumber) = 0;

protected:
    ~IJobQueueGetter() = default;
};

}  // namespace Tolvane

#endif
