/*
 * Checks how the printer's job enums and conflict mask turn into text, and how a job type is read
 * back from text. The table tests run a range of raw numbers through one helper and compare the
 * whole list, so a missing, extra or swapped name shows up as a difference at its position. The
 * later tests cover prefixes, exact parsing, the step from queue type names to job types, and the
 * joining of mask bits. The tests share no state, so their order does not matter.
 */
#include "printer/jobs/records/JobTypesText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer/jobs/records/ConflictMask.h"
#include "printer/jobs/records/JobMediaTypes.h"

namespace {

using Tolvane::IJobQueueTypes;
using Tolvane::IJobTypes;
using Texts = std::vector<std::string>;

// The texts of first..last through OptionalEnum<E>::toString, valid or not.
template <class E>
Texts texts(int32_t first, int32_t last, const std::string& prefix = "") {
    // The valid flag alternates with the value: even numbers are marked valid and odd ones, -1
    // included, are not (-1 % 2 is -1). Names are expected at even and odd positions alike, so a
    // toString that looked at the flag would lose every second name.
    Texts out;
    for (int32_t v = first; v <= last; ++v) {
        out.push_back(OptionalEnum<E>(v % 2 == 0, v).toString(prefix));
    }
    return out;
}

// Every table, from one below its first value to one above its last: the
// values around a table give the empty text, never the fallback.
TEST(JobTypesTextTest, EveryTableNamesItsValuesAndNothingElse) {
    // The list starts at first, so the position of a text minus one is its enum value here:
    // JOB_CHANGED stands at position 2 and therefore has value 1. Inserting a name in the middle
    // shifts the number of each one after it.
    EXPECT_EQ(texts<IJobTypes::JobChangeType>(-1, 3),
              (Texts{"", "UNKNOWN_BY_TLH", "JOB_CHANGED", "JOB_DELETED", ""}));
    EXPECT_EQ(texts<IJobTypes::PageChangeType>(-1, 4),
              (Texts{"", "UNKNOWN_BY_TLH", "PAGE_ADDED", "PAGE_CHANGED", "PAGE_DELETED", ""}));
    // Values 0 to 33 have names and 34 has none. Interrupted, value 16, is the one name in mixed
    // case; the comparison is exact, so bringing it in line with its neighbours would change the
    // text that is produced.
    EXPECT_EQ(texts<IJobTypes::JobStatus>(-1, 34), (Texts{"",
                                                          "UNKNOWN_BY_TLH",
                                                          "CHECKING_DESTINATION",
                                                          "CONNECTED",
                                                          "WAITING_TO_DOWNLOAD",
                                                          "DOWNLOADING",
                                                          "WAITING_TO_SCAN",
                                                          "SCANNING",
                                                          "WAITING_TO_PROCESS",
                                                          "WAITING_TO_PRINT",
                                                          "WAITING_FOR_NEST",
                                                          "QUEUED_IN_ENGINE",
                                                          "PROCESSING",
                                                          "WAITING_TO_WRITE",
                                                          "WRITING",
                                                          "ON_HOLD",
                                                          "PAUSED",
                                                          "Interrupted",
                                                          "PREPARING_TO_PRINT",
                                                          "FINISHING",
                                                          "FOLDING",
                                                          "EJECTING",
                                                          "DRYING",
                                                          "PRINTING",
                                                          "PRINTING_IN_A_NEST",
                                                          "SERVICING",
                                                          "COLOR_CALIBRATION_PREPARING_TO_SCAN",
                                                          "COLOR_CALIBRATION_SCANNING",
                                                          "CONFLICT_BLOCKED",
                                                          "CANCELLING",
                                                          "WAITING_FOR_RETRIEVAL",
                                                          "COMPLETED",
                                                          "DELETING",
                                                          "DELETED",
                                                          "ROTATING",
                                                          ""}));
    EXPECT_EQ(texts<IJobTypes::JobCompletionStatus>(-1, 5),
              (Texts{"", "UNKNOWN_BY_TLH", "COMPLETION_STATUS_OK", "COMPLETION_STATUS_CANCELLED",
                     "COMPLETION_STATUS_FAILED", "COMPLETION_STATUS_CANCELLED_BY_JAM", ""}));
    EXPECT_EQ(texts<IJobTypes::RotationType>(-1, 6),
              (Texts{"", "UNKNOWN_BY_TLH", "ROTATION_AUTO", "ROTATION_0", "ROTATION_90", "ROTATION_180",
                     "ROTATION_270", ""}));
    EXPECT_EQ(texts<IJobTypes::PrivacyLevel>(-1, 5),
              (Texts{"", "UNKNOWN_BY_TLH", "PRIVACY_PUBLIC", "PRIVACY_DELETE", "PRIVACY_PERSONAL",
                     "PRIVACY_PIN", ""}));
    EXPECT_EQ(texts<IJobTypes::JobSource>(-1, 13),
              (Texts{"", "UNKNOWN_BY_TLH", "JOB_SOURCE_WEB", "JOB_SOURCE_IO", "JOB_SOURCE_SCANNER_EXTERNAL",
                     "JOB_SOURCE_SCANNER_BUILTIN", "JOB_SOURCE_INTERNAL", "JOB_SOURCE_CALIBRATION",
                     "JOB_SOURCE_CLOUD", "JOB_SOURCE_IPP", "JOB_SOURCE_USB", "JOB_SOURCE_MAIL",
                     "JOB_SOURCE_APPLICATION", "JOB_SOURCE_PRINTFROMNETWORK", ""}));
    // MAX_QUEUES, value 7, has a text like the real queue types, so the first value without a name
    // is 8.
    EXPECT_EQ(texts<IJobQueueTypes::QueueType>(-1, 8),
              (Texts{"", "UNKNOWN_BY_TLH", "GENERIC", "PRINT", "SCAN", "COPY", "DOWNLOAD", "UPLOAD",
                     "MAX_QUEUES", ""}));
    EXPECT_EQ(texts<IJobQueueTypes::JobQueueChangeType>(-1, 6),
              (Texts{"", "UNKNOWN_BY_TLH", "QUEUE_STATUS_CHANGED", "JOB_ADDED", "JOB_CHANGED", "JOB_MOVED",
                     "JOB_DELETED", ""}));
    EXPECT_EQ(texts<IJobQueueTypes::QueueStatus>(-1, 4),
              (Texts{"", "UNKNOWN_BY_TLH", "RUNNING", "PAUSED", "PAUSE_IN_PROGRESS", ""}));
    // Three different values have names that sound alike: UNKNOWN_BY_TLH is 0,
    // PRINT_QUALITY_UNDEFINED is 6 and PRINT_QUALITY_UNKNOWN is 7. They must not be merged.
    EXPECT_EQ(texts<PrintQuality>(-1, 8),
              (Texts{"", "UNKNOWN_BY_TLH", "PRINT_QUALITY_FAST", "PRINT_QUALITY_NORMAL", "PRINT_QUALITY_BEST",
                     "PRINT_QUALITY_AUTOSELECT", "PRINT_QUALITY_MARVELOUS", "PRINT_QUALITY_UNDEFINED",
                     "PRINT_QUALITY_UNKNOWN", ""}));
    EXPECT_EQ(texts<ColorMode>(-1, 4),
              (Texts{"", "UNKNOWN_BY_TLH", "COLOR", "GRAYSCALE", "BLACKANDWHITE", ""}));
    EXPECT_EQ(texts<PrintingOrder>(-1, 5), (Texts{"", "UNKNOWN_BY_TLH", "PRINT_DIRECT", "PRINT_REVERSE",
                                                  "FIRST_PAGE_ON_TOP", "LAST_PAGE_ON_TOP", ""}));
    EXPECT_EQ(texts<CollateType>(-1, 3),
              (Texts{"", "UNKNOWN_BY_TLH", "COLLATE_NONE", "COLLATE_DOCUMENT", ""}));
    EXPECT_EQ(texts<HoldReason>(-1, 12),
              (Texts{"", "UNKNOWN_BY_TLH", "HOLD_NONE", "HOLD_PREVIEW", "HOLD_ACCOUNTING", "HOLD_CONFLICT",
                     "HOLD_ATTENDED_MODE", "HOLD_STACKER_OPEN", "HOLD_RECOVERED_FROM_DISK", "HOLD_PRIVACY",
                     "HOLD_USER", "HOLD_MANUAL_RELEASE", "HOLD_MANUAL_SHEET_LOAD", ""}));
}

// The media tables spell their fallback "Unknown By TLH" with blanks, unlike the job tables with
// their capitals and underscores. Code that compares these texts has to keep the two spellings
// apart.
TEST(JobTypesTextTest, MediaNamesOfTheJobRecords) {
    // The digits in the names are not the enum values: Roll is 2, so Roll1 is 3 and Roll6 is 8.
    EXPECT_EQ(texts<IMediaSystemTypes::InputId>(-1, 13),
              (Texts{"", "Unknown By TLH", "Default", "Roll", "Roll1", "Roll2", "Roll3", "Roll4", "Roll5",
                     "Roll6", "ManualSheet", "Tray1", "Tray2", "Rigid", ""}));
    EXPECT_EQ(texts<IMediaSystemTypes::OutputId>(-1, 13),
              (Texts{"", "Unknown By TLH", "Default", "Stacker", "StackerAccessory", "Stacker3", "Stacker4",
                     "Basket", "TUR", "Folder", "Folder2", "Folder3", "Folder4", "GenericAccessory", ""}));
    // The two folding tables begin at -1 rather than 0, which is why their ranges start at -2.
    // Here -1 is the unknown value, 0 is user-defined and 1 is standard; in the next table 0 is
    // not-folded and user-defined moves to 1.
    EXPECT_EQ(texts<FoldingStyleType>(-2, 2), (Texts{"", "Unknown By TLH", "user-defined", "standard", ""}));
    EXPECT_EQ(texts<IMediaSystemTypes::FolderFoldingStyleConfig>(-2, 3),
              (Texts{"", "Unknown By TLH", "not-folded", "user-defined", "folder-selects", ""}));
}

TEST(JobTypesTextTest, APrefixGoesBeforeEveryNameButNotBeforeTheEmptyText) {
    // Value 3 has no name, so its text stays empty instead of becoming a bare "P_". A caller can
    // therefore still test for an empty result when it passes a prefix.
    EXPECT_EQ(texts<IJobTypes::JobChangeType>(0, 3, "P_"),
              (Texts{"P_UNKNOWN_BY_TLH", "P_JOB_CHANGED", "P_JOB_DELETED", ""}));
    // The prefix is put in front as it stands, with no separator added; a dot or a blank must be
    // part of the prefix itself.
    EXPECT_EQ(toString(HoldReasonUser, "x."), "x.HOLD_USER");
    EXPECT_EQ(toString(IJobQueueTypes::QueueStatusPaused, " "), " PAUSED");
}

// A match sets both the value and the valid flag; a miss returns false and leaves the output as it
// was. Case, a trailing blank and a missing prefix each cause a miss: "PRINT" with prefix "Q_" is
// not found, while "Q_PRINT" gives 1.
TEST(JobTypesTextTest, JobTypeIsReadFromItsExactName) {
    struct Row {
        std::string text;
        std::string prefix;
        bool found;
        int32_t value;
    };
    const Row rows[] = {
        {"UNKNOWN_BY_TLH", "", true, 0}, {"PRINT", "", true, 1},     {"SCAN", "", true, 2},
        {"COPY", "", true, 3},           {"DOWNLOAD", "", true, 4},  {"UPLOAD", "", true, 5},
        {"Q_PRINT", "Q_", true, 1},      {"print", "", false, 42},   {"PRINT ", "", false, 42},
        {"GENERIC", "", false, 42},      {"PRINT", "Q_", false, 42}, {"", "", false, 42},
    };
    for (const Row& row : rows) {
        // The start value 42 lies outside the job types 0 to 5, so a failed parse that wrote
        // anything to the value would be noticed.
        OptionalEnum<IJobTypes::Type> out(false, 42);
        EXPECT_EQ(Tolvane::fromString(out, row.text, row.prefix), row.found) << row.text;
        EXPECT_EQ(out.value, row.value) << row.text;
        EXPECT_EQ(out.valid, row.found) << row.text;
    }
}

// A queue's type name read back as a job type: the same names, other numbers.
TEST(JobTypesTextTest, QueueTypeNamesReadBackAsJobTypes) {
    struct Row {
        int32_t queueType;
        bool found;
        int32_t jobType;
    };
    // The numbers differ by one because GENERIC takes value 1 among the queue types: PRINT is
    // queue type 2 but job type 1. GENERIC (1) and MAX_QUEUES (7) have no job type of the same
    // name, so the seed -1 remains. Casting one enum to the other would give wrong types.
    const Row rows[] = {{0, true, 0}, {1, false, -1}, {2, true, 1}, {3, true, 2},
                        {4, true, 3}, {5, true, 4},   {6, true, 5}, {7, false, -1}};
    for (const Row& row : rows) {
        OptionalEnum<IJobTypes::Type> job(false, -1);
        const std::string name = OptionalEnum<IJobQueueTypes::QueueType>(true, row.queueType).toString("");
        EXPECT_EQ(Tolvane::fromString(job, name, ""), row.found) << name;
        EXPECT_EQ(job.value, row.jobType) << name;
    }
}

TEST(JobTypesTextTest, ConflictMaskJoinsTheNamesOfItsBits) {
    struct Row {
        uint64_t bits;
        std::string prefix;
        std::string expected;
    };
    // Names come out in rising bit order, joined by "|", and the prefix is repeated before each
    // name rather than put once at the front. Bit 0 is a named bit of its own, so a mask of 1
    // gives UNKNOWN_BY_TLH while a mask of 0 gives the empty text.
    const Row rows[] = {
        {0, "", ""},
        {1u << 0, "", "UNKNOWN_BY_TLH"},
        {(1u << 1) | (1u << 15), "", "CONFLICT_MEDIA_SOURCE|YCutterMinimumWaste"},
        {(1u << 1) | (1u << 15), "p.", "p.CONFLICT_MEDIA_SOURCE|p.YCutterMinimumWaste"},
        {(1u << 14) | (1u << 24), "", "CONFLICT_CONSUMABLES_NOT_READY|MediaSourceRequiresConfirmation"},
        {1u << 13, "", "CONFLICT_OUTPUT_CONSUMABLES_TABS"},
        {(1u << 19) | (1u << 20) | (1u << 21) | (1u << 22) | (1u << 23), "",
         "BorderlessUnsupported|MediaProtected|OutputRadiusInputUnsupported|MissingInkColorantsRequired|"
         "MediaSourceNotSelectable"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ConflictMask(row.bits).toString(row.prefix), row.expected) << row.bits;
    }
    // Bits above the set are dropped when it is built, and ignored when set by hand.
    ConflictMask high;
    // Bit 24 is the highest with a name, so bit 25 is the first one outside the set. Writing the
    // field directly bypasses the constructor's masking, which leaves toString to skip the bit.
    high.bits = uint64_t(1) << 25;
    EXPECT_EQ(high.toString(""), "");
    EXPECT_EQ(ConflictMask(uint64_t(1) << 30).bits, 0u);
}

}  // namespace
