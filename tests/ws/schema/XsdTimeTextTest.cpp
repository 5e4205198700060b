// Date-time and duration texts of the schemas, and the element readers that
// store them: the value each text gives, and the error line of a text that is
// no date-time or duration.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "WS/schema/ParseStreamValue.h"
#include "WS/schema/XsdTimeText.h"
#include "support/LogCapture.h"

namespace WebServiceHost {
namespace {

const std::string kPrinter = "10.1.2.3";
// Both element tests spell this text out in the lines they expect, so a change here has to be made
// there too.
const char kContext[] = "qmowsRetrieval::updateInkSystem_20";

struct TimeCase {
    std::string text;
    bool readable;
    // Compared only in rows with readable true; the 0 of the other rows is filler.
    int64_t value;  // when readable
};

TEST(XsdTimeText, DateTimesAsSecondsSince1970) {
    // An offset is taken off to reach UTC: 01:00 at +01:00 and 23:30 the day before at -00:30 both
    // give midnight, 19372 days * 86400 = 1673740800. A text without a zone counts as UTC, and a
    // fraction of a second is dropped. Hour 24 is readable only as 24:00:00, the midnight that
    // ends the day.
    const std::vector<TimeCase> cases = {
        {"2023-01-15T00:00:00Z", true, 1673740800},
        {"2023-01-15T01:00:00+01:00", true, 1673740800},
        {"2023-01-14T23:30:00-00:30", true, 1673740800},
        {"2023-01-15T00:00:00.999Z", true, 1673740800},
        {"2023-01-15T00:00:00", true, 1673740800},
        {"  2023-01-15T00:00:00Z\n", true, 1673740800},
        {"1970-01-01T00:00:00Z", true, 0},
        {"1969-12-31T23:59:59Z", true, -1},
        {"2024-02-29T00:00:00Z", true, 1709164800},
        {"2023-01-14T24:00:00Z", true, 1673740800},
        {"2200-01-01T00:00:00Z", true, 7258118400},
        {"2023-13-01T00:00:00Z", false, 0},
        {"2023-00-01T00:00:00Z", false, 0},
        {"2023-02-29T00:00:00Z", false, 0},
        {"2023-01-15T25:00:00Z", false, 0},
        {"2023-01-15T24:00:01Z", false, 0},
        {"2023-01-15T00:60:00Z", false, 0},
        {"2023-01-15T00:00:00+15:00", false, 0},
        {"2023-01-15T00:00:00Zjunk", false, 0},
        {"2023-01-15T00:00:00.Z", false, 0},
        {"2023-01-15", false, 0},
        {"1700000000", false, 0},
        {"x", false, 0},
        {"", false, 0},
    };
    for (const TimeCase& c : cases) {
        // No row expects this value, so a parser that returns true without storing a result fails
        // the comparison below.
        int64_t seconds = -12345;
        EXPECT_EQ(parseDateTimeText(c.text, seconds), c.readable) << c.text;
        if (c.readable) {
            EXPECT_EQ(seconds, c.value) << c.text;
        }
    }
}

TEST(XsdTimeText, DurationsAsMilliseconds) {
    // A year counts as 365 days and a month as 30, so P1Y2M3D is 365 + 60 + 3 = 428 days. What is
    // left below a millisecond is cut, not rounded: 0.0015 s is 1.5 ms and gives 1. Only seconds
    // take a fraction, and a year count too large for the result is refused.
    const std::vector<TimeCase> cases = {
        {"PT1200H", true, 4320000000},
        {"PT10H", true, 36000000},
        {"P1DT0.5S", true, 86400500},
        {"PT0.0015S", true, 1},
        {"P1Y2M3DT4H5M6.7S", true, ((365 + 60 + 3) * 24 + 4) * 3600000LL + 5 * 60000 + 6700},
        {"P0D", true, 0},
        {"PT1M", true, 60000},
        {"P1M", true, 30 * 86400000LL},
        {"-PT1S", true, -1000},
        {"1200", false, 0},
        {"PTH", false, 0},
        {"PT", false, 0},
        {"P", false, 0},
        {"P1H", false, 0},
        {"PT1D", false, 0},
        {"PT1S2M", false, 0},
        {"P1.5D", false, 0},
        {"PT1.S", false, 0},
        {"P999999999999999999Y", false, 0},
        {"", false, 0},
    };
    for (const TimeCase& c : cases) {
        int64_t milliseconds = -12345;
        EXPECT_EQ(parseDurationText(c.text, milliseconds), c.readable) << c.text;
        if (c.readable) {
            EXPECT_EQ(milliseconds, c.value) << c.text;
        }
    }
}

// The model's 32-bit dates: negative as 0, otherwise the low 32 bits; an
// unreadable text as 0 with its line, and its echo.
TEST(XsdTimeText, DateElementsStoreTheLow32BitsAndLogWhatTheyCannotRead) {
    struct Case {
        std::string text;
        uint32_t stored;
        bool logged;
    };
    // The date in 2200 needs 33 bits: 7258118400 - 4294967296 leaves 2963151104. It and the date
    // before 1970 are readable, so neither is logged although the stored value differs from the
    // date.
    const std::vector<Case> cases = {
        {"2023-01-15T00:00:00Z", 1673740800u, false},
        {"2023-01-15T01:00:00+01:00", 1673740800u, false},
        {"1969-12-31T23:59:59Z", 0u, false},
        {"2200-01-01T00:00:00Z", static_cast<uint32_t>(7258118400LL & 0xFFFFFFFF), false},
        {"2023-13-01T00:00:00Z", 0u, true},
        {"x", 0u, true},
        {"", 0u, true},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps the lines of earlier rows out of the count.
        LogCapture log;
        EXPECT_EQ(readDateText(&c.text, kContext, "InkSupplyInfo/InstallDate", kPrinter), c.stored) << c.text;
        const std::string line =
            "Error: qmowsRetrieval::updateInkSystem_20. Invalid date-time value for "
            "InkSupplyInfo/InstallDate: \"" +
            c.text + "\"";
        EXPECT_EQ(log.count(line), c.logged ? 2u : 0u) << c.text;
    }
    // A null text gives 0 as well; its logging is not checked here.
    EXPECT_EQ(readDateText(nullptr, kContext, "InkSupplyInfo/InstallDate", kPrinter), 0u);
}

TEST(XsdTimeText, UsageTimesAreNeverNegative) {
    struct Case {
        std::string text;
        int64_t stored;
        bool logged;
    };
    // Unlike a negative date, a negative duration is logged as invalid: parseDurationText reads
    // -PT1S as -1000, but the element reader stores 0 and reports the text.
    const std::vector<Case> cases = {
        {"PT10H", 36000000, false}, {"P1DT0.5S", 86400500, false}, {"-PT1S", 0, true}, {"1200", 0, true},
        {"PTH", 0, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(readDurationText(&c.text, kContext, "PrintheadInfo/UsageTime", kPrinter), c.stored)
            << c.text;
        const std::string line =
            "Error: qmowsRetrieval::updateInkSystem_20. Invalid duration value for "
            "PrintheadInfo/UsageTime: \"" +
            c.text + "\"";
        // Two stands for the line and its echo.
        EXPECT_EQ(log.count(line), c.logged ? 2u : 0u) << c.text;
    }
}

}  // namespace
}  // namespace WebServiceHost
