// The printer's job queues as a client sees them: queues with their
// snapshots, jobs, pages and print jobs, and the subscriptions that report
// their changes. Enumerations and states are plain integers (the numbering
// is in the comments below); texts are copies unless said otherwise.
//
//   struct QueueWatcher : IJobQueueSystemStatusVrel::IJobQueue::IJobQueueStatusSubscriber {
//       void onQueueChange(uint64_t, IJobQueueSystemStatusVrel::QueueType,
//                          const std::list<IJobQueueChange*>& changes) override {
//           for (IJobQueueChange* change : changes) std::printf("%s\n", change->getJobUuid().c_str());
//       }
//   } mySubscriber;
//   std::vector<IJobQueueSystemStatusVrel::IJobQueue*> queues = handle.jobQueueSystem->getJobQueues("");
//   if (!queues.empty()) {
//       auto* snapshot = queues[0]->subscribe(&mySubscriber, 500, 0);   // at most every 500 ms
//       // ... later, before mySubscriber goes:
//       queues[0]->deleteJobQueueSnapshot(snapshot);
//       queues[0]->unsubscribe(&mySubscriber, false);
//   }
//
// Ownership: queues belong to the library until the printer's last
// disconnect. Snapshots are given back (deleteJobQueueSnapshot,
// deleteJobSnapshot, IJob::deleteSnapshot), jobs from acquireJob with
// releaseJob; the jobs inside a queue snapshot end with it. Change records,
// progress records and UUID texts a callback receives are valid during the
// call only.
//
// Threads: operations on client threads. Queue callbacks run on the job
// model's queue worker, job and page callbacks on its job worker, one
// notification at a time; a callback may unsubscribe (itself included),
// release its job or give back snapshots, and must not block for long. Every
// subscribe call is one subscription with its own minimum interval (in
// milliseconds), filter and history; unsubscribe ends the subscriber's
// oldest one.
//
// Freeing a subscriber: once unsubscribe or releaseJob has returned on a
// thread that is not inside a callback of the library (neither worker, nor a
// printer's callback), no callback of what it ended follows, immediately or
// not (the call waits for a callback under way), and the client may free the
// subscriber. Inside a callback nothing waits and the removal is made at
// once: a callback under way on the other worker may still reach the
// subscriber. A C++ interface: clients build with the same compiler and
// standard library as the library.
#ifndef ZVTLHOST_IJOBQUEUESYSTEMSTATUSVREL_H
#define ZVTLHOST_IJOBQUEUESYSTEMSTATUSVREL_H

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

class IJobQueueSystemStatusVrel {
public:
    // Job and page state: -1 unknown, 0 CHECKING_DESTINATION ... 21 PRINTING
    // ... 29 COMPLETED, 30 DELETING, 31 DELETED, 32 ROTATING.
    using JobStatus = int32_t;
    // Queue type: -1 unknown, 0 GENERIC, 1 PRINT, 2 SCAN, 3 COPY, 4 DOWNLOAD,
    // 5 UPLOAD, 6 MAX_QUEUES.
    using QueueType = int32_t;
    // Queue state: -1 unknown, 0 RUNNING, 1 PAUSED, 2 PAUSE_IN_PROGRESS.
    using QueueStatus = int32_t;
    // Queue change: -1 unknown, 0 QUEUE_STATUS_CHANGED, 1 JOB_ADDED,
    // 2 JOB_CHANGED, 3 JOB_MOVED, 4 JOB_DELETED.
    using QueueChangeType = int32_t;
    // Job type: 0 unknown, 1 PRINT, 2 SCAN, 3 COPY, 4 DOWNLOAD, 5 UPLOAD.
    using JobType = int32_t;
    // Job change: -1 unknown, 0 JOB_CHANGED, 1 JOB_DELETED.
    using JobChangeType = int32_t;
    // Completion: -1 unknown, 0 OK, 1 CANCELLED, 2 FAILED, 3 CANCELLED_BY_JAM.
    using CompletionStatus = int32_t;
    // Page change: -1 unknown, 0 PAGE_ADDED, 1 PAGE_CHANGED, 2 PAGE_DELETED.
    using PageChangeType = int32_t;
    // Job source 0 (unknown) to 12, privacy 0 (unknown) to 4, rotation
    // 0 (unknown), 1 AUTO, 2 0°, 3 90°, 4 180°, 5 270°.
    using JobSource = int32_t;
    using PrivacyLevel = int32_t;
    using Rotation = int32_t;
    // The action for a job blocked by a conflict: 0, 1 or 2.
    using ConflictAction = int32_t;
    // Media source and destination of a print-job request: 0 unknown,
    // 1 default, then the printer's inputs (2 roll ... 12 rigid) or outputs
    // (to 12); 13 names none.
    using RequestInputId = int32_t;
    using RequestOutputId = int32_t;
    static constexpr int32_t kNoMedia = 13;

    // A reprint request.
    struct PrintJobRequest {
        // Entries of two values each; null: none.
        const std::vector<std::pair<uint32_t, uint32_t>>* pages = nullptr;
        RequestInputId mediaSource = kNoMedia;
        RequestOutputId mediaDestination = kNoMedia;
        uint16_t copies = 1;
        std::string newUuid;
        std::string jobToken;
        std::string userName;
        std::string projectId;
        std::string accountId;
        std::string comment;
        bool billable = false;
    };

    class IJob;
    class IJobQueue;

    class IJobProgress {
    public:
        // Percent.
        virtual double getProgress() const = 0;
        virtual ~IJobProgress() = default;
    };

    class IJobSettings {
    public:
        virtual std::string getJobUuid() const = 0;
        virtual std::string getUser() const = 0;
        virtual JobSource getJobSource() const = 0;
        virtual std::string getName() const = 0;
        virtual std::string getAccount() const = 0;
        virtual std::string getAppName() const = 0;
        virtual std::string getAppUuid() const = 0;
        virtual std::string getAppVersion() const = 0;
        virtual std::string getHostName() const = 0;
        virtual PrivacyLevel getPrivacy() const = 0;
        virtual std::string getPdlName() const = 0;
        virtual ~IJobSettings() = default;
    };

    class IPage2DStatus {
    public:
        virtual JobStatus getStatus() const = 0;
        virtual CompletionStatus getCompletionStatus() const = 0;

    protected:
        ~IPage2DStatus() = default;
    };

    class IPage2DProgress {
    public:
        virtual double getProgress() const = 0;

    protected:
        ~IPage2DProgress() = default;
    };

    class IPage2DSettings {
    public:
        // Microns.
        virtual uint64_t getPageWidth() const = 0;
        virtual uint64_t getPageHeight() const = 0;
        virtual Rotation getRotation() const = 0;
        virtual std::string getPreviewFile() const = 0;

    protected:
        ~IPage2DSettings() = default;
    };

    class IJobSnapshot;
    class IJob2DSnapshot;

    class IPage2DSnapshot {
    public:
        virtual uint64_t getPageNumber() const = 0;
        virtual IPage2DStatus* getStatus() const = 0;
        virtual IPage2DProgress* getProgress() const = 0;
        virtual IJob2DSnapshot* getJobSnapshot() const = 0;
        virtual IPage2DSettings* getSettings() const = 0;
        virtual IJob* getJob() const = 0;
        virtual ~IPage2DSnapshot() = default;
    };

    class IJobSnapshot {
    public:
        virtual JobType getType() const = 0;
        virtual std::string getJobUuid() const = 0;
        virtual int32_t getPriority() const = 0;
        virtual JobStatus getJobStatus() const = 0;
        virtual CompletionStatus getCompletionStatus() const = 0;
        // Null when the job had no record.
        virtual IJobProgress* getProgress() const = 0;
        virtual IJobSettings* getSettings() const = 0;
        virtual IJob* getJob() const = 0;
        virtual ~IJobSnapshot() = default;
    };

    class IJob2DSnapshot : public virtual IJobSnapshot {
    public:
        virtual bool getJob2DFlag() const = 0;
        virtual const std::vector<IPage2DSnapshot*>& getPages() const = 0;
        // The count the printer reported.
        virtual uint64_t getNumPages() const = 0;
    };

    class IJob {
    public:
        class IJobSubscriber {
        public:
            class IJobChange {
            public:
                virtual JobChangeType getChangeType() const = 0;
                // -1 when the change carries no state.
                virtual JobStatus getJobStatus() const = 0;
                virtual ~IJobChange() = default;
            };

            virtual void onJobChange(uint64_t delivery, const std::string& jobUuid,
                                     const std::list<IJobChange*>& changes) = 0;
            virtual ~IJobSubscriber() = default;
        };

        class IJobProgressSubscriber {
        public:
            virtual void onProgressChange(uint64_t delivery, const std::string& jobUuid,
                                          IJobProgress* progress) = 0;
            virtual ~IJobProgressSubscriber() = default;
        };

        virtual bool hold() = 0;
        virtual bool resume() = 0;
        virtual bool cancel() = 0;
        virtual IJobSnapshot* getSnapshot() = 0;
        virtual void deleteSnapshot(IJobSnapshot* snapshot) = 0;
        // A null subscriber subscribes nothing and gets the job's snapshot.
        virtual IJobSnapshot* subscribe(IJobProgressSubscriber* subscriber, int32_t minTime) = 0;
        virtual IJobSnapshot* subscribe(IJobSubscriber* subscriber, int32_t minTime) = 0;
        virtual void unsubscribe(IJobProgressSubscriber* subscriber, bool immediately) = 0;
        virtual void unsubscribe(IJobSubscriber* subscriber, bool immediately) = 0;
        virtual ~IJob() = default;
    };

    class IJob2D : public virtual IJob {
    public:
        class IJob2DSubscriber : public virtual IJob::IJobSubscriber {
        public:
            // Every job change record a job callback receives is one.
            class IJob2DChange : public IJob::IJobSubscriber::IJobChange {
            public:
                // The job's page count at the change.
                virtual uint64_t getNumPages() const = 0;
            };
        };

        // Receives the page changes of a delivery, then its job changes.
        class IJob2DJobPagesSubscriber : public virtual IJob::IJobSubscriber {
        public:
            class IJob2DPagesChange {
            public:
                virtual PageChangeType getChangeType() const = 0;
                virtual uint64_t getPageNumber() const = 0;
                // Null when the change carries no page state.
                virtual IPage2DStatus* getStatus() const = 0;
                virtual ~IJob2DPagesChange() = default;
            };

            virtual void onPagesChange(uint64_t delivery, const std::string& jobUuid,
                                       const std::list<IJob2DPagesChange*>& changes) = 0;
        };

        // No operation ends it: it lasts as long as this client job. Null
        // when the job has no page snapshot to give.
        virtual IJob2DSnapshot* subscribeWithPages(IJob2DJobPagesSubscriber* subscriber, int32_t minTime) = 0;
    };

    class IJob2DPrint : public virtual IJob2D {
    public:
        using IJob::resume;
        virtual bool resume(bool force, RequestInputId mediaSource, RequestOutputId mediaDestination) = 0;
        virtual bool reprint(const PrintJobRequest& request) = 0;
        virtual bool applyConflictAction(ConflictAction action) = 0;
        virtual bool changeMedia(RequestInputId mediaSource, RequestOutputId mediaDestination) = 0;
        virtual bool reservedOperation1(int32_t value) = 0;
        virtual bool reservedOperation2(int32_t value) = 0;
        virtual bool reservedOperation3() = 0;
        virtual bool reservedOperation4(int32_t value) = 0;
    };

    class IJobQueueProgress {
    public:
        virtual uint64_t getCompletionTime() const = 0;

    protected:
        ~IJobQueueProgress() = default;
    };

    class IJobQueueSnapshot {
    public:
        // The jobs of the picture; getJobs may list fewer (entries without a job).
        virtual int32_t getNumJobs() const = 0;
        virtual QueueStatus getStatus() const = 0;
        virtual const std::vector<IJobSnapshot*>& getJobs() const = 0;
        virtual IJobQueue* getJobQueue() const = 0;
        virtual ~IJobQueueSnapshot() = default;
    };

    class IJobQueue {
    public:
        class IJobQueueStatusSubscriber {
        public:
            class IJobQueueChange {
            public:
                virtual QueueStatus getStatus() const = 0;
                virtual std::string getJobUuid() const = 0;
                virtual std::string getRefJobUuid() const = 0;
                virtual QueueChangeType getChangeType() const = 0;
                virtual ~IJobQueueChange() = default;
            };

            virtual void onQueueChange(uint64_t delivery, QueueType type,
                                       const std::list<IJobQueueChange*>& changes) = 0;
            virtual ~IJobQueueStatusSubscriber() = default;
        };

        class IJobQueueProgressSubscriber {
        public:
            class IJobQueueProgressChange {
            public:
                virtual std::string getJobUuid() const = 0;
                virtual IJobProgress* getProgress() const = 0;
                virtual ~IJobQueueProgressChange() = default;
            };

            // progress: null when the queue has none.
            virtual void onProgressChange(uint64_t delivery, QueueType type, IJobQueueProgress* progress,
                                          const std::list<IJobQueueProgressChange*>& changes) = 0;
            virtual ~IJobQueueProgressSubscriber() = default;
        };

        virtual std::string getName() = 0;
        virtual QueueType getType() = 0;
        // history: finished jobs kept (below 0 all); priority below 0: any.
        virtual IJobQueueSnapshot* getJobQueueSnapshot(int32_t history) = 0;
        virtual bool getQueueFlag() = 0;
        virtual IJobQueueSnapshot* getJobQueueSnapshotWithPriority(int32_t priority, int32_t history) = 0;
        virtual IJobQueueSnapshot* getJobQueueSnapshotWithStatus(const std::vector<JobStatus>& statuses,
                                                                 int32_t history) = 0;
        virtual void deleteJobQueueSnapshot(IJobQueueSnapshot* snapshot) = 0;
        // UUID texts: 8-4-4-4-12 hexadecimal digits, braces optional. Any
        // other text gives null or false and reaches no job.
        virtual IJobSnapshot* getJobSnapshotWithUuid(const std::string& uuid) = 0;
        virtual void deleteJobSnapshot(IJobSnapshot* snapshot) = 0;
        virtual IJob* acquireJob(const std::string& uuid) = 0;
        virtual void releaseJob(IJob* job) = 0;
        virtual bool pause() = 0;
        virtual bool resume() = 0;
        // value is not used.
        virtual bool addJobToBack(IJob* job, int32_t value) = 0;
        virtual bool addJobToFront(IJob* job, int32_t value) = 0;
        virtual bool moveJobToBack(const std::string& uuid) = 0;
        virtual bool moveJobToFront(const std::string& uuid) = 0;
        virtual bool moveJobToAfter(const std::string& uuid, const std::string& referenceUuid,
                                    int32_t flag) = 0;
        virtual bool moveJobToBefore(const std::string& uuid, const std::string& referenceUuid,
                                     int32_t flag) = 0;
        virtual bool setJobPriority(const std::string& uuid, int32_t priority) = 0;
        virtual bool removeJob(const std::string& uuid) = 0;
        virtual ~IJobQueue() = default;
        // A null subscriber subscribes nothing and gets the query's snapshot.
        virtual IJobQueueSnapshot* subscribe(IJobQueueProgressSubscriber* subscriber, int32_t minTime,
                                             int32_t history) = 0;
        virtual IJobQueueSnapshot* subscribe(IJobQueueStatusSubscriber* subscriber, int32_t minTime,
                                             int32_t history) = 0;
        virtual IJobQueueSnapshot* subscribeWithPriority(IJobQueueStatusSubscriber* subscriber,
                                                         int32_t priority, int32_t minTime,
                                                         int32_t history) = 0;
        virtual IJobQueueSnapshot* subscribeWithStatus(IJobQueueStatusSubscriber* subscriber,
                                                       const std::vector<JobStatus>& statuses,
                                                       int32_t minTime, int32_t history) = 0;
        // immediately: ends it on the calling thread (inside a callback);
        // otherwise by the worker. Either way, off every callback, it
        // returns once no callback of it runs.
        virtual void unsubscribe(IJobQueueProgressSubscriber* subscriber, bool immediately) = 0;
        virtual void unsubscribe(IJobQueueStatusSubscriber* subscriber, bool immediately) = 0;
    };

    // The printer's queues in printer order; empty until the printer's
    // queues have been read. value is passed to the back-end.
    virtual std::vector<IJobQueue*> getJobQueues(const std::string& value) = 0;

protected:
    ~IJobQueueSystemStatusVrel() = default;
};

#endif
