// The printer's job queues as clients see them. The queues are the job
// model's objects, reached through the back-end's IJobQueueGetter; the
// printer model keeps none of its own.
//
// Threads: called on client threads. Subscriber callbacks run on the job
// model's queue event queue worker with no job-model lock held; the records
// and copies a callback receives belong to the job model and are valid only
// during the call (keep a clone).
#ifndef ZVTL_PRINTER_IJOBQUEUESYSTEMSTATUS_H
#define ZVTL_PRINTER_IJOBQUEUESYSTEMSTATUS_H

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "printer/core/Distance.h"
#include "printer/core/IVersioning.h"
#include "printer/core/OptionalEnum.h"
#include "printer/core/TLUuid.h"
#include "printer/core/Uuid.h"
#include "printer/jobs/records/IJobQueueTypes.h"
#include "printer/jobs/records/IJobTypes.h"

namespace Tolvane {

class IJob;
class IJobProgress;
class IJobQueueProgress;
class IJobSnapshot;

class IJobQueueSystemStatus {
public:
    class IJobQueue;

    // The frozen picture of a queue: its status, progress copy, stamp and one
    // job snapshot per job of the selection it was taken for, front first.
    // Immutable; given back with the queue's deleteJobQueueSnapshot.
    class IJobQueueSnapshot : public virtual IVersioning {
    public:
        virtual uint32_t getNumberOfJobs() const = 0;
        virtual const OptionalEnum<IJobQueueTypes::QueueStatus>& getStatus() const = 0;
        // No new reference: valid while this snapshot lives.
        virtual IJobSnapshot* getJobSnapshotWithUuid(const Uuid& uuid) const = 0;
        virtual const std::vector<IJobSnapshot*>& getJobSnapshots() const = 0;
        virtual IJobQueueProgress* getProgress() const = 0;
        // Sums of the estimated printing times of the print jobs up to and
        // including the job (until done) or in front of it (until start).
        virtual uint64_t getEstimatedTimeUntilDone(const IJobSnapshot* job) const = 0;
        virtual uint64_t getEstimatedTimeUntilStart(const IJobSnapshot* job) const = 0;
        // With other newer: added jobs in added, jobs gone in removed, changed
        // jobs in changed; true when nothing differs. The pointers point into
        // the job snapshots of the two queue snapshots.
        virtual bool compare(const IJobQueueSnapshot* other, std::list<const Uuid*>& added,
                             std::list<const Uuid*>& removed, std::list<const Uuid*>& changed) const = 0;
        virtual bool isEqual(const IJobQueueSnapshot* other) const = 0;
        virtual bool isDifferent(const IJobQueueSnapshot* other) const = 0;
        virtual IJobQueue* getJobQueue() const = 0;
    };

    // One job queue of the printer, made and owned by the job model.
    class IJobQueue {
    public:
        class IJobQueueStatusSubscriber {
        public:
            // One change of the queue's status or of its list of jobs.
            class IJobQueueChange {
            public:
                virtual const OptionalEnum<IJobQueueTypes::JobQueueChangeType>& getType() const = 0;
                virtual const OptionalEnum<IJobQueueTypes::QueueStatus>& getStatus() const = 0;
                virtual uint64_t getVersion() const = 0;
                virtual int64_t getTimestamp() const = 0;
                virtual const TLUuid& getJob() const = 0;
                // For added and moved jobs: the job that now follows it.
                virtual const TLUuid& getRefJob() const = 0;
                // A copy owned by the caller.
                virtual IJobQueueChange* clone() const = 0;
                virtual ~IJobQueueChange() = default;
            };

            // delivery counts the subscriber manager's earlier deliveries.
            virtual void onQueueChange(uint64_t delivery, const OptionalEnum<IJobQueueTypes::QueueType>& type,
                                       const std::list<IJobQueueChange*>& changes) = 0;
            virtual ~IJobQueueStatusSubscriber() = default;
        };

        class IJobQueueProgressSubscriber {
        public:
            // The new progress of one job.
            class IJobQueueProgressChange {
            public:
                virtual const TLUuid& getJob() const = 0;
                virtual IJobProgress* getProgress() const = 0;
                virtual ~IJobQueueProgressChange() = default;
            };

            // progress: the queue's progress copy, or null.
            virtual void onProgressChange(uint64_t delivery,
                                          const OptionalEnum<IJobQueueTypes::QueueType>& type,
                                          IJobQueueProgress* progress,
                                          const std::list<IJobQueueProgressChange*>& changes) = 0;
            virtual ~IJobQueueProgressSubscriber() = default;
        };

        using StatusVector = std::vector<OptionalEnum<IJobTypes::JobStatus>>;

        virtual OptionalEnum<IJobQueueTypes::QueueType> getType() = 0;
        virtual std::string getName() = 0;
        virtual bool isPersistent() = 0;

        // history: finished jobs kept, nearest the back first; below 0 all.
        // priority: below 0 any. Each snapshot is given back once.
        virtual IJobQueueSnapshot* getJobQueueSnapshot(int32_t history) = 0;
        virtual IJobQueueSnapshot* getJobQueueSnapshotWithPriority(int32_t priority, int32_t history) = 0;
        virtual IJobQueueSnapshot* getJobQueueSnapshotWithStatus(const StatusVector& statusVector,
                                                                 int32_t history) = 0;
        virtual void deleteJobQueueSnapshot(IJobQueueSnapshot* snapshot) = 0;
        // Given back to the job with IJob::deleteJobSnapshot; null when absent.
        virtual IJobSnapshot* getJobSnapshotWithUuid(const Uuid& uuid) = 0;
        // The job stays alive until it is released.
        virtual IJob* acquireJob(const Uuid& uuid) = 0;
        virtual void releaseJob(const Uuid& uuid) = 0;
        virtual void releaseJob(IJob* job) = 0;

        // Printer operations: true when the printer accepted them.
        virtual bool pause() = 0;
        virtual bool resume() = 0;
        virtual bool addJobToBack(const Uuid& jobUuid) = 0;
        virtual bool addJobToFront(const Uuid& jobUuid) = 0;
        virtual bool moveJobToBack(const Uuid& jobUuid) = 0;
        virtual bool moveJobToFront(const Uuid& jobUuid) = 0;
        virtual bool moveJobToAfter(const Uuid& jobUuid, const Uuid& referenceUuid, bool flag) = 0;
        virtual bool moveJobToBefore(const Uuid& jobUuid, const Uuid& referenceUuid, bool flag) = 0;
        virtual bool setJobPriority(const Uuid& jobUuid, int32_t priority) = 0;
        virtual bool removeJob(const Uuid& jobUuid) = 0;

        // minInterval at resolution 9600 counts milliseconds; the result is
        // the subscription's first snapshot, given back like any other.
        virtual IJobQueueSnapshot* subscribe(IJobQueueProgressSubscriber* subscriber,
                                             const Distance& minInterval, int32_t history) = 0;
        virtual IJobQueueSnapshot* subscribe(IJobQueueStatusSubscriber* subscriber,
                                             const Distance& minInterval, int32_t history) = 0;
        virtual IJobQueueSnapshot* subscribeWithPriority(IJobQueueStatusSubscriber* subscriber,
                                                         int32_t priority, const Distance& minInterval,
                                                         int32_t history) = 0;
        virtual IJobQueueSnapshot* subscribeWithStatus(IJobQueueStatusSubscriber* subscriber,
                                                       const StatusVector& statusVector,
                                                       const Distance& minInterval, int32_t history) = 0;
        // atOnce: remove on the calling thread (from inside a callback);
        // otherwise no callback reaches the subscriber once this returns.
        virtual void unsubscribe(IJobQueueProgressSubscriber* subscriber, bool atOnce) = 0;
        virtual void unsubscribe(IJobQueueStatusSubscriber* subscriber, bool atOnce) = 0;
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
