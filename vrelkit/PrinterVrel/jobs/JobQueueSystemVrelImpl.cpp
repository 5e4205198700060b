/*
 * Hands out the printer's queues from a list built on demand under mutex_, and ends them all on
 * release.
 */
#include "vrelkit/PrinterVrel/jobs/JobQueueSystemVrelImpl.h"

namespace Tolvane {

std::vector<IJobQueueSystemStatusVrel::IJobQueue*> JobQueueSystemVrelImpl::getJobQueues(
    const std::string& value) {
    std::lock_guard<std::mutex> guard(mutex_);
    // An empty result is not remembered, so the model is asked again; released_ stops a late call
    // from rebuilding the list.
    if (queues_.empty() && !released_) {
        IJobQueueSystemStatus::JobQueueList core;
        printer_->getJobQueues(core, value);
        for (IJobQueueSystemStatus::IJobQueue* queue : core) {
            if (queue != nullptr) {
                queues_.emplace_back(new JobQueueVrelImpl(queue));
            }
        }
    }
    std::vector<IJobQueue*> out;
    for (const auto& queue : queues_) {
        out.push_back(queue.get());
    }
    return out;
}

void JobQueueSystemVrelImpl::releaseQueues() {
    std::vector<std::unique_ptr<JobQueueVrelImpl>> gone;
    {
        // Flag and swap share one lock, so no getJobQueues call can refill the list between them.
        std::lock_guard<std::mutex> guard(mutex_);
        released_ = true;
        gone.swap(queues_);
    }
    // Ending a queue waits for its callbacks, which may ask for the queues.
    gone.clear();
}

}  // namespace Tolvane
