// Captures the lines the core log sink delivers, for tests that check exact
// log output. One instance at a time; it installs itself as the client
// callback and removes itself (after delivering what is still pending).
#ifndef ZVTL_TESTS_SUPPORT_LOGCAPTURE_H
#define ZVTL_TESTS_SUPPORT_LOGCAPTURE_H

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "printer/core/CoreLog.h"

#include "support/CaptureCopy.h"

class LogCapture {
public:
    using Line = std::pair<int, std::string>;

    explicit LogCapture(int threshold = 0) {
        flushPending();
        {
            std::lock_guard<std::mutex> guard(mutex());
            lines().clear();
        }
        CoreLogSink::set(&LogCapture::callback, threshold);
    }
    ~LogCapture() {
        flushPending();
        CoreLogSink::set(nullptr, 0);
    }

    std::vector<Line> take() {
        std::lock_guard<std::mutex> guard(mutex());
        std::vector<Line> out;
        out.swap(lines());
        return out;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (auto& line : take()) {
            out.push_back(line.second);
        }
        return out;
    }
    bool contains(const std::string& fragment) {
        std::lock_guard<std::mutex> guard(mutex());
        for (const auto& line : lines()) {
            if (line.second.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    size_t count(const std::string& fragment) {
        std::lock_guard<std::mutex> guard(mutex());
        size_t n = 0;
        for (const auto& line : lines()) {
            n += line.second.find(fragment) != std::string::npos;
        }
        return n;
    }

    // Delivers records still pending (an assertion's "(ASSERT) " line).
    static void flushPending() {
        lockLog();
        flushLogRecords();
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
    static void callback(int level, const char* line) {
        CaptureCopy::append("core", line);
        std::lock_guard<std::mutex> guard(mutex());
        lines().emplace_back(level, line);
    }
};

inline std::string blanks(size_t n) {
    return std::string(n, ' ');
}

#endif
