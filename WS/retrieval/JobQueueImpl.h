// The job queue of a web-service printer: a job queue whose printer
// operations (pause, resume, moves, removal) go to the printer through the
// queue operations, whose jobs are print jobs, and which turns each job
// document of the printer into the queue's back-end events and the jobs'
// conversions. It registers with the retrieval's job-queue getter, so that
// every poll reads its changes while it has subscribers.
//
//   JobQueueImpl queue(&session, &retrieval, printer, "Q1", false, "/jq/Q1", &versioning,
//                      &queueOperations, &jobOperations, &retrieval, type);
//   // reads the jobs once and is followed by every poll from then on
//
// Threads: client threads (printer operations, snapshots, subscriptions,
// getJobQueueUrl), the updater thread (update, setJobQueueUrl). mutex_
// guards the two URIs and the registration; it is taken after the getter's
// registry mutex (lockJobQueueRegistry) and before the job slot and the
// job-model lock. update applies a document under the job-model lock, which
// also guards lookUp_. The printer operations hold no lock while they send.
#ifndef ZVTL_WS_JOBQUEUEIMPL_H
#define ZVTL_WS_JOBQUEUEIMPL_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "WS/jobs/JobElementConversion.h"
#include "WS/transport/SoapLookUpContext.h"
#include "platform/Mutex.h"
#include "platform/ThreadAnnotations.h"
#include "printer/jobs/IJobOperations.h"
#include "printer/jobs/IJobQueueGetter.h"
#include "printer/jobs/IJobQueueOperations.h"
#include "printer/jobs/IJobQueueSetter.h"
#include "printer/jobs/JobQueue.h"

namespace soap10 {
class qmowsns24__Job2DPrint;
class qmowsns24__JobQueueSnapshot;
}  // namespace soap10
namespace soap20 {
class qmows2ns__Job2DPrint;
class qmows2ns__JobQueueSnapshot;
}  // namespace soap20
namespace WebServiceHost {
class qmowsRetrieval;
class qmowsSession;
}  // namespace WebServiceHost

namespace Tolvane {

class JobPrintImpl;

class JobQueueImpl : public JobQueue, public IJobQueueSetter {
public:
    // Reads the jobs once and registers with getter (one reference). No
    // pointer is owned and each outlives the queue; retrieval, getter and the
    // operations may be null (no registry lock, no registration, no
    // operation then). The documents come through the getter and their texts
    // are looked up on a context of the queue's own, so session is not kept.
    JobQueueImpl(WebServiceHost::qmowsSession* session, WebServiceHost::qmowsRetrieval* retrieval,
                 const std::string& printerName, const std::string& queueName, bool persistent,
                 const std::string& queueUri, BaseVersioning* base, IJobQueueOperations* queueOperations,
                 IJobOperations* jobOperations, IJobQueueGetter* getter,
                 OptionalEnum<IJobQueueTypes::QueueType> type);
    ~JobQueueImpl() override;

    // Snapshots of a queue nobody follows read its jobs first.
    QueueSnapshot* getJobQueueSnapshot(int32_t history) override;
    QueueSnapshot* getJobQueueSnapshotWithPriority(int32_t priority, int32_t history) override;
    QueueSnapshot* getJobQueueSnapshotWithStatus(const StatusVector& statusVector, int32_t history) override;

    bool pause() override;
    bool resume() override;
    bool addJobToBack(const Uuid& jobUuid) override;
    bool addJobToFront(const Uuid& jobUuid) override;
    bool moveJobToBack(const Uuid& jobUuid) override;
    bool moveJobToFront(const Uuid& jobUuid) override;
    bool moveJobToAfter(const Uuid& jobUuid, const Uuid& referenceUuid, bool flag) override;
    bool moveJobToBefore(const Uuid& jobUuid, const Uuid& referenceUuid, bool flag) override;
    bool setJobPriority(const Uuid& jobUuid, int32_t priority) override;
    bool removeJob(const Uuid& jobUuid) override;

    // Status subscriptions register with one more reference first; an
    // unsubscribe drops one, known subscriber or not.
    using JobQueue::subscribe;
    using JobQueue::unsubscribe;
    QueueSnapshot* subscribe(StatusSubscriber* subscriber, const Distance& minInterval,
                             int32_t history) override;
    QueueSnapshot* subscribeWithPriority(StatusSubscriber* subscriber, int32_t priority,
                                         const Distance& minInterval, int32_t history) override;
    QueueSnapshot* subscribeWithStatus(StatusSubscriber* subscriber, const StatusVector& statusVector,
                                       const Distance& minInterval, int32_t history) override;
    void unsubscribe(StatusSubscriber* subscriber, bool atOnce) override;

    Job* createJob(const TLUuid& uuid) override;
    std::string getJobQueueUrl() override;

    // IJobQueueSetter: a JobQueueSnapshot of either generation.
    void update(void* document, const std::string& jobsUri, int documentType) override;

    // The printer reports the queue at uri: later requests and operations
    // use it; registers (reading the jobs) when nobody follows the queue.
    void setJobQueueUrl(const std::string& uri);
    std::string getJobsUrl();

    // A JobQueueSnapshot's ModificationNumber, 0 when absent.
    template <class Snapshot>
    static uint64_t modificationNumberOf(const Snapshot& snapshot) {
        return snapshot.ModificationNumber != nullptr ? *snapshot.ModificationNumber : 0;
    }

private:
    // The getter's registry mutex, or no lock without a retrieval.
    std::unique_lock<RecursiveMutex> lockRegistry();
    // Registers with the getter; addRef adds a reference to a known entry.
    void registerWithGetter(bool addRef);
    // Reads all jobs through the getter (no job-model lock held: update
    // locks); the document's modification number.
    uint32_t readJobs();
    // Reads all jobs when the getter follows no queue of this name.
    void readJobsUnlessFollowed();
    void updateFromSnapshot(const soap20::qmows2ns__JobQueueSnapshot& document, const std::string& jobsUri);
    void updateFromSnapshot(const soap10::qmowsns24__JobQueueSnapshot& document, const std::string& jobsUri);
    // The order and the print jobs of a document (job-model lock held);
    // jobsUri: where it was read from.
    template <class Document>
    void applyJobs(const Document& document, const std::string& jobsUri);
    // The conversion of one print-job element; the first generation's names
    // jobsUri in its messages.
    void updateJob(JobPrintImpl& job, const soap20::qmows2ns__Job2DPrint& element,
                   const std::string& jobsUri);
    void updateJob(JobPrintImpl& job, const soap10::qmowsns24__Job2DPrint& element,
                   const std::string& jobsUri);
    // The start and result lines around one queue operation.
    template <class Send>
    bool logged(const char* method, const std::string& arguments, Send&& send);
    bool notOffered(const char* text);

    IJobQueueOperations* queueOperations_;
    IJobOperations* jobOperations_;
    IJobQueueGetter* getter_;
    const std::string printerName_;
    WebServiceHost::qmowsRetrieval* retrieval_;
    // Guards queueUri_ and jobsUri_ and the registration.
    RecursiveMutex mutex_;
    std::string queueUri_ ZVTL_GUARDED_BY(mutex_);
    std::string jobsUri_ ZVTL_GUARDED_BY(mutex_);
    // The enumeration look-ups of the documents (job-model lock).
    WebServiceHost::SoapLookUpContext lookUp_;
    // The job and page conversion, on lookUp_ (job-model lock).
    const WebServiceHost::JobElementConversion conversion_;
};

}  // namespace Tolvane

#endif
