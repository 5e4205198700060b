#include "vrelkit/PrinterVrel/jobs/PageChangeVrel.h"

#include <vector>

#include "vrelkit/PrinterVrel/core/TLHconverter.h"

namespace Tolvane {

PageChangeVrel::PageChangeVrel(const CoreChange* core)
    : core_(core), status_(core->getStatus() != nullptr ? new Page2DStatusVrelImpl(core->getStatus()) : nullptr) {}

int32_t PageChangeVrel::getChangeType() const {
    return TLHconverter::fromTLToVrel(core_->getType());
}

void PageChangeVrel::deliver(ClientSubscriber* subscriber, uint64_t delivery, const TLUuid& jobUuid,
                             const std::list<CoreChange*>& changes) {
    std::vector<std::unique_ptr<PageChangeVrel>> owned;
    std::list<ClientSubscriber::IJob2DPagesChange*> list;
    for (const CoreChange* change : changes) {
        owned.emplace_back(new PageChangeVrel(change));
        list.push_back(owned.back().get());
    }
    subscriber->onPagesChange(delivery, jobUuid.toString(), list);
}

}  // namespace Tolvane
