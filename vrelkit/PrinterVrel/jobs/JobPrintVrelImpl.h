// A print job as a client sees it: a client job that also resumes a held
// job with a chosen media source and destination, reprints it, and passes
// the print operations the model accepts without carrying them out.
//
// Threads: as JobVrel; the print operations run on the client's thread.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBPRINTVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBPRINTVRELIMPL_H

#include <cstdint>

#include "printer/jobs/JobPrint.h"
#include "vrelkit/PrinterVrel/jobs/JobVrel.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class JobPrintVrelImpl final : public JobVrel, public virtual IJobQueueSystemStatusVrel::IJob2DPrint {
public:
    // As JobVrel.
    JobPrintVrelImpl(Tolvane::JobPrint* core, IJobQueueSystemStatus::IJobQueue* queue, bool acquired)
        : JobVrel(core, queue, acquired), print_(core) {}

    using JobVrel::resume;
    bool resume(bool force, int32_t mediaSource, int32_t mediaDestination) override;
    bool reprint(const IJobQueueSystemStatusVrel::PrintJobRequest& request) override;
    bool applyConflictAction(int32_t action) override;
    bool changeMedia(int32_t mediaSource, int32_t mediaDestination) override;
    bool reservedOperation1(int32_t value) override { return print_->reservedOperation1(value); }
    bool reservedOperation2(int32_t value) override { return print_->reservedOperation2(value); }
    bool reservedOperation3() override { return print_->reservedOperation3(); }
    bool reservedOperation4(int32_t value) override { return print_->reservedOperation4(value); }

private:
    Tolvane::JobPrint* const print_;
};

}  // namespace Tolvane

#endif
