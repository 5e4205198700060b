// Cost of the logging core: a line the sink will not take must cost next to
// nothing; a delivered line pays for formatting and one callback.
#include <benchmark/benchmark.h>

#include <string>

#include "printer/core/CoreLog.h"

namespace {

// DoNotOptimize makes the compiler treat the pointer as used, so the delivery is kept although the
// text goes nowhere.
void discard(int, const char* line) {
    benchmark::DoNotOptimize(line);
}

void BM_LogBelowThreshold(benchmark::State& state) {
    // Level 0 lies under threshold 3, so discard is not reached and the loop times the refusal
    // alone.
    CoreLogSink::set(&discard, 3);
    const std::string message = "UpdaterThread - Thread started";
    const std::string printer = "192.168.0.10";
    for (auto _ : state) {
        logCore(message, printer, 0);
    }
    // The sink is a process-wide setting that outlives this function, so it is cleared before
    // another benchmark runs.
    CoreLogSink::set(nullptr, 0);
}
BENCHMARK(BM_LogBelowThreshold);

void BM_LogFormattedBelowThreshold(benchmark::State& state) {
    CoreLogSink::set(&discard, 3);
    for (auto _ : state) {
        logCoreFormat(0, "polling %s every %u ms", "printer", 5000u);
    }
    CoreLogSink::set(nullptr, 0);
}
BENCHMARK(BM_LogFormattedBelowThreshold);

void BM_LogDeliveredLine(benchmark::State& state) {
    // Threshold 0 lets the level 0 lines through, so each iteration also pays for one call of
    // discard.
    CoreLogSink::set(&discard, 0);
    const std::string message = "UpdaterThread - Thread started";
    const std::string printer = "192.168.0.10";
    for (auto _ : state) {
        logCore(message, printer, 0);
    }
    CoreLogSink::set(nullptr, 0);
}
BENCHMARK(BM_LogDeliveredLine);

void BM_LogDeliveredFormattedLine(benchmark::State& state) {
    CoreLogSink::set(&discard, 0);
    for (auto _ : state) {
        logCoreFormat(0, "polling %s every %u ms", "printer", 5000u);
    }
    CoreLogSink::set(nullptr, 0);
}
BENCHMARK(BM_LogDeliveredFormattedLine);

}  // namespace
