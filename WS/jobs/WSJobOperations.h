// The operations on one job of a web-service printer: cancel and hold are
// control PUTs on the job's URI, resume and reprint post a request document
// to the queue. Each wakes the printer if needed; the job's new state shows
// in the next job read.
//
// Threads: any thread; stateless, and every request builds its own context.
#ifndef ZVTL_WS_WSJOBOPERATIONS_H
#define ZVTL_WS_WSJOBOPERATIONS_H

#include <cstdint>
#include <string>

#include "printer/jobs/IJobOperations.h"

namespace WebServiceHost {

class qmowsSession;

class qmowsJobOperations : public Tolvane::IJobOperations {
public:
    // session is not owned; wakeTimeoutMs bounds each wake-up.
    explicit qmowsJobOperations(qmowsSession* session, uint64_t wakeTimeoutMs = 40000);

    bool cancel(const std::string& queueUrl, const std::string& jobUuid) override;
    bool hold(const std::string& queueUrl, const std::string& jobUuid) override;
    bool resume(const std::string& collectionUrl, const std::string& queueId, const std::string& jobUuid,
                bool force, const OptionalEnum<IMediaSystemTypes::InputId>* mediaSource,
                const OptionalEnum<IMediaSystemTypes::OutputId>* mediaDestination) override;
    bool reprint(const std::string& collectionUrl, const std::string& queueId, const std::string& jobUuid,
                 uint16_t copies, const OptionalEnum<IMediaSystemTypes::InputId>* mediaSource,
                 const OptionalEnum<IMediaSystemTypes::OutputId>* mediaDestination,
                 const std::string& newUuid, const std::string& jobToken, const std::string& userName,
                 const std::string& projectId, const std::string& accountId, const std::string& comment,
                 bool billable) override;

    // Whether a resume or reprint answer reports an error: a document whose
    // first ResponseStatus element holds "Error" (blanks around it and case
    // ignored), or, for a text that is no XML document, one containing
    // "<ResponseStatus>Error</ResponseStatus>".
    static bool isErrorAnswer(const std::string& answer);

private:
    bool control(const std::string& queueUrl, const std::string& jobUuid, const char* operation);
    // built: the builder's result; request: the document it wrote.
    bool post(const std::string& path, const std::string& prefix, int built, const std::string& request);

    qmowsSession* session_;
    const uint64_t wakeTimeoutMs_;
};

}  // namespace WebServiceHost

#endif
