#include "vrelkit/PrinterVrel/jobs/JobQueueSystemStatusSubscription.h"

#include <memory>
#include <vector>

#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/jobs/JobQueueChangeVrel.h"

namespace Tolvane {

void JobQueueSystemStatusSubscription::onQueueChange(uint64_t delivery,
                                                     const OptionalEnum<IJobQueueTypes::QueueType>& type,
                                                     const std::list<IJobQueueChange*>& changes) {
    auto* subscriber = target();
    if (subscriber == nullptr) {
        return;
    }
    std::vector<std::unique_ptr<JobQueueChangeVrel>> owned;
    std::list<IJobQueueSystemStatusVrel::IJobQueue::IJobQueueStatusSubscriber::IJobQueueChange*> list;
    for (const IJobQueueChange* change : changes) {
        owned.emplace_back(new JobQueueChangeVrel(change));
        list.push_back(owned.back().get());
    }
    subscriber->onQueueChange(delivery, TLHconverter::fromTLToVrel(type), list);
}

}  // namespace Tolvane
