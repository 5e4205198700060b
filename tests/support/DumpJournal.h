// Captures the core log and the dump log into one journal of (sink, level,
// text) in delivery order, so a test sees how the lines of the two logs
// interleave. Golden files hold one record a line: "core" or "vrel", the
// level, then the text with tabs written \t, ended by "|".
// One instance at a time; it installs both callbacks at the threshold given
// and removes them, after delivering what is still pending.
#ifndef ZVTL_TESTS_SUPPORT_DUMPJOURNAL_H
#define ZVTL_TESTS_SUPPORT_DUMPJOURNAL_H

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "printer/core/CoreLog.h"
#include "support/CaptureCopy.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"

class DumpJournal {
public:
    explicit DumpJournal(int threshold = 0) {
        flushPending();
        drop();
        CoreLogSink::set(&DumpJournal::coreCallback, threshold);
        VrelLogSink::set(&DumpJournal::vrelCallback, threshold);
    }
    ~DumpJournal() {
        flushPending();
        CoreLogSink::set(nullptr, 0);
        VrelLogSink::set(nullptr, 0);
    }
    DumpJournal(const DumpJournal&) = delete;
    DumpJournal& operator=(const DumpJournal&) = delete;

    // The records so far in golden form (pending ones delivered first), and
    // the journal emptied.
    std::vector<std::string> take() {
        flushPending();
        return drop();
    }

    // The records of a golden file (tests/vrelkit/golden/name), blank lines
    // and lines starting with "#" left out.
    static std::vector<std::string> golden(const std::string& name) {
        std::ifstream in(std::string(ZVTL_SOURCE_DIR) + "/tests/vrelkit/golden/" + name);
        std::vector<std::string> out;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] != '#') {
                out.push_back(line);
            }
        }
        return out;
    }

    // Delivers records still pending in either log.
    static void flushPending() {
        lockLog();
        flushLogRecords();
        lockVrelLog();
        flushVrelLogRecords();
    }

private:
    static std::vector<std::string> drop() {
        std::lock_guard<std::mutex> guard(mutex());
        std::vector<std::string> out;
        out.swap(records());
        return out;
    }

    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& records() {
        static std::vector<std::string> v;
        return v;
    }
    static void add(const char* sink, int level, const char* text) {
        std::ostringstream record;
        record << sink << ' ' << level << ' ';
        for (const char* c = text; *c != '\0'; ++c) {
            if (*c == '\t') {
                record << "\\t";
            } else {
                record << *c;
            }
        }
        record << '|';
        CaptureCopy::append("dump", text);
        std::lock_guard<std::mutex> guard(mutex());
        records().push_back(record.str());
    }
    static void coreCallback(int level, const char* text) { add("core", level, text); }
    static void vrelCallback(int level, const char* text) { add("vrel", level, text); }
};

#endif
