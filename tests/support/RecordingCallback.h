// A log callback that records what it receives. Each N is a distinct callback
// with its own record, for tests that tell two installed callbacks apart.
// Every line also goes to the suite's secret scan (CaptureCopy).
#ifndef ZVTL_TESTS_SUPPORT_RECORDINGCALLBACK_H
#define ZVTL_TESTS_SUPPORT_RECORDINGCALLBACK_H

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/CaptureCopy.h"

template <int N>
class RecordingCallback {
public:
    using Line = std::pair<int, std::string>;

    static void callback(int level, const char* line) {
        CaptureCopy::append("callback", line);
        std::lock_guard<std::mutex> guard(mutex());
        lines().emplace_back(level, line);
    }
    static std::vector<Line> take() {
        std::lock_guard<std::mutex> guard(mutex());
        std::vector<Line> out;
        out.swap(lines());
        return out;
    }
    static bool received(const std::string& fragment) {
        std::lock_guard<std::mutex> guard(mutex());
        for (const Line& line : lines()) {
            if (line.second.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<Line>& lines() {
        static std::vector<Line> v;
        return v;
    }
};

#endif
