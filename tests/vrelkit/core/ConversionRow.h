// One row of a conversion table: the conversion to run, the client value it
// must give, and the text of the one assertion it must leave (none when
// empty). ConversionTest runs a table of them.
#ifndef ZVTL_TESTS_VRELKIT_CORE_CONVERSIONROW_H
#define ZVTL_TESTS_VRELKIT_CORE_CONVERSIONROW_H

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "printer/core/OptionalEnum.h"
#include "vrelkit/core/AssertionTraces.h"

struct ConversionRow {
    const char* title;
    std::function<int64_t()> run;
    int64_t expected;
    std::string assertText;
    friend void PrintTo(const ConversionRow& row, std::ostream* os) { *os << row.title; }
};

class ConversionTest : public ::testing::TestWithParam<ConversionRow> {};

// A model value as the core holds it, valid.
template <class E>
OptionalEnum<E> core(int32_t value) {
    return OptionalEnum<E>(true, value);
}

inline uint64_t bit(unsigned n) {
    return uint64_t{1} << n;
}

inline void expectConversion(const ConversionRow& row) {
    LogCapture capture;
    EXPECT_EQ(row.run(), row.expected);
    const size_t n = row.assertText.empty() ? 0 : 1;
    const std::string text = row.assertText.empty() ? std::string("TLHconverter") : row.assertText;
    EXPECT_EQ(takeAssertionTraces(capture, text), (AssertionTraces{n, n, 0}));
}

inline std::string rowName(const ::testing::TestParamInfo<ConversionRow>& info) {
    return "Row" + std::to_string(info.index);
}

#endif
