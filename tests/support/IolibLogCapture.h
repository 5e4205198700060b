// Captures the I/O library's reports for one test: installs iolib::log_sink
// with the threshold at its most verbose (4) and puts both back on
// destruction. One instance at a time; reports may come from any thread.
#ifndef ZVTL_TESTS_SUPPORT_IOLIBLOGCAPTURE_H
#define ZVTL_TESTS_SUPPORT_IOLIBLOGCAPTURE_H

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "iolib/log.h"

#include "support/CaptureCopy.h"

// Routes each report through a static sink(), which formats the text and adds it to a vector
// shared by the whole process, since a plain function pointer carries no instance. The constructor
// empties that vector before it installs the sink, so reports from an earlier capture do not show
// up in a new one. Queries take the same mutex as the sink, so a test can read while other threads
// still report.
class IolibLogCapture {
public:
    struct Report {
        int level;
        std::string category;
        std::string text;
    };

    explicit IolibLogCapture(int threshold = 4) : oldLevel_(iolib::log_level), oldSink_(iolib::log_sink) {
        {
            std::lock_guard<std::mutex> guard(mutex());
            reports().clear();
        }
        iolib::log_level = threshold;
        iolib::log_sink = &IolibLogCapture::sink;
    }
    ~IolibLogCapture() {
        iolib::log_sink = oldSink_;
        iolib::log_level = oldLevel_;
    }
    IolibLogCapture(const IolibLogCapture&) = delete;
    IolibLogCapture& operator=(const IolibLogCapture&) = delete;

    // Returns a copy, so the caller can walk it without the lock while more reports arrive.
    std::vector<Report> all() const {
        std::lock_guard<std::mutex> guard(mutex());
        return reports();
    }
    // Whether a report has exactly this text.
    bool has(const std::string& text) const {
        std::lock_guard<std::mutex> guard(mutex());
        for (const auto& report : reports()) {
            if (report.text == text) {
                return true;
            }
        }
        return false;
    }
    size_t count(const std::string& text) const {
        std::lock_guard<std::mutex> guard(mutex());
        size_t n = 0;
        for (const auto& report : reports()) {
            n += report.text == text;
        }
        return n;
    }
    std::string dump() const {
        std::string out;
        // Goes through all() without locking here: the mutex is not recursive, so holding it
        // around this call would deadlock.
        for (const auto& report : all()) {
            out += std::to_string(report.level) + " " + report.category + ": " + report.text + "\n";
        }
        return out;
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<Report>& reports() {
        static std::vector<Report> v;
        return v;
    }
    static void sink(int32_t level, const char* category, const char* format, va_list arguments) {
        // Text beyond 1023 characters is cut off, so has() and count() see only the shortened form
        // of a longer report.
        char buffer[1024];
        std::vsnprintf(buffer, sizeof(buffer), format, arguments);
        CaptureCopy::append("iolib", buffer);
        std::lock_guard<std::mutex> guard(mutex());
        reports().push_back({level, category != nullptr ? category : "", buffer});
    }

    // Both are read in the initializer list, before the constructor body overwrites the globals.
    int32_t oldLevel_;
    iolib::log_sink_function oldSink_;
};

#endif
