// A job queue as far as a job sees it: a running job event queue (on the
// clock a test gives) and counters of what the job reported.
#ifndef ZVTL_TESTS_SUPPORT_FAKEJOBOWNER_H
#define ZVTL_TESTS_SUPPORT_FAKEJOBOWNER_H

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "printer/jobs/EventQueue.h"
#include "printer/jobs/IJobOwner.h"

class FakeJobOwner : public Tolvane::IJobOwner {
public:
    explicit FakeJobOwner(std::shared_ptr<const Tolvane::EventClock> clock = Tolvane::EventClock::steady())
        : events(std::move(clock)) {
        events.start();
    }
    ~FakeJobOwner() override { events.stop(); }

    Tolvane::EventQueue* jobEventQueue() override { return &events; }
    void jobUpdated(Tolvane::Job&) override { ++updated; }
    void jobProgressUpdated(Tolvane::Job&) override { ++progressUpdated; }
    void setJobsChanged() override { jobsChanged = true; }
    void revisitJobs() override { ++revisits; }
    std::string getJobQueueUrl() override {
        std::lock_guard<std::mutex> guard(mutex_);
        return url_;
    }
    void setUrl(const std::string& url) {
        std::lock_guard<std::mutex> guard(mutex_);
        url_ = url;
    }

    Tolvane::EventQueue events;
    std::atomic<int> updated{0};
    std::atomic<int> progressUpdated{0};
    std::atomic<bool> jobsChanged{false};
    std::atomic<int> revisits{0};

private:
    std::mutex mutex_;
    std::string url_;
};

#endif
