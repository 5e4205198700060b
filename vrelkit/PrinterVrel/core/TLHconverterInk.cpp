// The ink and printhead conversions: colour, user-reported statuses, supply
// type, printhead health and the printhead status sets, both directions
// where the dumps need them.
#include "vrelkit/PrinterVrel/core/TLHconverter.h"

namespace TLHconverter {

namespace {

constexpr AssertForm kPlain = AssertForm::Plain;
constexpr AssertForm kFormatted = AssertForm::Formatted;

// Taking the array by reference lets the compiler deduce N, so a row added to a bit table is
// counted by itself; a plain pointer would not compile here.
template <size_t N>
constexpr size_t countOf(const BitPair (&)[N]) {
    return N;
}

// Model bit to client bit; "ServicingRequired" (7) has no client bit.
const BitPair kPrintheadStatus[] = {{0, 0}, {1, 5}, {2, 6}, {3, 1}, {4, 2}, {5, 3}, {6, 4}};
// Exact inverse of kPrintheadStatus, kept by hand: change a row in one and the other must follow.
// Model bit 1 (0x02) goes out as client bit 5 (0x20), and the row {5, 1} brings it back.
const BitPair kPrintheadStatusBack[] = {{0, 0}, {5, 1}, {6, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}};
// "MISMATCH" (12) has no client bit.
const BitPair kPrintheadUserStatus[] = {{0, 12}, {1, 10}, {2, 9}, {3, 3},  {4, 4},   {5, 5}, {6, 2},
                                        {7, 1},  {8, 0},  {9, 6}, {10, 8}, {11, 11}, {13, 7}};

// count must stay below 64, since shifting a 64-bit one by 64 is undefined. With count 3 the mask
// is 7, so 0b1101 becomes 0b101.
uint64_t lowBits(uint64_t bits, unsigned count) {
    return bits & ((uint64_t{1} << count) - 1);
}

}  // namespace

int32_t fromTLToVrel(OptionalEnum<ITolvane::Color> value) {
    // The numbers are the lowest and highest accepted value, the shift and the fallback: model
    // -2..32 becomes client -1..33. An out-of-range colour asserts and yields -1, the same number
    // that model -2 gives.
    static const ShiftTable t{-2, 32, 1, -1, "Invalid value of ITolvane::Color!", kPlain, __LINE__};
    return convert(t, value.value);
}

template <>
OptionalEnum<ITolvane::Color> fromVrelToTL<ITolvane::Color>(int32_t value) {
    // Undoes the table above: client -1..33 returns to model -2..32, and the fallback -2 is where
    // client -1 lands too. The ranges and shifts of both tables have to change together.
    static const ShiftTable t{-1, 33, -1, -2, "Invalid value of TLH_INK_COLOR!", kPlain, __LINE__};
    return OptionalEnum<ITolvane::Color>(convert(t, value));
}

int32_t fromTLToVrel(OptionalEnum<InkGroupUserReportedStatus> value) {
    // Model 0..13 becomes client -1..12. The fallback -1 equals the result for model 0, so the
    // client cannot tell the two apart.
    static const ShiftTable t{0,          13,      -1, -1, "Invalid value of InkGroupUserReportedStatus",
                              kFormatted, __LINE__};
    return convert(t, value.value);
}

template <>
OptionalEnum<InkGroupUserReportedStatus> fromVrelToTL<InkGroupUserReportedStatus>(int32_t value) {
    // Client -1 maps to model 0, which is also the fallback; client 12 maps to 13.
    static const ShiftTable t{-1, 12, 1, 0, "Invalid value of TLH_GROUP_USER_STATUS", kFormatted, __LINE__};
    return toModel<InkGroupUserReportedStatus>(t, value);
}

int32_t fromTLToVrel(OptionalEnum<InkCartridgeUserReportedStatus> value) {
    // Same shift as for ink groups with a wider range: model 0..20 becomes client -1..19.
    static const ShiftTable t{0,          20,      -1, -1, "Invalid value of InkCartridgeUserReportedStatus",
                              kFormatted, __LINE__};
    return convert(t, value.value);
}

template <>
OptionalEnum<InkCartridgeUserReportedStatus> fromVrelToTL<InkCartridgeUserReportedStatus>(int32_t value) {
    static const ShiftTable t{-1,         19,      1, 0, "Invalid value of ISupplySnapshot::TLH_USER_STATUS",
                              kFormatted, __LINE__};
    return toModel<InkCartridgeUserReportedStatus>(t, value);
}

int32_t fromTLToVrel(OptionalEnum<Tolvane::IInkSystemTypes::SupplyType> value) {
    // No shift here: 0..2 pass unchanged, and anything else asserts and becomes 0.
    static const ShiftTable t{
        0, 2, 0, 0, "Invalid value of Tolvane::IInkSystemTypes::SupplyType", kFormatted, __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<PrintheadHealthStatus> value) {
    // Model 0 becomes -1 and model 6 becomes 5; the reverse table below accepts exactly that
    // range.
    static const ShiftTable t{0, 6, -1, -1, "Invalid value of PrintheadHealthStatus", kFormatted, __LINE__};
    return convert(t, value.value);
}

template <>
OptionalEnum<PrintheadHealthStatus> fromVrelToTL<PrintheadHealthStatus>(int32_t value) {
    static const ShiftTable t{-1,         5,       1, 0, "Invalid value of TLH_PRINTHEAD_HEALTH_STATUS",
                              kFormatted, __LINE__};
    return toModel<PrintheadHealthStatus>(t, value);
}

uint32_t fromTLToVrel(const PrintheadStatusSet& set) {
    // Client bits stop at 6, so narrowing to 32 bits loses nothing.
    return static_cast<uint32_t>(convertBits(set.bits, kPrintheadStatus, countOf(kPrintheadStatus)));
}

template <>
PrintheadStatusSet fromVrelToTL<PrintheadStatusSet>(uint64_t bits) {
    return PrintheadStatusSet(convertBits(bits, kPrintheadStatusBack, countOf(kPrintheadStatusBack)));
}

uint32_t fromTLToVrel(const PrintheadDetailedStatusSet& set) {
    // Both sides number these 25 bits alike, so masking replaces a bit table; bit 25 and above are
    // dropped.
    return static_cast<uint32_t>(lowBits(set.bits, 25));
}

template <>
PrintheadDetailedStatusSet fromVrelToTL<PrintheadDetailedStatusSet>(uint64_t bits) {
    return PrintheadDetailedStatusSet(lowBits(bits, 25));
}

uint32_t fromTLToVrel(const PrintheadUserReportedStatusSet& set) {
    // The table reorders the flags: model bit 8 (0x100) becomes client bit 0 (0x1), and bit 13
    // (0x2000) becomes bit 7 (0x80). The thirteen rows fill client bits 0 to 12 once each.
    return static_cast<uint32_t>(convertBits(set.bits, kPrintheadUserStatus, countOf(kPrintheadUserStatus)));
}

uint32_t fromTLToVrel(const PrintheadSlotStatusSet& set) {
    return static_cast<uint32_t>(lowBits(set.bits, 3));
}

template <>
PrintheadSlotStatusSet fromVrelToTL<PrintheadSlotStatusSet>(uint64_t bits) {
    return PrintheadSlotStatusSet(lowBits(bits, 3));
}

}  // namespace TLHconverter
