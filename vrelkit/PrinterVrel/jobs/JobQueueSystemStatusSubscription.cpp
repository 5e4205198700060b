/*
 * Passes one status delivery of the model's queue to the client, with the queue type converted and
 * each change wrapped, in a single call.
 */
#include "vrelkit/PrinterVrel/jobs/JobQueueSystemStatusSubscription.h"

#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/jobs/JobQueueChangeVrel.h"
#include "vrelkit/PrinterVrel/jobs/WrappedList.h"

namespace Tolvane {

void JobQueueSystemStatusSubscription::onQueueChange(uint64_t delivery,
                                                     const OptionalEnum<IJobQueueTypes::QueueType>& type,
                                                     const std::list<IJobQueueChange*>& changes) {
    forward([&](auto* subscriber) {
        // records owns the wrappers and lives only for this call, so a subscriber must copy what
        // it wants to keep.
        const WrappedList<JobQueueChangeVrel,
                          IJobQueueSystemStatusVrel::IJobQueue::IJobQueueStatusSubscriber::IJobQueueChange,
                          IJobQueueChange>
            records(changes);
        subscriber->onQueueChange(delivery, TLHconverter::fromTLToVrel(type), records.view());
    });
}

}  // namespace Tolvane
