/*
 * Turns a client's subscribe, snapshot and unsubscribe calls into calls on the model job.
 * Subscribing lists a forwarding object, counts the registration and only then registers at the
 * model; unsubscribing removes it at the model before the count drops. Client snapshots, including
 * those that subscribing returns, are owned in one map until they are given back or the destructor
 * runs. The hold count and that map have separate mutexes.
 */
#include "vrelkit/PrinterVrel/jobs/JobVrel.h"

#include <vector>

#include "printer/jobs/JobModelEventQueues.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"

namespace Tolvane {

namespace {

Distance interval(int32_t minTime) {
    return Distance(minTime, 9600u);
}

// Read at each call rather than stored; SubscriptionList accepts null and then posts no task.
std::shared_ptr<EventQueue> jobWorker() {
    return JobModelEventQueues::current().jobEvents;
}

}  // namespace

JobVrel::JobVrel(Tolvane::Job* core, IJobQueueSystemStatus::IJobQueue* queue, bool acquired)
    : core_(core), queue_(queue), acquired_(acquired) {}

JobVrel::~JobVrel() {
    const std::shared_ptr<EventQueue> worker = jobWorker();
    // Subscriptions go first, while a hold taken by holdCore still stands, so that the model job
    // is there to unregister from. The cast selects the IJobSubscriber overload of unsubscribe.
    pagesSubscriptions_.retireAll(worker, [this](JobPagesSubscription* s, bool atOnce) {
        core_->unsubscribe(static_cast<Tolvane::IJob::IJobSubscriber*>(s), atOnce);
    });
    progressSubscriptions_.retireAll(worker, unregister<JobProgressSubscription>());
    statusSubscriptions_.retireAll(worker, unregister<JobSystemStatusSubscription>());
    {
        std::lock_guard<std::mutex> guard(holdMutex_);
        // The lists were emptied without letGoCore, so registrations_ may still be above zero;
        // holding_ alone decides whether a release is due.
        if (holding_) {
            holding_ = false;
            queue_->releaseJob(core_);
        }
    }
    std::lock_guard<std::mutex> guard(snapshotMutex_);
    for (auto& entry : snapshots_) {
        Tolvane::IJobSnapshot* core = entry.second->core();
        // The wrapper reads through the model snapshot, so it goes first; its core pointer is
        // copied out beforehand.
        entry.second.reset();
        if (core != nullptr) {
            core_->deleteJobSnapshot(core);
        }
    }
}

JobSnapshotVrel* JobVrel::keep(Tolvane::IJobSnapshot* core) {
    std::unique_ptr<JobSnapshotVrel> snapshot(new JobSnapshotVrel(core, this));
    JobSnapshotVrel* raw = snapshot.get();
    std::lock_guard<std::mutex> guard(snapshotMutex_);
    // Keyed by the wrapper's address, which is the pointer the client later passes to
    // deleteSnapshot.
    snapshots_.emplace(raw, std::move(snapshot));
    return raw;
}

IJobQueueSystemStatusVrel::IJobSnapshot* JobVrel::getSnapshot() {
    return keep(core_->getJobSnapshot());
}

void JobVrel::deleteSnapshot(IJobQueueSystemStatusVrel::IJobSnapshot* snapshot) {
    std::unique_ptr<JobSnapshotVrel> taken;
    {
        std::lock_guard<std::mutex> guard(snapshotMutex_);
        auto it = snapshots_.find(snapshot);
        if (it == snapshots_.end()) {
            // Null or a snapshot of another job is not in the map and is ignored.
            return;
        }
        // Taken out under the lock, so that of two calls racing with the same pointer just one
        // frees it; the model is called after unlocking.
        taken = std::move(it->second);
        snapshots_.erase(it);
    }
    Tolvane::IJobSnapshot* core = taken->core();
    taken.reset();
    if (core != nullptr) {
        core_->deleteJobSnapshot(core);
    }
}

void JobVrel::holdCore() {
    std::lock_guard<std::mutex> guard(holdMutex_);
    // Two subscriptions made and ended move the count 1, 2, 1, 0: the job is acquired at the first
    // step and released at the last. holding_ stays false when the client's own acquire covers the
    // job or the queue answers with a different pointer, and letGoCore then releases nothing.
    if (registrations_++ == 0 && !acquired_ && !holding_) {
        holding_ = queue_->acquireJob(core_->getUuid()) == core_;
    }
}

void JobVrel::letGoCore() {
    std::lock_guard<std::mutex> guard(holdMutex_);
    if (--registrations_ == 0 && holding_) {
        holding_ = false;
        queue_->releaseJob(core_);
    }
}

// A null subscriber gets a plain snapshot and registers nothing, so it needs no unsubscribe.
IJobQueueSystemStatusVrel::IJobSnapshot* JobVrel::subscribe(ClientJobSubscriber* subscriber,
                                                            int32_t minTime) {
    if (subscriber == nullptr) {
        return getSnapshot();
    }
    JobSystemStatusSubscription* f = statusSubscriptions_.add(subscriber);
    holdCore();
    return keep(core_->subscribe(f, interval(minTime)));
}

IJobQueueSystemStatusVrel::IJobSnapshot* JobVrel::subscribe(ClientProgressSubscriber* subscriber,
                                                            int32_t minTime) {
    if (subscriber == nullptr) {
        return getSnapshot();
    }
    JobProgressSubscription* f = progressSubscriptions_.add(subscriber);
    holdCore();
    return keep(core_->subscribe(f, interval(minTime)));
}

IJobQueueSystemStatusVrel::IJob2DSnapshot* JobVrel::subscribeWithPages(ClientPagesSubscriber* subscriber,
                                                                       int32_t minTime) {
    Tolvane::IJob2DSnapshot* core = nullptr;
    if (subscriber == nullptr) {
        core = dynamic_cast<Tolvane::IJob2DSnapshot*>(core_->getJobSnapshot());
    } else {
        JobPagesSubscription* f = pagesSubscriptions_.add(subscriber);
        holdCore();
        core = core_->subscribeWithPages(f, interval(minTime));
    }
    // Unlike subscribe, which wraps even a null core, this hands the client null.
    return core != nullptr ? keep(core) : nullptr;
}

// Ends one subscription per call, oldest first: a subscriber added twice needs two calls.
void JobVrel::unsubscribe(ClientJobSubscriber* subscriber, bool immediately) {
    if (!statusSubscriptions_.retireFirst(subscriber, immediately, jobWorker(),
                                          unregister<JobSystemStatusSubscription>())) {
        showJobQueueItem("JobVrel::unsubscribe. Vrelkit status subscriber not found. ", "n/a");
        // Returns before letGoCore, so an unknown subscriber does not upset the hold count.
        return;
    }
    // Comes after the retirement, because the queue may drop the job once it is released.
    letGoCore();
}

void JobVrel::unsubscribe(ClientProgressSubscriber* subscriber, bool immediately) {
    if (!progressSubscriptions_.retireFirst(subscriber, immediately, jobWorker(),
                                            unregister<JobProgressSubscription>())) {
        showJobQueueItem("JobVrel::unsubscribe. Vrelkit progress subscriber not found. ", "n/a");
        return;
    }
    letGoCore();
}

}  // namespace Tolvane
