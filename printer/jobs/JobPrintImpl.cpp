/*
 * Turns a client's request on a print job into a call on the back-end's operations, addressed by
 * the owner's queue URL and the job's UUID. Hold and cancel pass the URL whole, while resume and
 * reprint first split it into collection and queue id. Each request is logged before and after,
 * and its boolean result goes back to the caller without any change to this object.
 */
#include "printer/jobs/JobPrintImpl.h"

#include "printer/core/CoreLog.h"
#include "printer/jobs/PagePrintImpl.h"

namespace Tolvane {

namespace {
const char* resultText(bool result) {
    return result ? "OK" : "FAILED";
}
}  // namespace

JobPrintImpl::JobPrintImpl(IJobOwner* owner, const JobIdentity& identity, BaseVersioning* base,
                           IJobOperations* operations, const std::string& printerName)
    : JobPrint(owner, identity, base, std::string()), operations_(operations), printerName_(printerName) {}

// The new page is tied to this job and to the same base() versioning object that the job uses.
Page* JobPrintImpl::createPage(uint32_t pageId) {
    logger()->log(kLevelError, "JobPrintImpl::createPage(%s, %lld)", getUuid().toString().c_str(),
                  static_cast<long long>(pageId));
    return new PagePrintImpl(this, pageId, base());
}

// A job without an owner yields an empty string. The operations are still called with it, so the
// back-end decides what an empty URL leads to.
std::string JobPrintImpl::queueUrl() {
    return getOwner() != nullptr ? getOwner()->getJobQueueUrl() : std::string();
}

void JobPrintImpl::splitQueueUrl(const std::string& url, const char* warning, std::string& collection,
                                 std::string& queueId) {
    // Only the last slash counts: "a/b/q7" gives the collection "a/b" and the queue id "q7", the
    // slash itself being dropped. A URL ending in a slash gives an empty queue id, without a
    // warning.
    const size_t slash = url.rfind('/');
    if (slash == std::string::npos) {
        // The missing slash does not stop the request: the caller goes on with both parts equal,
        // both empty if the URL was empty.
        logJobQue(warning, printerName_, kLogWarning);
        collection = url;
        queueId = url;
        return;
    }
    collection = url.substr(0, slash);
    queueId = url.substr(slash + 1);
}

bool JobPrintImpl::hold() {
    const std::string uuid = getUuid().toString();
    logJobQue("holding job with uuid " + uuid, printerName_, kLogInfo);
    logCoreFormat(kLogInfo, "JobPrintImpl::hold(%s)", uuid.c_str());
    // Without operations the && stops before queueUrl() is asked, and the request is reported as
    // failed.
    const bool result = operations_ != nullptr && operations_->hold(queueUrl(), uuid);
    logCoreFormat(kLogInfo, "JobPrintImpl::hold(%s) done result: %s", uuid.c_str(), resultText(result));
    return result;
}

bool JobPrintImpl::cancel() {
    const std::string uuid = getUuid().toString();
    logJobQue("cancelling job with uuid " + uuid, printerName_, kLogInfo);
    logCoreFormat(kLogInfo, "JobPrintImpl::cancel(%s)", uuid.c_str());
    // As in hold, false means either that there are no operations or that the back-end refused;
    // the log line below does not tell the two apart.
    const bool result = operations_ != nullptr && operations_->cancel(queueUrl(), uuid);
    logCoreFormat(kLogInfo, "JobPrintImpl::cancel(%s) done result: %s", uuid.c_str(), resultText(result));
    return result;
}

bool JobPrintImpl::resume() {
    const std::string uuid = getUuid().toString();
    logJobQue("resuming job with uuid " + uuid, printerName_, kLogInfo);
    logCoreFormat(kLogInfo, "JobPrintImpl::resume(%s)", uuid.c_str());
    std::string collection;
    std::string queueId;
    splitQueueUrl(queueUrl(), "Warning: JobPrintImpl::resume: queue url does not have /", collection,
                  queueId);
    // The plain resume is the forced form with force off and no media source or destination
    // chosen, signalled by null pointers.
    const bool result =
        operations_ != nullptr && operations_->resume(collection, queueId, uuid, false, nullptr, nullptr);
    logCoreFormat(kLogInfo, "JobPrintImpl::resume(%s) done result: %s", uuid.c_str(), resultText(result));
    return result;
}

// Both media pointers are handed on unchecked and may be null, as the plain resume shows. They are
// not stored here, so this object needs them only until the call returns.
bool JobPrintImpl::resume(bool force, const OptionalEnum<IMediaSystemTypes::InputId>* mediaSource,
                          const OptionalEnum<IMediaSystemTypes::OutputId>* mediaDestination) {
    const std::string uuid = getUuid().toString();
    const char* forceText = force ? "TRUE" : "FALSE";
    logJobQue("resuming job (output) with uuid " + uuid, printerName_, kLogInfo);
    logCoreFormat(kLogInfo, "JobPrintImpl::resume(%s, force: %s)", uuid.c_str(), forceText);
    std::string collection;
    std::string queueId;
    splitQueueUrl(queueUrl(), "Warning: queue url does not have /", collection, queueId);
    const bool result = operations_ != nullptr &&
                        operations_->resume(collection, queueId, uuid, force, mediaSource, mediaDestination);
    logCoreFormat(kLogInfo, "JobPrintImpl::resume(%s, force: %s) done result: %s", uuid.c_str(), forceText,
                  resultText(result));
    return result;
}

bool JobPrintImpl::reprint(const ReprintParameters& parameters) {
    const std::string uuid = getUuid().toString();
    logJobQue("reprinting job with uuid " + uuid, printerName_, kLogInfo);
    logCoreFormat(kLogInfo, "JobPrintImpl::reprint(%s, %d)", uuid.c_str(),
                  static_cast<int>(parameters.copies));
    std::string collection;
    std::string queueId;
    splitQueueUrl(queueUrl(), "Warning: JobPrintImpl::reprint: queue url does not have /", collection,
                  queueId);
    // The split has already run, so a URL without a slash is warned about even when there are no
    // operations and the result is false. Apart from the copy count, which is also logged, the
    // parameters go straight to the back-end without being examined here.
    const bool result =
        operations_ != nullptr &&
        operations_->reprint(collection, queueId, uuid, parameters.copies, parameters.mediaSource,
                             parameters.mediaDestination, parameters.newUuid, parameters.jobToken,
                             parameters.userName, parameters.projectId, parameters.accountId,
                             parameters.comment, parameters.billable);
    logCoreFormat(kLogInfo, "JobPrintImpl::reprint(%s, %d) done result: %s", uuid.c_str(),
                  static_cast<int>(parameters.copies), resultText(result));
    return result;
}

}  // namespace Tolvane
