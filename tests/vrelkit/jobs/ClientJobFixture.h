// Peers of the client job-layer tests: a core queue that records the calls
// the client layer makes and passes them to another queue (the landed job
// model's, or a stub), client subscribers that journal the converted values
// they are told, and a fixture with a client queue over the model's queue on
// a fake clock.
#ifndef ZVTL_TESTS_VRELKIT_JOBS_CLIENTJOBFIXTURE_H
#define ZVTL_TESTS_VRELKIT_JOBS_CLIENTJOBFIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "printer/jobs/Job.h"
#include "printer/jobs/Page.h"
#include "printer/jobs/records/IJobSettings.h"
#include "support/JobQueueFixture.h"
#include "support/RecordingCallback.h"
#include "support/StubJobQueue.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"
#include "vrelkit/PrinterVrel/jobs/JobQueueVrelImpl.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

using CoreQueue = Tolvane::IJobQueueSystemStatus::IJobQueue;
using CoreQueueSnapshot = Tolvane::IJobQueueSystemStatus::IJobQueueSnapshot;
using ClientQueue = IJobQueueSystemStatusVrel::IJobQueue;

// A job snapshot that names no job: what a queue snapshot may list.
class JoblessSnapshot : public Tolvane::IJobSnapshot {
public:
    uint64_t getVersion() const override { return 0; }
    int64_t getTimestamp() const override { return 0; }
    // Returned by reference, as is the UUID, so both are members that live as long as the
    // snapshot.
    const OptionalEnum<Tolvane::IJobTypes::Type>& getType() const override { return type_; }
    const Tolvane::TLUuid& getUuid() const override { return uuid_; }
    int32_t getPriority() const override { return 0; }
    Tolvane::IJobSettings* getSettings() const override { return nullptr; }
    Tolvane::IJobStatus* getStatus() const override { return nullptr; }
    Tolvane::IJobProgress* getProgress() const override { return nullptr; }
    Tolvane::IJobAccounting* getAccounting() const override { return nullptr; }
    // Reports itself as different from everything, itself included, so a comparison can never skip
    // it as unchanged.
    bool isEqual(const IJobSnapshot*) const override { return false; }
    bool isDifferent(const IJobSnapshot*) const override { return true; }
    // The null job is what sets this entry apart. Its settings, status, progress and accounting
    // are null too, so code that walks a queue snapshot has to test before it follows a pointer.
    Tolvane::IJob* getJob() const override { return nullptr; }

private:
    OptionalEnum<Tolvane::IJobTypes::Type> type_;
    Tolvane::TLUuid uuid_;
};

// A queue snapshot that lists the entries of another one with a jobless
// entry inserted second.
class SnapshotWithJoblessEntry : public CoreQueueSnapshot {
public:
    // Takes the pointers from the inner snapshot, not copies of the jobs, so the inner snapshot
    // has to stay alive as long as this one.
    explicit SnapshotWithJoblessEntry(CoreQueueSnapshot* inner)
        : inner(inner), entries(inner->getJobSnapshots()) {
        // Entries A, B become A, jobless, B, so code that stops at the jobless entry misses B and
        // is found out. An empty list gets the jobless entry at index 0, as there is no first
        // entry to put it behind. The pointer leads into this object, so the object must not be
        // copied.
        entries.insert(entries.begin() + (entries.empty() ? 0 : 1), &jobless);
    }
    uint64_t getVersion() const override { return inner->getVersion(); }
    int64_t getTimestamp() const override { return inner->getTimestamp(); }
    // Counts the inserted entry too, in step with getJobSnapshots: two jobs give 3.
    uint32_t getNumberOfJobs() const override { return static_cast<uint32_t>(entries.size()); }
    const OptionalEnum<Tolvane::IJobQueueTypes::QueueStatus>& getStatus() const override {
        return inner->getStatus();
    }
    // Searches the inner snapshot, which does not know the jobless entry, so that entry can be met
    // by walking the list but not by UUID.
    Tolvane::IJobSnapshot* getJobSnapshotWithUuid(const Tolvane::Uuid& uuid) const override {
        return inner->getJobSnapshotWithUuid(uuid);
    }
    const std::vector<Tolvane::IJobSnapshot*>& getJobSnapshots() const override { return entries; }
    Tolvane::IJobQueueProgress* getProgress() const override { return inner->getProgress(); }
    uint64_t getEstimatedTimeUntilDone(const Tolvane::IJobSnapshot*) const override { return 0; }
    uint64_t getEstimatedTimeUntilStart(const Tolvane::IJobSnapshot*) const override { return 0; }
    // Reports a difference but leaves the three lists untouched.
    bool compare(const CoreQueueSnapshot*, std::list<const Tolvane::Uuid*>&, std::list<const Tolvane::Uuid*>&,
                 std::list<const Tolvane::Uuid*>&) const override {
        return true;
    }
    bool isEqual(const CoreQueueSnapshot*) const override { return false; }
    bool isDifferent(const CoreQueueSnapshot*) const override { return true; }
    CoreQueue* getJobQueue() const override { return inner->getJobQueue(); }

    // Held, not owned: deleteJobQueueSnapshot of the recording queue reads it to give the inner
    // snapshot back.
    CoreQueueSnapshot* inner;
    JoblessSnapshot jobless;
    std::vector<Tolvane::IJobSnapshot*> entries;
};

// Records each call as a line ("moveJobToAfter U R 1") and passes it on.
class RecordingCoreQueue : public CoreQueue {
public:
    // The inner queue is not owned and has to outlive this object.
    explicit RecordingCoreQueue(CoreQueue* inner) : inner_(inner) {}

    std::vector<std::string> calls() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return calls_;
    }
    void clear() {
        std::lock_guard<std::mutex> guard(mutex_);
        calls_.clear();
    }
    // The recorded lines that begin with prefix.
    std::vector<std::string> callsOf(const std::string& prefix) const {
        // Works on the copy that calls() returns. The mutex is not recursive, so this method must
        // not hold it itself.
        std::vector<std::string> out;
        for (const std::string& c : calls()) {
            // A plain prefix test: "getJobQueueSnapshot" also matches the WithPriority and
            // WithStatus lines. Add the space that follows the name to get the one method alone.
            if (c.compare(0, prefix.size(), prefix) == 0) {
                out.push_back(c);
            }
        }
        return out;
    }

    // getJobQueueSnapshot lists a jobless entry second.
    bool withJoblessEntry = false;

    // The type, name and persistence queries leave no line, so tests that compare the whole list
    // need not account for them.
    OptionalEnum<Tolvane::IJobQueueTypes::QueueType> getType() override { return inner_->getType(); }
    std::string getName() override { return inner_->getName(); }
    bool isPersistent() override { return inner_->isPersistent(); }
    CoreQueueSnapshot* getJobQueueSnapshot(int32_t history) override {
        record("getJobQueueSnapshot " + std::to_string(history));
        CoreQueueSnapshot* s = inner_->getJobQueueSnapshot(history);
        // A null from the inner queue stays null. A wrapped snapshot is allocated here and has to
        // come back through deleteJobQueueSnapshot. The snapshots filtered by priority or status
        // are not wrapped.
        return withJoblessEntry && s != nullptr ? new SnapshotWithJoblessEntry(s) : s;
    }
    CoreQueueSnapshot* getJobQueueSnapshotWithPriority(int32_t priority, int32_t history) override {
        record("getJobQueueSnapshotWithPriority " + std::to_string(priority) + " " + std::to_string(history));
        return inner_->getJobQueueSnapshotWithPriority(priority, history);
    }
    CoreQueueSnapshot* getJobQueueSnapshotWithStatus(const StatusVector& statuses, int32_t history) override {
        record("getJobQueueSnapshotWithStatus" + text(statuses) + " " + std::to_string(history));
        return inner_->getJobQueueSnapshotWithStatus(statuses, history);
    }
    void deleteJobQueueSnapshot(CoreQueueSnapshot* snapshot) override {
        record("deleteJobQueueSnapshot");
        // The inner queue never made the wrapper, so it gets its own snapshot back and the wrapper
        // is deleted here, after its inner pointer has been read. The test is on the object's type
        // and not on the flag, so a wrapped snapshot is still handled after withJoblessEntry is
        // switched off.
        if (auto* mixed = dynamic_cast<SnapshotWithJoblessEntry*>(snapshot)) {
            inner_->deleteJobQueueSnapshot(mixed->inner);
            delete mixed;
            return;
        }
        inner_->deleteJobQueueSnapshot(snapshot);
    }
    Tolvane::IJobSnapshot* getJobSnapshotWithUuid(const Tolvane::Uuid& uuid) override {
        record("getJobSnapshotWithUuid " + uuid.toString());
        return inner_->getJobSnapshotWithUuid(uuid);
    }
    Tolvane::IJob* acquireJob(const Tolvane::Uuid& uuid) override {
        record("acquireJob " + uuid.toString());
        return inner_->acquireJob(uuid);
    }
    void releaseJob(const Tolvane::Uuid& uuid) override {
        record("releaseJob " + uuid.toString());
        inner_->releaseJob(uuid);
    }
    // The line has no UUID, which tells a release by pointer, "releaseJob", from a release by
    // UUID, "releaseJob U".
    void releaseJob(Tolvane::IJob* job) override {
        record("releaseJob");
        inner_->releaseJob(job);
    }
    // The inner call is an argument and so runs before the line is recorded, the reverse of the
    // methods that call record first. The answer is the inner queue's own.
    bool pause() override { return pass("pause", inner_->pause()); }
    bool resume() override { return pass("resume", inner_->resume()); }
    // Recorded but not passed on: this and the other operations down to removeJob answer with
    // result and leave the inner queue unchanged. A test can thus choose success or failure, but
    // must not expect the model's order or priorities to change.
    bool addJobToBack(const Tolvane::Uuid& u) override {
        return pass("addJobToBack " + u.toString(), result);
    }
    bool addJobToFront(const Tolvane::Uuid& u) override {
        return pass("addJobToFront " + u.toString(), result);
    }
    bool moveJobToBack(const Tolvane::Uuid& u) override {
        return pass("moveJobToBack " + u.toString(), result);
    }
    bool moveJobToFront(const Tolvane::Uuid& u) override {
        return pass("moveJobToFront " + u.toString(), result);
    }
    // The flag is written as a number, so true ends the line with 1 and false with 0.
    bool moveJobToAfter(const Tolvane::Uuid& u, const Tolvane::Uuid& r, bool flag) override {
        return pass("moveJobToAfter " + u.toString() + " " + r.toString() + " " + std::to_string(flag),
                    result);
    }
    bool moveJobToBefore(const Tolvane::Uuid& u, const Tolvane::Uuid& r, bool flag) override {
        return pass("moveJobToBefore " + u.toString() + " " + r.toString() + " " + std::to_string(flag),
                    result);
    }
    bool setJobPriority(const Tolvane::Uuid& u, int32_t p) override {
        return pass("setJobPriority " + u.toString() + " " + std::to_string(p), result);
    }
    bool removeJob(const Tolvane::Uuid& u) override { return pass("removeJob " + u.toString(), result); }
    // The word "progress" or "status" in the line shows which overload was chosen. The distance
    // value comes before the history.
    CoreQueueSnapshot* subscribe(IJobQueueProgressSubscriber* s, const Distance& d,
                                 int32_t history) override {
        record("subscribe progress " + std::to_string(d.value) + " " + std::to_string(history));
        return inner_->subscribe(s, d, history);
    }
    CoreQueueSnapshot* subscribe(IJobQueueStatusSubscriber* s, const Distance& d, int32_t history) override {
        record("subscribe status " + std::to_string(d.value) + " " + std::to_string(history));
        return inner_->subscribe(s, d, history);
    }
    // The distance and the history are passed on but not recorded, so a test cannot check them
    // from the line.
    CoreQueueSnapshot* subscribeWithPriority(IJobQueueStatusSubscriber* s, int32_t priority,
                                             const Distance& d, int32_t history) override {
        record("subscribeWithPriority " + std::to_string(priority));
        return inner_->subscribeWithPriority(s, priority, d, history);
    }
    // Here the statuses and the distance are recorded and the history is not.
    CoreQueueSnapshot* subscribeWithStatus(IJobQueueStatusSubscriber* s, const StatusVector& statuses,
                                           const Distance& d, int32_t history) override {
        record("subscribeWithStatus" + text(statuses) + " " + std::to_string(d.value));
        return inner_->subscribeWithStatus(s, statuses, d, history);
    }
    // Recorded before the inner call, so the line is there even while a waiting unsubscribe has
    // not returned.
    void unsubscribe(IJobQueueProgressSubscriber* s, bool atOnce) override {
        record(std::string("unsubscribe progress ") + (atOnce ? "at once" : "waiting"));
        inner_->unsubscribe(s, atOnce);
    }
    void unsubscribe(IJobQueueStatusSubscriber* s, bool atOnce) override {
        record(std::string("unsubscribe status ") + (atOnce ? "at once" : "waiting"));
        inner_->unsubscribe(s, atOnce);
    }

    // What the printer operations answer.
    bool result = true;

private:
    // Each status brings its own leading space, so the result follows a method name directly and
    // an empty vector adds nothing. A value without its valid flag gets a question mark: valid 1
    // and invalid 3 give " 1 3?".
    static std::string text(const StatusVector& statuses) {
        std::string out;
        for (const auto& s : statuses) {
            out += " " + std::to_string(s.value) + (s.valid ? "" : "?");
        }
        return out;
    }
    // The lock ends with this method. The inner queue is called without it, so a callback from
    // there may use this queue again without a deadlock.
    void record(const std::string& line) {
        std::lock_guard<std::mutex> guard(mutex_);
        calls_.push_back(line);
    }
    bool pass(const std::string& line, bool answer) {
        record(line);
        return answer;
    }

    CoreQueue* inner_;
    // Mutable because the const readers lock it too.
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

// A stub queue with a name and a type, for calls that need no model.
class NamedStubQueue : public StubJobQueue {
public:
    // Always a valid print type, so a client queue built on the stub has a type and a name to
    // convert.
    OptionalEnum<Tolvane::IJobQueueTypes::QueueType> getType() override {
        return OptionalEnum<Tolvane::IJobQueueTypes::QueueType>(true,
                                                                Tolvane::IJobQueueTypes::QueueTypePrint);
    }
    std::string getName() override { return "stub"; }
};

// Captures the client layer's report lines.
class ReportLines {
public:
    ReportLines() {
        // Installs the sink first and then empties the recorder, so lines left over from an
        // earlier test are not attributed to this one.
        VrelLogSink::set(&RecordingCallback<7>::callback, 0);
        RecordingCallback<7>::take();
    }
    // Clears the sink and does not restore a previous one. The sink and the recorder are reached
    // through static calls, so two of these objects alive at once would take each other's lines.
    ~ReportLines() { VrelLogSink::set(nullptr, 0); }
    // The job-queue report lines (not their echoes) taken so far that hold
    // needle.
    std::vector<std::string> take(const std::string& needle) {
        std::vector<std::string> out;
        // Empties the recorder completely: lines that do not match are dropped as well, so a later
        // call with another needle finds just what has been reported since.
        for (const auto& line : RecordingCallback<7>::take()) {
            // Both texts must occur, the queue marker and the needle. The marker is what leaves
            // out the echoes.
            if (line.second.find("(JobQue)") != std::string::npos &&
                line.second.find(needle) != std::string::npos) {
                out.push_back(line.second);
            }
        }
        return out;
    }
};

// One client callback as journaled: its kind, the value passed, the time of
// the fake clock and the converted records.
struct ClientCall {
    // Says which of the fields below are meaningful; those that the kind does not use keep their
    // initial values.
    std::string kind;  // "queue", "queueProgress", "job", "pages", "progress"
    uint64_t delivery = 0;
    // Stays 0 when the subscriber was made without a clock.
    int64_t atMs = 0;
    std::string jobUuid;  // job callbacks
    int32_t queueType = 0;
    // Queue records: {change type, job UUID, queue status}; job records:
    // {change type, "", job status}; page records: {change type, page, status}.
    struct Record {
        int32_t type;
        // For page records this holds the page number as text: page 3 is stored as "3".
        std::string uuid;
        // Queue progress records reuse this field for the progress as a whole number, with a
        // change type of 0.
        int32_t status;
        // Lets tests compare whole lists of records with one expectation.
        bool operator==(const Record& o) const {
            return type == o.type && uuid == o.uuid && status == o.status;
        }
    };
    std::vector<Record> records;
    // Job callbacks: each change's page count (kNotA2DChange for a record
    // without one).
    std::vector<uint64_t> pageCounts;
    // The largest uint64, so a change that reports zero pages stays distinct from a record that
    // has no page count.
    static constexpr uint64_t kNotA2DChange = ~uint64_t{0};
    // Set by queue progress calls; 0 stands for a missing progress object as well as for a time of
    // 0.
    uint64_t completionTime = 0;
    double progress = 0.0;
};

// Used by the test library to print records readably when a comparison fails.
inline std::ostream& operator<<(std::ostream& out, const ClientCall::Record& r) {
    return out << "{" << r.type << ", " << r.uuid << ", " << r.status << "}";
}

// Subscribes to queues and jobs alike and journals what it is told.
class ClientSubscriber : public ClientQueue::IJobQueueStatusSubscriber,
                         public ClientQueue::IJobQueueProgressSubscriber,
                         public IJobQueueSystemStatusVrel::IJob2D::IJob2DJobPagesSubscriber,
                         public IJobQueueSystemStatusVrel::IJob::IJobProgressSubscriber {
public:
    using QueueChange = ClientQueue::IJobQueueStatusSubscriber::IJobQueueChange;
    using QueueProgressChange = ClientQueue::IJobQueueProgressSubscriber::IJobQueueProgressChange;
    using JobChange = IJobQueueSystemStatusVrel::IJob::IJobSubscriber::IJobChange;
    using PagesChange = IJobQueueSystemStatusVrel::IJob2D::IJob2DJobPagesSubscriber::IJob2DPagesChange;

    // The clock is optional: without one, calls are journaled with time 0.
    explicit ClientSubscriber(std::shared_ptr<FakeEventClock> clock = nullptr) : clock_(std::move(clock)) {}

    // Copies the values out of the change objects during the call. No pointer is kept, so the
    // journal does not depend on how long the list lives.
    void onQueueChange(uint64_t delivery, int32_t type, const std::list<QueueChange*>& changes) override {
        ClientCall call = begin("queue", delivery);
        call.queueType = type;
        for (const QueueChange* c : changes) {
            call.records.push_back({c->getChangeType(), c->getJobUuid(), c->getStatus()});
        }
        record(call);
    }
    void onProgressChange(uint64_t delivery, int32_t type,
                          IJobQueueSystemStatusVrel::IJobQueueProgress* progress,
                          const std::list<QueueProgressChange*>& changes) override {
        ClientCall call = begin("queueProgress", delivery);
        call.queueType = type;
        // A queue may report changes without an overall progress object.
        call.completionTime = progress != nullptr ? progress->getCompletionTime() : 0;
        for (const QueueProgressChange* c : changes) {
            // The fraction is cut off, not rounded: a progress of 99.9 is stored as 99.
            call.records.push_back(
                {0, c->getJobUuid(), static_cast<int32_t>(c->getProgress()->getProgress())});
        }
        record(call);
    }
    void onJobChange(uint64_t delivery, const std::string& uuid,
                     const std::list<JobChange*>& changes) override {
        ClientCall call = begin("job", delivery);
        call.jobUuid = uuid;
        for (const JobChange* c : changes) {
            // The UUID stays empty because all changes of one call belong to the job named in
            // jobUuid.
            call.records.push_back({c->getChangeType(), "", c->getJobStatus()});
            // The interface hands over plain job changes. The cast finds out which of them also
            // carry a page count.
            const auto* c2D =
                dynamic_cast<const IJobQueueSystemStatusVrel::IJob2D::IJob2DSubscriber::IJob2DChange*>(c);
            // One entry for each record, so pageCounts and records match index by index.
            call.pageCounts.push_back(c2D != nullptr ? c2D->getNumPages() : ClientCall::kNotA2DChange);
        }
        record(call);
    }
    void onPagesChange(uint64_t delivery, const std::string& uuid,
                       const std::list<PagesChange*>& changes) override {
        ClientCall call = begin("pages", delivery);
        call.jobUuid = uuid;
        for (const PagesChange* c : changes) {
            // A page change without a status is stored as -100, which keeps the record in the list
            // without following the null pointer.
            call.records.push_back({c->getChangeType(), std::to_string(c->getPageNumber()),
                                    c->getStatus() != nullptr ? c->getStatus()->getStatus() : -100});
        }
        record(call);
    }
    void onProgressChange(uint64_t delivery, const std::string& uuid,
                          IJobQueueSystemStatusVrel::IJobProgress* progress) override {
        ClientCall call = begin("progress", delivery);
        call.jobUuid = uuid;
        // Kept as a double, so unlike queue progress it loses no fraction.
        call.progress = progress->getProgress();
        record(call);
    }

    // Returns a copy under the lock; the readers below work on such a copy and so see one
    // consistent state, even while a worker adds calls.
    std::vector<ClientCall> calls() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return calls_;
    }
    size_t count() const { return calls().size(); }
    // In order of arrival, so a test can compare the sequence of callbacks with one list.
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const ClientCall& c : calls()) {
            out.push_back(c.kind);
        }
        return out;
    }
    std::vector<int64_t> times() const {
        std::vector<int64_t> out;
        for (const ClientCall& c : calls()) {
            out.push_back(c.atMs);
        }
        return out;
    }
    void clear() {
        std::lock_guard<std::mutex> guard(mutex_);
        calls_.clear();
    }

    // This class implements several subscriber interfaces, so passing the object itself to an
    // overloaded subscribe would be ambiguous. These accessors name the interface meant; each
    // returns the same object, and all calls end up in one journal.
    ClientQueue::IJobQueueStatusSubscriber* status() { return this; }
    ClientQueue::IJobQueueProgressSubscriber* queueProgress() { return this; }
    // The conversion works because the pages subscriber is itself a job subscriber; there is no
    // separate base for it.
    IJobQueueSystemStatusVrel::IJob::IJobSubscriber* job() { return this; }
    IJobQueueSystemStatusVrel::IJob2D::IJob2DJobPagesSubscriber* pages() { return this; }
    IJobQueueSystemStatusVrel::IJob::IJobProgressSubscriber* jobProgress() { return this; }

    // Runs on the worker after each journaled call; set before subscribing.
    std::function<void()> onCall;

private:
    // Takes the clock's time at the start of the callback, before the records are converted.
    ClientCall begin(const char* kind, uint64_t delivery) const {
        ClientCall call;
        call.kind = kind;
        call.delivery = delivery;
        call.atMs = clock_ != nullptr ? clock_->nowMs() : 0;
        return call;
    }
    void record(const ClientCall& call) {
        {
            // The inner scope releases the lock before onCall runs. The hook can therefore call
            // calls(), count() or clear() without a deadlock, and it finds the current call
            // already in the journal.
            std::lock_guard<std::mutex> guard(mutex_);
            calls_.push_back(call);
        }
        if (onCall) {
            onCall();
        }
    }

    // Shared, so the clock lasts at least as long as the subscriber that reads it.
    std::shared_ptr<FakeEventClock> clock_;
    mutable std::mutex mutex_;
    std::vector<ClientCall> calls_;
};

// A client queue over the model's queue (through a recording queue), on the
// fake clock of JobQueueFixture.
class ClientQueueFixture : public JobQueueFixture {
public:
    // The client's text of test job n.
    static std::string uuidText(int n) { return jobUuid(n).toString(); }

    // The lock covers the search alone. The returned pointer is used without it and is good only
    // as long as the queue keeps the job.
    Tolvane::Job* coreJob(int n) {
        queue->lock();
        Tolvane::Job* job = queue->findJob(jobUuid(n));
        queue->unlock();
        return job;
    }
    int32_t acquireCount(int n) {
        queue->lock();
        Tolvane::Job* job = queue->findJob(jobUuid(n));
        // -1 means that the queue has no such job, which a test can tell from a job that nobody
        // has acquired. The count is read under the same lock as the search, so the job cannot
        // leave the queue in between.
        const int32_t count = job != nullptr ? job->getAcquireCount() : -1;
        queue->unlock();
        return count;
    }
    void setJobName(int n, const std::string& name) {
        changeJob(n, [&name](Tolvane::Job& job) {
            // The settings have a lock of their own, which is held around the setter and released
            // before the change callback returns.
            job.settings()->lock();
            job.settings()->setName(name);
            job.settings()->unlock();
        });
    }
    // Both workers have run what was posted so far.
    bool flushAll() { return flushQueueEvents() && ::flush(jobEvents()); }

    // Takes the queue from the base fixture, whose members are initialised before those of this
    // class.
    RecordingCoreQueue core{queue.get()};
    // Declared after the recording queue it points to, so it is destroyed first and can still make
    // its last calls there. The pointer also lets a test end the client early and look at the
    // recorded calls afterwards.
    std::unique_ptr<Tolvane::JobQueueVrelImpl> client{new Tolvane::JobQueueVrelImpl(&core)};
};

#endif
