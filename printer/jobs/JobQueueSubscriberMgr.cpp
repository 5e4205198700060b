/*
 * Works out what a group of subscribers must be told and hands it over in batches.
 * replaceJobChanged and collectJobChanges put records into pending_ through appendChange; notify
 * swaps that list out under managerMutex(), delivers it through notifyOne with no lock held and
 * keeps used records in spare_ for appendChange to refill. Both indexes are keyed by views of UUID
 * text inside the entries they point to, so an index entry is removed or re-keyed before that text
 * is overwritten or freed.
 */
#include "printer/jobs/JobQueueSubscriberMgr.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_set>
#include <utility>

#include "platform/MutexLock.h"
#include "printer/core/ControlEscape.h"
#include "printer/jobs/JobModelEventQueues.h"
#include "printer/jobs/JobQueueChange.h"
#include "printer/jobs/records/JobTypesText.h"

namespace Tolvane {

namespace {
OptionalEnum<IJobQueueTypes::JobQueueChangeType> changeType(IJobQueueTypes::JobQueueChangeType type) {
    return OptionalEnum<IJobQueueTypes::JobQueueChangeType>(true, type);
}
}  // namespace

// The index is built in the body from reported_, the member copy, because its iterators and keys
// must point into that list and not into the argument.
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
    destroy(spare_);
}

void JobQueue::JobQueueSubscriberMgr::destroy(ChangeList& list) {
    for (auto* change : list) {
        delete change;
    }
    list.clear();
}

// emplace keeps the first entry of a repeated UUID: for A, B, A the index holds two entries and
// the list three, and collectJobChanges recognises the duplicate by that difference in size.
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

// Splicing moves the list node itself, so the returned iterator stays valid across later appends
// and replaceJobChanged can store it. With no spare record, one is allocated.
JobQueue::JobQueueSubscriberMgr::ChangeList::iterator JobQueue::JobQueueSubscriberMgr::appendChange(
    IJobQueueTypes::JobQueueChangeType type, const OptionalEnum<IJobQueueTypes::QueueStatus>& status,
    uint64_t version, int64_t timestamp, const TLUuid& job, const TLUuid& refJob) {
    if (spare_.empty()) {
        return pending_->insert(
            pending_->end(), new JobQueueChange(changeType(type), status, version, timestamp, job, refJob));
    }
    const ChangeList::iterator reused = spare_.begin();
    pending_->splice(pending_->end(), spare_, reused);
    // Every record of the list is one this manager made.
    static_cast<JobQueueChange*>(*reused)->assign(changeType(type), status, version, timestamp, job, refJob);
    return reused;
}

// The job's record moves to the place of its latest change: with A, B pending, another change of A
// gives B, A, and A's old record is refilled.
void JobQueue::JobQueueSubscriberMgr::replaceJobChanged(
    const OptionalEnum<IJobQueueTypes::QueueStatus>& status, uint64_t version, int64_t timestamp,
    const TLUuid& job) {
    PendingIndex::node_type entry = pendingJobChanged_.extract(job.text());
    if (!entry.empty()) {
        // The replaced record is the next one reused.
        spare_.splice(spare_.begin(), *pending_, entry.mapped());
    } else if (!spareIndexNodes_.empty()) {
        entry = std::move(spareIndexNodes_.back());
        spareIndexNodes_.pop_back();
    }
    const ChangeList::iterator record =
        appendChange(IJobQueueTypes::JobQueueChangeTypeJobChanged, status, version, timestamp, job, TLUuid());
    // An empty node handle has no key to set, so the map allocates a node. The key comes from the
    // record, as the text of the job argument may not live as long.
    if (entry.empty()) {
        pendingJobChanged_.emplace((*record)->getJob().text(), record);
        return;
    }
    entry.key() = (*record)->getJob().text();
    entry.mapped() = record;
    pendingJobChanged_.insert(std::move(entry));
}

// r marks the first reported entry not yet matched, and reported_ is edited along with each record
// until it equals current. For reported A, B, C and current C, A, D: C is moved before A, A
// matches, B is deleted, and D is added. The reference job is the one a job goes in front of; it
// is empty for D, which goes to the end.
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
    auto record =
        [&](IJobQueueTypes::JobQueueChangeType type, const TLUuid& job, const TLUuid& refJob)
            ZVTL_REQUIRES(managerMutex()) { appendChange(type, status, version, timestamp, job, refJob); };
    const TLUuid none;
    auto r = reported_.begin();
    for (const TLUuid* currentJob : current) {
        const TLUuid& c = *currentJob;
        // Only jobs missing from current are deleted here; one that comes later in current stops
        // the loop. The reference job taken below is therefore a job of current.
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
            // r stays on its entry, so the next job of current is compared with it again. The
            // index key comes from the list's own copy, as c belongs to the caller.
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
    // The jobs of current now all stand in front of r, so what is left has gone from the selection
    // or is a surplus copy of a repeated UUID.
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

// The locks end before the wait: a notify still running on the worker takes managerMutex() and
// could not finish while this thread held it.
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
        // These entries point at records that have just left pending_. Left in place, they would
        // let the next replaceJobChanged pull a record out of the batch being delivered.
        while (!pendingJobChanged_.empty()) {
            spareIndexNodes_.push_back(pendingJobChanged_.extract(pendingJobChanged_.begin()));
        }
    }
    // A batch without records is no delivery: it neither calls anybody nor
    // counts.
    if (!inDelivery->empty()) {
        deliver(*inDelivery);
    }
    {
        // The subscribers are done with the records: keep as many as the
        // jobs a batch can change, for the next batches.
        MutexLock guard(managerMutex());
        // With 3 reported jobs, 1 spare record and 4 delivered, spare_ grows to 5 and its last 2
        // go back to inDelivery, to be deleted after the lock is released.
        const size_t keep = reported_.size();
        spare_.splice(spare_.end(), *inDelivery);
        while (spare_.size() > keep) {
            inDelivery->splice(inDelivery->end(), spare_, std::prev(spare_.end()));
        }
        if (spareIndexNodes_.size() > keep) {
            spareIndexNodes_.resize(keep);
        }
    }
    destroy(*inDelivery);
}

void JobQueue::JobQueueSubscriberMgr::notifyOne(IJobQueueStatusSubscriber* subscriber,
                                                const ChangeList& changes) {
    const std::string name = escapeControlCharacters(queueName_);
    logger_->log(kLevelDetail, "JobQueue::JobQueueSubscriberMgr::callSubscriber(%s): num changes: %d",
                 name.c_str(), static_cast<int>(changes.size()));
    // The texts of every record are made only for a log that keeps them.
    for (auto change = changes.begin(); change != changes.end() && logger_->isEnabled(kLevelTrace);
         ++change) {
        logger_->log(kLevelTrace, "\tType: %s, status: %s, job: %s, refJob: %s, mod: %lld",
                     (*change)->getType().toString("").c_str(), (*change)->getStatus().toString("").c_str(),
                     (*change)->getJob().toString().c_str(), (*change)->getRefJob().toString().c_str(),
                     static_cast<long long>((*change)->getVersion()));
    }
    if (changes.empty()) {
        return;
    }
    logger_->log(kLevelTrace,
                 "JobQueue::JobQueueSubscriberMgr::callSubscriber(%s): calls callback onQueueChange",
                 name.c_str());
    // The records are only lent for the callback: after the delivery notify refills or deletes
    // them, so a subscriber must not keep pointers to them.
    subscriber->onQueueChange(deliveries(), queueType_, changes);
    logger_->log(kLevelDetail,
                 "JobQueue::JobQueueSubscriberMgr::callSubscriber(%s): returns from callback onQueueChange",
                 name.c_str());
}

}  // namespace Tolvane
