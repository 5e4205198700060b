/*
 * Checks the finished text and level of log lines, read back through LogCapture. The status and
 * property functions build a line from a category tag, a padded printer column, an indent and the
 * content. The last test logs from two threads to show that the lock keeps a block of records
 * together up to its flush.
 */
#include "printer/core/LogLines.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "printer/core/CoreLog.h"
#include "printer/core/Versatype.h"
#include "support/LogCapture.h"

namespace {

// The name in brackets is padded to 21 characters: 3 for "(P)" and 18 blanks.
const std::string kColumn = "(P)" + blanks(18);

// 0x1F00000001 also has bits above the 32nd; they are dropped, which leaves 31 zeros and a 1. The
// last argument is an indent that goes before the label.
TEST(LogLinesTest, BitsetLineShowsTheLow32BitsHighestFirst) {
    LogCapture capture;
    logStatusLineByCategory("\tStatus(bitset) = ", 1, 0x5, "P", "");
    logStatusLineByCategory("\tSlot Status(bitset) = ", 3, 0x1F00000001ull, "P", "\t");
    EXPECT_EQ(
        capture.take(),
        (std::vector<LogCapture::Line>{
            {1, "(P) (InDev )" + kColumn + "\tStatus(bitset) = " + std::string(29, '0') + "101"},
            {1, "(P) (Ink   )" + kColumn + "\t\tSlot Status(bitset) = " + std::string(31, '0') + "1"}}));
}

TEST(LogLinesTest, PropertyLineWritesNameEqualsValue) {
    LogCapture capture;
    logPropertyLine("N", Versatype(int32_t(7)), "\t\t", 1, "P");
    logPropertyLine("Name", Versatype(std::string("glossy")), "", 4, "P");
    EXPECT_EQ(capture.take(),
              (std::vector<LogCapture::Line>{{1, "(P) (InDev )" + kColumn + "\t\tN = 7"},
                                             {1, "(P) (Paper )" + kColumn + "Name = glossy"}}));
}

// A property's name and text value come from the printer: their control
// characters are written as "\xNN", the indent's tabs stay.
TEST(LogLinesTest, PropertyLineEscapesThePrintersTexts) {
    LogCapture capture;
    logPropertyLine("N\t1", Versatype(std::string("a\tb\x1B[0m\nc")), "\t\t", 1, "P");
    EXPECT_EQ(capture.take(), (std::vector<LogCapture::Line>{
                                  {1, "(P) (InDev )" + kColumn + "\t\tN\\x091 = a\\x09b\\x1B[0m\\x0Ac"}}));
}

// Categories 5 and 6 have their own tags in the status line, but the property line shows both as
// Core. Numbers outside the known ones also fall back to Core.
TEST(LogLinesTest, CategoryNumbersChooseTheTag) {
    struct Row {
        int category;
        std::string bitsetTag;
        std::string propertyTag;
    };
    const Row rows[] = {
        {0, "(Ident )", "(Ident )"}, {2, "(OutDev)", "(OutDev)"}, {5, "(JobQue)", "(Core  )"},
        {6, "(PH    )", "(Core  )"}, {7, "(Core  )", "(Core  )"}, {-1, "(Core  )", "(Core  )"},
    };
    LogCapture capture;
    for (const Row& row : rows) {
        logStatusLineByCategory("L", row.category, 0, "P", "");
        logPropertyLine("N", Versatype(true), "", row.category, "P");
        // Taking the texts also empties the capture, so each round sees just its own two lines.
        auto lines = capture.texts();
        ASSERT_EQ(lines.size(), 2u);
        // "(P) " fills the first 4 characters, and the tag after it is 8 wide, brackets included.
        EXPECT_EQ(lines[0].substr(4, 8), row.bitsetTag) << row.category;
        EXPECT_EQ(lines[1].substr(4, 8), row.propertyTag) << row.category;
    }
}

// Lines of one locked section reach the sink together, whatever other
// threads log at the same time.
TEST(LogLinesTest, BlocksOfTwoThreadsStayContiguous) {
    LogCapture capture;
    constexpr int kBlocks = 200;
    auto writer = [](const std::string& who) {
        for (int i = 0; i < kBlocks; ++i) {
            // The lock is held over the three records. Nothing else in the loop releases it, so
            // the flush has to end the section.
            lockLog();
            for (int line = 0; line < 3; ++line) {
                createLogRecord(1, who) << who << " " << i << " line " << line;
            }
            flushLogRecords();
        }
    };
    std::thread a(writer, "A"), b(writer, "B");
    a.join();
    b.join();
    auto lines = capture.texts();
    ASSERT_EQ(lines.size(), 2u * kBlocks * 3);
    // Two threads, 200 blocks and 3 lines make 1200 lines. Blocks may alternate freely, but in
    // each group of three the writer and block number must agree and the line numbers run 0, 1, 2.
    for (size_t i = 0; i < lines.size(); i += 3) {
        const std::string head = lines[i].substr(0, lines[i].find(" line "));
        for (size_t j = 0; j < 3; ++j) {
            EXPECT_EQ(lines[i + j], head + " line " + std::to_string(j)) << i;
        }
    }
}

}  // namespace
