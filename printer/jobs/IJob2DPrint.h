// A print job: resume with a chosen media source and destination, reprint,
// and the print operations this model accepts but does not carry out.
//
// Threads: any client thread; no job-model lock is taken.
#ifndef ZVTL_PRINTER_IJOB2DPRINT_H
#define ZVTL_PRINTER_IJOB2DPRINT_H

#include <cstdint>

#include "printer/core/OptionalEnum.h"
#include "printer/jobs/IJob2D.h"
#include "printer/jobs/ReprintParameters.h"
#include "printer/media/IMediaSystemTypes.h"

namespace Tolvane {

// The action a client chooses for a job blocked by a conflict (0 to 2).
enum JobConflictAction : int32_t;

class IJob2DPrint : public virtual IJob2D {
public:
    using IJob::resume;

    // Either media pointer may be null (none given).
    virtual bool resume(bool force, const OptionalEnum<IMediaSystemTypes::InputId>* mediaSource,
                        const OptionalEnum<IMediaSystemTypes::OutputId>* mediaDestination) = 0;
    virtual bool reprint(const ReprintParameters& parameters) = 0;
    virtual bool applyConflictAction(const OptionalEnum<JobConflictAction>& action) = 0;
    virtual bool changeMedia(const OptionalEnum<IMediaSystemTypes::InputId>* mediaSource,
                             const OptionalEnum<IMediaSystemTypes::OutputId>* mediaDestination) = 0;
    virtual bool reservedOperation1(int32_t value) = 0;
    virtual bool reservedOperation2(int32_t value) = 0;
    virtual bool reservedOperation3() = 0;
    virtual bool reservedOperation4(int32_t value) = 0;
};

}  // namespace Tolvane

#endif
