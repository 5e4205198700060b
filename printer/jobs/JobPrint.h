// A print job: it creates the four print-job records and makes the job's
// snapshots. The print operations are left to the back-end's print job.
//
// Threads: as Job.
#ifndef ZVTL_PRINTER_JOBPRINT_H
#define ZVTL_PRINTER_JOBPRINT_H

#include <string>

#include "printer/jobs/IJob2DPrint.h"
#include "printer/jobs/Job.h"

namespace Tolvane {

class JobPrint : public Job, public virtual IJob2DPrint {
public:
    JobPrint(IJobOwner* owner, const JobIdentity& identity, BaseVersioning* base,
             const std::string& loggerName);
    ~JobPrint() override;

    JobSnapshot* createSnapshot() override;
};

}  // namespace Tolvane

#endif
