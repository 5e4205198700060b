// What a job subscriber manager has collected since its last delivery: at
// most one job change and the page changes in order of arrival. Owns the
// records.
//
// Threads: guarded by the manager's mutex while pending; private to the
// worker while delivered.
#ifndef ZVTL_PRINTER_JOBPENDINGCHANGES_H
#define ZVTL_PRINTER_JOBPENDINGCHANGES_H

#include <list>

#include "printer/jobs/Job.h"

namespace Tolvane {

struct Job::JobPendingChanges {
    JobPendingChanges() = default;
    ~JobPendingChanges() {
        for (IJobSubscriber::IJobChange* change : jobChanges) {
            delete change;
        }
        for (IJob2DJobPagesSubscriber::IJob2DPagesChange* change : pageChanges) {
            delete change;
        }
    }
    JobPendingChanges(const JobPendingChanges&) = delete;
    JobPendingChanges& operator=(const JobPendingChanges&) = delete;

    bool empty() const { return jobChanges.empty() && pageChanges.empty(); }

    std::list<IJobSubscriber::IJobChange*> jobChanges;
    std::list<IJob2DJobPagesSubscriber::IJob2DPagesChange*> pageChanges;
};

}  // namespace Tolvane

#endif
