// A page's status record as a client reads it.
//
// Threads: reads a record the model does not change; any thread.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_PAGE2DSTATUSVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_PAGE2DSTATUSVRELIMPL_H

#include "printer/jobs/records/IPage2DStatus.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class Page2DStatusVrelImpl final : public IJobQueueSystemStatusVrel::IPage2DStatus {
public:
    // core is not owned.
    explicit Page2DStatusVrelImpl(const Tolvane::IPage2DStatus* core) : core_(core) {}
    int32_t getStatus() const override { return TLHconverter::fromTLToVrel(core_->getStatus()); }
    int32_t getCompletionStatus() const override {
        return TLHconverter::fromTLToVrel(core_->getCompletionStatus());
    }

private:
    const Tolvane::IPage2DStatus* core_;
};

}  // namespace Tolvane

#endif
