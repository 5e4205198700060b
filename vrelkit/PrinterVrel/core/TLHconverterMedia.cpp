// The media conversions: input and output devices, outbins, cutting devices
// and cutter modules, the folder record, property maps; also the lengths
// and volumes every area converts, and the user-reported severity.
#include <cmath>

#include "vrelkit/PrinterVrel/core/TLHconverter.h"

namespace TLHconverter {

namespace {

constexpr AssertForm kPlain = AssertForm::Plain;
constexpr AssertForm kFormatted = AssertForm::Formatted;

// Bits lo..hi kept in place.
uint32_t keepBits(uint64_t bits, unsigned lo, unsigned hi) {
    const uint64_t mask = ((uint64_t{1} << (hi + 1)) - 1) & ~((uint64_t{1} << lo) - 1);
    return static_cast<uint32_t>(bits & mask);
}

// Input-device set: bits 0-21 in place, 22 and 27 dropped, 23-26 down by one.
const BitPair kInputDeviceBits[] = {
    {0, 0},   {1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},   {8, 8},
    {9, 9},   {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15}, {16, 16}, {17, 17},
    {18, 18}, {19, 19}, {20, 20}, {21, 21}, {23, 22}, {24, 23}, {25, 24}, {26, 25},
};

// A pair table is needed because -2 and -1 both collapse to -1 while 0 and up move by one, which
// no single shift can express. Client 0 is never produced.
const EnumPair kLanguages[] = {
    {-2, -1}, {-1, -1}, {0, 1},  {1, 2},   {2, 3},   {3, 4},   {4, 5},   {5, 6},   {6, 7},
    {7, 8},   {8, 9},   {9, 10}, {10, 11}, {11, 12}, {12, 13}, {13, 14}, {14, 15}, {15, 16},
};
// Only -2 changes, joining -1; the other positions keep their number.
const EnumPair kTitleBlockPositions[] = {{-2, -1}, {-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, 3}};
// -1 and 0 both become 0, which is also the fallback, so this conversion never yields a negative
// number.
const EnumPair kOutputFaces[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}};

}  // namespace

// A scale of 0 means that the value is passed through unscaled, which also avoids dividing by
// zero. Otherwise 600 units at 1200 per inch give 600 * 25400 / 1200 = 12700 microns.
double toMicronsReal(const Length& length) {
    if (length.unitsPerInch == 0.0) {
        return length.value;
    }
    // Multiplying first keeps a whole number of units exact: 60000@25400 is
    // 60000, where dividing first gives 59999.999...
    return length.value * 25400.0 / length.unitsPerInch;
}

// Fractions are cut toward zero, not rounded: 1 unit at 600 per inch is 42.33 microns and becomes
// 42, and -42.33 becomes -42. The value must fit in int64, since converting a double beyond that
// range is undefined.
int64_t toMicrons(const Length& length) {
    return static_cast<int64_t>(std::trunc(toMicronsReal(length)));
}

// One millilitre is 10^9 picolitres, so 3 ml and 500 pl give 3000000500. The widening to 64 bits
// must happen before the multiplication, because 3 ml already exceeds a 32-bit integer.
int64_t toPicolitres(const Volume& volume) {
    return int64_t{volume.millilitres} * 1000000000 + int64_t{volume.picolitres};
}

int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::InputId> value) {
    // The numbers are lowest and highest accepted value, shift and fallback: model 0..12 becomes
    // client -1..11. A value outside asserts and gives -1, the same as model 0.
    static const ShiftTable t{0,      12,      -1, -1, "Invalid value of IMediaSystemTypes::InputId!",
                              kPlain, __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::InputType> value) {
    // Here the model already starts at -1, so nothing is shifted and -1..4 pass through, with -1
    // for anything else.
    static const ShiftTable t{-1,     4,       0, -1, "Invalid value of IMediaSystemTypes::InputType!",
                              kPlain, __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::InstallationType> value) {
    // Model 0..3 becomes client -1..2.
    static const ShiftTable t{
        0, 3, -1, -1, "Invalid value of IMediaSystemTypes::InstallationType!", kPlain, __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<InputDeviceUserReportedStatus> value) {
    // Unlike the cutting-device and cutter-module user statuses below, this one is not shifted:
    // 0..24 stay as they are and a bad value becomes 0 instead of -1.
    static const ShiftTable t{
        0,          24,      0, 0, "Error: TLHconverter, not valid input device user reported status",
        kFormatted, __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::OutputId> value) {
    // Same range and shift as the input identifiers, so model 12 becomes client 11.
    static const ShiftTable t{0,      12,      -1, -1, "Invalid value of IMediaSystemTypes::OutputId!",
                              kPlain, __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::OutputDeviceType> value) {
    static const ShiftTable t{-1,     4,       0, -1, "Invalid value of IMediaSystemTypes::OutputDeviceType!",
                              kPlain, __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<OutputDeviceUserReportedStatus> value) {
    // Matches the input-device status in range, shift and fallback; only the message differs.
    static const ShiftTable t{
        0, 24, 0, 0, "Error: TLHconverter, not valid OutputDeviceUserReportedStatus", kFormatted, __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::OutbinId> value) {
    // Model 0..8 becomes client -1..7. The folder record below uses this conversion too, for the
    // outbin of each folding style.
    static const ShiftTable t{0,      8,       -1, -1, "Invalid value of IMediaSystemTypes::OutbinId!",
                              kPlain, __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<ITolvane::Language> value) {
    // The row count is computed from the array, so a language added to kLanguages is picked up
    // here; a number without a row asserts and gives -1.
    static const PairTable t{kLanguages, sizeof kLanguages / sizeof kLanguages[0],
                             -1,         "Invalid value of ITolvane::Language!",
                             kPlain,     __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> value) {
    // The cutter and folder shift tables that start at -1 all follow this pattern: the number is
    // unchanged and only the upper bound differs. That bound must rise with the enum, or a new
    // value is reported as -1.
    static const ShiftTable t{
        -1, 1, 0, -1, "Invalid value of IMediaSystemStatus::CuttingDeviceIdentifier!", kPlain, __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<IMediaSystemStatus::CuttingDeviceType> value) {
    static const ShiftTable t{
        -1, 2, 0, -1, "Invalid value of IMediaSystemStatus::CuttingDeviceType!", kPlain, __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<IMediaSystemStatus::CuttingDeviceState> value) {
    static const ShiftTable t{
        -1, 2, 0, -1, "Invalid value of IMediaSystemStatus::CuttingDeviceState!", kPlain, __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues> value) {
    // Starts at 0 in the model, so it is shifted: 0..7 becomes -1..6, while the device state above
    // keeps its number.
    static const ShiftTable t{0,
                              7,
                              -1,
                              -1,
                              "Invalid value of IMediaSystemStatus::CuttingDeviceUserReportedStatusValues!",
                              kPlain,
                              __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<CutterModuleIdentifier> value) {
    static const ShiftTable t{-1, 1, 0, -1, "Invalid value of CutterModuleIdentifier!", kPlain, __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<IMediaSystemStatus::CutterModuleState> value) {
    static const ShiftTable t{
        -1, 2, 0, -1, "Invalid value of IMediaSystemStatus::CutterModuleState!", kPlain, __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<IMediaSystemStatus::CutterModuleUserReportedStatusValues> value) {
    // Model 0..3 becomes client -1..2, shifted like the device's user status.
    static const ShiftTable t{
        0,      3,       -1, -1, "Invalid value of IMediaSystemStatus::CutterModuleUserReportedStatusValues!",
        kPlain, __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::FolderFinishingUnit> value) {
    static const ShiftTable t{
        -1, 3, 0, -1, "Invalid value of IMediaSystemTypes::FolderFinishingUnit!", kPlain, __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig> value) {
    static const ShiftTable t{
        -1, 2, 0, -1, "Invalid value of IMediaSystemTypes::FolderFoldingStyleConfig!", kPlain, __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition> value) {
    static const PairTable t{kTitleBlockPositions,
                             sizeof kTitleBlockPositions / sizeof kTitleBlockPositions[0],
                             -1,
                             "Invalid value of IMediaSystemTypes::FolderTitleBlockPosition!",
                             kPlain,
                             __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::OutputFaceUpDown> value) {
    // Falls back to 0 and not to -1, in line with the rows, which send -1 to 0 as well.
    static const PairTable t{kOutputFaces,
                             sizeof kOutputFaces / sizeof kOutputFaces[0],
                             0,
                             "Invalid value of IMediaSystemTypes::OutputFaceUpDown!",
                             kPlain,
                             __LINE__};
    return convert(t, value.value);
}

int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef> value) {
    static const ShiftTable t{
        -1, 3, 0, -1, "Invalid value of IMediaSystemTypes::FoldingStyleSefLef!", kPlain, __LINE__};
    return convert(t, value.value);
}

uint32_t fromTLToVrel(const InputDeviceStatusSet& set) {
    // Bits above 21 are renumbered, so a mask would not do: model bit 23 (0x800000) becomes client
    // bit 22 (0x400000). The highest client bit is 25, which fits the 32-bit result.
    return static_cast<uint32_t>(
        convertBits(set.bits, kInputDeviceBits, sizeof kInputDeviceBits / sizeof kInputDeviceBits[0]));
}

uint32_t fromTLToVrel(const OutputDeviceStatusSet& set) {
    // Bit 31 is left out, so the result also fits a signed 32-bit integer.
    return keepBits(set.bits, 0, 30);
}

uint32_t fromTLToVrel(const OutbinStatusSet& set) {
    // Eleven flags are kept, mask 0x7FF; higher bits vanish without an assertion.
    return keepBits(set.bits, 0, 10);
}

uint32_t fromTLToVrel(const CuttingDeviceStatusSet& set) {
    return keepBits(set.bits, 0, 5);
}

uint32_t fromTLToVrel(const DrawerStatusSet& set) {
    return keepBits(set.bits, 0, 6);
}

// Uses the same mask as the outgoing direction, so bits 0..6 survive a round trip unchanged.
// Widening one side alone would lose flags on the way back.
template <>
DrawerStatusSet fromVrelToTL<DrawerStatusSet>(uint64_t bits) {
    return DrawerStatusSet(keepBits(bits, 0, 6));
}

// Fills a record that the caller owns and may reuse. Each list is cleared before it is refilled,
// because a second call would otherwise append to the entries of the first. Lengths go through
// toMicrons and thus lose fractions of a micron; enums go through the conversions above, so an
// unknown one asserts and is replaced by its fallback while the rest of the record is still
// filled.
void fromTLToVrel(const FolderProperties& core, FolderPropertiesVrel& client) {
    client.minPacketWidth = toMicrons(core.minPacketWidth);
    client.maxPacketWidth = toMicrons(core.maxPacketWidth);
    client.minCrossFoldLength = toMicrons(core.minCrossFoldLength);
    client.maxCrossFoldLength = toMicrons(core.maxCrossFoldLength);
    client.maxMarginWidth = toMicrons(core.maxMarginWidth);
    client.minInterPageTimeInMs = static_cast<int32_t>(core.minInterPageTimeInMs);
    client.restrictedCustomCrossFoldLengths.clear();
    for (const Length& length : core.restrictedCustomCrossFoldLengths) {
        client.restrictedCustomCrossFoldLengths.push_back(toMicrons(length));
    }
    client.finishingUnits.clear();
    for (const FinishingUnit& unit : core.finishingUnits) {
        // The unit's id is passed on as it stands; only its type goes through a table. List order
        // follows the core's.
        client.finishingUnits.push_back(
            FolderPropertiesVrel::FinishingUnit{unit.id, fromTLToVrel(unit.type)});
    }
    client.foldingStyles.clear();
    for (const FoldingStyle& style : core.foldingStyles) {
        // Created anew for each style, so nothing carries over from the previous one.
        FoldingStyleVrel out;
        out.id = style.id;
        out.name = style.name;
        out.configuration = fromTLToVrel(style.config);
        // Model -2 and -1 both arrive as -1 here.
        out.titleBlockPosition = fromTLToVrel(style.titleBlockPosition);
        out.titleBlockWidth = toMicrons(style.titleBlockWidth);
        out.titleBlockHeight = toMicrons(style.titleBlockHeight);
        out.packetMargin = toMicrons(style.packetMargin);
        out.packetWidth = toMicrons(style.packetWidth);
        out.packetHeight = toMicrons(style.packetHeight);
        out.finishingUnit0Without1 = style.finishingUnit0Without1;
        // Model -1 and 0 are merged into 0, so the client cannot tell them apart.
        out.outputFace = fromTLToVrel(style.outputFaceUpDown);
        out.finishingUnit3Applicable = style.finishingUnit3Applicable;
        out.edgeFirst = fromTLToVrel(style.edgeFirst);
        out.postProcessingNeeded = style.postProcessingNeeded;
        out.finishingUnit2Applicable = style.finishingUnit2Applicable;
        // Shifted by one, unlike the ids of the style and of the finishing units: model outbin 0
        // arrives as -1 and 8 as 7.
        out.outbinId = fromTLToVrel(style.compatibleOutbin);
        client.foldingStyles.push_back(out);
    }
    client.supportsCustomFoldingStyles = core.supportsCustomFoldingStyle;
    client.diagnostics.clear();
    for (const FolderDiagnostic& diagnostic : core.diagnostics) {
        client.diagnostics.push_back(FolderPropertiesVrel::Diagnostic{diagnostic.id, diagnostic.name});
    }
}

// Returned by value, with no lists to reset; the three limits are whole microns, cut toward zero.
CuttingDevicePhysicalLimitsVrel fromTLToVrel(const CuttingDevicePhysicalLimits& core) {
    CuttingDevicePhysicalLimitsVrel client;
    client.minLeftWasteWidth = toMicrons(core.minLeftWasteWidth);
    client.minRightWasteWidth = toMicrons(core.minRightWasteWidth);
    client.minPageWidth = toMicrons(core.minPageWidth);
    return client;
}

void fromTLToVrel(const PropertyMap& core, PropertyMapVrel& client) {
    // Without this, keys that the core no longer has would remain from an earlier call.
    client.clear();
    for (const auto& entry : core) {
        // Each value is sent as text through toString(), so the client gets strings whatever the
        // property held; the key is passed on unchanged.
        client.emplace(entry.first, entry.second.value.toString());
    }
}

}  // namespace TLHconverter
