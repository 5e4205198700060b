#include "printer/core/DecimalText.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LogCapture.h"

namespace {

// A text that is no decimal reads as 0 with its line, which shows the
// printer's text with its control characters written as "\xNN".
TEST(DecimalTextTest, AnUnreadableTextIsShownEscapedInItsLine) {
    struct Case {
        std::string text;
        double value;
        std::string shown;  // empty: no line
    };
    const Case cases[] = {
        {"2.5", 2.5, ""},
        {"x", 0.0, "x"},
        {"x\t\x1B[0m\n(Core  )", 0.0, "x\\x09\\x1B[0m\\x0A(Core  )"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        EXPECT_EQ(parseDecimalText(c.text, "Ctx", "F", "P"), c.value) << c.shown;
        const std::vector<std::string> lines = capture.texts();
        if (c.shown.empty()) {
            EXPECT_TRUE(lines.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(lines.size(), 2u) << c.shown;  // the line and its error echo
        EXPECT_EQ(lines[0], "(P) (Core  )" + formatPrinterColumn("P") +
                                "Error: Ctx. Invalid decimal value for F: \"" + c.shown + "\"");
    }
}

}  // namespace
