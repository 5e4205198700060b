// One poll's job read of a second-generation job document of 1,000 print
// jobs, handed to a web-service job queue through IJobQueueSetter::update:
// the same document again (nothing changes), and documents in which one
// job's progress differs from the last, next to the bare parse of the same
// bytes. Each reports the heap the parsed document holds and the heap a
// poll leaves behind (the allocator's statistics).
#include <benchmark/benchmark.h>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <cstdio>
#include <string>

#include "WS/retrieval/JobQueueImpl.h"
#include "WS/transport/SoapBindings.h"
#include "WS/transport/SoapSession.h"
#include "printer/core/BaseVersioning.h"
#include "printer/core/CoreLog.h"

namespace {

const int kJobs = 1000;

long long heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long long>(mallinfo2().uordblks);
#endif
}

// The document; the job at position changed reports progress percent.
std::string document(int changed, int percent) {
    std::string jobs;
    char uuid[64];
    for (int n = 0; n < kJobs; ++n) {
        std::snprintf(uuid, sizeof uuid, "{%08X-0000-0000-0000-000000000000}", static_cast<unsigned>(n));
        jobs +=
            std::string("<Job><Job2DPrint><UUID>") + uuid +
            "</UUID><Priority>0</Priority><Settings><JobName>job " + std::to_string(n) +
            "</JobName><UserName>user</UserName><RequestedCopies>1</RequestedCopies>"
            "<PrintingOrder>Direct</PrintingOrder></Settings><Status><JobStatus>WaitingToPrint</JobStatus>"
            "<HoldReason>None</HoldReason></Status><Progress><ProgressPercentage>" +
            std::to_string(n == changed ? percent : 0) +
            "</ProgressPercentage><NumberOfPrintedPages>0</NumberOfPrintedPages></Progress>"
            "</Job2DPrint></Job>";
    }
    return "<JobQueueSnapshot xmlns='urn:zvtlhost:qmows:v2'><ModificationNumber>" +
           std::to_string(changed + 2) + "</ModificationNumber><Status>Running</Status><Jobs>" + jobs +
           "</Jobs></JobQueueSnapshot>";
}

// Silences the core log before the queue's first line.
struct QuietLog {
    QuietLog() { CoreLogSink::setThreshold(kLogError + 1); }
};

struct Rig {
    // Parses text and hands it to the queue (apply false: the parse alone).
    void poll(const std::string& text, bool apply) {
        int type = 0;
        void* root = SoapBindings::readRoot(context.soap(), 2, text.data(), text.size(), type);
        if (apply) {
            queue.update(root, "/jq/Q/jobs/all", type);
        }
        soap_destroy(context.soap());
        soap_end(context.soap());
    }

    QuietLog quiet;
    SoapSession context{2000000};
    BaseVersioning base;
    Tolvane::JobQueueImpl queue{nullptr,
                                nullptr,
                                "127.0.0.1",
                                "Q",
                                false,
                                "/jq/Q",
                                &base,
                                nullptr,
                                nullptr,
                                nullptr,
                                {true, Tolvane::IJobQueueTypes::QueueTypePrint}};
};

// Heap held by the parsed document alone.
void reportParsedHeap(benchmark::State& state, Rig& rig, const std::string& text) {
    int type = 0;
    const long long before = heapInUse();
    benchmark::DoNotOptimize(SoapBindings::readRoot(rig.context.soap(), 2, text.data(), text.size(), type));
    state.counters["parsed_bytes"] = static_cast<double>(heapInUse() - before);
    soap_destroy(rig.context.soap());
    soap_end(rig.context.soap());
}

void BM_JobDocumentParseOnly(benchmark::State& state) {
    Rig rig;
    const std::string text = document(-1, 0);
    for (auto _ : state) {
        rig.poll(text, false);
    }
    reportParsedHeap(state, rig, text);
}
BENCHMARK(BM_JobDocumentParseOnly)->Unit(benchmark::kMillisecond);

// changing: every poll's document differs from the last in one job's progress.
void runPolls(benchmark::State& state, bool changing) {
    Rig rig;
    const std::string first = document(kJobs / 2, 10);
    const std::string second = changing ? document(kJobs / 2, 20) : first;
    rig.poll(first, true);
    const long long before = heapInUse();
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        rig.poll(odd ? second : first, true);
    }
    state.counters["retained_bytes_per_poll"] =
        benchmark::Counter(static_cast<double>(heapInUse() - before), benchmark::Counter::kAvgIterations);
    reportParsedHeap(state, rig, first);
}

void BM_JobDocumentUnchanged(benchmark::State& state) {
    runPolls(state, false);
}
BENCHMARK(BM_JobDocumentUnchanged)->Unit(benchmark::kMillisecond);

void BM_JobDocumentOneProgressChanged(benchmark::State& state) {
    runPolls(state, true);
}
BENCHMARK(BM_JobDocumentOneProgressChanged)->Unit(benchmark::kMillisecond);

}  // namespace
