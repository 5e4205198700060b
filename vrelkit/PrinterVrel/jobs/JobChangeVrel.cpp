#include "vrelkit/PrinterVrel/jobs/JobChangeVrel.h"

#include <memory>
#include <vector>

#include "printer/jobs/records/IJobStatus.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"

namespace Tolvane {

int32_t JobChangeVrel::getChangeType() const {
    return TLHconverter::fromTLToVrel(core_->getType());
}

int32_t JobChangeVrel::getJobStatus() const {
    const Tolvane::IJobStatus* status = core_->getStatus();
    return status != nullptr ? TLHconverter::fromTLToVrel(status->getJobStatus()) : -1;
}

uint64_t JobChangeVrel::getNumPages() const {
    const auto* change = dynamic_cast<const Tolvane::IJob2D::IJob2DSubscriber::IJob2DChange*>(core_);
    return change != nullptr ? change->getNumPages() : 0;
}

void JobChangeVrel::deliver(ClientSubscriber* subscriber, uint64_t delivery, const TLUuid& jobUuid,
                            const std::list<CoreChange*>& changes) {
    std::vector<std::unique_ptr<JobChangeVrel>> owned;
    std::list<ClientSubscriber::IJobChange*> list;
    for (const CoreChange* change : changes) {
        owned.emplace_back(new JobChangeVrel(change));
        list.push_back(owned.back().get());
    }
    subscriber->onJobChange(delivery, jobUuid.toString(), list);
}

}  // namespace Tolvane
