/*
 * Maps the queue operations onto control PUTs. Pause and resume act on the whole queue through
 * queueControl(). The four moves are reduced by move() to a job, a neighbour and a direction, and
 * they join removeJob in jobControl(), which wakes the printer and sends. Job ids are turned into
 * checked text before that, so a bad one costs no wake-up.
 */
#include "WS/jobs/WSJobQueueOperations.h"

#include "WS/documents/WSSession.h"
#include "printer/core/CoreLog.h"
#include "printer/core/WsPathRules.h"

namespace WebServiceHost {

namespace {

const char* const kContentType = "text/xml;charset=utf-8";

}  // namespace

qmowsJobQueueOperations::qmowsJobQueueOperations(qmowsSession* session, uint64_t wakeTimeoutMs)
    : session_(session), wakeTimeoutMs_(wakeTimeoutMs) {}

bool qmowsJobQueueOperations::pause(const std::string& queueUri) {
    return queueControl(queueUri, "pause");
}

bool qmowsJobQueueOperations::resume(const std::string& queueUri) {
    return queueControl(queueUri, "resume");
}

bool qmowsJobQueueOperations::moveJobToBack(const std::string& queueUri, const Tolvane::Uuid& job) {
    // Passing the job as its own neighbour is the mark for an end of the queue rather than a place
    // beside another job.
    return move(queueUri, job, job, true);
}

bool qmowsJobQueueOperations::moveJobToFront(const std::string& queueUri, const Tolvane::Uuid& job) {
    return move(queueUri, job, job, false);
}

bool qmowsJobQueueOperations::moveJobToAfter(const std::string& queueUri, const Tolvane::Uuid& job,
                                             const Tolvane::Uuid& after, int32_t) {
    // The place is given by the neighbour's UUID alone; the position argument has no part in the
    // request.
    return move(queueUri, job, after, true);
}

bool qmowsJobQueueOperations::moveJobToBefore(const std::string& queueUri, const Tolvane::Uuid& job,
                                              const Tolvane::Uuid& before, int32_t) {
    return move(queueUri, job, before, false);
}

bool qmowsJobQueueOperations::removeJob(const std::string& queueUri, const Tolvane::Uuid& job) {
    std::string jobText;
    if (!WsPathRules::uuidText(job.toString(), jobText)) {
        logJobQue("removeJob queue operation refused: the job UUID is not a UUID",
                  session_->getPrinterAddress(), kLogWarning);
        return false;
    }
    return jobControl(queueUri, "removeJob", jobText, std::string());
}

bool qmowsJobQueueOperations::queueControl(const std::string& queueUri, const char* operation) {
    if (!session_->wakeUp(wakeTimeoutMs_)) {
        return false;
    }
    // A failure of this queue-wide operation is logged as an error, while a failed job operation
    // is logged as a warning.
    const bool ok = session_->http_put(queueUri + "/control/" + operation, std::string(), kContentType) == 0;
    logJobQue(std::string(operation) + (ok ? " queue operation succeeded" : " queue operation failed"),
              session_->getPrinterAddress(), ok ? kLogInfo : kLogError);
    return ok;
}

bool qmowsJobQueueOperations::move(const std::string& queueUri, const Tolvane::Uuid& job,
                                   const Tolvane::Uuid& other, bool toEnd) {
    // The comparison picks the operation, so moveJobToAfter called with the same job twice is sent
    // as moveJobToBack.
    const bool self = job == other;
    const std::string operation =
        self ? (toEnd ? "moveJobToBack" : "moveJobToFront") : (toEnd ? "moveJobToAfter" : "moveJobToBefore");
    std::string jobText;
    std::string otherText;
    // The neighbour is checked only when there is one; otherwise otherText stays empty and is not
    // used.
    if (!WsPathRules::uuidText(job.toString(), jobText) ||
        (!self && !WsPathRules::uuidText(other.toString(), otherText))) {
        logJobQue(operation + " queue operation refused: a job UUID is not a UUID",
                  session_->getPrinterAddress(), kLogWarning);
        return false;
    }
    // Moving A behind B gives "moveJobToAfter?UUID=A&afterUUID=B"; moving A to the front gives
    // "moveJobToFront?UUID=A".
    const std::string suffix = self ? std::string() : (toEnd ? "&afterUUID=" : "&beforeUUID=") + otherText;
    return jobControl(queueUri, operation, jobText, suffix);
}

bool qmowsJobQueueOperations::jobControl(const std::string& queueUri, const std::string& operation,
                                         const std::string& job, const std::string& suffix) {
    if (!session_->wakeUp(wakeTimeoutMs_)) {
        return false;
    }
    // The suffix is appended as it is, so it must be empty or start with "&", and both ids must
    // already have passed uuidText.
    const bool ok = session_->http_put(queueUri + "/control/" + operation + "?UUID=" + job + suffix,
                                       std::string(), kContentType) == 0;
    logJobQue(operation + " queue operation with uuid = " + job + (ok ? " succeeded" : " failed"),
              session_->getPrinterAddress(), ok ? kLogInfo : kLogWarning);
    return ok;
}

}  // namespace WebServiceHost
