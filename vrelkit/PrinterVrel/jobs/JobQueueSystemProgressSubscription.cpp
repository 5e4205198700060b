/*
 * Passes one progress delivery of the model's queue to the client: the queue record, the queue
 * type and each change are put in client form, then handed over in a single call.
 */
#include "vrelkit/PrinterVrel/jobs/JobQueueSystemProgressSubscription.h"

#include <memory>

#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/jobs/JobQueueProgressChangeVrel.h"
#include "vrelkit/PrinterVrel/jobs/JobQueueProgressVrel.h"
#include "vrelkit/PrinterVrel/jobs/WrappedList.h"

namespace Tolvane {

void JobQueueSystemProgressSubscription::onProgressChange(
    uint64_t delivery, const OptionalEnum<IJobQueueTypes::QueueType>& type,
    Tolvane::IJobQueueProgress* progress, const std::list<IJobQueueProgressChange*>& changes) {
    forward([&](auto* subscriber) {
        // A null progress record stays null for the client, because the wrapper reads its core
        // without a check.
        std::unique_ptr<JobQueueProgressVrel> queueProgress(
            progress != nullptr ? new JobQueueProgressVrel(progress) : nullptr);
        const WrappedList<
            JobQueueProgressChangeVrel,
            IJobQueueSystemStatusVrel::IJobQueue::IJobQueueProgressSubscriber::IJobQueueProgressChange,
            IJobQueueProgressChange>
            records(changes);
        // The wrappers end with this lambda, so the subscriber must not keep these pointers.
        subscriber->onProgressChange(delivery, TLHconverter::fromTLToVrel(type), queueProgress.get(),
                                     records.view());
    });
}

}  // namespace Tolvane
