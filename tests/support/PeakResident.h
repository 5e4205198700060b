// The process's peak resident size (VmHWM), and its restart from the current
// resident size, for tests that bound what one read makes the process hold.
//
//   ASSERT_TRUE(PeakResident::reset());
//   const long before = PeakResident::kilobytes();
//   read();
//   EXPECT_LT(PeakResident::kilobytes() - before, PeakResident::kPerByte * 256L * 1024);
//
// Threads: any; the figures are the whole process's.
#ifndef ZVTL_TESTS_SUPPORT_PEAKRESIDENT_H
#define ZVTL_TESTS_SUPPORT_PEAKRESIDENT_H

#include <malloc.h>

#include <fstream>
#include <string>

struct PeakResident {
    // ThreadSanitizer keeps shadow memory of about four times every byte the
    // process touches; a bound on resident memory is a bound on that many
    // times the process's own.
#if defined(__SANITIZE_THREAD__)
    static constexpr long kPerByte = 5;
#else
    static constexpr long kPerByte = 1;
#endif
    // The same for memory held in many small blocks (a parsed document):
    // AddressSanitizer adds a red zone and a header to every block, about as
    // much again, and keeps freed blocks from reuse in its quarantine (up to
    // 256 MB).
#if defined(__SANITIZE_ADDRESS__)
    static constexpr long kPerSmallBlockByte = 3 * kPerByte;
#else
    static constexpr long kPerSmallBlockByte = kPerByte;
#endif

    // The peak resident size in kB, 0 when unknown.
    static long kilobytes() {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.compare(0, 6, "VmHWM:") == 0) {
                return std::stol(line.substr(6));
            }
        }
        return 0;
    }

    // Starts the peak afresh from the current resident size, once the heap
    // has given back what it holds free (memory freed by an earlier case
    // would otherwise be reused unseen).
    static bool reset() {
        malloc_trim(0);
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        clear.flush();
        return static_cast<bool>(clear);
    }
};

#endif
