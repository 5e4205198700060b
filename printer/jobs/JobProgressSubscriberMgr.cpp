/*
 * Collects progress changes under the manager mutex and hands them out in batches. notify takes
 * the whole pending batch, releases the mutex and lets the base class's delivery reach notifyOne
 * for the subscribers. Page changes travel as the delivery argument, the job's progress through a
 * member, and both are freed once delivery is over.
 */
#include "printer/jobs/JobProgressSubscriberMgr.h"

#include <utility>

#include "platform/MutexLock.h"
#include "printer/jobs/records/IPage2DProgress.h"

namespace Tolvane {

// The pending list exists from the start and is later only swapped for another list, so code
// holding the mutex can use it without a null check.
Job::JobProgressSubscriberMgr::JobProgressSubscriberMgr(EventQueue* queue, const TLUuid& jobUuid,
                                                        std::shared_ptr<ILogging> logger, bool withPages)
    : GenericSubscriptionSystemWithTimer(queue),
      pendingPages_(new ChangeList()),
      jobUuid_(jobUuid),
      uuidText_(jobUuid.toString()),
      logger_(std::move(logger)),
      withPages_(withPages) {}

// The list holds raw pointers, so freeing the list alone would leak the changes not yet delivered.
Job::JobProgressSubscriberMgr::~JobProgressSubscriberMgr() {
    destroy(pendingPages_.get());
}

void Job::JobProgressSubscriberMgr::destroy(ChangeList* list) {
    for (IJob2D::IJob2DJobPagesProgressSubscriber::IJob2DPagesProgressChange* change : *list) {
        delete change;
    }
    // Clearing leaves no dangling pointers behind in a list that outlives this call.
    list->clear();
}

bool Job::JobProgressSubscriberMgr::hasPendingChanges() const {
    MutexLock guard(managerMutex());
    return !pendingPages_->empty() || pendingJob_ != nullptr;
}

void Job::JobProgressSubscriberMgr::notify() {
    // The empty replacement is made before locking, which keeps the swap under the mutex short.
    std::unique_ptr<ChangeList> pagesInDelivery(new ChangeList());
    std::unique_ptr<IJobProgress> jobInDelivery;
    {
        MutexLock guard(managerMutex());
        logger_->log(kLevelTrace, "Job::JobProgressSubscriberMgr::notify(%s)", uuidText_.c_str());
        // After the swaps, new changes gather in a fresh batch while this one is delivered, so a
        // subscriber's callback can run without the mutex and no change is delivered twice.
        pagesInDelivery.swap(pendingPages_);
        jobInDelivery.swap(pendingJob_);
    }
    // The delivery argument carries only the page list, so notifyOne finds the job's progress
    // here. The pointer is borrowed from the local owner and must be reset before that owner goes
    // out of scope.
    jobInDelivery_ = jobInDelivery.get();
    deliver(*pagesInDelivery);
    jobInDelivery_ = nullptr;
    // Subscribers see these records only during their callback; one that wants to keep a change
    // has to copy it.
    destroy(pagesInDelivery.get());
}

void Job::JobProgressSubscriberMgr::notifyOne(IJob::IJobProgressSubscriber* subscriber,
                                              const ChangeList& changes) {
    const char* uuid = uuidText_.c_str();
    // Without the with-pages flag the cast is skipped, so even a subscriber able to take page
    // progress gets just the job's.
    IJob2D::IJob2DJobPagesProgressSubscriber* pagesSubscriber =
        withPages_ ? dynamic_cast<IJob2D::IJob2DJobPagesProgressSubscriber*>(subscriber) : nullptr;
    if (pagesSubscriber != nullptr) {
        logger_->log(kLevelDetail,
                     "Job::JobSubscriberMgr::callSubscriber(%s) pagesChanges() onPageProgressChange(): num "
                     "changes: %d",
                     uuid, static_cast<int>(changes.size()));
        for (const IJob2D::IJob2DJobPagesProgressSubscriber::IJob2DPagesProgressChange* change : changes) {
            logger_->log(kLevelTrace, "\tID: %llu, progress = %.0f%%, mod: %lld",
                         static_cast<unsigned long long>(change->getPageId()),
                         change->getProgress() != nullptr ? change->getProgress()->getProgress() : 0.0,
                         static_cast<long long>(change->getVersion()));
        }
        // A batch may hold job progress alone; page subscribers are then not called with an empty
        // list.
        if (!changes.empty()) {
            logger_->log(kLevelTrace,
                         "Job::JobSubscriberMgr::callSubscriber(%s) calls  callback onPageProgressChange",
                         uuid);
            pagesSubscriber->onPageProgressChange(deliveries(), jobUuid_, changes);
            logger_->log(
                kLevelDetail,
                "Job::JobSubscriberMgr::callSubscriber(%s) returns from onPageProgressChange callback", uuid);
        }
    }
    // Null when only pages changed. Coming after the page block, this gives a subscriber the page
    // details before the job's total.
    if (jobInDelivery_ != nullptr) {
        logger_->log(kLevelDetail,
                     "Job::JobProgressSubscriberMgr::callSubscriber(%s) onProgressChange(): progress = "
                     "%.0f%%, mod = %lld",
                     uuid, jobInDelivery_->getProgress(),
                     static_cast<long long>(jobInDelivery_->getVersion()));
        logger_->log(kLevelTrace,
                     "Job::JobSubscriberMgr::callSubscriber(%s) calls  callback onProgressChange", uuid);
        subscriber->onProgressChange(deliveries(), jobUuid_, jobInDelivery_);
        logger_->log(kLevelDetail,
                     "Job::JobSubscriberMgr::callSubscriber(%s) returns from  callback onProgressChange",
                     uuid);
    }
}

}  // namespace Tolvane
