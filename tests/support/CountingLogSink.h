// Counts the core log's lines while it lives and keeps only those that hold
// a fragment, for reads that write many lines: a capture that keeps and
// copies every line costs more than the read it watches. One instance at a
// time; it installs itself as the client callback at its threshold and
// removes itself (after delivering what is still pending).
//
//   CountingLogSink sink("more than 10000 elements", kLogWarning);
//   read();
//   EXPECT_EQ(sink.count("Warning: ink slots: "), 2u);
//
// Threads: any thread may log while it lives; read the counts once the
// logging threads are done.
#ifndef ZVTL_TESTS_SUPPORT_COUNTINGLOGSINK_H
#define ZVTL_TESTS_SUPPORT_COUNTINGLOGSINK_H

#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "printer/core/CoreLog.h"

#include "support/LogCapture.h"

class CountingLogSink {
public:
    explicit CountingLogSink(std::string fragment, int threshold = 0) {
        LogCapture::flushPending();
        {
            std::lock_guard<std::mutex> guard(state().mutex);
            state().fragment = std::move(fragment);
            state().lines = 0;
            state().kept.clear();
        }
        CoreLogSink::set(&CountingLogSink::callback, threshold);
    }
    ~CountingLogSink() {
        LogCapture::flushPending();
        CoreLogSink::set(nullptr, 0);
    }
    CountingLogSink(const CountingLogSink&) = delete;
    CountingLogSink& operator=(const CountingLogSink&) = delete;

    // Every line delivered so far (pending ones first delivered).
    size_t lines() const {
        LogCapture::flushPending();
        std::lock_guard<std::mutex> guard(state().mutex);
        return state().lines;
    }
    // The kept lines (those that hold the fragment) that also hold text.
    size_t count(const std::string& text = std::string()) const {
        LogCapture::flushPending();
        std::lock_guard<std::mutex> guard(state().mutex);
        size_t n = 0;
        for (const std::string& line : state().kept) {
            n += line.find(text) != std::string::npos;
        }
        return n;
    }

private:
    struct State {
        std::mutex mutex;
        std::string fragment;
        size_t lines = 0;
        std::vector<std::string> kept;
    };
    static State& state() {
        static State s;
        return s;
    }
    static void callback(int, const char* line) {
        std::lock_guard<std::mutex> guard(state().mutex);
        ++state().lines;
        if (std::strstr(line, state().fragment.c_str()) != nullptr) {
            state().kept.emplace_back(line);
        }
    }
};

#endif
