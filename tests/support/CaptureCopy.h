// A copy of every line a test captures, for the suite's secret scan: when
// ZVTL_CAPTURE_DIR is set (ctest sets it for every test), each line is
// appended to DIR/<kind>-<process id>.log, kind naming the capture ("core",
// "iolib", "rest", "stdout"). Without the variable nothing is written.
//
// Threads: any thread; one process-wide mutex serialises the appends.
#ifndef ZVTL_TESTS_SUPPORT_CAPTURECOPY_H
#define ZVTL_TESTS_SUPPORT_CAPTURECOPY_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

class CaptureCopy {
public:
    static void append(const char* kind, const std::string& text) {
        const char* dir = std::getenv("ZVTL_CAPTURE_DIR");
        if (dir == nullptr || *dir == '\0' || text.empty()) {
            return;
        }
        static std::mutex mutex;
        std::lock_guard<std::mutex> guard(mutex);
        const std::string path = std::string(dir) + "/" + kind + "-" + std::to_string(getpid()) + ".log";
        std::FILE* file = std::fopen(path.c_str(), "ae");
        if (file == nullptr) {
            return;
        }
        std::fwrite(text.data(), 1, text.size(), file);
        if (text.back() != '\n') {
            std::fputc('\n', file);
        }
        std::fclose(file);
    }
};

#endif
