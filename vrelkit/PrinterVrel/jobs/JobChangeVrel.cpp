/*
 * Reads a model change record for a client on demand, substituting a fixed value where the record
 * lacks what is asked.
 */
#include "vrelkit/PrinterVrel/jobs/JobChangeVrel.h"

#include "printer/jobs/records/IJobStatus.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/jobs/WrappedList.h"

namespace Tolvane {

int32_t JobChangeVrel::getChangeType() const {
    return TLHconverter::fromTLToVrel(core_->getType());
}

int32_t JobChangeVrel::getJobStatus() const {
    const Tolvane::IJobStatus* status = core_->getStatus();
    // A change without a status record reports -1.
    return status != nullptr ? TLHconverter::fromTLToVrel(status->getJobStatus()) : -1;
}

uint64_t JobChangeVrel::getNumPages() const {
    // Only 2D job changes carry a page count; other kinds give 0.
    const auto* change = dynamic_cast<const Tolvane::IJob2D::IJob2DSubscriber::IJob2DChange*>(core_);
    return change != nullptr ? change->getNumPages() : 0;
}

void JobChangeVrel::deliver(ClientSubscriber* subscriber, uint64_t delivery, const TLUuid& jobUuid,
                            const std::list<CoreChange*>& changes) {
    // The wrappers live until this function returns, so a subscriber must not keep their pointers
    // after onJobChange.
    const WrappedList<JobChangeVrel, ClientSubscriber::IJobChange, CoreChange> records(changes);
    subscriber->onJobChange(delivery, jobUuid.toString(), records.view());
}

}  // namespace Tolvane
