// The ink and printhead conversions: the colour's shift both ways, the
// printhead sets' reordered bits, volumes in picolitres.
#include <gtest/gtest.h>

#include <cstdint>

#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/core/ConversionRow.h"

namespace {

// The model value with its valid flag: -100 marks an invalid result.
template <class E>
int64_t checkedValue(const OptionalEnum<E>& value) {
    // The rows that come through here expect 32, -2 and 0, so -100 cannot be mistaken for a
    // converted value: an invalid result fails the row even when its value field happens to hold
    // the expected number.
    return value.valid ? value.value : -100;
}

TEST_P(ConversionTest, GivesTheClientValue) {
    expectConversion(GetParam());
}

// A row holds its title, the conversion, the expected client value and the assertion text expected
// in the log, empty for none. The conversion is a lambda so that it runs inside the test and not
// while the table is built. Colours lie one higher on the client side: model 32 becomes 33, and 33
// goes back to 32. Volumes add millilitres times 10^9 to the picolitres: 2 and 500000000 give
// 2500000000. With INT32_MAX millilitres the sum is about 2.1*10^18, which fits int64 but would
// overflow a 32-bit product.
INSTANTIATE_TEST_SUITE_P(
    Ink, ConversionTest,
    ::testing::Values(
        ConversionRow{"colour: unknown gives -1",
                      [] { return TLHconverter::fromTLToVrel(core<ITolvane::Color>(-2)); }, -1, ""},
        ConversionRow{"colour: chromatic green gives 33",
                      [] { return TLHconverter::fromTLToVrel(core<ITolvane::Color>(32)); }, 33, ""},
        ConversionRow{"colour back: 33 gives 32, valid",
                      [] { return checkedValue(TLHconverter::fromVrelToTL<ITolvane::Color>(33)); }, 32, ""},
        ConversionRow{"colour back: 34 gives -2, valid, with an assertion",
                      [] { return checkedValue(TLHconverter::fromVrelToTL<ITolvane::Color>(34)); }, -2,
                      "Invalid value of TLH_INK_COLOR!"},
        ConversionRow{"group status: 14 unlisted",
                      [] { return TLHconverter::fromTLToVrel(core<InkGroupUserReportedStatus>(14)); }, -1,
                      formattedAssertText("Invalid value of InkGroupUserReportedStatus")},
        ConversionRow{
            "supply type: 3 unlisted",
            [] { return TLHconverter::fromTLToVrel(core<Tolvane::IInkSystemTypes::SupplyType>(3)); }, 0,
            formattedAssertText("Invalid value of Tolvane::IInkSystemTypes::SupplyType")},
        ConversionRow{"health back: -1 gives 0, valid",
                      [] { return checkedValue(TLHconverter::fromVrelToTL<PrintheadHealthStatus>(-1)); }, 0,
                      ""},
        ConversionRow{"printhead set: Wrong and ServicingRequired give bit 1",
                      [] { return TLHconverter::fromTLToVrel(PrintheadStatusSet(bit(3) | bit(7))); },
                      int64_t(bit(1)), ""},
        ConversionRow{"printhead set back: bits 1 and 5 give Wrong and Unknown",
                      [] {
                          // Client bit 1 comes back as model bit 3 and client bit 5 as model bit
                          // 1. Client bit 7 is set as well and must add nothing to the result.
                          const PrintheadStatusSet back =
                              TLHconverter::fromVrelToTL<PrintheadStatusSet>(bit(1) | bit(5) | bit(7));
                          // An unset result becomes 0, which differs from the expected bits, so
                          // the row also checks that the returned set is marked as set.
                          return int64_t(back.set ? back.bits : 0);
                      },
                      int64_t(bit(3) | bit(1)), ""},
        ConversionRow{
            "detailed set: WrongSlot dropped",
            [] { return TLHconverter::fromTLToVrel(PrintheadDetailedStatusSet(bit(25) | bit(24))); },
            int64_t(bit(24)), ""},
        ConversionRow{"user set: MISMATCH alone gives nothing",
                      [] { return TLHconverter::fromTLToVrel(PrintheadUserReportedStatusSet(bit(12))); }, 0,
                      ""},
        ConversionRow{
            "user set: unknown moves to bit 12, replace action to 0",
            [] { return TLHconverter::fromTLToVrel(PrintheadUserReportedStatusSet(bit(0) | bit(8))); },
            int64_t(bit(12) | bit(0)), ""},
        ConversionRow{"volume: 2 ml and 5*10^8 pl",
                      [] { return TLHconverter::toPicolitres(Volume(2, 500000000)); }, 2500000000, ""},
        ConversionRow{"volume: -1 ml and -200 pl",
                      [] { return TLHconverter::toPicolitres(Volume(-1, -200)); }, -1000000200, ""},
        ConversionRow{"volume: int32 extremes do not overflow",
                      [] { return TLHconverter::toPicolitres(Volume(INT32_MAX, 999999999)); },
                      int64_t{INT32_MAX} * 1000000000 + 999999999, ""}),
    rowName);

}  // namespace
