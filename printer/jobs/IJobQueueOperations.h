// The printer operations on a job queue as a back-end carries them out (the
// web services implement it): pause, resume, reorder and remove. The job
// model only calls it; the queue's new state arrives with the printer's
// next job-queue document.
//
// Threads: called on the client's thread with no job-model lock held.
#ifndef ZVTL_PRINTER_IJOBQUEUEOPERATIONS_H
#define ZVTL_PRINTER_IJOBQUEUEOPERATIONS_H

#include <cstdint>
#include <string>

#include "printer/core/Uuid.h"

namespace Tolvane {

class IJobQueueOperations {
public:
    virtual bool pause(const std::string& queueUri) = 0;
    virtual bool resume(const std::string& queueUri) = 0;
    virtual bool moveJobToBack(const std::string& queueUri, const Uuid& job) = 0;
    virtual bool moveJobToFront(const std::string& queueUri, const Uuid& job) = 0;
    // position is accepted for the interface's other implementations.
    virtual bool moveJobToAfter(const std::string& queueUri, const Uuid& job, const Uuid& after,
                                int32_t position) = 0;
    virtual bool moveJobToBefore(const std::string& queueUri, const Uuid& job, const Uuid& before,
                                 int32_t position) = 0;
    virtual bool removeJob(const std::string& queueUri, const Uuid& job) = 0;
    virtual ~IJobQueueOperations() = default;
};

}  // namespace Tolvane

#endif
