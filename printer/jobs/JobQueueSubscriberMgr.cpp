#include "printer/jobs/JobQueueSubscriberMgr.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

#include "platform/MutexLock.h"
#include "printer/jobs/JobModelEventQueues.h"
#include "printer/jobs/JobQueueChange.h"
#include "printer/jobs/records/JobTypesText.h"

namespace Tolvane {

namespace {
OptionalEnum<IJobQueueTypes::JobQueueChangeType> changeType(IJobQueueTypes::JobQueueChangeType type) {
    return OptionalEnum<IJobQueueTypes::JobQueueChangeType>(true, type);
}
}  // namespace

JobQueue::JobQueueSubscriberMgr::JobQueueSubscriberMgr(
    EventQueue* queue, const std::string& queueName, const OptionalEnum<IJobQueueTypes::QueueType>& queueType,
    std::shared_ptr<ILogging> logger, const std::list<TLUuid>& reported, const StatusVector* filter,
    int32_t priority, int32_t history)
    : GenericSubscriptionSystemWithTimer(queue),
      pending_(new ChangeList()),
      reported_(reported),
      queueName_(queueName),
      queueType_(queueType),
      logger_(std::move(logger)),
      filter_(filter != nullptr ? new StatusVector(*filter) : nullptr),
      priority_(priority),
      history_(history) {
    indexReported();
}

JobQueue::JobQueueSubscriberMgr::~JobQueueSubscriberMgr() {
    destroy(*pending_);
}

void JobQueue::JobQueueSubscriberMgr::destroy(ChangeList& list) {
    for (auto* change : list) {
        delete change;
    }
    list.clear();
}

void JobQueue::JobQueueSubscriberMgr::indexReported() {
    reportedIndex_.clear();
    reportedIndex_.reserve(reported_.size());
    for (auto it = reported_.begin(); it != reported_.end(); ++it) {
        reportedIndex_.emplace(it->text(), it);
    }
}

bool JobQueue::JobQueueSubscriberMgr::isReported(const TLUuid& job) const {
    return reportedIndex_.count(job.text()) != 0;
}

void JobQueue::JobQueueSubscriberMgr::replaceJobChanged(IJobQueueStatusSubscriber::IJobQueueChange* change) {
    auto old = pendingJobChanged_.find(change->getJob().text());
    if (old != pendingJobChanged_.end()) {
        const ChangeList::iterator replaced = old->second;
        pendingJobChanged_.erase(old);  // keyed by the record it points at
        delete *replaced;
        pending_->erase(replaced);
    }
    pendingJobChanged_.emplace(change->getJob().text(), pending_->insert(pending_->end(), change));
}

void JobQueue::JobQueueSubscriberMgr::collectJobChanges(
    const std::vector<const TLUuid*>& current, const OptionalEnum<IJobQueueTypes::QueueStatus>& status,
    uint64_t version, int64_t timestamp) {
    // Most unlocks change nothing a selection shows.
    if (current.size() == reported_.size() &&
        std::equal(current.begin(), current.end(), reported_.begin(),
                   [](const TLUuid* c, const TLUuid& r) { return c->text() == r.text(); })) {
        return;
    }
    std::unordered_set<std::string_view> inCurrent;
    inCurrent.reserve(current.size());
    for (const TLUuid* c : current) {
        inCurrent.insert(c->text());
    }
    // With every UUID once in both lists the index finds each job; a list
    // holding a UUID twice is searched in order, as the index keeps only one.
    const bool indexed = inCurrent.size() == current.size() && reportedIndex_.size() == reported_.size();
    auto findReported = [&](const TLUuid& job) ZVTL_REQUIRES(managerMutex()) {
        if (!indexed) {
            return std::find(reported_.begin(), reported_.end(), job);
        }
        auto entry = reportedIndex_.find(job.text());
        return entry != reportedIndex_.end() ? entry->second : reported_.end();
    };
    auto erase = [&](std::list<TLUuid>::iterator entry) ZVTL_REQUIRES(managerMutex()) {
        if (indexed) {
            reportedIndex_.erase(entry->text());
        }
        return reported_.erase(entry);
    };
    auto record = [&](IJobQueueTypes::JobQueueChangeType type, const TLUuid& job,
                      const TLUuid& refJob) ZVTL_REQUIRES(managerMutex()) {
        pending_->push_back(new JobQueueChange(changeType(type), status, version, timestamp, job, refJob));
    };
    const TLUuid none;
    auto r = reported_.begin();
    for (const TLUuid* currentJob : current) {
        const TLUuid& c = *currentJob;
        while (r != reported_.end() && r->text() != c.text() && inCurrent.count(r->text()) == 0) {
            record(IJobQueueTypes::JobQueueChangeTypeJobDeleted, *r, none);
            r = erase(r);
        }
        if (r != reported_.end() && r->text() == c.text()) {
            ++r;
            continue;
        }
        const TLUuid& refJob = r != reported_.end() ? *r : none;
        auto old = findReported(c);
        if (old == reported_.end()) {
            record(IJobQueueTypes::JobQueueChangeTypeJobAdded, c, refJob);
            auto inserted = reported_.insert(r, c);
            if (indexed) {
                reportedIndex_.emplace(inserted->text(), inserted);
            }
        } else {
            record(IJobQueueTypes::JobQueueChangeTypeJobMoved, c, refJob);
            // The entry itself moves (never r: r's job differs from c), so
            // its index entry stays valid.
            reported_.splice(r, reported_, old);
        }
    }
    while (r != reported_.end()) {
        record(IJobQueueTypes::JobQueueChangeTypeJobDeleted, *r, none);
        r = erase(r);
    }
    if (!indexed) {
        indexReported();
    }
}

bool JobQueue::JobQueueSubscriberMgr::hasPendingChanges() const {
    MutexLock guard(managerMutex());
    return !pending_->empty();
}

void JobQueue::JobQueueSubscriberMgr::shutdown(bool mayWait) {
    logger_->log(kLevelDetail, "JobQueue::JobQueueSubscriberMgr::~JobQueueSubscriberMgr");
    {
        MutexLock managerGuard(managerMutex());
        std::lock_guard<std::mutex> listGuard(this->mutex_);
        this->entries_.clear();
        this->updateChangeUnit();
    }
    detach();
    logger_->log(kLevelDetail, "JobQueue::JobQueueSubscriberMgr::subscriberList_ cleared");
    JobModelEventQueues::syncWithWorker(*eventQueue(), mayWait);
    logger_->log(kLevelDetail, "JobQueue::JobQueueSubscriberMgr::notificationThread queue synced");
}

void JobQueue::JobQueueSubscriberMgr::notify() {
    std::unique_ptr<ChangeList> inDelivery(new ChangeList());
    {
        MutexLock guard(managerMutex());
        logger_->log(kLevelTrace, "JobQueue::JobQueueSubscriberMgr::notify(): num changes: %d",
                     static_cast<int>(pending_->size()));
        inDelivery.swap(pending_);
        pendingJobChanged_.clear();
    }
    // A batch without records is no delivery: it neither calls anybody nor
    // counts.
    if (!inDelivery->empty()) {
        deliver(*inDelivery);
    }
    destroy(*inDelivery);
}

void JobQueue::JobQueueSubscriberMgr::notifyOne(IJobQueueStatusSubscriber* subscriber,
                                                const ChangeList& changes) {
    const char* name = queueName_.c_str();
    logger_->log(kLevelDetail, "JobQueue::JobQueueSubscriberMgr::callSubscriber(%s): num changes: %d", name,
                 static_cast<int>(changes.size()));
    for (const auto* change : changes) {
        logger_->log(kLevelTrace, "\tType: %s, status: %s, job: %s, refJob: %s, mod: %lld",
                     change->getType().toString("").c_str(), change->getStatus().toString("").c_str(),
                     change->getJob().toString().c_str(), change->getRefJob().toString().c_str(),
                     static_cast<long long>(change->getVersion()));
    }
    if (changes.empty()) {
        return;
    }
    logger_->log(kLevelTrace,
                 "JobQueue::JobQueueSubscriberMgr::callSubscriber(%s): calls callback onQueueChange", name);
    subscriber->onQueueChange(deliveries(), queueType_, changes);
    logger_->log(kLevelDetail,
                 "JobQueue::JobQueueSubscriberMgr::callSubscriber(%s): returns from callback onQueueChange",
                 name);
}

}  // namespace Tolvane
