/*
 * Wraps the model's page changes for one client call; the wrappers live no longer than that call.
 */
#include "vrelkit/PrinterVrel/jobs/PageChangeVrel.h"

#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/jobs/WrappedList.h"

namespace Tolvane {

// core must not be null; a change without a status leaves status_ null, which getStatus passes on.
PageChangeVrel::PageChangeVrel(const CoreChange* core)
    : core_(core),
      status_(core->getStatus() != nullptr ? new Page2DStatusVrelImpl(core->getStatus()) : nullptr) {}

int32_t PageChangeVrel::getChangeType() const {
    return TLHconverter::fromTLToVrel(core_->getType());
}

void PageChangeVrel::deliver(ClientSubscriber* subscriber, uint64_t delivery, const TLUuid& jobUuid,
                             const std::list<CoreChange*>& changes) {
    // A local, so the subscriber must not keep the record pointers after onPagesChange returns.
    const WrappedList<PageChangeVrel, ClientSubscriber::IJob2DPagesChange, CoreChange> records(changes);
    subscriber->onPagesChange(delivery, jobUuid.toString(), records.view());
}

}  // namespace Tolvane
