// The job-queue operations of one web-service printer: each wakes the
// printer if needed and sends one PUT with an empty body to a control URI
// under the queue's URI. The queue itself is not touched: the printer's
// answer shows in the next job-queue read.
//
//   qmowsJobQueueOperations operations(&session);
//   operations.moveJobToFront(queueUri, Tolvane::TLUuid(text));
//
// Threads: any thread; stateless, and every request builds its own context.
#ifndef ZVTL_WS_WSJOBQUEUEOPERATIONS_H
#define ZVTL_WS_WSJOBQUEUEOPERATIONS_H

#include <cstdint>
#include <string>

#include "printer/jobs/IJobQueueOperations.h"

namespace WebServiceHost {

class qmowsSession;

class qmowsJobQueueOperations : public Tolvane::IJobQueueOperations {
public:
    // session is not owned; wakeTimeoutMs bounds each wake-up.
    explicit qmowsJobQueueOperations(qmowsSession* session, uint64_t wakeTimeoutMs = 40000);

    bool pause(const std::string& queueUri) override;
    bool resume(const std::string& queueUri) override;
    bool moveJobToBack(const std::string& queueUri, const Tolvane::Uuid& job) override;
    bool moveJobToFront(const std::string& queueUri, const Tolvane::Uuid& job) override;
    bool moveJobToAfter(const std::string& queueUri, const Tolvane::Uuid& job, const Tolvane::Uuid& after,
                        int32_t position) override;
    bool moveJobToBefore(const std::string& queueUri, const Tolvane::Uuid& job, const Tolvane::Uuid& before,
                         int32_t position) override;
    bool removeJob(const std::string& queueUri, const Tolvane::Uuid& job) override;

private:
    bool queueControl(const std::string& queueUri, const char* operation);
    // toEnd: back and after; other: the job to move behind or before.
    bool move(const std::string& queueUri, const Tolvane::Uuid& job, const Tolvane::Uuid& other, bool toEnd);
    // PUTs operation for job (and the optional suffix of an other job).
    bool jobControl(const std::string& queueUri, const std::string& operation, const std::string& job,
                    const std::string& suffix);

    qmowsSession* session_;
    const uint64_t wakeTimeoutMs_;
};

}  // namespace WebServiceHost

#endif
