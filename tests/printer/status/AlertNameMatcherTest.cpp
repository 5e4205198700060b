/*
 * Runs one table of name patterns and full names through three routes: the matcher itself,
 * std::sscanf for the patterns it can take, and the observer's variadic call that copies the parts
 * into caller buffers. A "%s" in a pattern takes a non-empty run of characters other than '_' and
 * '/', and the rest of the pattern is compared as text, with blanks handled loosely. A new row is
 * picked up by the three tests at once, so it has to fit their limits: two placeholders where
 * sscanf is used and three parts at most.
 */
#include "printer/status/AlertNameMatcher.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "printer/status/AlertImpl.h"
#include "printer/status/AlertsManagerObserverImpl.h"

namespace {

using Tolvane::AlertImpl;
using Tolvane::AlertNameMatcher;
using Tolvane::AlertsManagerObserverImpl;

struct Row {
    std::string cardinal;
    std::string fullName;
    // The number of parts taken, or -1 when the full name ends before the first placeholder is
    // reached or can take a character. A difference in the text gives 0, as does a pattern without
    // placeholders: "tr" against "tray_%s" gives -1, "drawer_2/empty" against "tray_%s/%s" gives
    // 0.
    int expected;
    std::vector<std::string> parts;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"tray_%s/%s", "tray_2/empty", 2, {"2", "empty"}},
        {"tray_%s/%s", "", -1, {}},
        {"tray_%s/%s", "tray_", -1, {}},     // ends at the first placeholder
        {"tray_%s/%s", "tray_2", 1, {"2"}},  // ends after the first part
        {"tray_%s/%s", "tray_2/", 1, {"2"}},
        {"tray_%s/%s", "tray__x", 0, {}},  // a placeholder needs one character
        {"tray_%s/%s", "drawer_2/empty", 0, {}},
        {"tray_%s", "tr", -1, {}},
        {"ink/%s/low", "ink/light cyan/low", 1, {"light cyan"}},
        {"ink/%s%s", "ink/cyan", 1, {"cyan"}},  // the first run takes everything
        {"door/open", "door/open", 0, {}},
        {"", "", 0, {}},
        {"a %s", "a   x", 1, {"x"}},  // a blank matches any run of blanks
        {"a %s", "ax", 1, {"x"}},     // ... also an empty one
        {"a\n%s", "a\tb", 1, {"b"}},
        {"%s", "  x", 1, {"  x"}},  // a placeholder keeps leading blanks
        // Printer-supplied conversions are plain text.
        {"a%n_%s", "a%n_x", 1, {"x"}},
        {"a%n_%s", "ab_x", 0, {}},
        {"tray%d_%s", "tray%d_7", 1, {"7"}},
        {"tray%d_%s", "tray7_7", 0, {}},
        {"100%%_%s", "100%%_up", 1, {"up"}},
        {"100%%_%s", "100%_up", 0, {}},
        {"%%s_%s", "%a_b", 2, {"a", "b"}},  // "%" then a placeholder
        {"%x%s", "%x5", 1, {"5"}},
        {"end%", "end%", 0, {}},
        {"%s", "%n%s%d", 1, {"%n%s%d"}},
    };
    return table;
}

// Tells whether each '%' is followed by 's'. Other patterns must not reach sscanf: "%n" or "%d"
// would store an int through a char buffer, and "%%" stands for one percent sign there but for two
// characters in the matcher. A '%' at the very end, as in "end%", also answers false.
bool scanfSafe(const std::string& cardinal) {
    for (size_t i = 0; i < cardinal.size(); ++i) {
        if (cardinal[i] == '%') {
            if (i + 1 >= cardinal.size() || cardinal[i + 1] != 's') {
                return false;
            }
            ++i;
        }
    }
    return true;
}

TEST(AlertNameMatcherTest, PartsAndResultFollowTheTable) {
    for (const Row& row : rows()) {
        std::vector<std::string> parts;
        EXPECT_EQ(AlertNameMatcher::match(row.cardinal, row.fullName, parts), row.expected)
            << row.cardinal << " on " << row.fullName;
        EXPECT_EQ(parts, row.parts) << row.cardinal << " on " << row.fullName;
    }
}

// Where the cardinal name holds no other conversion, the matcher answers
// what a formatted scan with "%[^_/]" for each "%s" answers.
TEST(AlertNameMatcherTest, AgreesWithAFormattedScanOnSafePatterns) {
    for (const Row& row : rows()) {
        if (!scanfSafe(row.cardinal)) {
            continue;
        }
        std::string format;
        for (size_t i = 0; i < row.cardinal.size(); ++i) {
            if (row.cardinal.compare(i, 2, "%s") == 0) {
                format += "%[^_/]";
                ++i;
            } else {
                format += row.cardinal[i];
            }
        }
        // The scansets carry no width, so the buffers must hold the longest possible run, the
        // whole full name, plus the NUL. "tray_%s/%s" has become "tray_%[^_/]/%[^_/]" by now.
        std::vector<char> a(row.fullName.size() + 1), b(row.fullName.size() + 1);
        int scanned = std::sscanf(row.fullName.c_str(), format.c_str(), a.data(), b.data());
        std::vector<std::string> parts;
        EXPECT_EQ(AlertNameMatcher::match(row.cardinal, row.fullName, parts), scanned) << row.cardinal;
        if (scanned >= 1) {
            EXPECT_EQ(parts.at(0), a.data()) << row.cardinal;
        }
        if (scanned >= 2) {
            EXPECT_EQ(parts.at(1), b.data()) << row.cardinal;
        }
    }
}

int alertParameters(AlertsManagerObserverImpl& observer, Tolvane::IAlert* alert, ...) {
    va_list args;
    va_start(args, alert);
    int result = observer.alertParameters(alert, args);
    va_end(args);
    return result;
}

// Buffers of exactly fullName.size() + 1 bytes each, on the heap so that
// ASan reports any byte written beyond them.
TEST(AlertNameMatcherTest, AlertParametersFillsBuffersSizedByTheFullName) {
    AlertsManagerObserverImpl observer(nullptr);
    for (const Row& row : rows()) {
        AlertImpl alert(row.fullName, row.cardinal, 1, "P");
        const size_t size = row.fullName.size() + 1;
        std::unique_ptr<char[]> first(new char[size]), second(new char[size]), third(new char[size]);
        // The filler shows which buffers were written: with one part, the second and third must
        // still be '#' over their full size.
        std::memset(first.get(), '#', size);
        std::memset(second.get(), '#', size);
        std::memset(third.get(), '#', size);
        int result = alertParameters(observer, &alert, first.get(), second.get(), third.get());
        EXPECT_EQ(result, row.expected) << row.cardinal;
        char* buffers[] = {first.get(), second.get(), third.get()};
        for (size_t i = 0; i < 3; ++i) {
            if (i < row.parts.size()) {
                EXPECT_STREQ(buffers[i], row.parts[i].c_str()) << row.cardinal;
            } else {
                EXPECT_EQ(std::string(buffers[i], size), std::string(size, '#')) << row.cardinal;
            }
        }
    }
    // No buffers are passed here, so a null alert has to be answered before an argument is read.
    EXPECT_EQ(alertParameters(observer, nullptr), 0);
}

}  // namespace
