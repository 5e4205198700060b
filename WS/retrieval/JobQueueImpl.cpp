/*
 * Connects a job queue to a web-service printer in both directions. Commands go out through
 * logged, which sends them to the queue's current URI. Job documents come in through update, which
 * picks the schema generation, takes the job-model lock and applies stamp, status, order and print
 * jobs in that sequence. Reads are started through the getter, either by its polls or by readJobs,
 * and come back to update on this same object. Locks must be taken in the order registry, mutex_,
 * job slot, job model.
 */
#include "WS/retrieval/JobQueueImpl.h"

#include <cstddef>
#include <ctime>
#include <list>
#include <mutex>
#include <utility>

#include "WS/retrieval/WSRetrieval.h"
#include "WS/schema/SchemaTextLookUp.h"
#include "WS/schema/WSSchemaConverter.h"
#include "WS/transport/SoapLookUpContext.h"
#include "platform/MutexLock.h"
#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/core/ListCap.h"
#include "printer/jobs/JobPrintImpl.h"
#include "printer/jobs/records/JobTypesText.h"
#include "soap10H.h"
#include "soap20H.h"

namespace Tolvane {

namespace {

const char kUnit[] = "WS/JobQueueImpl";

const char* resultText(bool result) {
    return result ? "OK" : "FAILED";
}

// The UUID text of a job entry: its Job2D's, else its Job2DPrint's; null
// for an entry with neither (scan and generic jobs).
template <class Entry>
const std::string* uuidOf(const Entry& job) {
    // A Job2D without a UUID does not end the search; the Job2DPrint is tried next. The pointer
    // refers into the document and is valid no longer than that.
    if (job.Job2D != nullptr && job.Job2D->UUID != nullptr) {
        return job.Job2D->UUID;
    }
    return job.Job2DPrint != nullptr ? job.Job2DPrint->UUID : nullptr;
}

}  // namespace

// conversion_ is built on lookUp_'s raw pointer, so lookUp_ has to stay declared before it in the
// class: members are initialized in declaration order, whatever this list says.
JobQueueImpl::JobQueueImpl(WebServiceHost::qmowsSession* /*session*/,
                           WebServiceHost::qmowsRetrieval* retrieval, const std::string& printerName,
                           const std::string& queueName, bool persistent, const std::string& queueUri,
                           BaseVersioning* base, IJobQueueOperations* queueOperations,
                           IJobOperations* jobOperations, IJobQueueGetter* getter,
                           OptionalEnum<IJobQueueTypes::QueueType> type)
    : JobQueue(queueName, persistent, base, std::string(), type),
      queueOperations_(queueOperations),
      jobOperations_(jobOperations),
      getter_(getter),
      printerName_(printerName),
      retrieval_(retrieval),
      lookUp_(WebServiceHost::newSoapLookUpContext()),
      conversion_(lookUp_.get(), printerName) {
    // Has to be the last step: it registers this queue and may read its jobs at once, which calls
    // update and so needs the look-up context and the conversion ready.
    setJobQueueUrl(queueUri);
}

JobQueueImpl::~JobQueueImpl() = default;

// ---- registration ----

// The getter builds queues (and hands them new URIs) with its registry mutex
// held, so a queue takes that mutex before its own, never after.
std::unique_lock<RecursiveMutex> JobQueueImpl::lockRegistry() {
    return retrieval_ != nullptr ? retrieval_->lockJobQueueRegistry() : std::unique_lock<RecursiveMutex>();
}

void JobQueueImpl::setJobQueueUrl(const std::string& uri) {
    // Both locks span the change and the registration, so the two URIs are seen as a pair. They
    // are recursive, which lets registerWithGetter take them again. For "/jq/Q1" the jobs are read
    // from "/jq/Q1/jobs/all".
    const std::unique_lock<RecursiveMutex> registry = lockRegistry();
    RecursiveMutexLock guard(mutex_);
    queueUri_ = uri;
    jobsUri_ = uri + "/jobs/all";
    registerWithGetter(false);
}

void JobQueueImpl::registerWithGetter(bool addRef) {
    if (getter_ == nullptr) {
        return;
    }
    const std::unique_lock<RecursiveMutex> registry = lockRegistry();
    RecursiveMutexLock guard(mutex_);
    const std::string name = getName();
    // A name the getter does not know yet gets a full read first, and the entry is added with that
    // document's modification number, say 57. For a known name nothing is read and 0 is passed.
    const uint32_t number = getter_->findJobQueue(name, false) ? 0 : readJobs();
    getter_->addJobQueue(name, jobsUri_, this, number, addRef);
}

uint32_t JobQueueImpl::readJobs() {
    RecursiveMutexLock guard(mutex_);
    // The getter holds the job slot while update takes the job-model lock:
    // taking that lock here first would invert the order against the poll.
    return getter_ != nullptr ? getter_->getJobs(jobsUri_, this, 0) : 0;
}

void JobQueueImpl::readJobsUnlessFollowed() {
    // A followed queue is kept current by the polls, so the extra request is made just for one
    // that nobody follows.
    if (getter_ != nullptr && !getter_->findJobQueue(getName(), false)) {
        readJobs();
    }
}

std::string JobQueueImpl::getJobQueueUrl() {
    RecursiveMutexLock guard(mutex_);
    return queueUri_;
}

std::string JobQueueImpl::getJobsUrl() {
    RecursiveMutexLock guard(mutex_);
    return jobsUri_;
}

// ---- snapshots and subscriptions ----

JobQueue::QueueSnapshot* JobQueueImpl::getJobQueueSnapshot(int32_t history) {
    // The read comes first so that the snapshot built by the base class contains its result. It
    // must run without the job-model lock, which update takes itself.
    readJobsUnlessFollowed();
    return JobQueue::getJobQueueSnapshot(history);
}

JobQueue::QueueSnapshot* JobQueueImpl::getJobQueueSnapshotWithPriority(int32_t priority, int32_t history) {
    readJobsUnlessFollowed();
    return JobQueue::getJobQueueSnapshotWithPriority(priority, history);
}

JobQueue::QueueSnapshot* JobQueueImpl::getJobQueueSnapshotWithStatus(const StatusVector& statusVector,
                                                                     int32_t history) {
    readJobsUnlessFollowed();
    return JobQueue::getJobQueueSnapshotWithStatus(statusVector, history);
}

JobQueue::QueueSnapshot* JobQueueImpl::subscribe(StatusSubscriber* subscriber, const Distance& minInterval,
                                                 int32_t history) {
    // Registering may read the jobs, so it precedes the base call, whose returned snapshot can
    // then show them. The same order holds in the two variants below.
    registerWithGetter(true);
    return JobQueue::subscribe(subscriber, minInterval, history);
}

JobQueue::QueueSnapshot* JobQueueImpl::subscribeWithPriority(StatusSubscriber* subscriber, int32_t priority,
                                                             const Distance& minInterval, int32_t history) {
    registerWithGetter(true);
    return JobQueue::subscribeWithPriority(subscriber, priority, minInterval, history);
}

JobQueue::QueueSnapshot* JobQueueImpl::subscribeWithStatus(StatusSubscriber* subscriber,
                                                           const StatusVector& statusVector,
                                                           const Distance& minInterval, int32_t history) {
    registerWithGetter(true);
    return JobQueue::subscribeWithStatus(subscriber, statusVector, minInterval, history);
}

void JobQueueImpl::unsubscribe(StatusSubscriber* subscriber, bool atOnce) {
    if (getter_ != nullptr) {
        // The reference is dropped by queue name without looking at the subscriber, so calls must
        // pair with the status subscriptions that added one.
        getter_->removeJobQueue(getName());
    }
    JobQueue::unsubscribe(subscriber, atOnce);
}

// ---- printer operations ----

template <class Send>
bool JobQueueImpl::logged(const char* method, const std::string& arguments, Send&& send) {
    // The queue's name comes from the printer.
    const std::string shown = escapeControlCharacters(arguments);
    logCoreFormat(kLogInfo, "JobQueueImpl::%s(%s)", method, shown.c_str());
    // Without queue operations send is not called and the result is false, which is why the
    // lambdas below use queueOperations_ unchecked. getJobQueueUrl returns a copy and releases
    // mutex_ before the request, so a slow printer does not block a URI change; the request keeps
    // the URI it started with.
    const bool result = queueOperations_ != nullptr && send(getJobQueueUrl());
    logCoreFormat(kLogInfo, "JobQueueImpl::%s(%s) done result: %s", method, shown.c_str(),
                  resultText(result));
    return result;
}

bool JobQueueImpl::notOffered(const char* text) {
    // The line number is this helper's for its three callers, so the text is what tells them
    // apart.
    reportAssertion(kUnit, __LINE__, text, printerName_);
    return false;
}

bool JobQueueImpl::pause() {
    return logged("pause", getName(),
                  [this](const std::string& uri) { return queueOperations_->pause(uri); });
}

bool JobQueueImpl::resume() {
    return logged("resume", getName(),
                  [this](const std::string& uri) { return queueOperations_->resume(uri); });
}

bool JobQueueImpl::moveJobToBack(const Uuid& jobUuid) {
    // The lambda captures by reference, which is sound because logged calls it before returning
    // and does not keep it.
    return logged("moveJobToBack", getName() + ", " + jobUuid.toString(),
                  [&](const std::string& uri) { return queueOperations_->moveJobToBack(uri, jobUuid); });
}

bool JobQueueImpl::moveJobToFront(const Uuid& jobUuid) {
    return logged("moveJobToFront", getName() + ", " + jobUuid.toString(),
                  [&](const std::string& uri) { return queueOperations_->moveJobToFront(uri, jobUuid); });
}

bool JobQueueImpl::moveJobToAfter(const Uuid& jobUuid, const Uuid& referenceUuid, bool flag) {
    // These arguments are for the log line alone, with the flag shown as 1 or 0; the request gets
    // the original values.
    const std::string arguments = getName() + ", " + jobUuid.toString() + ", " + referenceUuid.toString() +
                                  ", " + std::to_string(flag ? 1 : 0);
    return logged("moveJobToAfter", arguments, [&](const std::string& uri) {
        return queueOperations_->moveJobToAfter(uri, jobUuid, referenceUuid, flag);
    });
}

bool JobQueueImpl::moveJobToBefore(const Uuid& jobUuid, const Uuid& referenceUuid, bool flag) {
    // Both identifiers have the same type, so the compiler would not notice them swapped: the job
    // to move comes first, then its reference.
    const std::string arguments = getName() + ", " + jobUuid.toString() + ", " + referenceUuid.toString() +
                                  ", " + std::to_string(flag ? 1 : 0);
    return logged("moveJobToBefore", arguments, [&](const std::string& uri) {
        return queueOperations_->moveJobToBefore(uri, jobUuid, referenceUuid, flag);
    });
}

bool JobQueueImpl::removeJob(const Uuid& jobUuid) {
    // Sends the request and leaves the local jobs alone; nothing here takes the job out of the
    // queue.
    return logged("removeJob", getName() + ", " + jobUuid.toString(),
                  [&](const std::string& uri) { return queueOperations_->removeJob(uri, jobUuid); });
}

bool JobQueueImpl::addJobToBack(const Uuid& /*jobUuid*/) {
    // Nothing is sent to the printer; the caller gets false.
    return notOffered("Error: addJobToBack not implement in WS");
}

bool JobQueueImpl::addJobToFront(const Uuid& /*jobUuid*/) {
    return notOffered("Error: addJobToFront not implement in WS");
}

bool JobQueueImpl::setJobPriority(const Uuid& /*jobUuid*/, int32_t /*priority*/) {
    return notOffered("Error: setJobPriority not implement in WS");
}

// ---- jobs ----

Job* JobQueueImpl::createJob(const TLUuid& uuid) {
    const std::string name = escapeControlCharacters(getName());
    logCoreFormat(kLogInfo, "JobQueueImpl::createJob(%s, %s)", name.c_str(), uuid.toString().c_str());
    JobIdentity identity;
    // The queue's type is carried over as text: toString names it and fromString reads that name
    // into identity.type. The two therefore have to agree on the names.
    fromString(identity.type,
               toString(static_cast<IJobQueueTypes::QueueType>(getType().value), std::string()),
               std::string());
    identity.uuid = uuid;
    // applyJobs finds jobs again by a cast to JobPrintImpl, so a job of another class returned
    // here would receive no updates.
    return new JobPrintImpl(this, identity, base(), jobOperations_, printerName_);
}

void JobQueueImpl::update(void* document, const std::string& jobsUri, int documentType) {
    // documentType is the sole evidence of what the void pointer refers to, and the casts below do
    // not check it, so it must match the object. A null document or another type leaves the queue
    // unchanged.
    if (document == nullptr) {
        logJobQue("No job queue snapshot when calling update", printerName_, kLogWarning);
    } else if (documentType == SOAP_TYPE_soap10_qmowsns24__JobQueueSnapshot) {
        updateFromSnapshot(*static_cast<const soap10::qmowsns24__JobQueueSnapshot*>(document), jobsUri);
    } else if (documentType == SOAP_TYPE_soap20_qmows2ns__JobQueueSnapshot) {
        updateFromSnapshot(*static_cast<const soap20::qmows2ns__JobQueueSnapshot*>(document), jobsUri);
    } else {
        logPaper("Unexpected JobQueueSnapshot object", printerName_, kLogInfo);
    }
}

void JobQueueImpl::updateFromSnapshot(const soap20::qmows2ns__JobQueueSnapshot& document,
                                      const std::string& jobsUri) {
    // Held to the end of the document, so that others who take this lock do not see its status
    // with the previous order. It also guards the use of lookUp_.
    std::lock_guard<JobQueue> lock(*this);
    // An absent modification number is stamped as 0. The time is this machine's clock, not one
    // from the document.
    setModificationStamp(modificationNumberOf(document), static_cast<int64_t>(std::time(nullptr)));
    if (document.Status != nullptr) {
        soap20::qmows2ns__JobQueueStatusFlagValues code;
        // code is set by a successful look-up and read just in that case. A text the table does
        // not list, or a missing context, gives QueueStatusUnknownByTLH, while an absent Status
        // keeps the previous one.
        const bool listed =
            lookUp_ && WebServiceHost::lookUpSchemaText(
                           lookUp_.get(), *document.Status, soap20::soap_s2qmows2ns__JobQueueStatusFlagValues,
                           soap20::soap_qmows2ns__JobQueueStatusFlagValues2s, code);
        setStatus(listed ? qmowsConverter::fromSchemaToTL(code, printerName_)
                         : OptionalEnum<IJobQueueTypes::QueueStatus>(
                               true, IJobQueueTypes::QueueStatusUnknownByTLH));
    }
    applyJobs(document, jobsUri);
}

void JobQueueImpl::updateFromSnapshot(const soap10::qmowsns24__JobQueueSnapshot& document,
                                      const std::string& jobsUri) {
    std::lock_guard<JobQueue> lock(*this);
    setModificationStamp(modificationNumberOf(document), static_cast<int64_t>(std::time(nullptr)));
    // Unlike the other generation, a missing context leaves the status as it was. jobsUri takes
    // the place of the printer's name in the conversion.
    if (document.Status != nullptr && lookUp_) {
        setStatus(qmowsConverter::fromSchemaToTL(
            qmowsConverter::schemaCode(lookUp_.get(), *document.Status,
                                       soap10::soap_s2qmowsns24__JobQueueStatusFlag),
            jobsUri));
    }
    applyJobs(document, jobsUri);
}

template <class Document>
void JobQueueImpl::applyJobs(const Document& document, const std::string& jobsUri) {
    // The entries past the list cap are left out of the order and of the
    // updates alike.
    std::list<TLUuid> order;
    size_t kept = 0;
    if (document.Jobs != nullptr) {
        ListCap cap("jobs", printerName_);
        for (const auto& job : document.Jobs->Job) {
            // kept ends up as the length of the admitted prefix: of 5 entries with room for 3, the
            // fourth is refused, kept is 3 and the second loop visits indexes 0 to 2.
            if (!cap.admit()) {
                break;
            }
            ++kept;
            // An entry without a UUID still counts in kept, because kept bounds indexes into the
            // document and not into order.
            if (const std::string* uuid = uuidOf(job)) {
                order.emplace_back(*uuid);
            }
        }
    }
    // Called before the job contents are applied, since the loop below looks jobs up in the queue.
    // A document without Jobs passes an empty order instead of skipping the call.
    jobQueueOrderUpdated(order);
    // Without a look-up context no text can be converted.
    if (document.Jobs == nullptr || !lookUp_) {
        return;
    }
    for (size_t i = 0; i < kept; ++i) {
        const auto& job = document.Jobs->Job[i];
        // Entries without a print element took part in the order but have nothing to convert.
        if (job.Job2DPrint == nullptr) {
            continue;
        }
        // This is the print element's own UUID, whereas the order prefers the Job2D's when an
        // entry has both.
        const std::string* uuid = job.Job2DPrint->UUID;
        if (uuid == nullptr) {
            continue;
        }
        // The cast gives null both for a job the queue does not hold and for one of another class;
        // either is passed over.
        if (auto* print = dynamic_cast<JobPrintImpl*>(findJob(TLUuid(*uuid)))) {
            updateJob(*print, *job.Job2DPrint, jobsUri);
        }
    }
}

void JobQueueImpl::updateJob(JobPrintImpl& job, const soap20::qmows2ns__Job2DPrint& element,
                             const std::string& /*jobsUri*/) {
    // The unused jobsUri keeps both overloads alike, so that applyJobs can make the same call for
    // either generation.
    conversion_.updateJob(job, element);
}

void JobQueueImpl::updateJob(JobPrintImpl& job, const soap10::qmowsns24__Job2DPrint& element,
                             const std::string& jobsUri) {
    conversion_.updateJob(job, element, jobsUri);
}

}  // namespace Tolvane
