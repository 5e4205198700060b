// A job queue whose operations all do nothing, for tests that only need a
// queue's name and type (they override those two).
#ifndef ZVTL_TESTS_SUPPORT_STUBJOBQUEUE_H
#define ZVTL_TESTS_SUPPORT_STUBJOBQUEUE_H

#include "printer/jobs/IJobQueueSystemStatus.h"

// Answers each call with a fixed value, null for a pointer and false for a bool, and ignores its
// arguments. No state is kept, so calls may come in any order and none affects a later one.
class StubJobQueue : public Tolvane::IJobQueueSystemStatus::IJobQueue {
public:
    using Snapshot = Tolvane::IJobQueueSystemStatus::IJobQueueSnapshot;

    bool isPersistent() override { return false; }
    Snapshot* getJobQueueSnapshot(int32_t) override { return nullptr; }
    Snapshot* getJobQueueSnapshotWithPriority(int32_t, int32_t) override { return nullptr; }
    Snapshot* getJobQueueSnapshotWithStatus(const StatusVector&, int32_t) override { return nullptr; }
    // Empty because the getters and subscribe methods here return null, so there is no snapshot to
    // free. A subclass that hands out real snapshots must override this too.
    void deleteJobQueueSnapshot(Snapshot*) override {}
    Tolvane::IJobSnapshot* getJobSnapshotWithUuid(const Tolvane::Uuid&) override { return nullptr; }
    // Null for every id, so neither releaseJob has a hold to drop.
    Tolvane::IJob* acquireJob(const Tolvane::Uuid&) override { return nullptr; }
    void releaseJob(const Tolvane::Uuid&) override {}
    void releaseJob(Tolvane::IJob*) override {}
    bool pause() override { return false; }
    bool resume() override { return false; }
    // False even for a new id, and nothing is stored: getJobSnapshotWithUuid still gives null for
    // that id afterwards.
    bool addJobToBack(const Tolvane::Uuid&) override { return false; }
    bool addJobToFront(const Tolvane::Uuid&) override { return false; }
    bool moveJobToBack(const Tolvane::Uuid&) override { return false; }
    bool moveJobToFront(const Tolvane::Uuid&) override { return false; }
    bool moveJobToAfter(const Tolvane::Uuid&, const Tolvane::Uuid&, bool) override { return false; }
    bool moveJobToBefore(const Tolvane::Uuid&, const Tolvane::Uuid&, bool) override { return false; }
    bool setJobPriority(const Tolvane::Uuid&, int32_t) override { return false; }
    bool removeJob(const Tolvane::Uuid&) override { return false; }
    // The subscriber pointer is not kept, so this class never calls it back and it may be
    // destroyed without unsubscribing.
    Snapshot* subscribe(IJobQueueProgressSubscriber*, const Distance&, int32_t) override { return nullptr; }
    Snapshot* subscribe(IJobQueueStatusSubscriber*, const Distance&, int32_t) override { return nullptr; }
    Snapshot* subscribeWithPriority(IJobQueueStatusSubscriber*, int32_t, const Distance&, int32_t) override {
        return nullptr;
    }
    Snapshot* subscribeWithStatus(IJobQueueStatusSubscriber*, const StatusVector&, const Distance&,
                                  int32_t) override {
        return nullptr;
    }
    // With nothing registered, repeated or unmatched calls have no effect.
    void unsubscribe(IJobQueueProgressSubscriber*, bool) override {}
    void unsubscribe(IJobQueueStatusSubscriber*, bool) override {}
};

#endif
