/*
 * Decodes the two schema time formats by hand, reading left to right through a Cursor that first
 * strips the outer white space. Each parser gives up with false at the first mismatch and accepts
 * a text only when the cursor has reached its end. The output parameter is written last, so a
 * rejected text leaves it as it was. Dates go through the calendar helpers, durations through a
 * table of units and addScaled.
 */
#include "WS/schema/XsdTimeText.h"

#include <cctype>
#include <limits>

namespace WebServiceHost {

namespace {

// A cursor over the text between its surrounding white space.
class Cursor {
public:
    // The text is held by reference and must outlive the cursor. With nothing but blanks m_at
    // meets m_end, so done() is true from the start.
    explicit Cursor(const std::string& text) : m_at(0), m_end(text.size()), m_text(text) {
        while (m_at < m_end && isBlank(m_text[m_at])) {
            ++m_at;
        }
        while (m_end > m_at && isBlank(m_text[m_end - 1])) {
            --m_end;
        }
    }

    bool done() const { return m_at == m_end; }
    bool peek(char c) const { return m_at < m_end && m_text[m_at] == c; }
    bool peekDigit() const { return m_at < m_end && std::isdigit(static_cast<unsigned char>(m_text[m_at])); }
    bool take(char c) {
        if (!peek(c)) {
            return false;
        }
        ++m_at;
        return true;
    }

    // Exactly count digits.
    bool digits(int count, int64_t& value) {
        // On failure the digits read so far stay consumed and value holds their partial number, so
        // a caller has to give up rather than try another form.
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (!peekDigit()) {
                return false;
            }
            value = value * 10 + (m_text[m_at++] - '0');
        }
        return true;
    }

    // One or more digits, at most 18 so that the value stays in 64 bits.
    bool number(int64_t& value, int& count) {
        value = 0;
        count = 0;
        while (peekDigit()) {
            if (count == 18) {
                return false;
            }
            value = value * 10 + (m_text[m_at++] - '0');
            ++count;
        }
        return count > 0;
    }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    size_t m_at;
    size_t m_end;
    const std::string& m_text;
};

bool isLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int64_t daysInMonth(int64_t year, int64_t month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12, as it indexes the table; parseDateTimeText checks that earlier in the
    // same condition.
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before. For 1970-01-01 that gives year 1969, era 4, yearOfEra 369, dayOfYear 306
    // and dayOfEra 135080, so 4 * 146097 + 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    // Division truncates towards zero, so a negative year is shifted by 399 first: year -1 gives
    // era -1 and yearOfEra 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Adds part * unit to total unless the result leaves 64 bits.
bool addScaled(int64_t& total, int64_t part, int64_t unit) {
    // Dividing the room that is left keeps the test itself from overflowing. It needs total and
    // part not negative and unit above zero; the duration parser meets this by applying the sign
    // last.
    if (part > (std::numeric_limits<int64_t>::max() - total) / unit) {
        return false;
    }
    total += part * unit;
    return true;
}

}  // namespace

bool parseDateTimeText(const std::string& text, int64_t& seconds) {
    Cursor in(text);
    const bool negativeYear = in.take('-');
    int64_t year = 0;
    int yearDigits = 0;
    int64_t month = 0;
    int64_t day = 0;
    int64_t hour = 0;
    int64_t minute = 0;
    int64_t second = 0;
    // Years have at least four digits; twelve keep the seconds in 64 bits.
    if (!in.number(year, yearDigits) || yearDigits < 4 || yearDigits > 12) {
        return false;
    }
    if (negativeYear) {
        year = -year;
    }
    if (!in.take('-') || !in.digits(2, month) || !in.take('-') || !in.digits(2, day) || !in.take('T') ||
        !in.digits(2, hour) || !in.take(':') || !in.digits(2, minute) || !in.take(':') ||
        !in.digits(2, second)) {
        return false;
    }
    if (in.take('.')) {
        int64_t fraction = 0;
        int count = 0;
        while (in.peekDigit()) {
            in.digits(1, fraction);
            ++count;
        }
        if (count == 0) {
            return false;
        }
    }
    // Hour 24 passes only as 24:00:00 and becomes midnight of the next day through the sum below.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || minute > 59 || second > 59 ||
        hour > 24 || (hour == 24 && (minute != 0 || second != 0))) {
        return false;
    }
    int64_t offset = 0;
    if (!in.take('Z') && (in.peek('+') || in.peek('-'))) {
        const int64_t sign = in.take('-') ? -1 : 1;
        in.take('+');
        int64_t offsetHours = 0;
        int64_t offsetMinutes = 0;
        if (!in.digits(2, offsetHours) || !in.take(':') || !in.digits(2, offsetMinutes) ||
            offsetMinutes > 59 || offsetHours * 60 + offsetMinutes > 14 * 60) {
            return false;
        }
        offset = sign * (offsetHours * 3600 + offsetMinutes * 60);
    }
    if (!in.done()) {
        return false;
    }
    // Local time minus offset gives UTC: 01:00:00 at +01:00 becomes 00:00:00 on the same day.
    seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
    return true;
}

bool parseDurationText(const std::string& text, int64_t& milliseconds) {
    // The schema counts a year as 365 days and a month as 30 days.
    static const int64_t kDay = 86400000;
    struct Part {
        char designator;
        int64_t unit;
        bool timePart;
    };
    // Ordered as the parts must appear. M stands twice, for months and for minutes, and only
    // timePart tells them apart.
    static const Part kParts[] = {{'Y', 365 * kDay, false}, {'M', 30 * kDay, false}, {'D', kDay, false},
                                  {'H', 3600000, true},     {'M', 60000, true},      {'S', 1000, true}};
    Cursor in(text);
    const bool negative = in.take('-');
    if (!in.take('P')) {
        return false;
    }
    int64_t total = 0;
    bool anyPart = false;
    bool inTime = false;
    size_t next = 0;  // the first part that may still follow, in schema order
    while (!in.done()) {
        if (!inTime && in.take('T')) {
            inTime = true;
            // Skips the date parts that are left, so an M from here on means minutes.
            while (next < 6 && !kParts[next].timePart) {
                ++next;
            }
            if (in.done()) {
                return false;  // a T without a time part
            }
            continue;
        }
        int64_t value = 0;
        int count = 0;
        if (!in.number(value, count)) {
            return false;
        }
        int64_t fraction = 0;  // milliseconds of a fraction of seconds
        bool hasFraction = false;
        if (in.take('.')) {
            hasFraction = true;
            int fractionDigits = 0;
            int64_t digit = 0;
            while (in.peekDigit()) {
                in.digits(1, digit);
                if (fractionDigits < 3) {
                    fraction = fraction * 10 + digit;
                }
                ++fractionDigits;
            }
            if (fractionDigits == 0) {
                return false;
            }
            // Pads to three digits: .5 is read as 5 and becomes 500 ms.
            for (int i = fractionDigits; i < 3; ++i) {
                fraction *= 10;
            }
        }
        // next only moves forward, which refuses repeated or misplaced parts. In P1DT2H, D is
        // found at index 2 and next becomes 3, where H matches: 86400000 + 7200000 = 93600000. An
        // unknown or misplaced designator before the T runs into the first time part and fails
        // there.
        while (next < 6 && (kParts[next].timePart != inTime || !in.peek(kParts[next].designator))) {
            if (kParts[next].timePart && !inTime) {
                return false;  // a time part before the T
            }
            ++next;
        }
        if (next == 6 || (hasFraction && kParts[next].designator != 'S')) {
            return false;
        }
        in.take(kParts[next].designator);
        if (!addScaled(total, value, kParts[next].unit) || !addScaled(total, fraction, 1)) {
            return false;
        }
        anyPart = true;
        ++next;
    }
    if (!anyPart) {
        return false;
    }
    // total is at most the 64-bit maximum, so negating it cannot overflow.
    milliseconds = negative ? -total : total;
    return true;
}

}  // namespace WebServiceHost
