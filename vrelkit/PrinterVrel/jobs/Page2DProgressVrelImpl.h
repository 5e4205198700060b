// A page's progress record as a client reads it.
//
// Threads: reads a record the model does not change; any thread.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_PAGE2DPROGRESSVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_PAGE2DPROGRESSVRELIMPL_H

#include "printer/jobs/records/IPage2DProgress.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class Page2DProgressVrelImpl final : public IJobQueueSystemStatusVrel::IPage2DProgress {
public:
    // core is not owned.
    explicit Page2DProgressVrelImpl(const Tolvane::IPage2DProgress* core) : core_(core) {}
    double getProgress() const override { return core_->getProgress(); }

private:
    const Tolvane::IPage2DProgress* core_;
};

}  // namespace Tolvane

#endif
