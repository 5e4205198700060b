/*
 * Checks the exact log lines of the client layer's item reporters, including the warning or error
 * echo that some severities add. The fixture points the log sink at a static recorder and empties
 * it, a test calls a reporter, and taking the recorder's lines gives the level and text pairs to
 * compare. The reporters are covered by a table of rows, the category tags by a loop that takes
 * the lines after each call.
 */
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/RecordingCallback.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"

namespace {

using Recorder = RecordingCallback<0>;
using Lines = std::vector<Recorder::Line>;

std::string blanks(size_t n) {
    return std::string(n, ' ');
}

const std::string kP1 = "(P1) ";
// The printer column is 21 characters wide: 4 for "(P1)" and 17 blanks. With an empty name the row
// below has "()" and 19 blanks, the same width.
const std::string kColumnP1 = "(P1)" + blanks(17);
const std::string kWarningEcho = "(WARNING)" + blanks(16) + "(TL    )";
// Followed by 14 blanks, against 16 after the equally long warning tag, so neither echo text can
// be derived from the other.
const std::string kErrorEcho = "(ERROR  )" + blanks(14) + "(TL    )";

struct ReportCase {
    const char* title;
    std::function<void()> call;
    Lines expected;
    friend void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.title; }
};

class ReporterTest : public ::testing::TestWithParam<ReportCase> {
protected:
    // The recorder's lines are static and outlive a test, so leftovers are thrown away before the
    // reporter runs.
    void SetUp() override {
        VrelLogSink::set(&Recorder::callback, 0);
        Recorder::take();
    }
    // Detaches the recorder so that later tests do not write into it.
    void TearDown() override { VrelLogSink::set(nullptr, 0); }
};

TEST_P(ReporterTest, WritesItsLineAndEcho) {
    GetParam().call();
    // Compares the whole list, so a surplus echo, a missing one or a swapped order fails as well
    // as a wrong text.
    EXPECT_EQ(Recorder::take(), GetParam().expected);
}

// Severity 2 brings the warning echo and 3 the error echo, while 1 and 4 bring none. An echo
// repeats the level of its line. Tests are named by row number because the titles hold characters
// that a test name may not have.
INSTANTIATE_TEST_SUITE_P(
    Table, ReporterTest,
    ::testing::Values(
        ReportCase{"alert 1: no echo",
                   [] { showAlertItem("a", "P1", 1); },
                   {{1, kP1 + "(Alert )" + kColumnP1 + "a"}}},
        ReportCase{"alert 2: warning echo",
                   [] { showAlertItem("a", "P1", 2); },
                   {{2, kP1 + "(Alert )" + kColumnP1 + "a"}, {2, kP1 + kWarningEcho + kColumnP1 + "a"}}},
        ReportCase{"alert 3: error echo",
                   [] { showAlertItem("a", "P1", 3); },
                   {{3, kP1 + "(Alert )" + kColumnP1 + "a"}, {3, kP1 + kErrorEcho + kColumnP1 + "a"}}},
        ReportCase{"alert 4: no echo",
                   [] { showAlertItem("a", "P1", 4); },
                   {{4, kP1 + "(Alert )" + kColumnP1 + "a"}}},
        ReportCase{"job queue: level 3 and the error echo",
                   [] { showJobQueueItem("j", "P1"); },
                   {{3, kP1 + "(JobQue)" + kColumnP1 + "j"}, {3, kP1 + kErrorEcho + kColumnP1 + "j"}}},
        ReportCase{"status with no printer",
                   [] { showStatusItem("On printhead status changed!!!", ""); },
                   {{0, "() (Status)()" + blanks(19) + "On printhead status changed!!!"}}},
        ReportCase{"media input warning is echoed",
                   [] { showMediaInputItem("m", "P1", 2); },
                   {{2, kP1 + "(InDev )" + kColumnP1 + "m"}, {2, kP1 + kWarningEcho + kColumnP1 + "m"}}},
        ReportCase{"media output: level 0",
                   [] { showMediaOutputItem("o", "P1"); },
                   {{0, kP1 + "(OutDev)" + kColumnP1 + "o"}}},
        ReportCase{"echo of severity 1 writes nothing", [] { echoVrelWarningOrError("e", "P1", 1); }, {}}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return "Row" + std::to_string(info.index); });

struct CategoryCase {
    int category;
    const char* tag;
};

// A suite of its own because gtest does not allow TEST_P and TEST_F in one suite. It has no
// parameter, so its tests must not call GetParam().
class StatusLineTest : public ReporterTest {};

TEST_F(StatusLineTest, TagsByCategory) {
    // Categories outside 0 to 5, here 9 and -1, share the tag of 5.
    const CategoryCase cases[] = {{0, "(Ident )"}, {1, "(InDev )"}, {2, "(OutDev)"}, {3, "(Ink   )"},
                                  {4, "(Paper )"}, {5, "(Core  )"}, {9, "(Core  )"}, {-1, "(Core  )"}};
    for (const CategoryCase& c : cases) {
        showStatusLineByCategory("Key", "Value", "\t", c.category, "P1");
        EXPECT_EQ(Recorder::take(), (Lines{{1, kP1 + c.tag + kColumnP1 + "\tKey = Value"}})) << c.category;
    }
}

}  // namespace
