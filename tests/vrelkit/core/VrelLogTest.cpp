/*
 * Checks how the dump log hands records to its sink. A writer takes the dump lock, streams text
 * into records and then flushes, which delivers the records and leaves the lock free. The fixture
 * installs a recorder as the sink, and the tests read back pairs of level and line with
 * Recorder::take(), which also empties the record. They cover filtering by level, order of
 * delivery, sink changes during logging, reporting from inside the callback, and two threads
 * writing at once.
 */
#include "vrelkit/PrinterVrel/core/VrelLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/FinishesWithin.h"
#include "support/RecordingCallback.h"
#include "support/StdoutCapture.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"

namespace {

using Recorder = RecordingCallback<0>;
using Lines = std::vector<Recorder::Line>;
using namespace std::chrono_literals;

// Installs the recorder in the dump log and removes it afterwards.
class VrelLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        VrelLogSink::set(&Recorder::callback, 0);
        // The record is static and outlives a test, so lines left by an earlier one are dropped
        // here.
        Recorder::take();
    }
    void TearDown() override {
        // Delivers what is still pending while the recorder is the sink; once the callback is
        // null, a flush would write it to stdout.
        lockVrelLog();
        flushVrelLogRecords();
        VrelLogSink::set(nullptr, 0);
    }
};

// Another thread can take the dump lock, so this thread does not hold it.
bool dumpLockIsFree() {
    // The time limit turns a lock that is still held into false instead of a hang. The probe's
    // flush also delivers pending records, so expected lines are taken before this is called.
    return finishesWithin(2s, [] {
        lockVrelLog();
        flushVrelLogRecords();
    });
}

// The callback gets the level and the text behind the category in parentheses, while stdout gets
// the bare text and a newline.
struct SinkCase {
    const char* title;
    int level;
    int threshold;
    bool withCallback;
    const char* category;
    Lines toCallback;
    std::string toStdout;
    friend void PrintTo(const SinkCase& c, std::ostream* os) { *os << c.title; }
};

class VrelSinkTest : public VrelLogTest, public ::testing::WithParamInterface<SinkCase> {};

TEST_P(VrelSinkTest, DeliversOneRecordByLevelAndCallback) {
    const SinkCase& c = GetParam();
    VrelLogSink::set(c.withCallback ? &Recorder::callback : nullptr, c.threshold);
    StdoutCapture out;
    lockVrelLog();
    createVrelLogRecord(c.level, c.category) << "x";
    flushVrelLogRecords();
    EXPECT_EQ(out.take(), c.toStdout);
    EXPECT_EQ(Recorder::take(), c.toCallback);
    EXPECT_TRUE(dumpLockIsFree());
}

// Level 1 against threshold 2 is dropped and level 2 against 2 is written, so the limit is
// inclusive. Rows are named by index because gtest names may not contain the spaces of the titles.
INSTANTIATE_TEST_SUITE_P(
    Table, VrelSinkTest,
    ::testing::Values(SinkCase{"printer in parentheses", 3, 0, true, "P1", {{3, "(P1) x"}}, ""},
                      SinkCase{"empty printer keeps its parentheses", 3, 0, true, "", {{3, "() x"}}, ""},
                      SinkCase{"no callback: text alone on stdout", 3, 0, false, "P1", {}, "x\n"},
                      SinkCase{"below threshold: dropped", 1, 2, true, "P1", {}, ""},
                      SinkCase{"below threshold without callback: dropped", 1, 2, false, "P1", {}, ""},
                      SinkCase{"level equal to threshold is written", 2, 2, true, "P1", {{2, "(P1) x"}}, ""}),
    [](const ::testing::TestParamInfo<SinkCase>& info) { return "Row" + std::to_string(info.index); });

TEST_F(VrelLogTest, RecordsOfOneSectionArriveInCreationOrder) {
    lockVrelLog();
    createVrelLogRecord(1, "P1") << "first";
    createVrelLogRecord(2, "P2") << "second";
    flushVrelLogRecords();
    EXPECT_EQ(Recorder::take(), (Lines{{1, "(P1) first"}, {2, "(P2) second"}}));
}

// The client may change the sink while other threads log (a race that the
// thread sanitizer reports if the sink's words are not atomic).
TEST_F(VrelLogTest, SinkChangesWhileAnotherThreadLogs) {
    std::atomic<bool> done{false};
    std::thread logger([&] {
        while (!done) {
            showStatusItem("s", "P1");
        }
    });
    // Callback and threshold change with different periods, 2 and 3, so each callback meets each
    // threshold. Status lines have level 0 and pass only at threshold 0.
    for (int i = 0; i < 300; ++i) {
        VrelLogSink::set(i % 2 == 0 ? &Recorder::callback : &RecordingCallback<1>::callback, i % 3);
    }
    done = true;
    logger.join();
    // The logger has been joined, so "last" must be the final line recorded.
    VrelLogSink::set(&Recorder::callback, 0);
    showStatusItem("last", "P1");
    const Lines lines = Recorder::take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().second, "(P1) (Status)(P1)" + std::string(17, ' ') + "last");
    RecordingCallback<1>::take();
}

// The callback reports a line of its own when it sees "trigger".
std::atomic<bool> reportFromCallback{false};
void reportingCallback(int level, const char* line) {
    Recorder::callback(level, line);
    // The exchange clears the flag in the same step, so the lines of the inner alert do not set
    // off another report when they arrive here.
    if (reportFromCallback.exchange(false)) {
        showAlertItem("inner", "P1", 2);
    }
}

TEST_F(VrelLogTest, ReporterCalledInsideTheCallbackFinishesAndWaitsForTheNextFlush) {
    VrelLogSink::set(&reportingCallback, 0);
    reportFromCallback = true;
    ASSERT_TRUE(finishesWithin(5s, [] { showStatusItem("trigger", "P1"); }));
    const std::string column = "(P1)" + std::string(17, ' ');
    EXPECT_EQ(Recorder::take(), (Lines{{0, "(P1) (Status)" + column + "trigger"}}));

    // This section adds no record of its own: its flush delivers the two lines that the inner
    // alert left pending.
    lockVrelLog();
    flushVrelLogRecords();
    EXPECT_EQ(Recorder::take(),
              (Lines{{2, "(P1) (Alert )" + column + "inner"},
                     {2, "(P1) (WARNING)" + std::string(16, ' ') + "(TL    )" + column + "inner"}}));
    EXPECT_TRUE(dumpLockIsFree());
}

// Two threads write dumps of two sections each, with a status line (a flush
// point) in between: the lines of each section stay together and in order.
TEST_F(VrelLogTest, SectionsOfConcurrentDumpsStayContiguous) {
    const int kDumps = 150;
    const int kLinesPerSection = 3;
    auto writer = [&](const std::string& who) {
        for (int dump = 0; dump < kDumps; ++dump) {
            for (int section = 0; section < 2; ++section) {
                lockVrelLog();
                for (int line = 0; line < kLinesPerSection; ++line) {
                    createVrelLogRecord(1, who) << who << ' ' << dump << ' ' << section << ' ' << line;
                }
                flushVrelLogRecords();
                if (section == 0) {
                    showStatusLineByCategory("label", "value", "", 1, who);
                }
            }
        }
    };
    std::thread a(writer, "A");
    std::thread b(writer, "B");
    a.join();
    b.join();

    const Lines lines = Recorder::take();
    // Each dump gives two sections of 3 lines and one status line, so 2 * 150 * 7 = 2100 lines.
    ASSERT_EQ(lines.size(), static_cast<size_t>(2 * kDumps * (2 * kLinesPerSection + 1)));
    std::map<std::string, int> nextDump;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i].second;
        if (text.find("label = value") != std::string::npos) {
            continue;
        }
        // A section's first line: the next lines are the rest of it.
        char who = 0;
        int dump = -1, section = -1, line = -1;
        // Skips the category: "(A) A 0 1 0" is read from "A 0 1 0", and all four fields must
        // convert.
        ASSERT_EQ(
            std::sscanf(text.c_str() + text.find(") ") + 2, "%c %d %d %d", &who, &dump, &section, &line), 4)
            << text;
        ASSERT_EQ(line, 0) << "a section is split at line " << i << ": " << text;
        for (int k = 1; k < kLinesPerSection; ++k) {
            ASSERT_LT(i + k, lines.size());
            const std::string expected = std::string(1, who) + ' ' + std::to_string(dump) + ' ' +
                                         std::to_string(section) + ' ' + std::to_string(k);
            ASSERT_EQ(lines[i + k].second, "(" + std::string(1, who) + ") " + expected)
                << "at line " << i + k;
        }
        // Together with the loop's own increment this moves on by 3, to the line after the
        // section.
        i += kLinesPerSection - 1;
    }
}

}  // namespace
