/*
 * Checks how control characters are made visible as \xNN, first in the escaping functions and then
 * in the log sink that applies them. The table runs each text through both modes and also through
 * the search function, which must agree with the escaping on whether there is anything to change.
 */
#include "printer/core/ControlEscape.h"

#include <gtest/gtest.h>

#include <string>

#include "printer/core/CoreLog.h"
#include "support/LogCapture.h"
#include "support/StdoutCapture.h"

namespace {

struct EscapeCase {
    const char* title;
    std::string text;
    std::string all;   // ControlEscape::All
    std::string line;  // ControlEscape::Line
    // gtest finds this through the argument's type and prints the title in place of the raw bytes
    // of the texts.
    friend void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.title; }
};

class ControlEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(ControlEscapeTest, WritesControlCharactersAsHexAndLeavesTheRest) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(escapeControlCharacters(c.text), c.all);
    EXPECT_EQ(escapeControlCharacters(c.text, ControlEscape::Line), c.line);
    // Holds in both directions: nothing is found exactly when escaping leaves the text as it was.
    EXPECT_EQ(findControlCharacter(c.text) == std::string::npos, c.all == c.text);
    EXPECT_EQ(findControlCharacter(c.text, ControlEscape::Line) == std::string::npos, c.line == c.text);
}

// The text after the LF imitates a complete log line, which is what a raw LF would turn it into.
const std::string kForged = "X\n(Core  )(10.9.9.9) Error: forged line";

// Line mode differs from All in two points: it keeps tabs, and it keeps one LF at the very end. So
// "a\n\n" becomes "a\x0A" plus a real LF, while All escapes both. The NUL text passes its length
// of 5, or it would end at its first byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, ControlEscapeTest,
    ::testing::Values(EscapeCase{"empty", "", "", ""},
                      EscapeCase{"plain ASCII", "Model 2000 (A0+)", "Model 2000 (A0+)", "Model 2000 (A0+)"},
                      EscapeCase{"UTF-8 is unchanged", "Drucker \xC3\xA4\xE2\x82\xAC\xF0\x9F\x96\xA8",
                                 "Drucker \xC3\xA4\xE2\x82\xAC\xF0\x9F\x96\xA8",
                                 "Drucker \xC3\xA4\xE2\x82\xAC\xF0\x9F\x96\xA8"},
                      EscapeCase{"forged line", kForged, "X\\x0A(Core  )(10.9.9.9) Error: forged line",
                                 "X\\x0A(Core  )(10.9.9.9) Error: forged line"},
                      EscapeCase{"carriage return", "a\rb", "a\\x0Db", "a\\x0Db"},
                      EscapeCase{"terminal escape", "\x1B[2J\x1B]0;t\x07", "\\x1B[2J\\x1B]0;t\\x07",
                                 "\\x1B[2J\\x1B]0;t\\x07"},
                      EscapeCase{"tab", "a\tb", "a\\x09b", "a\tb"},
                      EscapeCase{"DEL", "a\x7F", "a\\x7F", "a\\x7F"},
                      EscapeCase{"NUL and the C0 ends", std::string("\0\x01\x1F ~", 5), "\\x00\\x01\\x1F ~",
                                 "\\x00\\x01\\x1F ~"},
                      EscapeCase{"last line end", "lower than previous 100\n", "lower than previous 100\\x0A",
                                 "lower than previous 100\n"},
                      EscapeCase{"two line ends at the end", "a\n\n", "a\\x0A\\x0A", "a\\x0A\n"},
                      EscapeCase{"lone line end", "\n", "\\x0A", "\n"},
                      EscapeCase{"bytes above DEL are not controls", "\x80\xFF", "\x80\xFF", "\x80\xFF"}));

// The sink itself escapes what a line writer left in a line, on both of its
// ways out, and keeps the library's own tabs and last line end.
TEST(LogSinkEscapeTest, CallbackAndStandardOutputGetNoBrokenLine) {
    // The 18 blanks fill the column after "(P)" to 21 characters. The tab behind them is the
    // library's own and must survive, while the LF and the ESC that follow must not.
    const std::string text = "(Core  )(P)" + blanks(18) + "\tModel = " + kForged + "\x1B[0m";
    const std::string escaped =
        "(Core  )(P)" + blanks(18) + "\tModel = X\\x0A(Core  )(10.9.9.9) Error: forged line\\x1B[0m";
    {
        LogCapture capture;
        writeLogLine(1, "", text);
        // The printer name is put in front of the line for the callback, so a control character in
        // it has to be escaped as well.
        writeLogLine(1, "P\r", text);
        writeLogLine(1, "", "Versioning::setModifiedFlag(1): modification number lower than previous 100\n");
        EXPECT_EQ(capture.take(),
                  (std::vector<LogCapture::Line>{
                      {1, escaped},
                      {1, "(P\\x0D) " + escaped},
                      {1, "Versioning::setModifiedFlag(1): modification number lower than previous 100\n"}}));
    }
    // Made only after the block above has ended, so that the callback is gone and lines go to
    // standard output. There the printer prefix is left out and an LF is added.
    StdoutCapture out;
    writeLogLine(1, "P", text);
    EXPECT_EQ(out.take(), escaped + "\n");
}

}  // namespace
