/*
 * Gathers job progress into a pending batch and hands it to the subscribers from the worker. The
 * queue's threads fill the batch through pending() and replaceJobProgress; notify swaps it for an
 * empty one under the manager mutex and passes it, unlocked, to notifyOne. Shutdown empties the
 * subscriber list first and syncs with the worker last.
 */
#include "printer/jobs/JobQueueProgressSubscriberMgr.h"

#include <utility>

#include "platform/MutexLock.h"
#include "printer/core/ControlEscape.h"
#include "printer/jobs/JobModelEventQueues.h"
#include "printer/jobs/JobQueueProgressChange.h"

namespace Tolvane {

JobQueue::JobQueueProgressSubscriberMgr::JobQueueProgressSubscriberMgr(
    EventQueue* queue, const std::string& queueName, const OptionalEnum<IJobQueueTypes::QueueType>& queueType,
    std::shared_ptr<ILogging> logger)
    : GenericSubscriptionSystemWithTimer(queue),
      pending_(new JobQueueProgressNotification()),
      queueName_(queueName),
      queueType_(queueType),
      logger_(std::move(logger)) {}

JobQueue::JobQueueProgressSubscriberMgr::~JobQueueProgressSubscriberMgr() = default;

// Keeps at most one change per job, the newest, and puts it at the back: updates of A, B and A
// again leave B, A. The list holds raw pointers, so the replaced change is deleted before its node
// is erased. The scan is linear in the pending changes.
void JobQueue::JobQueueProgressSubscriberMgr::replaceJobProgress(JobQueueProgressChange* change) {
    auto& changes = *pending_->changes;
    for (auto it = changes.begin(); it != changes.end();) {
        if ((*it)->getJob() == change->getJob()) {
            delete *it;
            it = changes.erase(it);
        } else {
            ++it;
        }
    }
    changes.push_back(change);
}

void JobQueue::JobQueueProgressSubscriberMgr::shutdown(bool mayWait) {
    logger_->log(kLevelDetail, "JobQueue::JobQueueProgressSubscriberMgr::~JobQueueProgressSubscriberMgr");
    {
        // Lock order is manager mutex, then list mutex. Both are released at the end of this
        // block, before the sync below: notify needs the manager mutex, so waiting for the worker
        // while holding it could deadlock.
        MutexLock managerGuard(managerMutex());
        std::lock_guard<std::mutex> listGuard(this->mutex_);
        this->entries_.clear();
        this->updateChangeUnit();
    }
    detach();
    logger_->log(kLevelDetail, "JobQueue::JobQueueProgressSubscriberMgr::subscriberList_ cleared");
    JobModelEventQueues::syncWithWorker(*eventQueue(), mayWait);
    logger_->log(kLevelDetail, "JobQueue::JobQueueProgressSubscriberMgr::notificationThread queue synced");
}

void JobQueue::JobQueueProgressSubscriberMgr::notify() {
    // Allocated before the lock is taken to keep the locked part short. The swap puts it in place
    // of the old batch, so pending_ is never null for the threads that fill it.
    std::unique_ptr<JobQueueProgressNotification> inDelivery(new JobQueueProgressNotification());
    {
        MutexLock guard(managerMutex());
        logger_->log(kLevelTrace, "JobQueue::JobQueueProgressSubscriberMgr::notify(): num changes: %d",
                     static_cast<int>(pending_->changes->size()));
        inDelivery.swap(pending_);
    }
    // A copy of the queue's progress without any job change is not delivered; it goes away with
    // the batch.
    if (!inDelivery->changes->empty()) {
        deliver(*inDelivery);
    }
}

void JobQueue::JobQueueProgressSubscriberMgr::notifyOne(IJobQueueProgressSubscriber* subscriber,
                                                        const JobQueueProgressNotification& payload) {
    const std::string name = escapeControlCharacters(queueName_);
    const IJobQueueProgress* progress = payload.progress.get();
    // Completion time is logged divided by 1000, so 90000 appears as 90; a batch without a
    // progress record logs 0.
    logger_->log(kLevelDetail,
                 "JobQueue::JobQueueProgressSubscriberMgr::callSubscriber(%s): CompletionTime: %.0f\", num "
                 "changes: %d, mod: %lld",
                 name.c_str(),
                 progress != nullptr ? static_cast<double>(progress->getCompletionTime()) / 1000.0 : 0.0,
                 static_cast<int>(payload.changes->size()),
                 static_cast<long long>(progress != nullptr ? progress->getVersion() : 0));
    for (const auto* change : *payload.changes) {
        const IJobProgress* job = change->getProgress();
        logger_->log(kLevelTrace, "\tJob: %s, progress: %.0f%%, mod: %lld",
                     change->getJob().toString().c_str(), job != nullptr ? job->getProgress() : 0.0,
                     static_cast<long long>(job != nullptr ? job->getVersion() : 0));
    }
    if (payload.changes->empty()) {
        return;
    }
    logger_->log(
        kLevelTrace,
        "JobQueue::JobQueueProgressSubscriberMgr::callSubscriber(%s): calls onProgressChange callback",
        name.c_str());
    // The batch belongs to notify and is destroyed when that returns, so the record and the
    // changes passed here are valid only during the callback.
    subscriber->onProgressChange(deliveries(), queueType_, payload.progress.get(), *payload.changes);
    logger_->log(kLevelDetail,
                 "JobQueue::JobQueueProgressSubscriberMgr::callSubscriber(%s): returns from onProgressChange "
                 "callback",
                 name.c_str());
}

}  // namespace Tolvane
