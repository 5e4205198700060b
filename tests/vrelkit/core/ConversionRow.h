// The row harness of the converter's tables. A ConversionTable holds the
// rows of one conversion operation; each row runs one conversion and names
// the value it must give and the text of the one assertion it must leave.
// A row without a text must leave no log line at all; a row with one must
// leave exactly the assertion's two traces (the TLAssert line and the
// "(ASSERT) " record).
//
//   table("InstallationType", toClient<IMediaSystemTypes::InstallationType>(),
//         {{"Unknown By TLH", 0, -1}, {"built-in", 1, 0}, {"service-installable", 3, 2},
//          {"first unlisted", 4, -1, "Invalid value of IMediaSystemTypes::InstallationType!"}})
//
// ConversionTest runs a list of tables, one test per table.
#ifndef ZVTL_TESTS_VRELKIT_CORE_CONVERSIONROW_H
#define ZVTL_TESTS_VRELKIT_CORE_CONVERSIONROW_H

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "printer/core/OptionalEnum.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/status/StatusConverter.h"
#include "vrelkit/core/AssertionTraces.h"

struct ConversionRow {
    std::string title;
    std::function<int64_t()> run;
    int64_t expected;
    std::string assertText;  // empty: no trace at all
    friend void PrintTo(const ConversionRow& row, std::ostream* os) { *os << row.title; }
};

// One conversion operation's rows; name is the test's name (letters and
// digits only).
struct ConversionTable {
    std::string name;
    std::vector<ConversionRow> rows;
    friend void PrintTo(const ConversionTable& table, std::ostream* os) { *os << table.name; }
};

class ConversionTest : public ::testing::TestWithParam<ConversionTable> {};

// A conversion from one input value, as a number.
using Convert = std::function<int64_t(int64_t)>;

// A row of a table whose rows share one conversion: the title (the text of
// the value), the input, the result and the assertion text. convert, when
// given, replaces the table's conversion for this row.
struct Case {
    const char* title;
    int64_t in;
    int64_t out;
    std::string assertText = "";
    Convert convert = nullptr;
};

inline ConversionTable table(std::string name, const Convert& convert, std::initializer_list<Case> cases) {
    ConversionTable t{std::move(name), {}};
    for (const Case& c : cases) {
        const Convert run = c.convert ? c.convert : convert;
        const int64_t in = c.in;
        t.rows.push_back(ConversionRow{t.name + ": " + c.title + " (" + std::to_string(in) + ")",
                                       [run, in] { return run(in); }, c.out, c.assertText});
    }
    return t;
}

// A table of rows that each run their own conversion.
inline ConversionTable table(std::string name, std::vector<ConversionRow> rows) {
    return ConversionTable{std::move(name), std::move(rows)};
}

// The result of a client-to-model conversion that is not valid.
constexpr int64_t kInvalidModelValue = -1000;

// A model value as the core holds it, valid.
template <class E>
OptionalEnum<E> core(int32_t value) {
    return OptionalEnum<E>(true, value);
}

inline uint64_t bit(unsigned n) {
    return uint64_t{1} << n;
}

// Set values as row numbers: bit n alone (n below 63), and bits 0 to
// count - 1.
constexpr int64_t onlyBit(unsigned n) {
    return int64_t{1} << n;
}
constexpr int64_t lowBits(unsigned count) {
    return (int64_t{1} << count) - 1;
}

// The model value with its valid flag: kInvalidModelValue when not valid.
template <class E>
int64_t checkedValue(const OptionalEnum<E>& value) {
    return value.valid ? value.value : kInvalidModelValue;
}

// Model to client of an enumeration held valid.
template <class E>
Convert toClient() {
    return [](int64_t value) {
        return static_cast<int64_t>(TLHconverter::fromTLToVrel(core<E>(static_cast<int32_t>(value))));
    };
}

// Model to client of an enumeration held with the valid flag false.
template <class E>
Convert heldInvalidToClient() {
    return [](int64_t value) {
        return static_cast<int64_t>(
            TLHconverter::fromTLToVrel(OptionalEnum<E>(false, static_cast<int32_t>(value))));
    };
}

// Client to model of an enumeration: the model value, checked valid.
template <class E>
Convert toModel() {
    return [](int64_t value) {
        return checkedValue(TLHconverter::fromVrelToTL<E>(static_cast<int32_t>(value)));
    };
}

// Model to client of a set read from the printer holding bits (any of the
// 64, also those above the set's width).
template <class Set>
Convert setToClient() {
    return [](int64_t bits) {
        Set set(uint64_t{0});
        set.bits = static_cast<uint64_t>(bits);
        return static_cast<int64_t>(TLHconverter::fromTLToVrel(set));
    };
}

// Client to model of a set: its bits, kInvalidModelValue when the set flag
// is not true.
template <class Set>
Convert setToModel() {
    return [](int64_t bits) {
        const Set set = TLHconverter::fromVrelToTL<Set>(static_cast<uint64_t>(bits));
        return set.set ? static_cast<int64_t>(set.bits) : kInvalidModelValue;
    };
}

// The assertion text of a formatted message.
inline std::string formatted(const char* message) {
    return formattedAssertText(message);
}

inline void expectConversion(const ConversionRow& row) {
    SCOPED_TRACE(row.title);
    LogCapture capture;
    EXPECT_EQ(row.run(), row.expected);
    if (row.assertText.empty()) {
        LogCapture::flushPending();
        EXPECT_EQ(capture.take(), std::vector<LogCapture::Line>()) << "no trace";
        return;
    }
    EXPECT_EQ(takeAssertionTraces(capture, row.assertText), (AssertionTraces{1, 1, 0}));
}

inline void expectTable(const ConversionTable& table) {
    ASSERT_FALSE(table.rows.empty());
    for (const ConversionRow& row : table.rows) {
        expectConversion(row);
    }
}

inline std::string tableName(const ::testing::TestParamInfo<ConversionTable>& info) {
    return info.param.name;
}

#endif
