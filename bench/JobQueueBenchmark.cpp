// Cost of a job queue of 100, 1,000 and 10,000 jobs with one status
// subscriber: a poll that adds every job, one that changes every job's
// status, one that reverses the order (each timed up to the end of the
// poll's unlock; the subscriber's delivery is awaited untimed up to the end
// of the worker's task, so that no delivery overlaps a timed poll), a status
// change of one job from the back-end's event to the subscriber's callback on
// the queue worker, and a queue snapshot of every job; for reference, the
// same jobs made without a queue. The snapshot benchmark also reports the
// heap held per job and per job in a snapshot (the allocator's statistics).
// The cases with the queue's worker measure the process's CPU, the worker's
// included, as does the reference.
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
#include <vector>

#include "printer/core/BaseVersioning.h"
#include "printer/core/CoreLog.h"
#include "printer/jobs/JobModelEventQueues.h"
#include "printer/jobs/JobPrintImpl.h"
#include "printer/jobs/JobQueue.h"
#include "printer/jobs/records/IJobStatus.h"

namespace {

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

    void fill(int count) { poll(orderOf(count)); }
    // One poll of the printer's job list.
    void poll(const std::list<Tolvane::TLUuid>& order) {
        lock();
        jobQueueOrderUpdated(order);
        unlock();
    }
    // One poll that sets every job's status.
    void setEveryStatus(int32_t status) {
        lock();
        for (size_t i = 0; i < getNumJobs(); ++i) {
            Tolvane::Job* job = jobAt(i);
            job->lock();
            job->status()->lock();
            job->status()->setJobStatus(OptionalEnum<Tolvane::IJobTypes::JobStatus>(true, status));
            job->status()->unlock();
            job->unlock();
        }
        unlock();
    }

    static std::list<Tolvane::TLUuid> orderOf(int count) {
        std::list<Tolvane::TLUuid> order;
        for (int n = 0; n < count; ++n) {
            order.push_back(uuidOf(n));
        }
        return order;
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
    // Waits until the worker has delivered a call after the one seen before.
    void awaitCallAfter(uint64_t before) const {
        while (calls.load(std::memory_order_acquire) == before) {
            std::this_thread::yield();
        }
    }
    std::atomic<uint64_t> calls{0};
};

int32_t otherStatus(int32_t status) {
    return status == Tolvane::IJobTypes::JobStatusPrinting ? Tolvane::IJobTypes::JobStatusPaused
                                                           : Tolvane::IJobTypes::JobStatusPrinting;
}

// A queue with jobs and one status subscriber of no minimum interval.
struct SubscribedQueue {
    explicit SubscribedQueue(int jobs) {
        queue.fill(jobs);
        queue.deleteJobQueueSnapshot(queue.subscribe(&subscriber, Distance(0, 9600u), -1));
    }
    ~SubscribedQueue() { queue.unsubscribe(&subscriber, false); }

    // Waits for the delivery after the call seen before, then for the worker
    // to finish that task, which frees the delivered records.
    void awaitDelivery(uint64_t before) {
        subscriber.awaitCallAfter(before);
        Tolvane::JobModelEventQueues::syncWithWorker(*queue.queueEventQueue(), true);
    }

    BaseVersioning base;
    BenchQueue queue{&base};
    CountingSubscriber subscriber;
};

// Bytes the program holds on the heap; sanitizers keep their own books.
size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

void BM_PollAddingEveryJob(benchmark::State& state) {
    CoreLogSink::set(&discard, 4);
    {
        const int jobs = static_cast<int>(state.range(0));
        const std::list<Tolvane::TLUuid> order = BenchQueue::orderOf(jobs);
        // Keeps the job model's event queues between the queues made here.
        BaseVersioning keeperBase;
        BenchQueue keeper(&keeperBase);
        for (auto _ : state) {
            state.PauseTiming();
            auto subscribed = std::make_unique<SubscribedQueue>(0);
            const uint64_t before = subscribed->subscriber.calls.load(std::memory_order_acquire);
            state.ResumeTiming();
            subscribed->queue.poll(order);
            state.PauseTiming();
            subscribed->awaitDelivery(before);
            subscribed.reset();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * jobs);
    }
    CoreLogSink::set(nullptr, 0);
}
BENCHMARK(BM_PollAddingEveryJob)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// For reference: the back-end making the same jobs without a queue, which the
// poll above includes.
void BM_JobsMadeWithoutAQueue(benchmark::State& state) {
    CoreLogSink::set(&discard, 4);
    {
        const int jobs = static_cast<int>(state.range(0));
        const std::list<Tolvane::TLUuid> order = BenchQueue::orderOf(jobs);
        BaseVersioning base;
        BenchQueue factory(&base);
        for (auto _ : state) {
            std::vector<std::unique_ptr<Tolvane::Job>> made;
            made.reserve(order.size());
            for (const Tolvane::TLUuid& uuid : order) {
                made.emplace_back(factory.createJob(uuid));
            }
            state.PauseTiming();
            made.clear();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * jobs);
    }
    CoreLogSink::set(nullptr, 0);
}
BENCHMARK(BM_JobsMadeWithoutAQueue)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_PollChangingEveryJob(benchmark::State& state) {
    CoreLogSink::set(&discard, 4);
    {
        const int jobs = static_cast<int>(state.range(0));
        SubscribedQueue subscribed(jobs);
        int32_t status = Tolvane::IJobTypes::JobStatusPrinting;
        for (auto _ : state) {
            const uint64_t before = subscribed.subscriber.calls.load(std::memory_order_acquire);
            status = otherStatus(status);
            subscribed.queue.setEveryStatus(status);
            state.PauseTiming();
            subscribed.awaitDelivery(before);
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * jobs);
    }
    CoreLogSink::set(nullptr, 0);
}
BENCHMARK(BM_PollChangingEveryJob)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_PollReversingTheOrder(benchmark::State& state) {
    CoreLogSink::set(&discard, 4);
    {
        const int jobs = static_cast<int>(state.range(0));
        SubscribedQueue subscribed(jobs);
        std::list<Tolvane::TLUuid> order = BenchQueue::orderOf(jobs);
        for (auto _ : state) {
            const uint64_t before = subscribed.subscriber.calls.load(std::memory_order_acquire);
            order.reverse();
            subscribed.queue.poll(order);
            state.PauseTiming();
            subscribed.awaitDelivery(before);
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * jobs);
    }
    CoreLogSink::set(nullptr, 0);
}
BENCHMARK(BM_PollReversingTheOrder)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_JobStatusChangeToSubscriber(benchmark::State& state) {
    CoreLogSink::set(&discard, 4);
    {
        const int jobs = static_cast<int>(state.range(0));
        SubscribedQueue subscribed(jobs);
        BenchQueue& queue = subscribed.queue;
        int32_t status = Tolvane::IJobTypes::JobStatusPrinting;
        for (auto _ : state) {
            const uint64_t before = subscribed.subscriber.calls.load(std::memory_order_acquire);
            status = otherStatus(status);
            queue.lock();
            Tolvane::Job* job = queue.findJob(uuidOf(jobs / 2));
            job->lock();
            job->status()->lock();
            job->status()->setJobStatus(OptionalEnum<Tolvane::IJobTypes::JobStatus>(true, status));
            job->status()->unlock();
            job->unlock();
            queue.unlock();
            subscribed.subscriber.awaitCallAfter(before);
        }
    }
    CoreLogSink::set(nullptr, 0);
}
BENCHMARK(BM_JobStatusChangeToSubscriber)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_QueueSnapshot(benchmark::State& state) {
    CoreLogSink::set(&discard, 4);
    {
        const int jobs = static_cast<int>(state.range(0));
        BaseVersioning base;
        const size_t empty = heapInUse();
        std::unique_ptr<BenchQueue> queue(new BenchQueue(&base));
        queue->fill(jobs);
        const size_t filled = heapInUse();
        Tolvane::IJobQueueSystemStatus::IJobQueueSnapshot* held = queue->getJobQueueSnapshot(-1);
        const size_t withSnapshot = heapInUse();
        queue->deleteJobQueueSnapshot(held);
        for (auto _ : state) {
            Tolvane::IJobQueueSystemStatus::IJobQueueSnapshot* snapshot = queue->getJobQueueSnapshot(-1);
            benchmark::DoNotOptimize(snapshot->getNumberOfJobs());
            queue->deleteJobQueueSnapshot(snapshot);
        }
        state.SetItemsProcessed(state.iterations() * jobs);
        state.counters["bytes_per_job"] = static_cast<double>(filled - empty) / jobs;
        state.counters["bytes_per_job_in_snapshot"] = static_cast<double>(withSnapshot - filled) / jobs;
    }
    CoreLogSink::set(nullptr, 0);
}
BENCHMARK(BM_QueueSnapshot)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
