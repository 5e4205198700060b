/*
 * Runs the printer's job and page records through their setters, comparison, copying, assignment,
 * reset and timestamp shifts, and checks the stored values, the log lines and the version stamps.
 * A table built by one function pairs setter calls with their expected trace; one test plays it on
 * attached, locked records, another on detached ones. The fixture supplies a fake log, a version
 * base and an owner, and a record built with that owner logs its changes and takes stamps, while a
 * default-built one does neither. The tests lock attached records before changing them, except
 * where the missing lock is itself the point. Reading the log also empties it, so a check sees
 * just the lines written since the read before.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "printer/core/BaseVersioning.h"
#include "printer/core/Versioning.h"
#include "printer/jobs/records/IJob2DPrintAccounting.h"
#include "printer/jobs/records/IJob2DPrintProgress.h"
#include "printer/jobs/records/IJob2DPrintSettings.h"
#include "printer/jobs/records/IJob2DPrintStatus.h"
#include "printer/jobs/records/IJobQueueProgress.h"
#include "printer/jobs/records/IPage2DPrintAccounting.h"
#include "printer/jobs/records/IPage2DPrintProgress.h"
#include "printer/jobs/records/IPage2DPrintSettings.h"
#include "printer/jobs/records/IPage2DPrintStatus.h"
#include "support/FakeLogging.h"
#include "support/PrinterTextLines.h"

namespace {

using namespace Tolvane;
using Texts = std::vector<std::string>;

// Builds an enum value from its raw number with the valid flag on, so the rows can give numbers
// where the traces give names: valid<ColorMode>(2) is traced as GRAYSCALE.
template <class E>
OptionalEnum<E> valid(int32_t v) {
    return OptionalEnum<E>(true, v);
}

// One record of every print kind, plus the queue's; the general kinds are
// their bases.
struct Records {
    // Leaves the nine records detached: with no owner they have nowhere to log and nobody to draw
    // version numbers from.
    Records() = default;
    // Attaches the nine records to one parent under one owner name, which becomes the first
    // argument in their trace lines.
    Records(const Versioning& parent, const std::string& owner)
        : pageSettings(parent, owner),
          pageStatus(parent, owner),
          pageProgress(parent, owner),
          pageAccounting(parent, owner),
          jobSettings(parent, owner),
          jobStatus(parent, owner),
          jobProgress(parent, owner),
          jobAccounting(parent, owner),
          queueProgress(parent, owner) {}

    // Lets the fixture lock and unlock the records through their shared base. The pointers refer
    // to members of this object, so they must not outlive it. A record added to the struct belongs
    // in this list too, or its setters will complain about a missing lock.
    std::vector<Versioning*> all() {
        return {&pageSettings, &pageStatus,  &pageProgress,  &pageAccounting, &jobSettings,
                &jobStatus,    &jobProgress, &jobAccounting, &queueProgress};
    }
    // Stops at the first record that differs. Owner names and stamps play no part, since isEqual
    // compares the kind and the fields.
    bool equals(const Records& o) const {
        return pageSettings.isEqual(&o.pageSettings) && pageStatus.isEqual(&o.pageStatus) &&
               pageProgress.isEqual(&o.pageProgress) && pageAccounting.isEqual(&o.pageAccounting) &&
               jobSettings.isEqual(&o.jobSettings) && jobStatus.isEqual(&o.jobStatus) &&
               jobProgress.isEqual(&o.jobProgress) && jobAccounting.isEqual(&o.jobAccounting) &&
               queueProgress.isEqual(&o.queueProgress);
    }
    // Puts the fields of the nine records back to their defaults, record by record; a new member
    // must be added here, in equals() and in assignFrom() for the table test to cover it.
    void reset() {
        pageSettings.reset();
        pageStatus.reset();
        pageProgress.reset();
        pageAccounting.reset();
        jobSettings.reset();
        jobStatus.reset();
        jobProgress.reset();
        jobAccounting.reset();
        queueProgress.reset();
    }
    // Pairs records of the same kind, because assignObject refuses a source of another kind and
    // would leave the target as it was.
    void assignFrom(const Records& o) {
        pageSettings.assignObject(&o.pageSettings);
        pageStatus.assignObject(&o.pageStatus);
        pageProgress.assignObject(&o.pageProgress);
        pageAccounting.assignObject(&o.pageAccounting);
        jobSettings.assignObject(&o.jobSettings);
        jobStatus.assignObject(&o.jobStatus);
        jobProgress.assignObject(&o.jobProgress);
        jobAccounting.assignObject(&o.jobAccounting);
        queueProgress.assignObject(&o.queueProgress);
    }

    // The members are constructed in this order, whatever the order in the constructor's
    // initializer list, so keep the two alike.
    IPage2DPrintSettings pageSettings;
    IPage2DPrintStatus pageStatus;
    IPage2DPrintProgress pageProgress;
    IPage2DPrintAccounting pageAccounting;
    IJob2DPrintSettings jobSettings;
    IJob2DPrintStatus jobStatus;
    IJob2DPrintProgress jobProgress;
    IJob2DPrintAccounting jobAccounting;
    IJobQueueProgress queueProgress;
};

// One setter call and the line it must log. The call takes the whole set of records, so rows for
// different record kinds fit in one table.
struct SetterRow {
    // The difference matters: a setter given the value already stored writes no trace, and the
    // comparison with fresh records would find nothing changed.
    std::function<void(Records&)> set;  // a value that differs from the default
    // The text starts with the class that declares the setter, not the class of the object:
    // setPageWidth on a print settings record is traced as IPage2DSettings, setCopies as
    // IPage2DPrintSettings.
    std::string trace;                  // with the owner name "J1, 3"
};

// Every setter of the family, once.
std::vector<SetterRow> everySetter() {
    // The lambdas below capture these lists by value, since the rows are returned and run after
    // the locals are gone. The id comes first in the entry but the vendor comes first in the
    // trace: {"id1", "vendorA", 1.5, 2.25} gives "{ vendorA - id1 , 1.5 , 2.25 }".
    const std::vector<MediaConsumption> media = {{"id1", "vendorA", 1.5, 2.25}, {"id2", "vendorB", 0.1, 3.0}};
    // The volume is a whole part and a fraction in billionths, so (1, 500000000) is traced as 1.5.
    const std::vector<InkConsumption> ink = {{OptionalEnum<ITolvane::Color>(true, 9), Volume(1, 500000000)}};
    // The values also pin down the number formats. A length with 0.0 units per inch counts in
    // microns, so 12700 gives 12700 / 25400 = 0.500 in, while 1200 units at 600 per inch give
    // 2.000 in. Progress is rounded to one decimal, 42.26 to 42.3, and pixel coverage has six. The
    // copy index and the folding style id use the largest values of their types to show that
    // nothing is cut off. A negative timestamp such as -5 is traced as empty text, and mask bits 1
    // and 15 become two names joined by "|".
    return {
        {[](Records& r) { r.pageSettings.setPageWidth(Length(0.0, 12700.0)); },
         "IPage2DSettings::setPageWidth(J1, 3, 0.500 in, 12.7 mm)"},
        {[](Records& r) { r.pageSettings.setPageHeight(Length(600.0, 1200.0)); },
         "IPage2DSettings::setPageHeight(J1, 3, 2.000 in, 50.8 mm)"},
        {[](Records& r) { r.pageSettings.setRotation(valid<IJobTypes::RotationType>(3)); },
         "IPage2DSettings::setRotation(J1, 3, ROTATION_90)"},
        {[](Records& r) { r.pageSettings.setPreviewFile("C:\\p.png"); },
         "IPage2DSettings::setPreviewFile(J1, 3, C:\\p.png)"},
        {[](Records& r) { r.pageSettings.setThumbnailFile("t.png"); },
         "IPage2DSettings::setThumbnailFile(J1, 3, t.png)"},
        {[](Records& r) { r.pageSettings.setCopies(3); }, "IPage2DPrintSettings::setCopies(J1, 3, 3)"},
        {[](Records& r) { r.pageSettings.setMediaSource(valid<IMediaSystemTypes::InputId>(2)); },
         "IPage2DPrintSettings::setMediaSource(J1, 3, Roll)"},
        {[](Records& r) { r.pageSettings.setMediaDestination(valid<IMediaSystemTypes::OutputId>(8)); },
         "IPage2DPrintSettings::setMediaDestination(J1, 3, Folder)"},
        {[](Records& r) { r.pageSettings.setFoldingStyle(valid<FoldingStyleType>(0)); },
         "IPage2DPrintSettings::setFoldingStyle(J1, 3, user-defined)"},
        {[](Records& r) {
             // Differs from the default of 0, which reads "not-folded"; the neighbouring
             // setFoldingStyle is a separate field whose default is 1.
             r.pageSettings.setFoldingStyleStandard(valid<IMediaSystemTypes::FolderFoldingStyleConfig>(2));
         },
         "IPage2DPrintSettings::setFoldingStyleStandard(J1, 3, folder-selects)"},
        {[](Records& r) { r.pageSettings.setFoldingStyleID(4294967295u); },
         "IPage2DPrintSettings::setFoldingStyleID(J1, 3, 4294967295)"},
        {[](Records& r) { r.pageSettings.setMediaType("Bond"); },
         "IPage2DPrintSettings::setMediaType(J1, 3, Bond)"},
        {[](Records& r) { r.pageSettings.setMediaCategory("Paper"); },
         "IPage2DPrintSettings::setMediaCategory(J1, 3, Paper)"},
        {[](Records& r) { r.pageSettings.setPrintQuality(valid<PrintQuality>(3)); },
         "IPage2DPrintSettings::setPrintQuality(J1, 3, PRINT_QUALITY_BEST)"},
        {[](Records& r) { r.pageSettings.setEconomode(true); },
         "IPage2DPrintSettings::setEconomode(J1, 3, true)"},
        {[](Records& r) { r.pageSettings.setMaximumDetail(true); },
         "IPage2DPrintSettings::setMaximumDetail(J1, 3, true)"},
        {[](Records& r) { r.pageSettings.setColorMode(valid<ColorMode>(2)); },
         "IPage2DPrintSettings::setColorMode(J1, 3, GRAYSCALE)"},
        {[](Records& r) { r.pageStatus.setStatus(valid<IJobTypes::JobStatus>(22)); },
         "IPage2DStatus::setStatus(J1, 3, PRINTING)"},
        {[](Records& r) { r.pageStatus.setCompletionStatus(valid<IJobTypes::JobCompletionStatus>(3)); },
         "IPage2DStatus::setCompletionStatus(J1, 3, COMPLETION_STATUS_FAILED)"},
        {[](Records& r) { r.pageStatus.setCopyIndex(std::numeric_limits<uint64_t>::max()); },
         "IPage2DPrintStatus::setCopyIndex(J1, 3, 18446744073709551615)"},
        {[](Records& r) { r.pageProgress.setProgress(42.26); }, "IPage2DProgress::setProgress(J1, 3, 42.3)"},
        {[](Records& r) { r.pageProgress.setPrintedCopies(2); },
         "IPage2DPrintProgress::setPrintedCopies(J1, 3, 2)"},
        {[](Records& r) { r.pageProgress.setEstimatedPrintingTime(120); },
         "IPage2DPrintProgress::setEstimatedPrintingTime(J1, 3, 120)"},
        {[](Records& r) { r.pageAccounting.setMediaSourceUsed(valid<IMediaSystemTypes::InputId>(9)); },
         "IPage2DPrintAccounting::setMediaSourceUsed(J1, 3, ManualSheet)"},
        {[](Records& r) { r.pageAccounting.setMediaDestinationUsed(valid<IMediaSystemTypes::OutputId>(2)); },
         "IPage2DPrintAccounting::setMediaDestinationUsed(J1, 3, Stacker)"},
        {[media](Records& r) { r.pageAccounting.setMediaConsumption(media); },
         "IPage2DPrintAccounting::setMediaConsumption(J1, 3, { vendorA - id1 , 1.5 , 2.25 }, "
         "{ vendorB - id2 , 0.1 , 3 })"},
        {[ink](Records& r) { r.pageAccounting.setInkConsumption(ink); },
         "IPage2DPrintAccounting::setInkConsumption(J1, 3, { black , 1.5 })"},
        {[](Records& r) { r.pageAccounting.setGrayPixelCoverage(0.5); },
         "IPage2DPrintAccounting::setGrayPixelCoverage(J1, 3, 0.500000)"},
        {[](Records& r) { r.pageAccounting.setColorPixelCoverage(12.345678); },
         "IPage2DPrintAccounting::setColorPixelCoverage(J1, 3, 12.345678)"},
        {[](Records& r) { r.jobSettings.setJobUuid("u-1"); }, "IJobSettings::setJobUuid(J1, 3, u-1)"},
        {[](Records& r) { r.jobSettings.setUser("ann"); }, "IJobSettings::setUser(J1, 3, ann)"},
        {[](Records& r) { r.jobSettings.setJobSource(valid<IJobTypes::JobSource>(8)); },
         "IJobSettings::setJobSource(J1, 3, JOB_SOURCE_IPP)"},
        {[](Records& r) { r.jobSettings.setName("plan.pdf"); }, "IJobSettings::setName(J1, 3, plan.pdf)"},
        {[](Records& r) { r.jobSettings.setAccount("acc"); }, "IJobSettings::setAccount(J1, 3, acc)"},
        {[](Records& r) { r.jobSettings.setAppName("app"); }, "IJobSettings::setAppName(J1, 3, app)"},
        {[](Records& r) { r.jobSettings.setAppUuid("a-1"); }, "IJobSettings::setAppUuid(J1, 3, a-1)"},
        {[](Records& r) { r.jobSettings.setAppVersion("1.2"); }, "IJobSettings::setAppVersion(J1, 3, 1.2)"},
        {[](Records& r) { r.jobSettings.setHostName("host"); }, "IJobSettings::setHostName(J1, 3, host)"},
        {[](Records& r) { r.jobSettings.setPrivacy(valid<IJobTypes::PrivacyLevel>(4)); },
         "IJobSettings::setPrivacy(J1, 3, PRIVACY_PIN)"},
        {[](Records& r) { r.jobSettings.setPdlName("PDF"); }, "IJobSettings::setPdlName(J1, 3, PDF)"},
        {[](Records& r) { r.jobSettings.setCopies(5); }, "IJob2DPrintSettings::setCopies(J1, 3, 5)"},
        {[](Records& r) { r.jobSettings.setPrintingOrder(valid<PrintingOrder>(2)); },
         "IJob2DPrintSettings::setPrintingOrder(J1, 3, PRINT_REVERSE)"},
        {[](Records& r) { r.jobSettings.setCollateType(valid<CollateType>(2)); },
         "IJob2DPrintSettings::setCollateType(J1, 3, COLLATE_DOCUMENT)"},
        {[](Records& r) { r.jobSettings.setPagesPerCopy(7); },
         "IJob2DPrintSettings::setPagesPerCopy(J1, 3, 7)"},
        {[](Records& r) { r.jobStatus.setJobStatus(valid<IJobTypes::JobStatus>(16)); },
         "IJobStatus::setJobStatus(J1, 3, Interrupted)"},
        {[](Records& r) { r.jobStatus.setCompletionStatus(valid<IJobTypes::JobCompletionStatus>(4)); },
         "IJobStatus::setCompletionStatus(J1, 3, COMPLETION_STATUS_CANCELLED_BY_JAM)"},
        {[](Records& r) { r.jobStatus.setHoldReason(valid<HoldReason>(11)); },
         "IJob2DPrintStatus::setHoldReason(J1, 3, HOLD_MANUAL_SHEET_LOAD)"},
        {[](Records& r) { r.jobStatus.setConflictMask(ConflictMask((1u << 1) | (1u << 15))); },
         "IJob2DPrintStatus::setConflictMask(J1, 3, CONFLICT_MEDIA_SOURCE|YCutterMinimumWaste)"},
        {[](Records& r) { r.jobStatus.setConflictingPage(4); },
         "IJob2DPrintStatus::setConflictingPage(J1, 3, 4)"},
        {[](Records& r) { r.jobProgress.setProgress(12.5); }, "IJobProgress::setProgress(J1, 3, 12.5)"},
        {[](Records& r) { r.jobProgress.setPrintedPages(1); },
         "IJob2DPrintProgress::setPrintedPages(J1, 3, 1)"},
        {[](Records& r) { r.jobProgress.setPrintedPagesCurrentCopy(2); },
         "IJob2DPrintProgress::setPrintedPagesCurrentCopy(J1, 3, 2)"},
        {[](Records& r) { r.jobProgress.setPrintedCopies(3); },
         "IJob2DPrintProgress::setPrintedCopies(J1, 3, 3)"},
        {[](Records& r) { r.jobProgress.setEstimatedPrintingTime(4); },
         "IJob2DPrintProgress::setEstimatedPrintingTime(J1, 3, 4)"},
        {[](Records& r) { r.jobAccounting.setSubmissionTimestamp(1551794829); },
         "IJobAccounting::setSubmissionTimestamp(J1, 3, 2019-03-05T14:07:09Z)"},
        {[](Records& r) { r.jobAccounting.setCompletionTimestamp(-5); },
         "IJobAccounting::setCompletionTimestamp(J1, 3, )"},
        {[](Records& r) { r.jobAccounting.setArrivalTimestamp(86400); },
         "IJob2DPrintAccounting::setArrivalTimestamp(J1, 3, 1970-01-02T00:00:00Z)"},
        {[](Records& r) { r.jobAccounting.setPrintingTimestamp(1); },
         "IJob2DPrintAccounting::setPrintingTimestamp(J1, 3, 1970-01-01T00:00:01Z)"},
        {[media](Records& r) { r.jobAccounting.setMediaConsumption({media[1]}); },
         "IJob2DPrintAccounting::setMediaConsumption(J1, 3, { vendorB - id2 , 0.1 , 3 })"},
        {[ink](Records& r) { r.jobAccounting.setInkConsumption(ink); },
         "IJob2DPrintAccounting::setInkConsumption(J1, 3, { black , 1.5 })"},
        {[](Records& r) { r.queueProgress.setCompletionTime(90000); },
         "IJobQueueProgress::setCompletionTime(J1, 3, 90000)"},
    };
}

// Google Test builds a new fixture for each test, so version numbers start again from 0 and no log
// line carries over from one test to the next.
class JobRecordTest : public ::testing::Test {
protected:
    // Takes one lock on each record. Pair it with unlockAll(), because locks nest and a record
    // stays locked until its last unlock.
    void lockAll(Records& r) {
        for (Versioning* record : r.all()) {
            record->lock();
        }
    }
    // Releases the one lock that lockAll() took on each record and ignores the results of
    // unlock().
    void unlockAll(Records& r) {
        for (Versioning* record : r.all()) {
            record->unlock();
        }
    }

    // Declared before the owner, which keeps its address; members are destroyed in reverse order,
    // so the log and the base outlive the owner.
    FakeLogging log;
    // Hands out the version numbers; records whose owners share this base draw from the same
    // sequence.
    BaseVersioning base;
    // The parent of the attached records, and their way to the log and to the version base.
    Versioning owner{&base, &log};
};

// Runs the table on one locked set of records, so a row finds the changes of the earlier rows
// still in place. That works because no two rows set the same field.
TEST_F(JobRecordTest, EverySetterTracesItsNewValue) {
    const std::vector<SetterRow> rows = everySetter();
    // A guard on the table's size: adding or removing a row means changing this number as well.
    EXPECT_EQ(rows.size(), 61u);
    Records records(owner, "J1, 3");
    lockAll(records);
    for (const SetterRow& row : rows) {
        row.set(records);
        // Traces are written at level 2. Comparing the complete list also proves that no complaint
        // about a missing lock, at level 0, came with the trace.
        EXPECT_EQ(log.take(), std::vector<FakeLogging::Line>{FakeLogging::Line(2, row.trace)});
        // The same value again changes nothing.
        row.set(records);
        // Reading the log above emptied it, so a line found here could only come from the second
        // call.
        EXPECT_TRUE(log.take().empty()) << row.trace;
    }
    unlockAll(records);
}

// A text value comes from the printer: its trace writes the control
// characters as "\xNN", the record keeps the text as it is.
TEST_F(JobRecordTest, TracesOfPrinterTextsAreEscaped) {
    // Plain function pointers are enough because the lambdas capture nothing; the text comes in as
    // an argument instead.
    struct Row {
        void (*set)(Records& r, const std::string& text);
        std::string (*get)(const Records& r);
        std::string trace;
    };
    // The rows cover three plain text fields, in job and page settings, and a text nested in a
    // list entry, which is formatted on a different path.
    const std::vector<Row> rows = {
        {[](Records& r, const std::string& t) { r.jobSettings.setName(t); },
         [](const Records& r) { return r.jobSettings.getName(); },
         "IJobSettings::setName(J1, 3, " + kLoggedText + ")"},
        {[](Records& r, const std::string& t) { r.jobSettings.setUser(t); },
         [](const Records& r) { return r.jobSettings.getUser(); },
         "IJobSettings::setUser(J1, 3, " + kLoggedText + ")"},
        {[](Records& r, const std::string& t) { r.pageSettings.setMediaType(t); },
         [](const Records& r) { return r.pageSettings.getMediaType(); },
         "IPage2DPrintSettings::setMediaType(J1, 3, " + kLoggedText + ")"},
        {[](Records& r, const std::string& t) {
             // The text goes in as the vendor, the second value of the entry, and so appears first
             // in the trace.
             r.pageAccounting.setMediaConsumption({{"id1", t, 1.5, 2.25}});
         },
         [](const Records& r) { return r.pageAccounting.getMediaConsumption().at(0).paperVendor; },
         "IPage2DPrintAccounting::setMediaConsumption(J1, 3, { " + kLoggedText + " - id1 , 1.5 , 2.25 })"},
    };
    Records records(owner, "J1, 3");
    lockAll(records);
    for (const Row& row : rows) {
        row.set(records, kPrinterText);
        // The trace must hold the escaped form of the text, while the getter below must return the
        // raw form.
        EXPECT_EQ(log.take(), std::vector<FakeLogging::Line>{FakeLogging::Line(2, row.trace)});
        EXPECT_EQ(row.get(records), kPrinterText) << row.trace;
    }
    unlockAll(records);
}

// Each row gets fresh detached records, so exactly one field differs from the defaults. A field
// left out of isEqual fails the first check, one left out of assignObject the second, and one left
// out of reset the third. The row's trace serves just to name the failing setter.
TEST_F(JobRecordTest, EverySetterStoresItsFieldForCopiesAssignmentAndComparison) {
    const Records defaults;
    for (const SetterRow& row : everySetter()) {
        Records changed;
        // No lock is taken here: a detached record has no log in which to complain.
        row.set(changed);
        EXPECT_FALSE(changed.equals(defaults)) << row.trace;
        Records target;
        target.assignFrom(changed);
        EXPECT_TRUE(target.equals(changed)) << row.trace;
        target.reset();
        // After the reset the target must differ from the changed records again, which shows that
        // the field really went back.
        EXPECT_FALSE(target.equals(changed)) << row.trace;
    }
    EXPECT_TRUE(log.take().empty());  // detached records log nothing
}

// Checks the enum defaults by flag, raw number and text, then a selection of the plain fields. The
// raw numbers have a meaning within their own enum alone: 1 reads "Default" for the media source
// but "standard" for the folding style.
TEST_F(JobRecordTest, FreshRecordsHoldTheirDefaults) {
    const Records r;
    // Brings values of different enum types into one array by keeping the number and the text and
    // dropping the type.
    struct EnumRow {
        const char* field;
        OptionalEnum<int> actual;
        int32_t value;
        std::string text;
    };
    // Generic over the enum type. The text must be taken here, while the type is still known,
    // since OptionalEnum<int> no longer knows the names.
    auto row = [](const char* field, auto e, int32_t value) {
        return EnumRow{field, OptionalEnum<int>(e.valid, e.value), value, e.toString("")};
    };
    const EnumRow enums[] = {
        row("rotation", r.pageSettings.getRotation(), 2),
        row("mediaSource", r.pageSettings.getMediaSource(), 1),
        row("mediaDestination", r.pageSettings.getMediaDestination(), 1),
        row("foldingStyle", r.pageSettings.getFoldingStyle(), 1),
        row("foldingStyleStandard", r.pageSettings.getFoldingStyleStandard(), 0),
        row("printQuality", r.pageSettings.getPrintQuality(), 2),
        row("colorMode", r.pageSettings.getColorMode(), 1),
        row("page status", r.pageStatus.getStatus(), 2),
        row("page completion", r.pageStatus.getCompletionStatus(), 1),
        row("mediaSourceUsed", r.pageAccounting.getMediaSourceUsed(), 2),
        row("mediaDestinationUsed", r.pageAccounting.getMediaDestinationUsed(), 6),
        row("jobSource", r.jobSettings.getJobSource(), 5),
        row("privacy", r.jobSettings.getPrivacy(), 1),
        row("printingOrder", r.jobSettings.getPrintingOrder(), 4),
        row("collateType", r.jobSettings.getCollateType(), 1),
        row("jobStatus", r.jobStatus.getJobStatus(), 2),
        row("job completion", r.jobStatus.getCompletionStatus(), 1),
        row("holdReason", r.jobStatus.getHoldReason(), 1),
    };
    // Matched to the rows above by position, so a new row needs its text at the same index.
    const Texts expectedTexts = {"ROTATION_0",
                                 "Default",
                                 "Default",
                                 "standard",
                                 "not-folded",
                                 "PRINT_QUALITY_NORMAL",
                                 "COLOR",
                                 "CONNECTED",
                                 "COMPLETION_STATUS_OK",
                                 "Roll",
                                 "Basket",
                                 "JOB_SOURCE_INTERNAL",
                                 "PRIVACY_PUBLIC",
                                 "LAST_PAGE_ON_TOP",
                                 "COLLATE_NONE",
                                 "CONNECTED",
                                 "COMPLETION_STATUS_OK",
                                 "HOLD_NONE"};
    // Must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(std::size(enums), expectedTexts.size());
    for (size_t i = 0; i < expectedTexts.size(); ++i) {
        EXPECT_TRUE(enums[i].actual.valid) << enums[i].field;
        EXPECT_EQ(enums[i].actual.value, enums[i].value) << enums[i].field;
        EXPECT_EQ(enums[i].text, expectedTexts[i]) << enums[i].field;
    }

    // A fresh length counts in microns, 25400 to the inch, with a value of 0.
    const Length zero(25400.0, 0.0);
    EXPECT_EQ(r.pageSettings.getPageWidth().unitsPerInch, 25400.0);
    EXPECT_EQ(r.pageSettings.getPageWidth().value, 0.0);
    EXPECT_TRUE(r.pageSettings.getPageHeight() == zero);
    EXPECT_EQ(r.pageSettings.getCopies(), 0u);
    EXPECT_EQ(r.pageSettings.getFoldingStyleID(), 0u);
    EXPECT_EQ(r.pageSettings.getPreviewFile(), "");
    EXPECT_FALSE(r.pageSettings.getEconomode());
    EXPECT_FALSE(r.pageSettings.getMaximumDetail());
    EXPECT_EQ(r.pageProgress.getProgress(), 0.0);
    EXPECT_TRUE(r.pageAccounting.getMediaConsumption().empty());
    EXPECT_EQ(r.pageAccounting.getColorPixelCoverage(), 0.0);
    EXPECT_EQ(r.jobSettings.getJobUuid(), "");
    EXPECT_EQ(r.jobSettings.getPagesPerCopy(), 0u);
    // The default mask is present but has no bits: the set flag is on although there is no
    // conflict.
    EXPECT_TRUE(r.jobStatus.getConflictMask().set);
    EXPECT_EQ(r.jobStatus.getConflictMask().bits, 0u);
    // Zero stands for a time that is not set, which shiftTimestamps relies on to leave such fields
    // alone.
    EXPECT_EQ(r.jobAccounting.getSubmissionTimestamp(), 0);
    EXPECT_EQ(r.jobAccounting.getPrintingTimestamp(), 0);
    EXPECT_EQ(r.queueProgress.getCompletionTime(), 0u);
    // A detached record starts at version 0, as it has no owner whose stamp it could take over.
    EXPECT_EQ(r.queueProgress.getVersion(), 0u);
    EXPECT_EQ(r.pageSettings.getOwnerName(), "");
}

// A setter compares by meaning before it stores. Equal values leave the old representation in
// place, with its flags and its unit, and cause neither a trace nor a new version.
TEST_F(JobRecordTest, UnchangedValuesWriteNothingAndStampNothing) {
    IPage2DPrintSettings settings(owner, "P");
    IJob2DPrintStatus status(owner, "J");
    settings.lock();
    status.lock();
    // 1 is already the default media source, so this counts as no change.
    settings.setMediaSource(valid<IMediaSystemTypes::InputId>(1));
    // The same value with the other valid flag is no change: the flag stays.
    settings.setColorMode(OptionalEnum<ColorMode>(false, 1));
    EXPECT_TRUE(settings.getColorMode().valid);
    // One inch in microns against one inch at one unit per inch.
    settings.setPageWidth(Length(1.0, 1.0));
    // Drops the trace of the real width change above; what follows must add nothing to the log.
    log.take();
    // A second lock on a record that is already locked. Locks are counted, which is why the first
    // unlock below returns false and the second returns true.
    settings.lock();
    settings.setPageWidth(Length(0.0, 25400.0));
    // 25400 microns and 1 unit at 1 per inch are both one inch, so the stored length keeps its
    // unit of 1 per inch.
    EXPECT_EQ(settings.getPageWidth().unitsPerInch, 1.0);
    // No bit, set flag clear: the bits are equal, the set flag stays.
    status.setConflictMask(ConflictMask(OptionalBitset<25>()));
    EXPECT_TRUE(status.getConflictMask().set);
    EXPECT_TRUE(log.take().empty());
    EXPECT_FALSE(settings.unlock());
    EXPECT_TRUE(settings.unlock());
    EXPECT_TRUE(status.unlock());
    EXPECT_TRUE(settings.isChanged());  // from the page width change before
    EXPECT_FALSE(status.isChanged());
    // The owner was at version 0 when the status was attached, and no change has moved it since.
    EXPECT_EQ(status.getVersion(), 0u);
}

// Lists are compared entry by entry in order: the same entries in the same order are no change,
// the same entries swapped are one.
TEST_F(JobRecordTest, ListsChangeWithTheirEntriesAndTheirOrder) {
    IPage2DPrintAccounting accounting(owner, "P");
    const MediaConsumption a{"id1", "v", 1.0, 2.0};
    const MediaConsumption b{"id2", "v", 1.0, 2.0};
    accounting.lock();
    accounting.setMediaConsumption({a, b});
    log.take();
    accounting.setMediaConsumption({a, b});
    EXPECT_TRUE(log.take().empty());
    accounting.setMediaConsumption({b, a});
    EXPECT_EQ(log.texts(), Texts{"IPage2DPrintAccounting::setMediaConsumption(P, { v - id2 , 1 , 2 }, "
                                 "{ v - id1 , 1 , 2 })"});
    // The new list replaces the old one as a whole, so the entry for id1 is gone rather than
    // merged.
    accounting.setMediaConsumption({b});
    EXPECT_EQ(accounting.getMediaConsumption().size(), 1u);
    accounting.unlock();
}

// The lock check reports but does not block: the value is stored, traced and stamped as usual.
TEST_F(JobRecordTest, ASetterWithoutTheLockComplainsAndStillStores) {
    IPage2DPrintSettings settings(owner, "P");
    settings.setCopies(2);
    // The complaint comes before the trace and carries the setter's name without owner or value.
    // Its level is 0, against 2 for the trace.
    EXPECT_EQ(log.take(),
              (std::vector<FakeLogging::Line>{{0, "IPage2DPrintSettings::setCopies(): object not locked"},
                                              {2, "IPage2DPrintSettings::setCopies(P, 2)"}}));
    EXPECT_EQ(settings.getCopies(), 2u);
    // The change drew a number without a lock, from 0 to 1.
    EXPECT_EQ(settings.getVersion(), 1u);
    // The check names the class that declares the setter.
    settings.setPageWidth(Length(0.0, 1.0));
    // Looks at the first line alone, since the trace of the new width follows it.
    EXPECT_EQ(log.take()[0].second, "IPage2DSettings::setPageWidth(): object not locked");
    // An unchanged value still is reported as unlocked.
    settings.setCopies(2);
    // The check runs before the comparison with the stored value, so the complaint appears while
    // the trace does not.
    EXPECT_EQ(log.texts(), Texts{"IPage2DPrintSettings::setCopies(): object not locked"});
}

// A version number belongs to a locked section, not to a single change. With the owner locked
// around both records, three changes in two records share number 1.
TEST_F(JobRecordTest, ChangesUnderOneOuterLockShareOneNumber) {
    IPage2DPrintSettings settings(owner, "P");
    IPage2DPrintStatus status(owner, "P");
    // The owner's lock must be taken first and released last, or the two records would not be
    // certain to share a section.
    owner.lock();
    settings.lock();
    status.lock();
    settings.setCopies(1);
    settings.setMediaType("Bond");
    status.setCopyIndex(1);
    // Returns true although the owner is still locked, because the result concerns the record's
    // own lock count.
    EXPECT_TRUE(settings.unlock());
    EXPECT_TRUE(status.unlock());
    EXPECT_TRUE(owner.unlock());
    EXPECT_EQ(settings.getVersion(), 1u);
    EXPECT_EQ(status.getVersion(), 1u);
    EXPECT_TRUE(settings.isChanged());

    settings.lock();
    settings.setCopies(2);
    settings.setCopies(3);
    // Two changes under one lock, 2 and then 3 copies, advance the version by one, from 1 to 2.
    EXPECT_TRUE(settings.unlock());
    EXPECT_EQ(settings.getVersion(), 2u);
    // A lock with no real change leaves the changed flag alone.
    settings.clearChanged();
    settings.lock();
    settings.setCopies(3);
    EXPECT_TRUE(settings.unlock());
    EXPECT_FALSE(settings.isChanged());
    EXPECT_EQ(settings.getVersion(), 2u);
}

// Goes through the three ways to copy a record and checks that they keep its fields and stamp but
// not its tie to the owner.
TEST_F(JobRecordTest, CopiesAreDetachedAndCarryTheSourcesStamp) {
    IJob2DPrintSettings source(owner, "J");
    source.lock();
    source.setName("plan");
    source.unlock();
    log.take();

    // clone() returns a raw pointer that the caller must delete, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<IJob2DPrintSettings> clone(source.clone());
    // The result has the general type, though the object behind it is of the print kind, as the
    // cast below confirms.
    std::shared_ptr<IJobSettings> shared = source.cloneShared();
    const IJob2DPrintSettings copy(source);
    // These pointers own nothing; they just let one loop check the three copies through their
    // general type.
    const std::vector<const IJobSettings*> copies = {clone.get(), shared.get(), &copy};
    for (const IJobSettings* c : copies) {
        // Compared in both directions, because each side runs its own check of the other's kind.
        EXPECT_TRUE(c->isEqual(&source));
        EXPECT_TRUE(source.isEqual(c));
        EXPECT_EQ(c->getVersion(), source.getVersion());
        EXPECT_EQ(c->getTimestamp(), source.getTimestamp());
        EXPECT_EQ(c->getName(), "plan");
    }
    EXPECT_NE(dynamic_cast<IJob2DPrintSettings*>(shared.get()), nullptr);

    // A detached copy changes silently and keeps its stamp.
    clone->setName("other");
    clone->lock();
    clone->setCopies(4);
    EXPECT_TRUE(clone->unlock());
    EXPECT_EQ(clone->getName(), "other");
    EXPECT_EQ(clone->getVersion(), source.getVersion());
    EXPECT_FALSE(clone->isChanged());
    EXPECT_TRUE(log.take().empty());
    // The single number was drawn by setName on the source; the changes to the clone took none.
    EXPECT_EQ(base.getVersion(), 1u);
}

// A record serves as a factory: code that knows just the general type gets a new record of the
// prototype's actual kind, with default fields and attached to the given owner.
TEST_F(JobRecordTest, CreateSharedMakesAnAttachedDefaultOfTheSameKind) {
    const IPage2DPrintStatus prototype;
    std::shared_ptr<IPage2DStatus> made = prototype.createShared(owner, "P9");
    // Must stop the test on failure, since the pointer is used right below.
    ASSERT_NE(dynamic_cast<IPage2DPrintStatus*>(made.get()), nullptr);
    EXPECT_EQ(made->getOwnerName(), "P9");
    made->setStatus(valid<IJobTypes::JobStatus>(30));
    // The complaint proves that the new record is attached, because a detached one would have
    // stayed silent.
    EXPECT_EQ(log.texts(), (Texts{"IPage2DStatus::setStatus(): object not locked",
                                  "IPage2DStatus::setStatus(P9, COMPLETED)"}));
}

// The fields alone do not decide equality. A general record and a print record, both with default
// values, still differ, whichever of the two is asked.
TEST_F(JobRecordTest, RecordsOfDifferentKindsAreNeverEqual) {
    const IPage2DAccounting general;
    // Attached under another name, yet equal to the detached one: neither owner nor name is
    // compared.
    const IPage2DAccounting otherGeneral(owner, "other owner");
    const IPage2DPrintAccounting print;
    EXPECT_TRUE(general.isEqual(&otherGeneral));
    EXPECT_FALSE(general.isEqual(&print));
    EXPECT_FALSE(print.isEqual(&general));
    EXPECT_FALSE(general.isEqual(nullptr));

    const IJobStatus jobStatus;
    const IJob2DPrintStatus printStatus;
    EXPECT_FALSE(jobStatus.isEqual(&printStatus));
    // Attached records of different owners compare by their fields.
    Versioning otherOwner(&base, &log);
    IJob2DPrintStatus a(owner, "A");
    IJob2DPrintStatus b(otherOwner, "B");
    EXPECT_TRUE(a.isEqual(&b));
}

// A refused assignment writes one line at level 1 and leaves fields and version untouched.
TEST_F(JobRecordTest, AssignObjectRefusesMissingAndOtherKindRecords) {
    IPage2DPrintSettings target(owner, "P");
    target.lock();
    target.setCopies(7);
    target.unlock();
    const uint64_t stamp = target.getVersion();
    log.take();

    // The general kind is a base of the target's class, so it is related but lacks the print
    // fields; it is refused with the same message as a null pointer.
    const IPage2DSettings general;
    target.assignObject(nullptr);
    target.assignObject(&general);
    EXPECT_EQ(log.take(),
              (std::vector<FakeLogging::Line>{
                  {1, "IPage2DPrintSettings::assignObject() can't assign a NULL or incompatible object"},
                  {1, "IPage2DPrintSettings::assignObject() can't assign a NULL or incompatible object"}}));
    EXPECT_EQ(target.getCopies(), 7u);
    EXPECT_EQ(target.getVersion(), stamp);

    IJobQueueProgress progress(owner, "Q");
    progress.assignObject(nullptr);
    // The record is not locked here, yet the refusal is the one line logged: the source is checked
    // before anything touches the lock.
    EXPECT_EQ(log.texts(),
              Texts{"IJobQueueProgress::assignObject() can't assign a NULL or incompatible object"});
}

// Assignment logs through the setters' traces, so fields that already match produce no line.
TEST_F(JobRecordTest, AssignObjectTakesTheOthersStampAndTracesWhatDiffers) {
    IPage2DPrintProgress source;
    source.setPrintedCopies(3);
    // The source is detached, so this stamp is set by hand; its setters would not have moved it
    // from version 0.
    source.setModificationStamp(40, 1234);
    IPage2DPrintProgress target(owner, "P");
    target.lock();
    target.assignObject(&source);
    target.unlock();
    // One line for the printed copies; progress and printing time are at their defaults on both
    // sides.
    EXPECT_EQ(log.texts(), Texts{"IPage2DPrintProgress::setPrintedCopies(P, 3)"});
    EXPECT_EQ(target.getPrintedCopies(), 3u);
    // The stamp was adopted (by the base too, in this lock); the changed
    // field then took the lock's stamp, which is that one.
    EXPECT_EQ(target.getVersion(), 40u);
    EXPECT_EQ(target.getTimestamp(), 1234);
    EXPECT_TRUE(target.isChanged());
}

// Reset works like a series of setter calls: fields away from their default are traced with the
// default value, the rest stay silent.
TEST_F(JobRecordTest, ResetRestoresDefaultsAndKeepsTheStamp) {
    IJob2DPrintStatus status(owner, "J");
    status.lock();
    status.setHoldReason(valid<HoldReason>(9));
    status.setConflictingPage(3);
    status.unlock();
    const uint64_t stamp = status.getVersion();
    log.take();
    status.lock();
    status.reset();
    status.unlock();
    // The temporary default record lives until the end of this statement, long enough for the
    // comparison.
    EXPECT_TRUE(status.isEqual(std::make_unique<IJob2DPrintStatus>().get()));
    EXPECT_EQ(log.texts(), (Texts{"IJob2DPrintStatus::setHoldReason(J, HOLD_NONE)",
                                  "IJob2DPrintStatus::setConflictingPage(J, 0)"}));
    // Restoring two fields under one lock counts as one change, so the version grows by exactly
    // one.
    EXPECT_EQ(status.getVersion(), stamp + 1);
}

// A time of 0 counts as not set and stays 0, while a negative time counts as set and is moved like
// a positive one.
TEST_F(JobRecordTest, ShiftTimestampsMovesOnlyTimesThatAreSet) {
    IJobAccounting general(owner, "J");
    IJob2DPrintAccounting print(owner, "J");
    general.lock();
    print.lock();
    general.setSubmissionTimestamp(1551794829);
    print.setSubmissionTimestamp(-100);
    print.setArrivalTimestamp(86400);
    log.take();

    general.shiftTimestamps(3600);
    // One hour later than 14:07:09. The completion time is 0, so it brings no line of its own.
    EXPECT_EQ(log.texts(), Texts{"IJobAccounting::setSubmissionTimestamp(J, 2019-03-05T15:07:09Z)"});
    EXPECT_EQ(general.getCompletionTimestamp(), 0);

    print.shiftTimestamps(3600);
    // -100 + 3600 = 3500 seconds, which is 58 minutes and 20 seconds after the epoch. The
    // submission time belongs to the general record and is moved before the print record's own
    // times.
    EXPECT_EQ(log.texts(), (Texts{"IJobAccounting::setSubmissionTimestamp(J, 1970-01-01T00:58:20Z)",
                                  "IJob2DPrintAccounting::setArrivalTimestamp(J, 1970-01-02T01:00:00Z)"}));
    EXPECT_EQ(print.getCompletionTimestamp(), 0);
    EXPECT_EQ(print.getPrintingTimestamp(), 0);

    // No offset, no change; the other records have no times.
    print.shiftTimestamps(0);
    IPage2DPrintAccounting page(owner, "P");
    // The page record is not locked, but with no time to move it reaches no setter and so makes no
    // complaint.
    page.shiftTimestamps(3600);
    EXPECT_TRUE(log.take().empty());

    // The addition wraps instead of overflowing.
    print.setPrintingTimestamp(std::numeric_limits<int64_t>::max());
    // Drops the trace of the setter, as just the stored result matters from here on.
    log.take();
    print.shiftTimestamps(1);
    // The largest 64-bit value plus 1 becomes the smallest. Signed overflow would be undefined
    // behaviour in C++, so the wrap must not be replaced by a plain signed addition.
    EXPECT_EQ(print.getPrintingTimestamp(), std::numeric_limits<int64_t>::min());
    general.unlock();
    print.unlock();
}

// A newly attached record starts with its owner's current stamp instead of 0, here the version 2
// that the two calls on the owner have reached.
TEST_F(JobRecordTest, QueueProgressCarriesTheQueuesStamp) {
    owner.setModifiedFlag();
    owner.setModifiedFlag();
    IJobQueueProgress progress(owner, "Q");
    EXPECT_EQ(progress.getVersion(), 2u);
    EXPECT_EQ(progress.getTimestamp(), owner.getTimestamp());

    // Marked modified without a setter, as the queue does on job progress.
    progress.lock();
    // 0 is already the stored time, so this call changes nothing and the new version comes from
    // the line below.
    progress.setCompletionTime(0);
    progress.setModifiedFlag();
    EXPECT_TRUE(progress.unlock());
    EXPECT_TRUE(progress.isChanged());
    std::unique_ptr<IJobQueueProgress> copy(progress.clone());
    // The direct mark moved the version from 2 to 3, and the clone carries that number along.
    EXPECT_EQ(copy->getVersion(), 3u);
    EXPECT_TRUE(log.take().empty());
}

// With a null logger the missing lock and the refused assignment both pass silently. Storing and
// stamping go on, because the version comes from the base and not from the logger.
TEST_F(JobRecordTest, NoLoggerMeansNoLine) {
    Versioning silent(&base, nullptr);
    IPage2DPrintSettings settings(silent, "P");
    settings.setCopies(9);
    // Refused without a line; the copies checked below are still 9.
    settings.assignObject(nullptr);
    EXPECT_EQ(settings.getCopies(), 9u);
    EXPECT_EQ(settings.getVersion(), 1u);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(JobRecordTest, TracesAreBuiltOnlyWhenTheLevelIsEnabled) {
    // Lets levels 0 and 1 through and holds back the traces at level 2.
    log.enabledUpTo = 1;
    IPage2DPrintSettings settings(owner, "P");
    // The lock is needed for the check below: without it the complaint at level 0 would still
    // reach the log.
    settings.lock();
    settings.setCopies(9);
    settings.unlock();
    EXPECT_TRUE(log.take().empty());
    // The level affects logging alone; the value is stored as usual.
    EXPECT_EQ(settings.getCopies(), 9u);
}

}  // namespace
