// Cost of a job queue of 1000 jobs: a status change of one job from the
// back-end's event to the subscriber's callback on the queue worker, and a
// queue snapshot of every job. The snapshot benchmark also reports the heap
// held per job and per job in a snapshot (the allocator's statistics).
#include <benchmark/benchmark.h>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator statistics (its header is not installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <atomic>
#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <thread>

#include "printer/core/BaseVersioning.h"
#include "printer/core/CoreLog.h"
#include "printer/jobs/JobPrintImpl.h"
#include "printer/jobs/JobQueue.h"
#include "printer/jobs/records/IJobStatus.h"

namespace {

const int kJobs = 1000;

void discard(int, const char* line) {
    benchmark::DoNotOptimize(line);
}

Tolvane::TLUuid uuidOf(int n) {
    char text[64];
    std::snprintf(text, sizeof text, "{%08X-0000-0000-0000-000000000000}", static_cast<unsigned>(n));
    return Tolvane::TLUuid(text);
}

class NoOperations : public Tolvane::IJobOperations {
public:
    bool cancel(const std::string&, const std::string&) override { return false; }
    bool hold(const std::string&, const std::string&) override { return false; }
    bool resume(const std::string&, const std::string&, const std::string&, bool,
                const OptionalEnum<IMediaSystemTypes::InputId>*,
                const OptionalEnum<IMediaSystemTypes::OutputId>*) override {
        return false;
    }
    bool reprint(const std::string&, const std::string&, const std::string&, uint16_t,
                 const OptionalEnum<IMediaSystemTypes::InputId>*,
                 const OptionalEnum<IMediaSystemTypes::OutputId>*, const std::string&, const std::string&,
                 const std::string&, const std::string&, const std::string&, const std::string&,
                 bool) override {
        return false;
    }
};

class BenchQueue : public Tolvane::JobQueue {
public:
    explicit BenchQueue(BaseVersioning* base)
        : JobQueue("Q", false, base, "", OptionalEnum<Tolvane::IJobQueueTypes::QueueType>(true, 2)) {}
    Tolvane::Job* createJob(const Tolvane::TLUuid& uuid) override {
        Tolvane::JobIdentity identity;
        identity.type = OptionalEnum<Tolvane::IJobTypes::Type>(true, Tolvane::IJobTypes::TypePrint);
        identity.uuid = uuid;
        return new Tolvane::JobPrintImpl(this, identity, base(), &operations_, "printer");
    }
    std::string getJobQueueUrl() override { return std::string(); }
    bool pause() override { return false; }
    bool resume() override { return false; }
    bool addJobToBack(const Tolvane::Uuid&) override { return false; }
    bool addJobToFront(const Tolvane::Uuid&) override { return false; }
    bool moveJobToBack(const Tolvane::Uuid&) override { return false; }
    bool moveJobToFront(const Tolvane::Uuid&) override { return false; }
    bool moveJobToAfter(const Tolvane::Uuid&, const Tolvane::Uuid&, bool) override { return false; }
    bool moveJobToBefore(const Tolvane::Uuid&, const Tolvane::Uuid&, bool) override { return false; }
    bool setJobPriority(const Tolvane::Uuid&, int32_t) override { return false; }
    bool removeJob(const Tolvane::Uuid&) override { return false; }

    void fill(int count) {
        std::list<Tolvane::TLUuid> order;
        for (int n = 0; n < count; ++n) {
            order.push_back(uuidOf(n));
        }
        lock();
        jobQueueOrderUpdated(order);
        unlock();
    }

private:
    NoOperations operations_;
};

class CountingSubscriber : public Tolvane::JobQueue::IJobQueueStatusSubscriber {
public:
    void onQueueChange(uint64_t, const OptionalEnum<Tolvane::IJobQueueTypes::QueueType>&,
                       const std::list<IJobQueueChange*>&) override {
        calls.fetch_add(1, std::memory_order_release);
    }
    std::atomic<uint64_t> calls{0};
};

// Bytes the program holds on the heap; sanitizers keep their own books.
size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

void BM_JobStatusChangeToSubscriber(benchmark::State& state) {
    CoreLogSink::set(&discard, 4);
    {
        BaseVersioning base;
        BenchQueue queue(&base);
        queue.fill(kJobs);
        CountingSubscriber subscriber;
        queue.deleteJobQueueSnapshot(queue.subscribe(&subscriber, Distance(0, 9600u), -1));
        int32_t status = Tolvane::IJobTypes::JobStatusPrinting;
        for (auto _ : state) {
            const uint64_t before = subscriber.calls.load(std::memory_order_acquire);
            status = status == Tolvane::IJobTypes::JobStatusPrinting ? Tolvane::IJobTypes::JobStatusPaused
                                                                     : Tolvane::IJobTypes::JobStatusPrinting;
            queue.lock();
            Tolvane::Job* job = queue.findJob(uuidOf(kJobs / 2));
            job->lock();
            job->status()->lock();
            job->status()->setJobStatus(OptionalEnum<Tolvane::IJobTypes::JobStatus>(true, status));
            job->status()->unlock();
            job->unlock();
            queue.unlock();
            while (subscriber.calls.load(std::memory_order_acquire) == before) {
                std::this_thread::yield();
            }
        }
        queue.unsubscribe(&subscriber, false);
    }
    CoreLogSink::set(nullptr, 0);
}
BENCHMARK(BM_JobStatusChangeToSubscriber)->UseRealTime();

void BM_QueueSnapshot(benchmark::State& state) {
    CoreLogSink::set(&discard, 4);
    {
        BaseVersioning base;
        const size_t empty = heapInUse();
        std::unique_ptr<BenchQueue> queue(new BenchQueue(&base));
        queue->fill(kJobs);
        const size_t filled = heapInUse();
        Tolvane::IJobQueueSystemStatus::IJobQueueSnapshot* held = queue->getJobQueueSnapshot(-1);
        const size_t withSnapshot = heapInUse();
        queue->deleteJobQueueSnapshot(held);
        for (auto _ : state) {
            Tolvane::IJobQueueSystemStatus::IJobQueueSnapshot* snapshot = queue->getJobQueueSnapshot(-1);
            benchmark::DoNotOptimize(snapshot->getNumberOfJobs());
            queue->deleteJobQueueSnapshot(snapshot);
        }
        state.SetItemsProcessed(state.iterations() * kJobs);
        state.counters["bytes_per_job"] = static_cast<double>(filled - empty) / kJobs;
        state.counters["bytes_per_job_in_snapshot"] = static_cast<double>(withSnapshot - filled) / kJobs;
    }
    CoreLogSink::set(nullptr, 0);
}
BENCHMARK(BM_QueueSnapshot);

}  // namespace
