/*
 * Completes a job as a print job: the base is built first, then the four records that refer back
 * to it are created and handed over together. Snapshots are then made from the finished job.
 */
#include "printer/jobs/JobPrint.h"

#include "printer/jobs/JobSnapshot.h"
#include "printer/jobs/records/IJob2DPrintAccounting.h"
#include "printer/jobs/records/IJob2DPrintProgress.h"
#include "printer/jobs/records/IJob2DPrintSettings.h"
#include "printer/jobs/records/IJob2DPrintStatus.h"

namespace Tolvane {

JobPrint::JobPrint(IJobOwner* owner, const JobIdentity& identity, BaseVersioning* base,
                   const std::string& loggerName)
    : Job(owner, identity, base, loggerName) {
    const std::string uuid = getUuid().toString();
    logger()->log(kLevelInformation, "JobPrint::JobPrint(%s)", uuid.c_str());
    // Each record receives this job while it is still under construction: a virtual call made from
    // a record's constructor would stop at JobPrint and not reach a derived class.
    IJobSettings* settings = new IJob2DPrintSettings(*this, uuid);
    IJobStatus* status = new IJob2DPrintStatus(*this, uuid);
    IJobProgress* progress = new IJob2DPrintProgress(*this, uuid);
    IJobAccounting* accounting = new IJob2DPrintAccounting(*this, uuid);
    setRecords(settings, status, progress, accounting);
}

JobPrint::~JobPrint() {
    logger()->log(kLevelInformation, "JobPrint::~JobPrint(%s)", getUuid().toString().c_str());
}

JobSnapshot* JobPrint::createSnapshot() {
    return new JobSnapshot(*this);
}

}  // namespace Tolvane
