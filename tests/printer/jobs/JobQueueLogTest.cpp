// The job-queue block, and the job-queue interface it reads.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "printer/jobs/IJobQueueSystemStatus.h"
#include "printer/jobs/JobQueueLog.h"
#include "support/LogCapture.h"
#include "support/PrinterTextLines.h"
#include "support/StubJobQueue.h"

namespace {

// Answers only for type and name. The URL is an argument of dumpJobQueue, so the queue is not the
// source of it here.
class FakeQueue : public StubJobQueue {
public:
    FakeQueue(std::string name, OptionalEnum<Tolvane::IJobQueueTypes::QueueType> type)
        : name_(std::move(name)), type_(type) {}
    OptionalEnum<Tolvane::IJobQueueTypes::QueueType> getType() override { return type_; }
    std::string getName() override { return name_; }

private:
    std::string name_;
    OptionalEnum<Tolvane::IJobQueueTypes::QueueType> type_;
};

// The name doubles as the suffix of the test's name, so it may hold letters, digits and
// underscores only.
struct DumpCase {
    const char* name;
    OptionalEnum<Tolvane::IJobQueueTypes::QueueType> type;
    const char* typeText;
};

class JobQueueLogTest : public ::testing::TestWithParam<DumpCase> {};

TEST_P(JobQueueLogTest, WritesNameTypeAndUrl) {
    const DumpCase& c = GetParam();
    FakeQueue queue("Q", c.type);
    LogCapture capture;
    dumpJobQueue(&queue, "P", "U");
    const std::string column = "(P) (JobQue)" + formatPrinterColumn("P");
    // The capture is compared as a whole, level and text, so an additional line or another order
    // of the lines fails as well.
    EXPECT_EQ(capture.take(), (std::vector<LogCapture::Line>{{1, column + "Job queue added! (printer P)"},
                                                             {1, column + "\tname = Q"},
                                                             {1, column + "\ttype = " + c.typeText},
                                                             {1, column + "\turl = U"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Types, JobQueueLogTest,
    ::testing::Values(DumpCase{"Print", OptionalEnum<Tolvane::IJobQueueTypes::QueueType>(true, 2), "PRINT"},
                      DumpCase{"InvalidStillNamed",
                               OptionalEnum<Tolvane::IJobQueueTypes::QueueType>(false, 3), "SCAN"},
                      DumpCase{"OutOfTable", OptionalEnum<Tolvane::IJobQueueTypes::QueueType>(true, 9), ""}),
    [](const ::testing::TestParamInfo<DumpCase>& info) { return std::string(info.param.name); });

TEST(JobQueueLogNullTest, ANullQueueWritesNothing) {
    LogCapture capture;
    // A null queue is accepted, and not even the heading line is written.
    dumpJobQueue(nullptr, "P", "U");
    EXPECT_TRUE(capture.take().empty());
}

// The queue's name and URL come from the printer.
TEST(JobQueueLogEscapeTest, PrinterTextsAppearEscaped) {
    // One printer text at a time, with a plain one in the other field, so a failure points to the
    // field that was written raw.
    struct Row {
        const char* field;
        std::string name;
        std::string url;
    };
    const std::vector<Row> rows = {{"name", kPrinterText, "U"}, {"url", "Q", kPrinterText}};
    for (const Row& row : rows) {
        FakeQueue queue(row.name, OptionalEnum<Tolvane::IJobQueueTypes::QueueType>(true, 2));
        // Made anew for each row, so the lines of the name row are not searched for the url row.
        LogCapture capture;
        dumpJobQueue(&queue, "P", row.url);
        expectPrinterTextEscaped(capture.texts(), row.field);
    }
}

}  // namespace
