// The schema converter's job, queue and consumption conversions of both
// generations: the tables where the generations differ, the fallbacks of
// unlisted codes with their assertion, the conflict sets and the
// consumption lists.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "WS/schema/WSSchemaConverter.h"
#include "WS/transport/SoapSession.h"
#include "support/LogCapture.h"

namespace {

using Tolvane::IJobQueueTypes;
using Tolvane::IJobTypes;

// The assertion lines are expected to carry this name in parentheses, as "(printer-9)"; assertsOf
// searches for exactly that form.
const std::string kPrinter = "printer-9";

// Assertion lines of one conversion: TLAssert lines (without their warning
// echo) and "(ASSERT) " records, each naming the printer.
struct Asserts {
    size_t lines = 0;
    size_t records = 0;
    // Starts true and so stays true when nothing asserted; it means something only together with a
    // count above zero.
    bool namePrinter = true;
    // Holds lines and records alike, in the order captured, so one assertion normally leaves two
    // entries.
    std::vector<std::string> texts;
};

// Runs the conversion under its own capture, flushes, then sorts what was logged. The capture is
// local, so the counts belong to this one conversion and not to an earlier row.
Asserts assertsOf(const std::function<void()>& convert) {
    LogCapture capture;
    convert();
    LogCapture::flushPending();
    Asserts out;
    for (const std::string& line : capture.texts()) {
        // The warning echo carries the same assertion text; without the second condition one
        // assertion would count twice.
        const bool assertLine = line.find("TLAssert, ASSERTION FAILED: ") != std::string::npos &&
                                line.find("(WARNING)") == std::string::npos;
        const bool record = line.find("(ASSERT) ") != std::string::npos;
        // The flags add as 0 or 1, which keeps the two counts separate.
        out.lines += assertLine;
        out.records += record;
        if (assertLine || record) {
            // Once one assertion lacks the printer's name the flag stays false, whatever the later
            // ones contain.
            out.namePrinter = out.namePrinter && line.find("(" + kPrinter + ")") != std::string::npos;
            out.texts.push_back(line);
        }
    }
    return out;
}

// First-generation codes reach the converter as a SchemaCode around a plain integer, so a row can
// pass any number, listed or not. E only selects the overload and has to be given explicitly.
template <class E>
SchemaCode<E> code1(int value) {
    return SchemaCode<E>{value};
}

// One conversion: its value, and whether it asserted once (with that text).
struct Row {
    const char* name;
    // Kept as a function so that check() can run it inside a capture. Every result is reduced to
    // OptionalEnum<int>, which lets rows of different enumerations share one array.
    std::function<OptionalEnum<int>()> convert;
    int32_t expected;
    // The words expected right after "not valid " in the message, not the whole message.
    const char* assertion;  // nullptr: none
};

// Adapts a conversion to the common row type. The rows must name E themselves, because it cannot
// be deduced from a lambda passed as a std::function.
template <class E>
std::function<OptionalEnum<int>()> as(std::function<OptionalEnum<E>()> f) {
    // Captured by copy, since the returned function is called long after the parameter f is gone.
    return [f] {
        const OptionalEnum<E> r = f();
        return OptionalEnum<int>(r.valid, r.value);
    };
}

// Runs one row and compares its value, its validity and its logging. The row name is put on the
// trace, so a failure in this shared code still tells which row caused it.
void check(const Row& row) {
    SCOPED_TRACE(row.name);
    OptionalEnum<int> result;
    const Asserts a = assertsOf([&] { result = row.convert(); });
    // Required of the fallback rows as well: an unlisted code gives a valid result holding the
    // fallback value.
    EXPECT_TRUE(result.valid);
    EXPECT_EQ(result.value, row.expected);
    // A listed code must log neither form of an assertion. The sum is 0 only if both counts are.
    if (row.assertion == nullptr) {
        EXPECT_EQ(a.lines + a.records, 0u);
        return;
    }
    // One unlisted code leaves exactly one line and one record. Both are then in a.texts, and the
    // loop below requires the full message in each.
    EXPECT_EQ(a.lines, 1u);
    EXPECT_EQ(a.records, 1u);
    EXPECT_TRUE(a.namePrinter);
    for (const std::string& text : a.texts) {
        EXPECT_NE(text.find(std::string("Error: fromSchemaToTL in the Web Service system, not valid ") +
                            row.assertion),
                  std::string::npos)
            << text;
    }
}

}  // namespace

TEST(JobSchemaConverterTest, FirstGenerationTables) {
    using namespace soap10;
    // The codes are written as numbers and the row names tell what they stand for. Rows with a
    // null assertion are listed codes; the others check the fallback and the message.
    const Row rows[] = {
        {"hold reason StackerOpen", as<HoldReason>([] {
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__JobHoldReason>(8), kPrinter);
         }),
         HoldReasonStackerOpen, nullptr},
        {"hold reason RecoveredFromDisk", as<HoldReason>([] {
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__JobHoldReason>(5), kPrinter);
         }),
         HoldReasonRecoveredFromDisk, nullptr},
        {"hold reason unlisted", as<HoldReason>([] {
             // 10 is not listed, while 8 and 5 above are; the result is the model's unknown value
             // plus an assertion.
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__JobHoldReason>(10), kPrinter);
         }),
         HoldReasonUnknownByTLH, "job hold reason value"},
        {"job status Processing", as<IJobTypes::JobStatus>([] {
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__JobStatusEnum>(7), kPrinter);
         }),
         IJobTypes::JobStatusProcessing, nullptr},
        {"job status QueuedInEngine", as<IJobTypes::JobStatus>([] {
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__JobStatusEnum>(27), kPrinter);
         }),
         IJobTypes::JobStatusQueuedInEngine, nullptr},
        {"job status ConflictBlocked", as<IJobTypes::JobStatus>([] {
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__JobStatusEnum>(13), kPrinter);
         }),
         IJobTypes::JobStatusConflictBlocked, nullptr},
        {"job status unlisted (28 values)", as<IJobTypes::JobStatus>([] {
             // One past the end: 28 values occupy codes 0 to 27, and 27 is the QueuedInEngine row
             // above.
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__JobStatusEnum>(28), kPrinter);
         }),
         IJobTypes::JobStatusUnknownByTLH, "job status value"},
        {"queue type Download (no Copy)", as<IJobQueueTypes::QueueType>([] {
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__JobQueueType>(3), kPrinter);
         }),
         IJobQueueTypes::QueueTypeDownload, nullptr},
        {"queue type MaxQueues", as<IJobQueueTypes::QueueType>([] {
             // MaxQueues is converted like any other listed value; it is not treated as out of
             // range.
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__JobQueueType>(5), kPrinter);
         }),
         IJobQueueTypes::QueueTypeMaxQueues, nullptr},
        {"queue status PauseInProgress", as<IJobQueueTypes::QueueStatus>([] {
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__JobQueueStatusFlag>(2), kPrinter);
         }),
         IJobQueueTypes::QueueStatusPauseInProgress, nullptr},
        {"queue status unlisted reads as running", as<IJobQueueTypes::QueueStatus>([] {
             // This fallback is an ordinary status, so the assertion is the only sign that the
             // code was unlisted. The second generation gives the unknown value for the same code
             // 3, so the two fallbacks must not be merged.
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__JobQueueStatusFlag>(3), kPrinter);
         }),
         IJobQueueTypes::QueueStatusRunning, "job queue status value"},
        {"rotation Auto", as<IJobTypes::RotationType>([] {
             // Rotation codes are not consecutive positions: a right angle is 90 and Auto is 271.
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__Rotation>(271), kPrinter);
         }),
         IJobTypes::RotationTypeAuto, nullptr},
        {"rotation 90", as<IJobTypes::RotationType>([] {
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__Rotation>(90), kPrinter);
         }),
         IJobTypes::RotationType90, nullptr},
        {"rotation code 1", as<IJobTypes::RotationType>([] {
             // 1 would be inside a table indexed by position, but here it matches no listed
             // rotation and must fall back.
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__Rotation>(1), kPrinter);
         }),
         IJobTypes::RotationTypeUnknownByTLH, "rotation"},
        {"source Application", as<IJobTypes::JobSource>([] {
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__JobSource>(10), kPrinter);
         }),
         IJobTypes::JobSourceApplication, nullptr},
        {"source 11 (no PrintFromNetwork)", as<IJobTypes::JobSource>([] {
             // 10 is still listed in this generation and 11 is not. PrintFromNetwork exists in the
             // second generation's table, so using that table here would hide the unlisted code.
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__JobSource>(11), kPrinter);
         }),
         IJobTypes::JobSourceUnknownByTLH, "job source"},
        {"completion 3 (no CancelledByJam)", as<IJobTypes::JobCompletionStatus>([] {
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__JobCompletionStatusEnum>(3), kPrinter);
         }),
         IJobTypes::JobCompletionStatusUnknownByTLH, "job completion status value"},
        {"print quality Best", as<PrintQuality>([] {
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__PrintQuality>(2), kPrinter);
         }),
         PrintQualityBest, nullptr},
        {"privacy Pin", as<IJobTypes::PrivacyLevel>([] {
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__PrivacyLevel>(3), kPrinter);
         }),
         IJobTypes::PrivacyLevelPin, nullptr},
        {"printing order unlisted", as<PrintingOrder>([] {
             // A negative code must be caught as well as one that is too large, or it would index
             // before the start of a table.
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__PrintingOrder>(-1), kPrinter);
         }),
         PrintingOrderUnknownByTLH, "job printing order value"},
        {"collate Document", as<CollateType>([] {
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__CollateType>(1), kPrinter);
         }),
         CollateTypeDocument, nullptr},
        {"folding style unlisted", as<FoldingStyleType>([] {
             // 2 is unlisted for the folding style but is FolderSelects for the folding style
             // config below. The two enumerations have separate tables, and the assertion texts
             // differ too.
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__FoldingStyle>(2), kPrinter);
         }),
         FoldingStyleTypeUnknownByTLH, "folding style"},
        {"folding style config FolderSelects", as<IMediaSystemTypes::FolderFoldingStyleConfig>([] {
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__FoldingStyleConfig>(2), kPrinter);
         }),
         IMediaSystemTypes::FolderFoldingStyleConfigFolderSelects, nullptr},
        {"folding style config unlisted", as<IMediaSystemTypes::FolderFoldingStyleConfig>([] {
             return qmowsConverter::fromSchemaToTL(code1<qmowsns24__FoldingStyleConfig>(3), kPrinter);
         }),
         IMediaSystemTypes::FolderFoldingStyleConfigUnknownByTLH, "folding style config"},
    };
    for (const Row& row : rows) {
        check(row);
    }
}

// The second generation passes its enumerators directly, without the SchemaCode wrapper. An
// integer is cast only where a row needs a code that has no enumerator.
TEST(JobSchemaConverterTest, SecondGenerationTables) {
    using namespace soap20;
    const Row rows[] = {
        {"job status Rotating", as<IJobTypes::JobStatus>([] {
             return qmowsConverter::fromSchemaToTL(qmows2ns__JobStatusEnumValues__Rotating, kPrinter);
         }),
         IJobTypes::JobStatusRotating, nullptr},
        {"job status Connected", as<IJobTypes::JobStatus>([] {
             return qmowsConverter::fromSchemaToTL(qmows2ns__JobStatusEnumValues__Connected, kPrinter);
         }),
         IJobTypes::JobStatusConnected, nullptr},
        {"job status WaitingToPrint", as<IJobTypes::JobStatus>([] {
             return qmowsConverter::fromSchemaToTL(qmows2ns__JobStatusEnumValues__WaitingToPrint, kPrinter);
         }),
         IJobTypes::JobStatusWaitingToPrint, nullptr},
        {"job status Deleted", as<IJobTypes::JobStatus>([] {
             return qmowsConverter::fromSchemaToTL(qmows2ns__JobStatusEnumValues__Deleted, kPrinter);
         }),
         IJobTypes::JobStatusDeleted, nullptr},
        {"job status unlisted", as<IJobTypes::JobStatus>([] {
             return qmowsConverter::fromSchemaToTL(static_cast<qmows2ns__JobStatusEnumValues>(33), kPrinter);
         }),
         IJobTypes::JobStatusUnknownByTLH, "job status value"},
        {"hold reason StackerOpen", as<HoldReason>([] {
             return qmowsConverter::fromSchemaToTL(qmows2ns__JobHoldReasonValues__StackerOpen, kPrinter);
         }),
         HoldReasonStackerOpen, nullptr},
        {"hold reason ManualSheetLoad", as<HoldReason>([] {
             return qmowsConverter::fromSchemaToTL(qmows2ns__JobHoldReasonValues__ManualSheetLoad, kPrinter);
         }),
         HoldReasonManualSheetLoad, nullptr},
        {"queue type Copy", as<IJobQueueTypes::QueueType>([] {
             return qmowsConverter::fromSchemaToTL(qmows2ns__JobQueueTypeValues__Copy, kPrinter);
         }),
         IJobQueueTypes::QueueTypeCopy, nullptr},
        {"queue status unlisted", as<IJobQueueTypes::QueueStatus>([] {
             // Code 3 again, as in the first generation, but here it becomes the unknown value
             // instead of running.
             return qmowsConverter::fromSchemaToTL(static_cast<qmows2ns__JobQueueStatusFlagValues>(3),
                                                   kPrinter);
         }),
         IJobQueueTypes::QueueStatusUnknownByTLH, "job queue status value"},
        {"rotation Auto", as<IJobTypes::RotationType>([] {
             return qmowsConverter::fromSchemaToTL(qmows2ns__JobRotationValues__Auto, kPrinter);
         }),
         IJobTypes::RotationTypeAuto, nullptr},
        {"rotation 270", as<IJobTypes::RotationType>([] {
             return qmowsConverter::fromSchemaToTL(qmows2ns__JobRotationValues__270, kPrinter);
         }),
         IJobTypes::RotationType270, nullptr},
        {"print quality UNDEFINED", as<PrintQuality>([] {
             // UNDEFINED is a listed value with a model value of its own, so it converts without
             // an assertion; it is not the fallback for unlisted codes.
             return qmowsConverter::fromSchemaToTL(qmows2ns__PrintQualityValues__UNDEFINED, kPrinter);
         }),
         PrintQualityUndefined, nullptr},
        {"print quality AUTOSELECT", as<PrintQuality>([] {
             return qmowsConverter::fromSchemaToTL(qmows2ns__PrintQualityValues__AUTOSELECT, kPrinter);
         }),
         PrintQualityAutoselect, nullptr},
        {"source PrintFromNetwork", as<IJobTypes::JobSource>([] {
             return qmowsConverter::fromSchemaToTL(qmows2ns__JobSourceValues__PrintFromNetwork, kPrinter);
         }),
         IJobTypes::JobSourcePrintFromNetwork, nullptr},
        {"completion CancelledByJam", as<IJobTypes::JobCompletionStatus>([] {
             // The first-generation table lacks this completion status, which is why its code 3
             // falls back there.
             return qmowsConverter::fromSchemaToTL(qmows2ns__JobCompletionStatusEnumValues__CancelledByJam,
                                                   kPrinter);
         }),
         IJobTypes::JobCompletionStatusCancelledByJam, nullptr},
        {"folding style Standard", as<FoldingStyleType>([] {
             return qmowsConverter::fromSchemaToTL(qmows2ns__FoldingStyleTypeValues__Standard, kPrinter);
         }),
         FoldingStyleTypeStandard, nullptr},
    };
    for (const Row& row : rows) {
        check(row);
    }
}

// Conflicts arrive in two forms: the first generation sends a list of flag texts, the second a
// single code. Both end as a ConflictMask with one bit per conflict, but they treat unlisted input
// differently.
TEST(JobSchemaConverterTest, ConflictSets) {
    SoapSession context(1000000);
    struct List {
        std::vector<std::string> flags;
        uint64_t bits;
        size_t asserts;
    };
    // A repeated flag sets its bit once, so MediaType twice gives 1 << 2 = 4, and "None"
    // contributes no bit. MediaSource and ConsumablesNotReady combine to 2 + 16384 = 16386. An
    // empty list gives no bits and no assertion.
    const List lists[] = {
        {{"None", "MediaType", "MediaType"}, uint64_t(1) << 2, 0},
        {{"MediaSource", "ConsumablesNotReady"}, (uint64_t(1) << 1) | (uint64_t(1) << 14), 0},
        {{}, 0, 0},
        {{"Plaid", "OutputFull"}, uint64_t(1) << 9, 1},  // the unlisted flag adds nothing
    };
    for (const List& l : lists) {
        soap10::qmowsns24__ConflictMask mask;
        mask.ConflictFlag = l.flags;
        ConflictMask result;
        const Asserts a =
            assertsOf([&] { result = qmowsConverter::fromSchemaToTL(context.soap(), mask, kPrinter); });
        // Holds for the empty list too: a mask without conflicts is still a set mask.
        EXPECT_TRUE(result.set);
        EXPECT_EQ(result.bits, l.bits) << l.flags.size();
        // Only assertion lines are compared here; records and the printer's name are covered by
        // the other tests.
        EXPECT_EQ(a.lines, l.asserts);
    }

    struct Flag {
        soap20::qmows2ns__JobConflictFlagValues code;
        uint64_t bits;
        size_t asserts;
    };
    // Both thickness flags give bit 0 without an assertion, while the unlisted code 26 gives the
    // same bit with one. The bits alone cannot tell them apart, hence the asserts column. An
    // unlisted text in the list form above adds no bit at all.
    const Flag flags[] = {
        {soap20::qmows2ns__JobConflictFlagValues__MediaType, uint64_t(1) << 2, 0},
        {soap20::qmows2ns__JobConflictFlagValues__OutputFull, uint64_t(1) << 9, 0},
        {soap20::qmows2ns__JobConflictFlagValues__MediaSourceRequiresConfirmation, uint64_t(1) << 24, 0},
        {soap20::qmows2ns__JobConflictFlagValues__MediaThickness, 1, 0},
        {soap20::qmows2ns__JobConflictFlagValues__OutputThickness, 1, 0},
        {static_cast<soap20::qmows2ns__JobConflictFlagValues>(26), 1, 1},
    };
    for (const Flag& f : flags) {
        ConflictMask result;
        const Asserts a = assertsOf([&] { result = qmowsConverter::fromSchemaToTL(f.code, kPrinter); });
        EXPECT_TRUE(result.set);
        EXPECT_EQ(result.bits, f.bits) << f.code;
        EXPECT_EQ(a.lines, f.asserts) << f.code;
    }
}

TEST(JobSchemaConverterTest, FirstGenerationInkConsumption) {
    SoapSession context(1000000);
    struct Item {
        const char* colour;
        const char* value;
        const char* unit;
        bool colourValid;
        int32_t colourValue;
        int32_t millilitres;
        int32_t picolitres;
    };
    // A millilitre is 1000000000 picolitres, so 1200000000 pl becomes 1 ml and 200000000 pl. 2.5 l
    // is 2500 ml, and 3 cc is 3 ml. "W" is no volume and leaves both amounts 0, yet the colour of
    // that item is kept. For "Plaid" it is the colour that is invalid while the amount still
    // converts.
    const Item items[] = {
        {"Fixer", "2.5", "l", true, ITolvane::ColorFixer, 2500, 0},
        {"Cyan", "0.75", "ml", true, ITolvane::ColorCyan, 0, 0},
        {"Undefined", "1200000000", "pl", true, ITolvane::ColorUndefined, 1, 200000000},
        {"Plaid", "3", "cc", false, ITolvane::ColorUnknownByTLH, 3, 0},
        {"Black", "3", "W", true, ITolvane::ColorBlack, 0, 0},
    };
    soap10::qmowsns24__InkCollectionConsumption list;
    std::vector<std::string> names;
    // Created at full size, because the list will hold pointers into this vector and growing it
    // later would move the elements.
    std::vector<soap10::qmowsns15__Volume> amounts(std::size(items));
    // Reserved so that push_back does not reallocate the strings.
    names.reserve(std::size(items));
    for (size_t i = 0; i < std::size(items); ++i) {
        names.push_back(items[i].colour);
        amounts[i].Value = items[i].value;
        amounts[i].Unit = items[i].unit;
    }
    // The pointers are taken only in this second loop, once both vectors are complete. The list
    // copies each item, but the pointers inside still lead to names and amounts, which must
    // therefore outlive the conversion.
    for (size_t i = 0; i < std::size(items); ++i) {
        soap10::qmowsns24__InkConsumption item;
        item.InkName = &names[i];
        item.Amount = &amounts[i];
        list.InkConsumption.push_back(item);
    }
    std::vector<InkConsumption> result;
    const Asserts a =
        assertsOf([&] { result = qmowsConverter::fromSchemaToTL(context.soap(), list, kPrinter); });
    // Items with an unlisted colour or unit are kept, in their original order. The check is fatal
    // because the loop below indexes result by the size of items.
    ASSERT_EQ(result.size(), std::size(items));
    for (size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(items[i].colour);
        // Unlike the enumeration tables above, an unlisted ink colour is reported as not valid,
        // along with the unknown value.
        EXPECT_EQ(result[i].colour.valid, items[i].colourValid);
        EXPECT_EQ(result[i].colour.value, items[i].colourValue);
        EXPECT_EQ(result[i].amount.millilitres, items[i].millilitres);
        EXPECT_EQ(result[i].amount.picolitres, items[i].picolitres);
    }
    // One assertion for the unlisted colour, one for the unit that is no volume.
    ASSERT_EQ(a.lines, 2u);
    EXPECT_EQ(a.records, 2u);
    EXPECT_TRUE(a.namePrinter);
    // Counts the captured texts that contain the message. The comparison applies to the result of
    // find, so each text adds 0 or 1.
    auto mentions = [&](const std::string& message) {
        size_t n = 0;
        for (const std::string& text : a.texts) {
            n += text.find("Error: fromSchemaToTL in the Web Service system, not valid " + message) !=
                 std::string::npos;
        }
        return n;
    };
    EXPECT_EQ(mentions("inkcolor"), 2u);  // its line and its record
    // Again a line and a record. Together with the two for the colour this accounts for all four
    // captured texts.
    EXPECT_EQ(mentions("ink amount volume unit"), 2u);
    // An empty collection gives an empty result. This call runs outside assertsOf, so only its
    // value is checked.
    EXPECT_TRUE(qmowsConverter::fromSchemaToTL(context.soap(), soap10::qmowsns24__InkCollectionConsumption(),
                                               kPrinter)
                    .empty());
}

// Texts and amounts are copied as they are, with no code to look up, so these overloads take
// neither a soap context nor a printer name and there is nothing to capture.
TEST(JobSchemaConverterTest, MediaConsumptionIsCopied) {
    std::string id = "bond-80";
    std::string vendor = "ZV";
    // A zero that is present, to compare with an absent amount: both come out as 0.0, so the
    // result does not tell them apart.
    double square = 0.0;
    double linear = 12.5;
    soap20::qmows2ns__MediaCollectionConsumption two;
    soap20::qmows2ns__MediaConsumption full;
    // The schema object only points at these locals; they have to stay alive until the conversion
    // has run.
    full.PaperId = &id;
    full.PaperVendor = &vendor;
    full.SquareAmount = &square;
    full.LinearAmount = &linear;
    two.MediaConsumption.push_back(full);
    two.MediaConsumption.push_back(soap20::qmows2ns__MediaConsumption());  // every element absent
    const std::vector<MediaConsumption> r2 = qmowsConverter::fromSchemaToTL(two);
    // Fatal on a wrong size, since the next two checks index the result.
    ASSERT_EQ(r2.size(), 2u);
    EXPECT_EQ(r2[0], (MediaConsumption{"bond-80", "ZV", 0.0, 12.5}));
    // An element without any content still gives an entry, with empty texts and zero amounts, so
    // the number of entries is preserved.
    EXPECT_EQ(r2[1], (MediaConsumption{"", "", 0.0, 0.0}));

    // The first generation with a partly filled item: vendor and square amount are left absent and
    // must become "" and 0.0, while the paper id and 12.5 come through.
    soap10::qmowsns24__MediaCollectionConsumption one;
    soap10::qmowsns24__MediaConsumption item;
    item.PaperId = &id;
    item.LinearAmount = &linear;
    one.MediaConsumption.push_back(item);
    EXPECT_EQ(qmowsConverter::fromSchemaToTL(one),
              (std::vector<MediaConsumption>{{"bond-80", "", 0.0, 12.5}}));
    EXPECT_TRUE(qmowsConverter::fromSchemaToTL(soap10::qmowsns24__MediaCollectionConsumption()).empty());
}
