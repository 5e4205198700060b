// An ILogging that records what it is asked to log, with its level, for tests
// of log lines. Thread-safe: the element under test may log from any thread.
#ifndef ZVTL_TESTS_SUPPORT_FAKELOGGING_H
#define ZVTL_TESTS_SUPPORT_FAKELOGGING_H

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "printer/core/ILogging.h"

class FakeLogging : public ILogging {
public:
    using Line = std::pair<int, std::string>;

    bool isEnabled(int level) override { return level <= enabledUpTo; }
    void setEnabled(int, bool) override {}
    void log(int level, const std::string& text) override {
        std::lock_guard<std::mutex> guard(mutex_);
        lines_.emplace_back(level, text);
    }
    void log(int level, const char* format, ...) override __attribute__((format(printf, 3, 4))) {
        char buffer[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        log(level, std::string(buffer));
    }

    // The lines logged since the last take.
    std::vector<Line> take() {
        std::lock_guard<std::mutex> guard(mutex_);
        std::vector<Line> out;
        out.swap(lines_);
        return out;
    }
    // The lines logged since the last take, left in place.
    std::vector<Line> calls() {
        std::lock_guard<std::mutex> guard(mutex_);
        return lines_;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (Line& line : take()) {
            out.push_back(line.second);
        }
        return out;
    }

    int enabledUpTo = 5;

private:
    std::mutex mutex_;
    std::vector<Line> lines_;
};

#endif
