/*
 * Collects one job's changes and passes them to its subscribers in batches. The job's threads fill
 * pending_ under managerMutex(); notify swaps it for an empty set under the same lock and gives
 * the batch to deliver, and notifyOne splits it into the page callback and the job callback for
 * one subscriber. The batch belongs to notify and is freed when notify returns, so subscribers may
 * use the change records only during their callback.
 */
#include "printer/jobs/JobSubscriberMgr.h"

#include <utility>

#include "platform/MutexLock.h"
#include "printer/jobs/records/IJobStatus.h"
#include "printer/jobs/records/IPage2DStatus.h"
#include "printer/jobs/records/JobTypesText.h"

namespace Tolvane {

// The UUID text is made once here, because the log calls of each notify and notifyOne need it.
Job::JobSubscriberMgr::JobSubscriberMgr(EventQueue* queue, const TLUuid& jobUuid,
                                        std::shared_ptr<ILogging> logger, bool withPages)
    : GenericSubscriptionSystemWithTimer(queue),
      pending_(new JobPendingChanges()),
      jobUuid_(jobUuid),
      uuidText_(jobUuid.toString()),
      logger_(std::move(logger)),
      withPages_(withPages) {}

Job::JobSubscriberMgr::~JobSubscriberMgr() = default;

bool Job::JobSubscriberMgr::hasPendingChanges() const {
    MutexLock guard(managerMutex());
    return !pending_->empty();
}

// Changes that arrive during the delivery go into the new set and wait for the next notify. An
// empty batch is delivered too; notifyOne then logs but makes no callback.
void Job::JobSubscriberMgr::notify() {
    std::unique_ptr<JobPendingChanges> inDelivery(new JobPendingChanges());
    {
        MutexLock guard(managerMutex());
        logger_->log(kLevelTrace,
                     "Job::JobSubscriberMgr::notify(%s): num changes job changes: %d, num pages changes: %d",
                     uuidText_.c_str(), static_cast<int>(pending_->jobChanges.size()),
                     static_cast<int>(pending_->pageChanges.size()));
        inDelivery.swap(pending_);
    }
    deliver(*inDelivery);
}

void Job::JobSubscriberMgr::notifyOne(IJob::IJobSubscriber* subscriber, const JobPendingChanges& payload) {
    const char* uuid = uuidText_.c_str();
    // In a with-pages manager a subscriber may still lack the pages interface; the cast then gives
    // null and it gets the job changes alone.
    IJob2D::IJob2DJobPagesSubscriber* pagesSubscriber =
        withPages_ ? dynamic_cast<IJob2D::IJob2DJobPagesSubscriber*>(subscriber) : nullptr;
    if (pagesSubscriber != nullptr) {
        logger_->log(kLevelDetail,
                     "Job::JobSubscriberMgr::callSubscriber(%s) pagesChanges(): num changes: %d", uuid,
                     static_cast<int>(payload.pageChanges.size()));
        for (const IJob2D::IJob2DJobPagesSubscriber::IJob2DPagesChange* change : payload.pageChanges) {
            logger_->log(
                kLevelTrace, "\tType: %s, %llu, %s, %s, %s, mod: %lld",
                change->getType().toString("").c_str(), static_cast<unsigned long long>(change->getPageId()),
                change->getSettings() != nullptr ? "Settings" : "",
                change->getStatus() != nullptr ? change->getStatus()->getStatus().toString("").c_str() : "",
                change->getAccounting() != nullptr ? "Accounting" : "",
                static_cast<long long>(change->getVersion()));
        }
        // Each callback depends on its own list. A batch with 3 page changes and no job change
        // calls onPagesChange for a pages subscriber and nothing for the others.
        if (!payload.pageChanges.empty()) {
            logger_->log(kLevelTrace, "Job::JobSubscriberMgr::callSubscriber(%s) calls callback", uuid);
            pagesSubscriber->onPagesChange(deliveries(), jobUuid_, payload.pageChanges);
            logger_->log(kLevelDetail, "Job::JobSubscriberMgr::callSubscriber(%s) returns from callback",
                         uuid);
        }
    }
    logger_->log(kLevelDetail, "Job::JobSubscriberMgr::callSubscriber(%s) onJobChange(): num changes: %d",
                 uuid, static_cast<int>(payload.jobChanges.size()));
    for (const IJob::IJobSubscriber::IJobChange* change : payload.jobChanges) {
        // A change that is not a 2D change has no page count and is logged with 0 pages; missing
        // settings, status or accounting are logged as empty text.
        const auto* change2D = dynamic_cast<const IJob2D::IJob2DSubscriber::IJob2DChange*>(change);
        logger_->log(
            kLevelTrace, "\tType: %s, pages: %lld, %s, %s, %s, mod: %lld",
            change->getType().toString("").c_str(),
            static_cast<long long>(change2D != nullptr ? change2D->getNumPages() : 0),
            change->getSettings() != nullptr ? "Settings" : "",
            change->getStatus() != nullptr ? change->getStatus()->getJobStatus().toString("").c_str() : "",
            change->getAccounting() != nullptr ? "Accounting" : "",
            static_cast<long long>(change->getVersion()));
    }
    if (!payload.jobChanges.empty()) {
        logger_->log(kLevelTrace, "Job::JobSubscriberMgr::callSubscriber(%s) onJobChange():calls", uuid);
        subscriber->onJobChange(deliveries(), jobUuid_, payload.jobChanges);
        logger_->log(kLevelDetail, "Job::JobSubscriberMgr::callSubscriber(%s) onJobChange():returns", uuid);
    }
}

}  // namespace Tolvane
