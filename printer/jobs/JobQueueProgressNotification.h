// What a queue's progress manager delivers in one batch: a copy of the
// queue's progress record (or none) and the jobs' progress changes, in the
// order they came. Owns both.
//
// Threads: filled under the manager mutex; a batch in delivery is the
// worker's alone.
#ifndef ZVTL_PRINTER_JOBQUEUEPROGRESSNOTIFICATION_H
#define ZVTL_PRINTER_JOBQUEUEPROGRESSNOTIFICATION_H

#include <list>
#include <memory>

#include "printer/jobs/JobQueue.h"
#include "printer/jobs/records/IJobQueueProgress.h"

namespace Tolvane {

struct JobQueue::JobQueueProgressNotification {
    using ChangeList = std::list<IJobQueueProgressSubscriber::IJobQueueProgressChange*>;

    JobQueueProgressNotification() : changes(new ChangeList()) {}
    ~JobQueueProgressNotification() {
        for (auto* change : *changes) {
            delete change;
        }
    }
    JobQueueProgressNotification(const JobQueueProgressNotification&) = delete;
    JobQueueProgressNotification& operator=(const JobQueueProgressNotification&) = delete;

    std::unique_ptr<IJobQueueProgress> progress;
    std::unique_ptr<ChangeList> changes;
};

}  // namespace Tolvane

#endif
