// A printer text holding a tab and an escape sequence, its logged form, and a
// check that delivered lines carry only the logged form. Tables of writers use
// it: each row puts kPrinterText into one field and checks the lines.
#ifndef ZVTL_TESTS_SUPPORT_PRINTERTEXTLINES_H
#define ZVTL_TESTS_SUPPORT_PRINTERTEXTLINES_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline const std::string kPrinterText = "A\tB\x1B[0m";
inline const std::string kLoggedText = "A\\x09B\\x1B[0m";

// Some line holds the logged form and no line holds the text's tab or escape
// (nor the tab in the two-character form a dump journal writes).
inline void expectPrinterTextEscaped(const std::vector<std::string>& lines, const std::string& title) {
    bool found = false;
    for (const std::string& line : lines) {
        found = found || line.find(kLoggedText) != std::string::npos;
        EXPECT_EQ(line.find('\x1B'), std::string::npos) << title << ": " << line;
        EXPECT_EQ(line.find("A\tB"), std::string::npos) << title << ": " << line;
        EXPECT_EQ(line.find("A\\tB"), std::string::npos) << title << ": " << line;
    }
    EXPECT_TRUE(found) << title << ": no line carries " << kLoggedText;
}

#endif
