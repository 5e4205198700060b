// zvtl_scale: one process monitoring up to 1000 printers through the public
// API against many-address fakes on 127.1.x.y (see bench/scale/README.md).
// Each case is one benchmark of one iteration whose figures are counters;
// scripts/scale.sh runs every case in a process of its own.
//
// Exit status 1 when a case that ran did not complete (every printer
// created and walked once) or did not tear down (threads, descriptors and
// the fakes' connections back where they were).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/scale/ScaleCase.h"
#include "zvtlhost/Lifetime.h"

namespace {

using Kind = ScaleCase::Kind;

// The matrix, the reference case first (1000 printers, 5000 ms, kept
// connections): it is held to the targets, the others are reported. The
// smoke case is the one scripts/test.sh runs; it does not wait for changes.
std::vector<ScaleCase::Spec> cases() {
    auto spec = [](const std::string& name, Kind kind, size_t printers, uint32_t periodMs) {
        ScaleCase::Spec s;
        s.name = name;
        s.kind = kind;
        s.printers = printers;
        s.periodMs = periodMs;
        return s;
    };
    std::vector<ScaleCase::Spec> all = {
        spec("ws_kept_1000_5000", Kind::WebServices, 1000, 5000),
        spec("ws_close_1000_5000", Kind::WebServices, 1000, 5000),
        spec("ws_kept_1000_1000", Kind::WebServices, 1000, 1000),
        spec("ws_kept_100_5000", Kind::WebServices, 100, 5000),
        spec("ws_kept_100_1000", Kind::WebServices, 100, 1000),
        spec("ws_kept_1000_5000_all_at_once", Kind::WebServices, 1000, 5000),
        spec("ws_kept_1000_5000_system_bundle", Kind::WebServices, 1000, 5000),
        spec("rest_100_5000", Kind::Rest, 100, 5000),
        spec("legacy_100_5000", Kind::Legacy, 100, 5000),
        spec("smoke_ws_kept_100_1000", Kind::WebServices, 100, 1000)};
    all[0].targets = true;
    all[1].keepAlive = false;
    all[5].allAtOnce = true;
    all[6].systemBundle = true;
    all[9].windowSeconds = 20;
    all[9].everyPrinterChanges = false;
    return all;
}

bool g_failed = false;

void runCase(benchmark::State& state, const ScaleCase::Spec& spec) {
    for (auto _ : state) {
        const ScaleCase::Result result = ScaleCase(spec).run();
        for (const auto& figure : result.figures) {
            state.counters[figure.first] = figure.second;
        }
        state.counters["completed"] = result.completed;
        state.counters["torn_down"] = result.tornDown;
        if (!result.completed || !result.tornDown) {
            g_failed = true;
            std::fprintf(stderr, "%s: %s\n", spec.name.c_str(), result.problem.c_str());
        }
    }
}

// 1000 printers pass descriptor 1024: the soft limit goes up to the hard one.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    raiseDescriptorLimit();
    std::string settingsDir =
        (std::filesystem::temp_directory_path() / "zvtl-scale-settings-XXXXXX").string();
    if (::mkdtemp(&settingsDir[0]) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }
    ::setenv("ZVTLHOST_REGISTRY", (settingsDir + "/registry").c_str(), 1);
    initZvtlhost(&ScaleCase::countLine);

    const std::vector<ScaleCase::Spec> specs = cases();
    for (const ScaleCase::Spec& spec : specs) {
        benchmark::RegisterBenchmark(spec.name.c_str(), runCase, spec)
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    terminateZvtlhost();
    std::error_code ignored;
    std::filesystem::remove_all(settingsDir, ignored);
    return g_failed ? 1 : 0;
}
