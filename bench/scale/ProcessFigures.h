// What the benchmark measures of its own process: CPU time, heap in use,
// resident memory, threads, descriptors, context switches and the resident
// part of the threads' stacks. One reading is a plain value; differences of
// two readings give the figures of a window.
//
//   ProcessFigures before = ProcessFigures::read();
//   ...
//   double cpuSeconds = ProcessFigures::read().cpuSeconds - before.cpuSeconds;
//
// Threads: any thread; each read looks at the whole process.
#ifndef ZVTL_BENCH_SCALE_PROCESSFIGURES_H
#define ZVTL_BENCH_SCALE_PROCESSFIGURES_H

#include <cstddef>
#include <cstdint>

struct ProcessFigures {
    double cpuSeconds = 0;           // user + system, every thread (getrusage)
    uint64_t contextSwitches = 0;    // voluntary + involuntary
    uint64_t voluntarySwitches = 0;  // a thread that waited and was woken
    uint64_t heapBytes = 0;          // allocated and in use (mallinfo2)
    uint64_t rssBytes = 0;           // VmRSS
    size_t threads = 0;
    size_t descriptors = 0;

    static ProcessFigures read();

    // The resident bytes of the mappings that look like thread stacks
    // (anonymous, of the default stack size), and how many there are.
    struct Stacks {
        uint64_t residentBytes = 0;
        size_t count = 0;
    };
    static Stacks threadStacks();
};

#endif
