// The change-log block of a job queue that a back-end has added to the
// model: its name, type and URL.
//
// Threads: the back-end's thread. The queue is read before the log lock is
// taken, so the job model's own locks are never taken under it.
#ifndef ZVTL_PRINTER_JOBQUEUELOG_H
#define ZVTL_PRINTER_JOBQUEUELOG_H

#include <string>

#include "printer/jobs/IJobQueueSystemStatus.h"

// Nothing for a null queue.
void dumpJobQueue(Tolvane::IJobQueueSystemStatus::IJobQueue* queue, const std::string& printerName,
                  const std::string& url);

#endif
