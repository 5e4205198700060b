#include "vrelkit/PrinterVrel/jobs/JobQueueSystemProgressSubscription.h"

#include <memory>
#include <vector>

#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/jobs/JobQueueProgressChangeVrel.h"
#include "vrelkit/PrinterVrel/jobs/JobQueueProgressVrel.h"

namespace Tolvane {

void JobQueueSystemProgressSubscription::onProgressChange(uint64_t delivery,
                                                          const OptionalEnum<IJobQueueTypes::QueueType>& type,
                                                          Tolvane::IJobQueueProgress* progress,
                                                          const std::list<IJobQueueProgressChange*>& changes) {
    auto* subscriber = target();
    if (subscriber == nullptr) {
        return;
    }
    std::unique_ptr<JobQueueProgressVrel> queueProgress(progress != nullptr ? new JobQueueProgressVrel(progress)
                                                                            : nullptr);
    std::vector<std::unique_ptr<JobQueueProgressChangeVrel>> owned;
    std::list<IJobQueueSystemStatusVrel::IJobQueue::IJobQueueProgressSubscriber::IJobQueueProgressChange*> list;
    for (const IJobQueueProgressChange* change : changes) {
        owned.emplace_back(new JobQueueProgressChangeVrel(change));
        list.push_back(owned.back().get());
    }
    subscriber->onProgressChange(delivery, TLHconverter::fromTLToVrel(type), queueProgress.get(), list);
}

}  // namespace Tolvane
