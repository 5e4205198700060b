// The media conversions the client elements rely on, one table per
// operation: the enumerations by their first, an interior and their last
// listed value and the first unlisted one, which gives the fallback with one
// assertion; the language and the input-device set row by row; the sets kept
// in place by their edges and the first bit above them, dropped silently.
// Then lengths in microns and the folder and property records.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "printer/media/CuttingDeviceImpl.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/jobs/Page2DSettingsVrelImpl.h"
#include "vrelkit/PrinterVrel/media/CuttingDeviceVrelImpl.h"
#include "vrelkit/core/ConversionRow.h"

namespace {

using Status = IMediaSystemStatus;
using Types = IMediaSystemTypes;

// The client drawer set converted back to the model.
int64_t drawerRoundTrip(int64_t bits) {
    // The client form is 32 bits wide and is widened again for the way back. With bits 0-6 set,
    // 127 goes out and 127 has to come back, which shows that neither direction loses a flag.
    const uint32_t client = TLHconverter::fromTLToVrel(DrawerStatusSet(static_cast<uint64_t>(bits)));
    const DrawerStatusSet back = TLHconverter::fromVrelToTL<DrawerStatusSet>(uint64_t{client});
    // A set that came back without its set flag gives kInvalidModelValue, so it cannot pass for a
    // row's number by its bits alone.
    return back.set ? static_cast<int64_t>(back.bits) : kInvalidModelValue;
}

// The client cutter-module snapshot's status over a core snapshot holding
// bits (any of the 64) with the given set flag.
int64_t cutterModuleStatus(int64_t bits, bool set) {
    // The status needs nothing but the core snapshot, so both first arguments are null. The core
    // snapshot is declared first because the client one is given a pointer to it and has to be
    // destroyed before it.
    Tolvane::CuttingDeviceImpl::CutterModuleSnapshotImpl core(nullptr,
                                                              OptionalEnum<CutterModuleIdentifier>(true, 0));
    OptionalBitset<3> status(0);
    // Flag and bits are written straight into the fields, so a row can combine them freely: bit 3
    // lies outside the three and gives 0, while bits 2 and 0, 5 in all, give 5 whether the flag is
    // true or false.
    status.set = set;
    status.bits = static_cast<uint64_t>(bits);
    core.setStatus(status);
    Tolvane::CuttingDeviceVrelImpl::CutterModuleSnapshotImpl client(nullptr, &core);
    return client.getStatus();
}

// Each table is one run of this test. The fallback is often also the result of a listed value, so
// the value alone proves little: InputId 0 gives -1 silently and 13 gives -1 with a report, and
// only the report separates them. A new row therefore has to name the report text if its value is
// unlisted.
TEST_P(ConversionTest, EveryRowGivesItsValueAndOnlyUnlistedValuesAssert) {
    expectTable(GetParam());
}

// Several enumerations start one lower on the client side, so 0 becomes -1 and Roll2 goes from 4
// to 3; Language moves the other way, 0 to 1 and 15 to 16, with -1 kept and -2 folded onto it.
// Others keep their numbers, so no single offset fits all tables. The input-device set has gaps:
// bit 22 is dropped, bits 23 to 26 each move down one, and 27 is dropped. Bits 3, 22, 23, 26 and
// 27 together therefore give 3, 22 and 25.
INSTANTIATE_TEST_SUITE_P(
    Media, ConversionTest,
    ::testing::Values(
        table("InputId", toClient<Types::InputId>(),
              {{"Unknown By TLH gives -1 silently", 0, -1},
               {"Default gives 0", 1, 0},
               {"Roll2", 4, 3},
               {"Rigid", 12, 11},
               {"first unlisted", 13, -1, "Invalid value of IMediaSystemTypes::InputId!"}}),
        table("InputType", toClient<Types::InputType>(),
              {{"Unknown By TLH is listed", -1, -1},
               {"sheet", 1, 1},
               {"Multi-sheet-tray", 4, 4},
               {"first unlisted", 5, -1, "Invalid value of IMediaSystemTypes::InputType!"}}),
        table("InstallationType", toClient<Types::InstallationType>(),
              {{"Unknown By TLH", 0, -1},
               {"built-in", 1, 0},
               {"service-installable", 3, 2},
               {"first unlisted", 4, -1, "Invalid value of IMediaSystemTypes::InstallationType!"}}),
        table("InputDeviceUserReportedStatus", toClient<InputDeviceUserReportedStatus>(),
              {{"Unknown By TLH", 0, 0},
               {"NoMedia", 12, 12},
               {"Unhooked", 24, 24},
               {"first unlisted, formatted", 25, 0,
                formatted("Error: TLHconverter, not valid input device user reported status")}}),
        table("OutputId", toClient<Types::OutputId>(),
              {{"Unknown By TLH", 0, -1},
               {"TUR", 7, 6},
               {"GenericAccessory", 12, 11},
               {"first unlisted", 13, -1, "Invalid value of IMediaSystemTypes::OutputId!"}}),
        table("OutputDeviceType", toClient<Types::OutputDeviceType>(),
              {{"Unknown By TLH is listed", -1, -1},
               {"takeUpReel", 2, 2},
               {"genericAccessory", 4, 4},
               {"first unlisted", 5, -1, "Invalid value of IMediaSystemTypes::OutputDeviceType!"}}),
        table("OutputDeviceUserReportedStatus", toClient<OutputDeviceUserReportedStatus>(),
              {{"UNKNOWN_BY_TLH", 0, 0},
               {"FullOfMedia", 10, 10},
               {"Ready", 24, 24},
               {"first unlisted, formatted", 25, 0,
                formatted("Error: TLHconverter, not valid OutputDeviceUserReportedStatus")}}),
        table("OutbinId", toClient<Types::OutbinId>(),
              {{"placeholder", 0, -1},
               {"NoFoldTray", 5, 4},
               {"PassThroughTray gives 7", 8, 7},
               {"first unlisted", 9, -1, "Invalid value of IMediaSystemTypes::OutbinId!"}}),
        table("Language", toClient<ITolvane::Language>(),
              {{"no value gives -1", -2, -1},
               {"undefined gives -1", -1, -1},
               {"en_US", 0, 1},
               {"es_ES", 1, 2},
               {"ca_ES", 2, 3},
               {"zh_TW", 3, 4},
               {"ja_JP", 4, 5},
               {"de_DE", 5, 6},
               {"fr_FR", 6, 7},
               {"it_IT", 7, 8},
               {"ko_KR", 8, 9},
               {"pt_PT", 9, 10},
               {"ru_RU", 10, 11},
               {"zh_CH", 11, 12},
               {"pl_PL", 12, 13},
               {"pt_BR", 13, 14},
               {"nl_NL", 14, 15},
               {"sv_SE gives 16", 15, 16},
               {"first unlisted", 16, -1, "Invalid value of ITolvane::Language!"},
               {"below the range", -3, -1, "Invalid value of ITolvane::Language!"}}),
        table("CuttingDeviceIdentifier", toClient<Status::CuttingDeviceIdentifier>(),
              {{"Unknown By TLH", -1, -1},
               {"HorizontalCutter0", 0, 0},
               {"VerticalCutter0", 1, 1},
               {"first unlisted", 2, -1, "Invalid value of IMediaSystemStatus::CuttingDeviceIdentifier!"}}),
        table("CuttingDeviceType", toClient<Status::CuttingDeviceType>(),
              {{"Unknown By TLH", -1, -1},
               {"y-axis", 1, 1},
               {"x-y-axis", 2, 2},
               {"first unlisted", 3, -1, "Invalid value of IMediaSystemStatus::CuttingDeviceType!"}}),
        table("CuttingDeviceState", toClient<Status::CuttingDeviceState>(),
              {{"Unknown By TLH", -1, -1},
               {"ok", 1, 1},
               {"error", 2, 2},
               {"first unlisted", 3, -1, "Invalid value of IMediaSystemStatus::CuttingDeviceState!"}}),
        table("CuttingDeviceUserReportedStatus", toClient<Status::CuttingDeviceUserReportedStatusValues>(),
              {{"Unknown by TLH", 0, -1},
               {"Disabled", 3, 2},
               {"NotInitialized", 7, 6},
               {"first unlisted", 8, -1,
                "Invalid value of IMediaSystemStatus::CuttingDeviceUserReportedStatusValues!"}}),
        table("CutterModuleIdentifier", toClient<CutterModuleIdentifier>(),
              {{"Unknown By TLH", -1, -1},
               {"CutterModule0", 0, 0},
               {"CutterModule1", 1, 1},
               {"first unlisted", 2, -1, "Invalid value of CutterModuleIdentifier!"}}),
        table("CutterModuleState", toClient<Status::CutterModuleState>(),
              {{"Unknown By TLH", -1, -1},
               {"ok", 1, 1},
               {"error", 2, 2},
               {"first unlisted", 3, -1, "Invalid value of IMediaSystemStatus::CutterModuleState!"}}),
        table("CutterModuleUserReportedStatus", toClient<Status::CutterModuleUserReportedStatusValues>(),
              {{"Unknown by TLH", 0, -1},
               {"HardwareError", 2, 1},
               {"NotPresent", 3, 2},
               {"first unlisted", 4, -1,
                "Invalid value of IMediaSystemStatus::CutterModuleUserReportedStatusValues!"}}),
        table("FolderFinishingUnit", toClient<Types::FolderFinishingUnit>(),
              {{"Unknown By TLH", -1, -1},
               {"cross-fold", 1, 1},
               {"tab-applicator", 3, 3},
               {"first unlisted", 4, -1, "Invalid value of IMediaSystemTypes::FolderFinishingUnit!"}}),
        table("FolderFoldingStyleConfig", toClient<Types::FolderFoldingStyleConfig>(),
              {{"Unknown By TLH", -1, -1},
               {"user-defined", 1, 1},
               {"folder-selects", 2, 2},
               {"first unlisted", 3, -1, "Invalid value of IMediaSystemTypes::FolderFoldingStyleConfig!"}}),
        table("FolderTitleBlockPosition", toClient<Types::FolderTitleBlockPosition>(),
              {{"Unknown By TLH gives -1", -2, -1},
               {"unknown", -1, -1},
               {"upper-left", 0, 0},
               {"upper-right", 1, 1},
               {"bottom-right", 2, 2},
               {"bottom-left", 3, 3},
               {"first unlisted", 4, -1, "Invalid value of IMediaSystemTypes::FolderTitleBlockPosition!"}}),
        table("OutputFaceUpDown", toClient<Types::OutputFaceUpDown>(),
              {{"no value gives 0", -1, 0},
               {"unknown", 0, 0},
               {"face-up", 1, 1},
               {"face-down", 2, 2},
               {"first unlisted", 3, 0, "Invalid value of IMediaSystemTypes::OutputFaceUpDown!"}}),
        table("FoldingStyleSefLef", toClient<Types::FoldingStyleSefLef>(),
              {{"no value", -1, -1},
               {"short-edge-first", 1, 1},
               {"size-dependent", 3, 3},
               {"first unlisted", 4, -1, "Invalid value of IMediaSystemTypes::FoldingStyleSefLef!"}}),
        table("InputDeviceStatusSet", setToClient<InputDeviceStatusSet>(),
              {{"not-initialized", 0, 0},
               {"Unknown By TLH", onlyBit(0), onlyBit(0)},
               {"no-media", onlyBit(1), onlyBit(1)},
               {"printing", onlyBit(2), onlyBit(2)},
               {"ready", onlyBit(3), onlyBit(3)},
               {"initializing", onlyBit(4), onlyBit(4)},
               {"checking", onlyBit(5), onlyBit(5)},
               {"not-active", onlyBit(6), onlyBit(6)},
               {"error", onlyBit(7), onlyBit(7)},
               {"standby", onlyBit(8), onlyBit(8)},
               {"idle", onlyBit(9), onlyBit(9)},
               {"almost-out-of-media", onlyBit(10), onlyBit(10)},
               {"installed", onlyBit(11), onlyBit(11)},
               {"attached", onlyBit(12), onlyBit(12)},
               {"media-protected", onlyBit(13), onlyBit(13)},
               {"comm-error", onlyBit(14), onlyBit(14)},
               {"bad-length-plots", onlyBit(15), onlyBit(15)},
               {"bad-media-movements", onlyBit(16), onlyBit(16)},
               {"hardware-error", onlyBit(17), onlyBit(17)},
               {"out-of-media", onlyBit(18), onlyBit(18)},
               {"media-length-consumed", onlyBit(19), onlyBit(19)},
               {"invalid-width", onlyBit(20), onlyBit(20)},
               {"incorrectly-loaded", onlyBit(21), onlyBit(21)},
               {"media-sensitive dropped", onlyBit(22), 0},
               {"media-uncuttable", onlyBit(23), onlyBit(22)},
               {"length-tracking-enabled", onlyBit(24), onlyBit(23)},
               {"locked-by-output", onlyBit(25), onlyBit(24)},
               {"media-present-not-loaded", onlyBit(26), onlyBit(25)},
               {"cable-disconnected dropped", onlyBit(27), 0},
               {"first bit above the set", onlyBit(28), 0},
               {"bits 0-21 in place", lowBits(22), lowBits(22)},
               {"sensitive and cable dropped, uncuttable to 22",
                onlyBit(3) | onlyBit(22) | onlyBit(23) | onlyBit(26) | onlyBit(27),
                onlyBit(3) | onlyBit(22) | onlyBit(25)}}),
        table("OutputDeviceStatusSet", setToClient<OutputDeviceStatusSet>(),
              {{"Unknown By TLH", onlyBit(0), onlyBit(0)},
               {"bit 15", onlyBit(15), onlyBit(15)},
               {"bit 30", onlyBit(30), onlyBit(30)},
               {"all 31 bits", lowBits(31), lowBits(31)},
               {"first bit above the set", onlyBit(31), 0}}),
        table("OutbinStatusSet", setToClient<OutbinStatusSet>(),
              {{"Unknown By TLH", onlyBit(0), onlyBit(0)},
               {"bit 5", onlyBit(5), onlyBit(5)},
               {"bit 10", onlyBit(10), onlyBit(10)},
               {"all 11 bits", lowBits(11), lowBits(11)},
               {"first bit above the set", onlyBit(11), 0},
               {"bit 32 never converts", onlyBit(32), 0}}),
        table("CuttingDeviceStatusSet", setToClient<CuttingDeviceStatusSet>(),
              {{"ok", 0, 0},
               {"Unknown By TLH", onlyBit(0), onlyBit(0)},
               {"bit 3", onlyBit(3), onlyBit(3)},
               {"bit 5", onlyBit(5), onlyBit(5)},
               {"all 6 bits", lowBits(6), lowBits(6)},
               {"first bit above the set", onlyBit(6), 0}}),
        table("CutterModuleSnapshotStatus", [](int64_t bits) { return cutterModuleStatus(bits, true); },
              {{"Unknown By TLH", onlyBit(0), onlyBit(0)},
               {"bit 1", onlyBit(1), onlyBit(1)},
               {"bit 2", onlyBit(2), onlyBit(2)},
               {"all 3 bits", lowBits(3), lowBits(3)},
               {"first bit above the set", onlyBit(3), 0},
               {"the set flag is not read", onlyBit(2) | onlyBit(0), onlyBit(2) | onlyBit(0), "",
                [](int64_t bits) { return cutterModuleStatus(bits, false); }}}),
        table("DrawerStatusSet", setToClient<DrawerStatusSet>(),
              {{"Unknown By TLH", onlyBit(0), onlyBit(0)},
               {"bit 3", onlyBit(3), onlyBit(3)},
               {"bit 6", onlyBit(6), onlyBit(6)},
               {"first bit above the set", onlyBit(7), 0},
               {"round trip keeps bits 0-6", lowBits(7), lowBits(7), "", drawerRoundTrip}}),
        table("DrawerStatusSetBack", setToModel<DrawerStatusSet>(),
              {{"Unknown By TLH", onlyBit(0), onlyBit(0)},
               {"bit 6", onlyBit(6), onlyBit(6)},
               {"client bits above 6 dropped", lowBits(8), lowBits(7)}})),
    tableName);

// One length and its two client forms. A positive unitsPerInch scales the value by 25400 /
// unitsPerInch, so 0.5 at 600 is 21.1666; a unitsPerInch of 0 means that the value is already in
// microns, so 7.5 stays 7.5 and is not divided.
struct LengthCase {
    double unitsPerInch;
    double value;
    // The real value with its fraction cut off, so 21.1666 gives 21 and -21.1666 gives -21, not
    // -22.
    int64_t microns;
    double micronsReal;
};

TEST(MediaConversionTest, LengthsBecomeMicronsTruncatedTowardZero) {
    // 600 at 600 is one inch, 25400 microns, and 600 at 300 is two, 50800. At 25400 units per inch
    // a unit is one micron, so 12.7 keeps its value and only the integer form loses the fraction.
    const LengthCase cases[] = {
        {600.0, 600.0, 25400, 25400.0}, {0.0, 7.5, 7, 7.5},           {25400.0, 12.7, 12, 12.7},
        {600.0, 0.5, 21, 21.1666},      {600.0, -0.5, -21, -21.1666}, {0.0, -12.7, -12, -12.7},
        {300.0, 600.0, 50800, 50800.0},
    };
    for (const LengthCase& c : cases) {
        const Length length(c.unitsPerInch, c.value);
        EXPECT_EQ(TLHconverter::toMicrons(length), c.microns) << c.unitsPerInch << " " << c.value;
        // The table shortens 21.1666... to four decimals, about 0.00007 off, so the real form is
        // compared with a tolerance that covers this.
        EXPECT_NEAR(TLHconverter::toMicronsReal(length), c.micronsReal, 1e-3)
            << c.unitsPerInch << " " << c.value;
    }
}

// Whole numbers of units come out exact, in the real form too; the page
// sizes of the job model use the same conversion (never below 0).
TEST(MediaConversionTest, WholeLengthsKeepEveryMicron) {
    // Adds the page size form to the two of LengthCase; it is unsigned, so a negative length has
    // to be held at 0 instead of wrapping to a huge number, as -15000 shows.
    struct ExactCase {
        double unitsPerInch;
        double value;
        double micronsReal;
        int64_t microns;
        uint64_t pageMicrons;
    };
    // The rows reach whole microns by different scales: 1 at 1 per inch is 25400, and 127 at 254
    // per inch is half an inch, 12700. 59999.5 is the one value with a fraction, and both integer
    // forms cut it to 59999.
    const ExactCase cases[] = {
        {25400.0, 60000.0, 60000.0, 60000, 60000}, {25400.0, 914000.0, 914000.0, 914000, 914000},
        {1.0, 1.0, 25400.0, 25400, 25400},         {254.0, 127.0, 12700.0, 12700, 12700},
        {0.0, 60000.0, 60000.0, 60000, 60000},     {25400.0, -15000.0, -15000.0, -15000, 0},
        {25400.0, 59999.5, 59999.5, 59999, 59999},
    };
    for (const ExactCase& c : cases) {
        const Length length(c.unitsPerInch, c.value);
        // Compared exactly and not with a tolerance: a real form just under 60000, such as
        // 59999.999999, would be cut to 59999 by the integer form, one micron short.
        EXPECT_EQ(TLHconverter::toMicronsReal(length), c.micronsReal) << c.value << "@" << c.unitsPerInch;
        EXPECT_EQ(TLHconverter::toMicrons(length), c.microns) << c.value << "@" << c.unitsPerInch;
        EXPECT_EQ(Tolvane::Page2DSettingsVrelImpl::microns(length), c.pageMicrons)
            << c.value << "@" << c.unitsPerInch;
    }
    int64_t lost = 0;
    // Walks each whole micron up to two metres, where a scale factor computed with a rounding
    // error could make some values fall just short and lose one in the cut. Misses are counted and
    // checked once, since an expectation per step could print up to two million failures.
    for (int64_t microns = 1; microns <= 2000000; ++microns) {
        lost += TLHconverter::toMicrons(Length(25400.0, static_cast<double>(microns))) != microns ? 1 : 0;
    }
    EXPECT_EQ(lost, 0);
}

// The core record is filled first, the client record is given old content, and one call converts
// the whole. Besides the lengths, the values are picked at the edges of the tables above: two
// enumerations with their silent lowest value, one id that moves down by one and one value that
// has to be reported.
TEST(MediaConversionTest, FolderRecordReplacesEveryListAndConvertsTheStyles) {
    FolderProperties core;
    core.minPacketWidth = Length(25400.0, 12.7);
    core.maxMarginWidth = Length(600.0, 0.5);
    core.minInterPageTimeInMs = 250;
    // One length already in microns and one at 600 per inch: 120000 stays as it is and -0.5
    // becomes -21.1666, cut to -21.
    core.restrictedCustomCrossFoldLengths = {Length(0.0, 120000.0), Length(600.0, -0.5)};
    // 9 lies beyond the listed units, of which tab-applicator, 3, is the last, so the client gets
    // -1 and a report.
    core.finishingUnits = {FinishingUnit{4, OptionalEnum<IMediaSystemTypes::FolderFinishingUnit>(true, 9)}};
    FoldingStyle style;
    style.id = 7;
    style.name = "A0";
    // -2 here and -1 on the next line are listed values, so they turn into -1 and 0 without a
    // report.
    style.titleBlockPosition = OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition>(true, -2);
    style.outputFaceUpDown = OptionalEnum<IMediaSystemTypes::OutputFaceUpDown>(true, -1);
    // 600 at 300 per inch is two inches, 50800 microns.
    style.titleBlockWidth = Length(300.0, 600.0);
    // Outbin ids move down by one, so 6 arrives as 5.
    style.compatibleOutbin = OptionalEnum<IMediaSystemTypes::OutbinId>(true, 6);
    core.foldingStyles = {style};
    core.supportsCustomFoldingStyle = true;
    core.diagnostics = {FolderDiagnostic{3, "jam"}};

    FolderPropertiesVrel client;
    // The old content is longer than the new in each of these three lists: 3 against 2, 2 against
    // 1 and 4 against 1. Appending would leave 5, 3 and 5 entries, and overwriting in place would
    // leave old ones at the end, so the checks below catch both.
    client.restrictedCustomCrossFoldLengths = {1, 2, 3};
    client.foldingStyles.resize(2);
    client.diagnostics.resize(4);
    // Starts before the conversion, so that the one report it makes is in reach of the check at
    // the end.
    LogCapture capture;
    TLHconverter::fromTLToVrel(core, client);

    EXPECT_EQ(client.minPacketWidth, 12);
    EXPECT_EQ(client.maxMarginWidth, 21);
    EXPECT_EQ(client.minInterPageTimeInMs, 250);
    EXPECT_EQ(client.restrictedCustomCrossFoldLengths, (std::vector<int64_t>{120000, -21}));
    // Sizes are asserted before an element is read, since indexing an empty vector is undefined
    // and the test has to stop first.
    ASSERT_EQ(client.finishingUnits.size(), 1u);
    EXPECT_EQ(client.finishingUnits[0].unit, -1);
    ASSERT_EQ(client.foldingStyles.size(), 1u);
    EXPECT_EQ(client.foldingStyles[0].name, "A0");
    EXPECT_EQ(client.foldingStyles[0].titleBlockPosition, -1);
    EXPECT_EQ(client.foldingStyles[0].outputFace, 0);
    EXPECT_EQ(client.foldingStyles[0].titleBlockWidth, 50800);
    EXPECT_EQ(client.foldingStyles[0].outbinId, 5);
    EXPECT_TRUE(client.supportsCustomFoldingStyles);
    ASSERT_EQ(client.diagnostics.size(), 1u);
    EXPECT_EQ(client.diagnostics[0].name, "jam");
    // The finishing unit 9 is the one unlisted value.
    EXPECT_EQ(takeAssertionTraces(capture, "Invalid value of IMediaSystemTypes::FolderFinishingUnit!"),
              (AssertionTraces{1, 1, 0}));
}

// Uses one client map for two conversions: the first has to drop the entry stale, and the second,
// from an empty core map, has to leave nothing. A conversion that merely merged would fail both
// checks.
TEST(MediaConversionTest, PropertyMapIsReplacedByNameAndText) {
    PropertyMap core;
    core["b"] = PropertyRecord("b", Versatype(true));
    // The braces keep the argument an int32_t; its text form is the decimal number, here -4, while
    // the bool above becomes true and not 1.
    core["a"] = PropertyRecord("a", Versatype(int32_t{-4}));
    PropertyMapVrel client{{"stale", "x"}};
    TLHconverter::fromTLToVrel(core, client);
    EXPECT_EQ(client, (PropertyMapVrel{{"a", "-4"}, {"b", "true"}}));
    TLHconverter::fromTLToVrel(PropertyMap(), client);
    EXPECT_TRUE(client.empty());
}

}  // namespace
