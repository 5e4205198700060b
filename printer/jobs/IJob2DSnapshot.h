// A job snapshot with its pages: one page snapshot per page of the job, in
// page-id order, and the page count the printer reported.
//
// Immutable once built; readable from any thread.
#ifndef ZVTL_PRINTER_IJOB2DSNAPSHOT_H
#define ZVTL_PRINTER_IJOB2DSNAPSHOT_H

#include <cstdint>
#include <vector>

#include "printer/jobs/IJobSnapshot.h"
#include "printer/jobs/IPage2DSnapshot.h"

namespace Tolvane {

class IJob2DSnapshot : public virtual IJobSnapshot {
public:
    virtual bool getJob2DFlag() const = 0;
    virtual const std::vector<IPage2DSnapshot*>& getPageSnapshots() const = 0;
    // The count the printer reported; need not equal the page snapshots held.
    virtual uint64_t getNumPages() const = 0;
};

}  // namespace Tolvane

#endif
