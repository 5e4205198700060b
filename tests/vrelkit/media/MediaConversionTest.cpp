// The media conversions the client elements rely on: listed values pass
// without a trace, unlisted ones give the fallback with one assertion, the
// input-device set moves its upper bits, lengths become microns.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/jobs/Page2DSettingsVrelImpl.h"
#include "vrelkit/PrinterVrel/status/StatusConverter.h"
#include "vrelkit/core/ConversionRow.h"

namespace {

TEST_P(ConversionTest, GivesTheClientValue) {
    expectConversion(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Media, ConversionTest,
    ::testing::Values(
        ConversionRow{"input set: sensitive and cable dropped, uncuttable to 22",
                      [] {
                          return TLHconverter::fromTLToVrel(
                              InputDeviceStatusSet(bit(3) | bit(22) | bit(23) | bit(26) | bit(27)));
                      },
                      int64_t(bit(3) | bit(22) | bit(25)), ""},
        ConversionRow{"input set: bits 0-21 in place",
                      [] { return TLHconverter::fromTLToVrel(InputDeviceStatusSet(0x3FFFFF)); }, 0x3FFFFF,
                      ""},
        ConversionRow{"drawer set: round trip keeps bits 0-6",
                      [] {
                          const uint32_t client = TLHconverter::fromTLToVrel(DrawerStatusSet(0x7F));
                          const DrawerStatusSet back =
                              TLHconverter::fromVrelToTL<DrawerStatusSet>(uint64_t{client});
                          return int64_t(back.set ? back.bits : 0);
                      },
                      0x7F, ""},
        ConversionRow{
            "drawer set: client bits above 6 dropped",
            [] { return int64_t(TLHconverter::fromVrelToTL<DrawerStatusSet>(uint64_t{0xFF}).bits); }, 0x7F,
            ""},
        ConversionRow{"output set: all 31 bits",
                      [] { return TLHconverter::fromTLToVrel(OutputDeviceStatusSet(0x7FFFFFFF)); },
                      0x7FFFFFFF, ""},
        ConversionRow{"input id: default gives 0",
                      [] { return TLHconverter::fromTLToVrel(core<IMediaSystemTypes::InputId>(1)); }, 0, ""},
        ConversionRow{"input id: unknown gives -1 silently",
                      [] { return TLHconverter::fromTLToVrel(core<IMediaSystemTypes::InputId>(0)); }, -1, ""},
        ConversionRow{"input id: 13 gives -1 with an assertion",
                      [] { return TLHconverter::fromTLToVrel(core<IMediaSystemTypes::InputId>(13)); }, -1,
                      "Invalid value of IMediaSystemTypes::InputId!"},
        ConversionRow{"input type: -1 listed",
                      [] { return TLHconverter::fromTLToVrel(core<IMediaSystemTypes::InputType>(-1)); }, -1,
                      ""},
        ConversionRow{"language: -1 gives -1",
                      [] { return TLHconverter::fromTLToVrel(core<ITolvane::Language>(-1)); }, -1, ""},
        ConversionRow{"language: no value gives -1",
                      [] { return TLHconverter::fromTLToVrel(core<ITolvane::Language>(-2)); }, -1, ""},
        ConversionRow{"language: sv_SE gives 16",
                      [] { return TLHconverter::fromTLToVrel(core<ITolvane::Language>(15)); }, 16, ""},
        ConversionRow{"language: 16 unlisted",
                      [] { return TLHconverter::fromTLToVrel(core<ITolvane::Language>(16)); }, -1,
                      "Invalid value of ITolvane::Language!"},
        ConversionRow{
            "input user status: formatted message",
            [] { return TLHconverter::fromTLToVrel(core<InputDeviceUserReportedStatus>(25)); }, 0,
            formattedAssertText("Error: TLHconverter, not valid input device user reported status")},
        ConversionRow{"outbin id: pass-through tray gives 7",
                      [] { return TLHconverter::fromTLToVrel(core<IMediaSystemTypes::OutbinId>(8)); }, 7, ""},
        ConversionRow{
            "title block: -2 gives -1",
            [] { return TLHconverter::fromTLToVrel(core<IMediaSystemTypes::FolderTitleBlockPosition>(-2)); },
            -1, ""},
        ConversionRow{
            "output face: -1 gives 0",
            [] { return TLHconverter::fromTLToVrel(core<IMediaSystemTypes::OutputFaceUpDown>(-1)); }, 0, ""},
        ConversionRow{"cutter module id: 2 unlisted",
                      [] { return TLHconverter::fromTLToVrel(core<CutterModuleIdentifier>(2)); }, -1,
                      "Invalid value of CutterModuleIdentifier!"},
        ConversionRow{"severity: error gives 2",
                      [] {
                          return TLHconverter::fromTLToVrel(
                              core<ISeverityUserReportedStatus::SeverityUserReportedStatus>(3));
                      },
                      2, ""}),
    rowName);

struct LengthCase {
    double unitsPerInch;
    double value;
    int64_t microns;
    double micronsReal;
};

TEST(MediaConversionTest, LengthsBecomeMicronsTruncatedTowardZero) {
    const LengthCase cases[] = {
        {600.0, 600.0, 25400, 25400.0}, {0.0, 7.5, 7, 7.5},           {25400.0, 12.7, 12, 12.7},
        {600.0, 0.5, 21, 21.1666},      {600.0, -0.5, -21, -21.1666}, {0.0, -12.7, -12, -12.7},
        {300.0, 600.0, 50800, 50800.0},
    };
    for (const LengthCase& c : cases) {
        const Length length(c.unitsPerInch, c.value);
        EXPECT_EQ(TLHconverter::toMicrons(length), c.microns) << c.unitsPerInch << " " << c.value;
        EXPECT_NEAR(TLHconverter::toMicronsReal(length), c.micronsReal, 1e-3)
            << c.unitsPerInch << " " << c.value;
    }
}

// Whole numbers of units come out exact, in the real form too; the page
// sizes of the job model use the same conversion (never below 0).
TEST(MediaConversionTest, WholeLengthsKeepEveryMicron) {
    struct ExactCase {
        double unitsPerInch;
        double value;
        double micronsReal;
        int64_t microns;
        uint64_t pageMicrons;
    };
    const ExactCase cases[] = {
        {25400.0, 60000.0, 60000.0, 60000, 60000}, {25400.0, 914000.0, 914000.0, 914000, 914000},
        {1.0, 1.0, 25400.0, 25400, 25400},         {254.0, 127.0, 12700.0, 12700, 12700},
        {0.0, 60000.0, 60000.0, 60000, 60000},     {25400.0, -15000.0, -15000.0, -15000, 0},
        {25400.0, 59999.5, 59999.5, 59999, 59999},
    };
    for (const ExactCase& c : cases) {
        const Length length(c.unitsPerInch, c.value);
        EXPECT_EQ(TLHconverter::toMicronsReal(length), c.micronsReal) << c.value << "@" << c.unitsPerInch;
        EXPECT_EQ(TLHconverter::toMicrons(length), c.microns) << c.value << "@" << c.unitsPerInch;
        EXPECT_EQ(Tolvane::Page2DSettingsVrelImpl::microns(length), c.pageMicrons)
            << c.value << "@" << c.unitsPerInch;
    }
    int64_t lost = 0;
    for (int64_t microns = 1; microns <= 2000000; ++microns) {
        lost += TLHconverter::toMicrons(Length(25400.0, static_cast<double>(microns))) != microns ? 1 : 0;
    }
    EXPECT_EQ(lost, 0);
}

TEST(MediaConversionTest, FolderRecordReplacesEveryListAndConvertsTheStyles) {
    FolderProperties core;
    core.minPacketWidth = Length(25400.0, 12.7);
    core.maxMarginWidth = Length(600.0, 0.5);
    core.minInterPageTimeInMs = 250;
    core.restrictedCustomCrossFoldLengths = {Length(0.0, 120000.0), Length(600.0, -0.5)};
    core.finishingUnits = {FinishingUnit{4, OptionalEnum<IMediaSystemTypes::FolderFinishingUnit>(true, 9)}};
    FoldingStyle style;
    style.id = 7;
    style.name = "A0";
    style.titleBlockPosition = OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition>(true, -2);
    style.outputFaceUpDown = OptionalEnum<IMediaSystemTypes::OutputFaceUpDown>(true, -1);
    style.titleBlockWidth = Length(300.0, 600.0);
    style.compatibleOutbin = OptionalEnum<IMediaSystemTypes::OutbinId>(true, 6);
    core.foldingStyles = {style};
    core.supportsCustomFoldingStyle = true;
    core.diagnostics = {FolderDiagnostic{3, "jam"}};

    FolderPropertiesVrel client;
    client.restrictedCustomCrossFoldLengths = {1, 2, 3};
    client.foldingStyles.resize(2);
    client.diagnostics.resize(4);
    LogCapture capture;
    TLHconverter::fromTLToVrel(core, client);

    EXPECT_EQ(client.minPacketWidth, 12);
    EXPECT_EQ(client.maxMarginWidth, 21);
    EXPECT_EQ(client.minInterPageTimeInMs, 250);
    EXPECT_EQ(client.restrictedCustomCrossFoldLengths, (std::vector<int64_t>{120000, -21}));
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

TEST(MediaConversionTest, PropertyMapIsReplacedByNameAndText) {
    PropertyMap core;
    core["b"] = PropertyRecord("b", Versatype(true));
    core["a"] = PropertyRecord("a", Versatype(int32_t{-4}));
    PropertyMapVrel client{{"stale", "x"}};
    TLHconverter::fromTLToVrel(core, client);
    EXPECT_EQ(client, (PropertyMapVrel{{"a", "-4"}, {"b", "true"}}));
    TLHconverter::fromTLToVrel(PropertyMap(), client);
    EXPECT_TRUE(client.empty());
}

}  // namespace
