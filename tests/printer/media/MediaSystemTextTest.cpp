/*
 * Checks the texts of the media enums and status sets from tables of rows: a number is turned into
 * its enum or set, rendered with a prefix and compared with the expected word. The rows hold plain
 * numbers and a function, so one loop can serve many types. The remaining tests cover how optional
 * values and sets treat their flag, and how texts are parsed back into cutter module values. No
 * state is shared between the tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "printer/media/CutterModuleStatusSet.h"
#include "printer/media/CuttingDeviceStatusSet.h"
#include "printer/media/DrawerStatusSet.h"
#include "printer/media/IMediaSystemStatus.h"
#include "printer/media/IMediaSystemTypes.h"
#include "printer/media/InputDeviceStatusSet.h"
#include "printer/media/MediaSystemText.h"
#include "printer/media/OutputDeviceStatusSet.h"
#include "printer/media/OutputDeviceText.h"

namespace {

using Types = IMediaSystemTypes;
using Status = IMediaSystemStatus;

// One table value rendered with a prefix; "" expected for values outside the table.
struct TextRow {
    const char* table;
    // Takes a plain number instead of an enum, so rows for different enum types fit into one
    // array.
    std::function<std::string(int32_t, const std::string&)> text;
    int32_t value;
    std::string prefix;
    std::string expected;
};

// Hides the enum type E behind a common signature: the number is cast to E, and that type selects
// the toString overload.
template <class E>
std::function<std::string(int32_t, const std::string&)> textOf() {
    return [](int32_t value, const std::string& prefix) { return toString(static_cast<E>(value), prefix); };
}

TEST(MediaSystemTextTest, TablesNameTheirValuesAndNothingElse) {
    // Several tables are tested at their edge: InputType 4 has a name and 5 gives an empty text. A
    // value outside the table stays empty even with a prefix, so 5 with "x" gives "" and not "x",
    // while -1 of OutputDeviceType is a named value and gives "xUnknown By TLH". For
    // FolderTitleBlockPosition the fallback is -2, because -1 already has the name unknown.
    const TextRow rows[] = {
        {"InputType", textOf<Types::InputType>(), -1, "", "Unknown By TLH"},
        {"InputType", textOf<Types::InputType>(), 4, "", "Multi-sheet-tray"},
        {"InputType", textOf<Types::InputType>(), 5, "", ""},
        {"InputType", textOf<Types::InputType>(), 5, "x", ""},
        {"MediaSystemStatus", textOf<MediaSystemStatus>(), 1, "", "not-initialized"},
        {"MediaSystemStatus", textOf<MediaSystemStatus>(), 7, "", "error"},
        {"MediaSystemStatus", textOf<MediaSystemStatus>(), 8, "", ""},
        {"MediaSystemStatus", textOf<MediaSystemStatus>(), 8, "x", ""},
        {"OutputDeviceType", textOf<Types::OutputDeviceType>(), -1, "x", "xUnknown By TLH"},
        {"OutputDeviceType", textOf<Types::OutputDeviceType>(), 2, "", "takeUpReel"},
        {"OutputDeviceType", textOf<Types::OutputDeviceType>(), 5, "", ""},
        {"OutputDeviceType", textOf<Types::OutputDeviceType>(), -2, "", ""},
        {"InstallationType", textOf<Types::InstallationType>(), 3, "", "service-installable"},
        {"InputId", textOf<Types::InputId>(), 12, "", "Rigid"},
        {"InputId", textOf<Types::InputId>(), 13, "", ""},
        {"InputDeviceUserReportedStatus", textOf<InputDeviceUserReportedStatus>(), 11, "", "OutOfmedia"},
        {"InputDeviceUserReportedStatus", textOf<InputDeviceUserReportedStatus>(), 25, "", ""},
        {"CuttingDeviceIdentifier", textOf<Status::CuttingDeviceIdentifier>(), 0, "", "HorizontalCutter0"},
        {"CuttingDeviceType", textOf<Status::CuttingDeviceType>(), 2, "", "x-y-axis"},
        {"CuttingDeviceState", textOf<Status::CuttingDeviceState>(), 0, "", "not-initialized"},
        {"CutterModuleState", textOf<Status::CutterModuleState>(), -1, "", "Unknown By TLH"},
        {"CutterModuleIdentifier", textOf<CutterModuleIdentifier>(), 1, "p:", "p:CutterModule1"},
        // The user-reported tables of cutters spell their fallback with a lower-case "by".
        {"CuttingDeviceUserReportedStatusValues", textOf<Status::CuttingDeviceUserReportedStatusValues>(), 0,
         "", "Unknown by TLH"},
        {"CuttingDeviceUserReportedStatusValues", textOf<Status::CuttingDeviceUserReportedStatusValues>(), 8,
         "", ""},
        {"CutterModuleUserReportedStatusValues", textOf<Status::CutterModuleUserReportedStatusValues>(), 0,
         "", "Unknown by TLH"},
        {"OutputId", textOf<Types::OutputId>(), 7, "", "TUR"},
        {"FolderFinishingUnit", textOf<Types::FolderFinishingUnit>(), 2, "", "a2-rotation"},
        {"FoldingStyleType", textOf<FoldingStyleType>(), 1, "", "standard"},
        {"FolderFoldingStyleConfig", textOf<Types::FolderFoldingStyleConfig>(), 2, "", "folder-selects"},
        {"FolderTitleBlockPosition", textOf<Types::FolderTitleBlockPosition>(), -2, "", "Unknown By TLH"},
        {"FolderTitleBlockPosition", textOf<Types::FolderTitleBlockPosition>(), -1, "", "unknown"},
        {"OutputDeviceUserReportedStatus", textOf<OutputDeviceUserReportedStatus>(), 0, "", "UNKNOWN_BY_TLH"},
        {"OutputDeviceUserReportedStatus", textOf<OutputDeviceUserReportedStatus>(), 4, "", "Deteached"},
        {"OutputDeviceUserReportedStatus", textOf<OutputDeviceUserReportedStatus>(), 25, "", ""},
    };
    for (const TextRow& row : rows) {
        EXPECT_EQ(row.text(row.value, row.prefix), row.expected) << row.table << " " << row.value;
    }
}

// An OptionalEnum renders its stored value whatever the flag; one built from
// a number outside the range holds (and prints) the unknown member.
TEST(MediaSystemTextTest, OptionalValuesRenderTheirValueAndOutOfRangeBecomesUnknown) {
    // The flag is false and the text is still roll, so callers that want to hide an invalid value
    // have to test the flag themselves.
    EXPECT_EQ(OptionalEnum<Types::InputType>(false, 0).toString(""), "roll");
    // 7 lies past the last output device type, so the object becomes invalid and holds the unknown
    // member instead of the 7.
    const OptionalEnum<Types::OutputDeviceType> outOfRange(7);
    EXPECT_FALSE(outOfRange.valid);
    EXPECT_EQ(outOfRange.toString(""), "Unknown By TLH");
    const OptionalEnum<Types::FolderTitleBlockPosition> position(4);
    EXPECT_FALSE(position.valid);
    // The unknown member is not the same number in every enum; for this one it is -2.
    EXPECT_EQ(position.value, -2);
    // Only the stored type counts: 3 is a folder even when flagged invalid, and 4 is not one even
    // when flagged valid.
    EXPECT_TRUE(isFolder(OptionalEnum<Types::OutputDeviceType>(false, 3)));
    EXPECT_FALSE(isFolder(OptionalEnum<Types::OutputDeviceType>(true, 4)));
}

// Bits are held in 64 bits so that the same row type serves every set, from the cutter modules
// with bits 1 and 2 to the output devices with bit 30.
struct SetRow {
    const char* set;
    std::function<std::string(uint64_t, const std::string&)> text;
    uint64_t bits;
    std::string prefix;
    std::string expected;
};

// Builds the set from the raw bits for each call, which hides the set type from the table in the
// same way as textOf does for enums.
template <class Set>
std::function<std::string(uint64_t, const std::string&)> setTextOf() {
    return [](uint64_t bits, const std::string& prefix) { return Set(bits).toString(prefix); };
}

TEST(MediaSystemTextTest, StatusSetsNameTheirBitsOrTheirEmptyWord) {
    // Names are joined with | from the lowest bit up, and the prefix goes in front of each name,
    // not just the first. 0x41 has bits 0 and 6, so the drawer gives Unknown By TLH|detected: bit
    // 0 has a text of its own. With no bit set, a set gives its own word, ok for cutters and
    // not-initialized for input and output devices, and this word takes the prefix too.
    const SetRow rows[] = {
        {"input", setTextOf<InputDeviceStatusSet>(), 0, "", "not-initialized"},
        {"input", setTextOf<InputDeviceStatusSet>(), 0, "p-", "p-not-initialized"},
        {"input", setTextOf<InputDeviceStatusSet>(), (1u << 1) | (1u << 3), "", "no-media|ready"},
        {"input", setTextOf<InputDeviceStatusSet>(), (1u << 1) | (1u << 3), "p-", "p-no-media|p-ready"},
        {"input", setTextOf<InputDeviceStatusSet>(), 1u << 27, "", "cable-disconnected"},
        {"drawer", setTextOf<DrawerStatusSet>(), 0, "", "not-installed"},
        {"drawer", setTextOf<DrawerStatusSet>(), 0x41, "", "Unknown By TLH|detected"},
        {"cutting", setTextOf<CuttingDeviceStatusSet>(), 0, "", "ok"},
        {"cutting", setTextOf<CuttingDeviceStatusSet>(), 0, "p-", "p-ok"},
        {"cutting", setTextOf<CuttingDeviceStatusSet>(), 1u << 5, "", "disabled"},
        {"cutter module", setTextOf<CutterModuleStatusSet>(), 0, "", "ok"},
        {"cutter module", setTextOf<CutterModuleStatusSet>(), 0x6, "", "hardware-error|module-not-present"},
        {"output", setTextOf<OutputDeviceStatusSet>(), 0, "", "not-initialized"},
        {"output", setTextOf<OutputDeviceStatusSet>(), (1u << 3) | (1u << 12), "", "ready|installed"},
        {"output", setTextOf<OutputDeviceStatusSet>(), 1u | (1u << 30), "",
         "Unknown By TLH|job-waiting-printed-pages-collected"},
        {"output", setTextOf<OutputDeviceStatusSet>(), 1u | (1u << 30), "p-",
         "p-Unknown By TLH|p-job-waiting-printed-pages-collected"},
    };
    for (const SetRow& row : rows) {
        EXPECT_EQ(row.text(row.bits, row.prefix), row.expected) << row.set << " " << row.bits;
    }
}

// The set flag plays no part in the text; an empty set is empty whether set or not.
TEST(MediaSystemTextTest, SetTextIgnoresTheSetFlag) {
    EXPECT_EQ(DrawerStatusSet().toString(""), "not-installed");
    OptionalBitset<31> unset;
    // Writing the bits directly leaves the flag as the default constructor set it. Bit 4 must
    // still be rendered as initializing.
    unset.bits = 1u << 4;
    EXPECT_EQ(OutputDeviceStatusSet(unset).toString(""), "initializing");
}

TEST(MediaSystemTextTest, CutterModuleParsersAcceptExactTextsOnly) {
    // The value is what the output must hold after the call: the parsed number if the text was
    // accepted, or the starting value 9 if it was refused.
    struct Row {
        std::string text;
        std::string prefix;
        bool accepted;
        int32_t value;
    };
    // Case and trailing blanks count, and a given prefix must be present in the text:
    // CutterModule0 with prefix "p:" is refused. The fallback text is accepted as well and gives
    // -1.
    const Row identifiers[] = {
        {"CutterModule1", "", true, 1},     {"Unknown By TLH", "", true, -1},
        {"cuttermodule1", "", false, 9},    {"CutterModule1 ", "", false, 9},
        {"p:CutterModule0", "p:", true, 0}, {"CutterModule0", "p:", false, 9},
    };
    for (const Row& row : identifiers) {
        // Starts as invalid with 9, a number that none of the accepted rows produces, so a refused
        // text that still changed the output would be seen.
        OptionalEnum<CutterModuleIdentifier> out(false, 9);
        EXPECT_EQ(fromString(out, row.text, row.prefix), row.accepted) << row.text;
        EXPECT_EQ(out.value, row.value) << row.text;
        EXPECT_EQ(out.valid, row.accepted) << row.text;
    }
    // The fallback of this table is spelled with a lower-case "by" and parses to 0; the spelling
    // used by the identifiers is refused here.
    const Row statuses[] = {
        {"Unknown by TLH", "", true, 0},
        {"NotPresent", "", true, 3},
        {"Unknown By TLH", "", false, 9},
        {"ready", "", false, 9},
    };
    for (const Row& row : statuses) {
        OptionalEnum<Status::CutterModuleUserReportedStatusValues> out(false, 9);
        EXPECT_EQ(fromString(out, row.text, row.prefix), row.accepted) << row.text;
        EXPECT_EQ(out.value, row.value) << row.text;
    }
}

}  // namespace
