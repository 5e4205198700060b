// Job and page elements of both generations written into a real print job:
// which elements are read, how texts outside their lists fall back, when a
// field is left alone, the page list and count, the page-size rule, and that
// one element reaches the job's subscribers as one notification.
#include "WS/jobs/JobElementConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "WS/transport/SoapBindings.h"
#include "WS/transport/SoapSession.h"
#include "printer/jobs/records/IJob2DPrintAccounting.h"
#include "printer/jobs/records/IJob2DPrintProgress.h"
#include "printer/jobs/records/IJob2DPrintSettings.h"
#include "printer/jobs/records/IJob2DPrintStatus.h"
#include "printer/jobs/records/IPage2DPrintAccounting.h"
#include "printer/jobs/records/IPage2DPrintProgress.h"
#include "printer/jobs/records/IPage2DPrintSettings.h"
#include "printer/jobs/records/IPage2DPrintStatus.h"
#include "soap10H.h"
#include "soap20H.h"
#include "support/FixtureDocument.h"
#include "support/JobFixture.h"
#include "support/LogCapture.h"

namespace {

using Tolvane::IJobTypes;

// What a capture delivered, read once, without the warning echoes.
class Logged {
public:
    // Reads the capture a single time, so it has to be built after the last update under test;
    // lines logged later are not counted. The flush comes first because lines still pending would
    // otherwise be missing from the texts.
    explicit Logged(LogCapture& capture) {
        LogCapture::flushPending();
        for (std::string& line : capture.texts()) {
            if (line.find("(WARNING)") == std::string::npos) {
                lines_.push_back(std::move(line));
            }
        }
    }
    // Counts the lines that hold the fragment, not its occurrences, so a line with the fragment
    // twice counts once. A message that is logged as a line and again as a record therefore gives
    // 2.
    size_t count(const std::string& fragment) const {
        return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        }));
    }
    // Matches the assertion prefix only, so this tells how many conditions failed whatever their
    // message. An error text can be counted twice for a single assertion, as the first-generation
    // tests expect.
    size_t assertions() const { return count("TLAssert, ASSERTION FAILED: "); }

private:
    std::vector<std::string> lines_;
};

// The conversion is built with this printer name, while the first-generation updates also pass the
// jobs URI. The two differ so that a count of the URI in the log shows which one the line names.
const char kPrinter[] = "printer-1";
// Short enough to show whole in the log's printer column.
const char kJobsUri[] = "/JQ/q1/jobs/all";
// One condition covers a missing PageSize, a missing Width and a missing Height, so any of the
// three gives this same text. It must match the logged expression character by character.
const char kPageSizeAssertion[] =
    "TLAssert, ASSERTION FAILED: (wsPageSettings->PageSize != (0)) && (wsPageSettings->PageSize->Width != "
    "(0)) "
    "&& (wsPageSettings->PageSize->Height != (0))";

// Each test writes elements into the fixture's job through one conversion and then reads the job's
// records back. Elements are parsed from text instead of being built by hand, so absent and empty
// elements reach the conversion as the reader delivers them.
class JobElementConversionTest : public JobFixture {
public:
    // A Job2DPrint element of that generation, from its children.
    const soap20::qmows2ns__Job2DPrint& element2(const std::string& children) {
        // The root declares the prefix t, and the children strings of this generation rely on it:
        // a child written without "t:" would be in no namespace. The last argument is the type the
        // reader must report for this root.
        return parse<soap20::qmows2ns__Job2DPrint>(
            2, "<t:Job2DPrint xmlns:t='urn:t'>" + children + "</t:Job2DPrint>",
            SOAP_TYPE_soap20_qmows2ns__Job2DPrint);
    }
    const soap10::qmowsns24__Job2DPrint& element1(const std::string& children) {
        // Only the root has a prefix here. The first-generation children are written bare, as in
        // "<Status>", so strings made for the other generation cannot be reused: their prefix t is
        // not declared in this document.
        return parse<soap10::qmowsns24__Job2DPrint>(
            1, "<qmowsns24:Job2DPrint xmlns:qmowsns24='urn:j'>" + children + "</qmowsns24:Job2DPrint>",
            SOAP_TYPE_soap10_qmowsns24__Job2DPrint);
    }
    void apply2(const std::string& children) { conversion.updateJob(*job, element2(children)); }
    void apply1(const std::string& children) { conversion.updateJob(*job, element1(children), kJobsUri); }

    // The one page 0 with these settings children (generation 2).
    static std::string page0(const std::string& record, const std::string& children) {
        // The record name picks the child of Page that gets the children, such as Settings or
        // Accounting. Since a Pages element replaces the page list, applying this also drops every
        // page but page 0.
        return "<t:Pages><t:Page><t:ID>0</t:ID><t:" + record + ">" + children + "</t:" + record +
               "></t:Page></t:Pages>";
    }
    static std::string fullSize(const std::string& more) {
        // Width and height use different units on purpose: 914 mm and 1.2 m must come out on the
        // same scale, as 914000 and 1200000. Page settings without a complete size raise the
        // page-size assertion, so tests of other settings start with this.
        return "<t:PageSize><t:Width><t:Value>914</t:Value><t:Unit>mm</t:Unit></t:Width>"
               "<t:Height><t:Value>1.2</t:Value><t:Unit>m</t:Unit></t:Height></t:PageSize>" +
               more;
    }

    Tolvane::IJob2DPrintSettings& settings() {
        // The job hands out its records by their general type. The cast to a reference throws
        // std::bad_cast if the job is not a 2D print job, so a wrong job type ends the test
        // instead of giving wrong values.
        return dynamic_cast<Tolvane::IJob2DPrintSettings&>(*job->settings());
    }
    Tolvane::IJob2DPrintStatus& status() { return dynamic_cast<Tolvane::IJob2DPrintStatus&>(*job->status()); }
    Tolvane::IJob2DPrintAccounting& accounting() {
        return dynamic_cast<Tolvane::IJob2DPrintAccounting&>(*job->accounting());
    }
    Tolvane::IPage2DPrintSettings& pageSettings(uint32_t id) {
        return dynamic_cast<Tolvane::IPage2DPrintSettings&>(*page(id).settings());
    }
    Tolvane::IPage2DPrintAccounting& pageAccounting(uint32_t id) {
        return dynamic_cast<Tolvane::IPage2DPrintAccounting&>(*page(id).accounting());
    }
    Tolvane::Page& page(uint32_t id) {
        Tolvane::Page* p = job->findPage(id);
        EXPECT_NE(p, nullptr) << id;
        return *p;
    }

    // Must stay declared before the conversion: members are initialised in declaration order, and
    // the conversion takes its soap context from this session. The parse helper reads with the
    // same context.
    SoapSession context{1000000};
    WebServiceHost::JobElementConversion conversion{context.soap(), kPrinter};

private:
    template <class T>
    const T& parse(int generation, const std::string& text, int expectedType) {
        // Filled in by the reader with the type of the root it found. Comparing it with the
        // expected type is what makes the cast from void* below valid.
        int type = 0;
        void* root = SoapBindings::readRoot(context.soap(), generation, text.data(), text.size(), type);
        EXPECT_EQ(type, expectedType) << text;
        if (root == nullptr || type != expectedType) {
            // After a failed read the test is already marked as failed; an empty element lets it
            // run on with a valid reference. Being static, the element outlives this call, which a
            // local one would not.
            static const T empty;
            return empty;
        }
        return *static_cast<const T*>(root);
    }
};

TEST_F(JobElementConversionTest, JobStatusTextsAndTheirFallback) {
    // The first four texts are in the list. The others show that matching is exact: "rotating"
    // differs in case only, "7" is a number and not a name, and an empty text is converted like
    // any other unknown one.
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"Rotating", IJobTypes::JobStatusRotating}, {"Connected", IJobTypes::JobStatusConnected},
        {"Deleted", IJobTypes::JobStatusDeleted},   {"WaitingToPrint", IJobTypes::JobStatusWaitingToPrint},
        {"x", IJobTypes::JobStatusUnknownByTLH},    {"rotating", IJobTypes::JobStatusUnknownByTLH},
        {"7", IJobTypes::JobStatusUnknownByTLH},    {"", IJobTypes::JobStatusUnknownByTLH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this step a fallback row would follow another fallback row, and a text that was
        // wrongly ignored would still leave the expected unknown value. Starting from Printing
        // shows that each text really replaces the state.
        apply2("<t:Status><t:JobStatus>Printing</t:JobStatus></t:Status>");  // a known state first
        LogCapture capture;
        apply2(std::string("<t:Status><t:JobStatus>") + c.text + "</t:JobStatus></t:Status>");
        // The fallback is a value that is set, not a field that is marked invalid. Readers of the
        // status must therefore compare with the unknown value and cannot rely on the valid flag
        // alone.
        EXPECT_TRUE(status().getJobStatus().valid);
        EXPECT_EQ(status().getJobStatus().value, c.expected);
        EXPECT_EQ(Logged(capture).assertions(), 0u);  // texts outside the list fall back silently
    }
}

TEST_F(JobElementConversionTest, ConflictMaskIsTheUnionOfItsFlags) {
    // The rows share one job and their order matters: each row that expects 0 follows one that
    // left bits set. The empty list has to clear 516 (bits 2 and 9, 4 + 512), and the missing list
    // has to clear the 1 of MediaThickness. An unknown flag gives bit 0 too, so the mask cannot
    // tell it from MediaThickness.
    const struct {
        const char* name;
        const char* status;
        uint64_t bits;
    } cases[] = {
        {"MediaType and OutputFull",
         "<t:ConflictMask><t:ConflictFlag>MediaType</t:ConflictFlag><t:ConflictFlag>OutputFull</"
         "t:ConflictFlag>"
         "</t:ConflictMask>",
         (uint64_t(1) << 2) | (uint64_t(1) << 9)},
        {"empty list clears", "<t:ConflictMask/>", 0},
        {"MediaThickness: bit 0",
         "<t:ConflictMask><t:ConflictFlag>MediaThickness</t:ConflictFlag></t:ConflictMask>", 1},
        {"no list: no conflict", "<t:HoldReason>User</t:HoldReason>", 0},
        {"unknown flag: bit 0", "<t:ConflictMask><t:ConflictFlag>Jammed</t:ConflictFlag></t:ConflictMask>",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        apply2(std::string("<t:Status>") + c.status + "</t:Status>");
        // The mask counts as set in every row, even when the Status has no ConflictMask element: a
        // missing list means no conflict, not an unknown mask.
        EXPECT_TRUE(status().getConflictMask().set);
        EXPECT_EQ(status().getConflictMask().bits, c.bits);
        EXPECT_EQ(Logged(capture).assertions(), 0u);
    }
}

TEST_F(JobElementConversionTest, PageSettingTextsAndFallbacks) {
    // Each row gives all three texts, mixing known and unknown ones, so one field's fallback is
    // seen not to disturb the others. Spelling counts: "Auto" is a rotation while "auto" is not,
    // and the qualities mix "Best" with "FAST".
    const struct {
        const char* children;
        int32_t rotation;
        int32_t foldingStyle;
        int32_t printQuality;
    } cases[] = {
        {"<t:Rotation>Auto</t:Rotation><t:FoldingStyle>Standard</t:FoldingStyle><t:PrintQuality>UNDEFINED</"
         "t:PrintQuality>",
         IJobTypes::RotationTypeAuto, FoldingStyleTypeStandard, PrintQualityUndefined},
        {"<t:Rotation>270</t:Rotation><t:FoldingStyle>x</t:FoldingStyle><t:PrintQuality>Best</"
         "t:PrintQuality>",
         IJobTypes::RotationType270, FoldingStyleTypeUnknownByTLH, PrintQualityUnknownByTLH},
        {"<t:Rotation>auto</t:Rotation><t:FoldingStyle>User</t:FoldingStyle><t:PrintQuality>FAST</"
         "t:PrintQuality>",
         IJobTypes::RotationTypeUnknownByTLH, FoldingStyleTypeUserDefined, PrintQualityFast},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.children);
        LogCapture capture;
        apply2(page0("Settings", fullSize(c.children)));
        EXPECT_EQ(pageSettings(0).getRotation().value, c.rotation);
        EXPECT_TRUE(pageSettings(0).getFoldingStyle().valid);
        EXPECT_EQ(pageSettings(0).getFoldingStyle().value, c.foldingStyle);
        EXPECT_EQ(pageSettings(0).getPrintQuality().value, c.printQuality);
        EXPECT_EQ(Logged(capture).assertions(), 0u);
    }
    // Both sides end on the scale of 25400 to the inch, which is micrometres: 914 mm x 1000 =
    // 914000, and 1.2 m x 1000000 = 1200000.
    EXPECT_EQ(pageSettings(0).getPageWidth(), Length(25400.0, 914000.0));
    EXPECT_EQ(pageSettings(0).getPageHeight(), Length(25400.0, 1200000.0));
}

TEST_F(JobElementConversionTest, PagesAreTheListedIdsAndTheirCount) {
    apply2(
        "<t:Pages><t:NumberOfPages>5</t:NumberOfPages><t:Page><t:ID>0</t:ID></t:Page><t:Page><t:ID>1</t:ID>"
        "</t:Page><t:Page><t:ID>2</t:ID></t:Page></t:Pages>");
    // NumberOfPages says 5, but three Page elements are listed, so both the count and the pages
    // held are 3. The announced number is not used for either.
    EXPECT_EQ(job->getNumPages(), 3u);
    EXPECT_EQ(job->getNumPagesHeld(), 3u);
    for (uint32_t id : {0u, 1u, 2u}) {
        EXPECT_NE(job->findPage(id), nullptr) << id;
    }

    // No Pages: count and pages kept.
    apply2("<t:Priority>4</t:Priority>");
    // Priority is checked first because it proves the element was applied; otherwise unchanged
    // pages would also result from an update that did nothing.
    EXPECT_EQ(job->getPriority(), 4);
    EXPECT_EQ(job->getNumPages(), 3u);
    EXPECT_EQ(job->getNumPagesHeld(), 3u);

    // The low 32 bits of an ID name the page; pages not listed go.
    apply2(
        "<t:Pages><t:Page><t:ID>4294967298</t:ID><t:Status><t:PageStatus>Printing</t:PageStatus></t:Status>"
        "</t:Page></t:Pages>");
    // 4294967298 is 2^32 + 2, so its low 32 bits are 2. Page 2 is already held and stays, while
    // pages 0 and 1 are not in this list and are removed.
    EXPECT_EQ(job->getNumPages(), 1u);
    ASSERT_EQ(job->getNumPagesHeld(), 1u);
    EXPECT_EQ(page(2).status()->getStatus().value, IJobTypes::JobStatusPrinting);

    // An empty Pages element is a list with no entries and removes all pages, unlike the missing
    // element above, which keeps them.
    apply2("<t:Pages/>");
    EXPECT_EQ(job->getNumPages(), 0u);
    EXPECT_EQ(job->getNumPagesHeld(), 0u);
}

TEST_F(JobElementConversionTest, IncompletePageSizeLeavesTheSizeAloneOnly) {
    // Gives the size, the rotation and the preview file known values first, so that the second
    // update can show which of them it leaves alone. It runs before the capture starts and so adds
    // nothing to the assertion count.
    apply2(page0("Settings",
                 fullSize("<t:Rotation>90</t:Rotation><t:PreviewFilePath>a.png</t:PreviewFilePath>")));
    LogCapture capture;
    apply2(
        page0("Settings",
              "<t:PageSize><t:Width><t:Value>1</t:Value><t:Unit>m</t:Unit></t:Width></t:PageSize>"
              "<t:Rotation>0</t:Rotation><t:PreviewFilePath>b.png</t:PreviewFilePath><t:Copies>3</t:Copies>"
              "<t:MediaSource>Roll3</t:MediaSource><t:MediaDestination>Stacker</t:MediaDestination>"
              "<t:MediaType>Bond</t:MediaType><t:EconomodeOn>true</t:EconomodeOn>"
              "<t:FoldingStyleStandardConfig>folder-selects</t:FoldingStyleStandardConfig>"));
    const Logged logged(capture);
    EXPECT_EQ(logged.count(kPageSizeAssertion), 1u);
    // The total is checked besides the exact text, so no other field of the same settings may
    // raise an assertion of its own.
    EXPECT_EQ(logged.assertions(), 1u);
    Tolvane::IPage2DPrintSettings& s = pageSettings(0);
    EXPECT_EQ(s.getPageWidth(), Length(25400.0, 914000.0));
    EXPECT_EQ(s.getPageHeight(), Length(25400.0, 1200000.0));
    // The rotation and the preview file go with the page size: the document brings 0 and "b.png",
    // yet 90 and "a.png" stay because the size has no Height. The fields from Copies onwards do
    // not depend on the size and are taken over.
    EXPECT_EQ(s.getRotation().value, IJobTypes::RotationType90);
    EXPECT_EQ(s.getPreviewFile(), "a.png");
    EXPECT_EQ(s.getCopies(), 3u);
    EXPECT_EQ(s.getMediaSource().value, IMediaSystemTypes::InputIdRoll3);
    EXPECT_EQ(s.getMediaDestination().value, IMediaSystemTypes::OutputIdStacker);
    EXPECT_EQ(s.getMediaType(), "Bond");
    EXPECT_TRUE(s.getEconomode());
    EXPECT_EQ(s.getFoldingStyleStandard().value, IMediaSystemTypes::FolderFoldingStyleConfigFolderSelects);
}

TEST_F(JobElementConversionTest, EmptyTextsKeepOrReplaceAsTheirFieldSays) {
    // Fills the fields with known values, so the empty texts of the second update can be seen
    // either to keep or to replace them.
    apply2(
        "<t:Settings><t:JobName>Plan A0</t:JobName><t:Source>Cloud</t:Source>"
        "<t:PrintingOrder>Reverse</t:PrintingOrder></t:Settings>" +
        page0("Settings", fullSize("<t:MediaType>Bond</t:MediaType>")));
    apply2(
        "<t:Settings><t:JobName></t:JobName><t:Source></t:Source><t:PrintingOrder></t:PrintingOrder>"
        "<t:CollateType>Document</t:CollateType></t:Settings>" +
        page0("Settings", fullSize("<t:MediaType></t:MediaType>")));
    // Three rules for an empty text in this generation: the job name and the source keep their old
    // value, the printing order becomes a valid unknown, and the media type of the page becomes an
    // empty string. The collate type shows that the same Settings element was read to its end.
    EXPECT_EQ(settings().getName(), "Plan A0");
    EXPECT_EQ(settings().getJobSource().value, IJobTypes::JobSourceCloud);
    EXPECT_TRUE(settings().getPrintingOrder().valid);
    EXPECT_EQ(settings().getPrintingOrder().value, PrintingOrderUnknownByTLH);
    EXPECT_EQ(settings().getCollateType().value, CollateTypeDocument);
    EXPECT_EQ(pageSettings(0).getMediaType(), "");
}

// Time stamps are date-times with their time zone; one that is none reads 0
// with its line and the other times are still read.
TEST_F(JobElementConversionTest, AccountingTimeThatIsNoDateTimeLosesOnlyItself) {
    LogCapture capture;
    // The first time has a month 13. The last is a plain number of seconds, which is no date-time
    // even though it equals the value expected of the completion time. The valid time stands
    // between them, so an early stop at the first error would show.
    apply2(
        "<t:Accounting><t:SubmissionTimestamp>2026-13-26T10:00:00Z</t:SubmissionTimestamp>"
        "<t:CompletionTimestamp>2026-12-26T11:00:00+01:00</t:CompletionTimestamp>"
        "<t:PrintingTimestamp>1798279200</t:PrintingTimestamp></t:Accounting>" +
        page0("Accounting", "<t:MediaSourceUsed>Roll1</t:MediaSourceUsed>"));
    const Logged logged(capture);
    for (const char* line :
         {"Error: JobElementConversion::updateJob. Invalid date-time value for "
          "Accounting/SubmissionTimestamp: "
          "\"2026-13-26T10:00:00Z\"",
          "Error: JobElementConversion::updateJob. Invalid date-time value for Accounting/PrintingTimestamp: "
          "\"1798279200\""}) {
        EXPECT_EQ(logged.count(line), 2u) << line;  // the line and its echo
    }
    EXPECT_EQ(accounting().getSubmissionTimestamp(), 0);
    // 11:00 at +01:00 is 10:00 UTC on 26 December 2026, which is 1798279200 seconds since 1970.
    // Ignoring the zone would give 3600 more.
    EXPECT_EQ(accounting().getCompletionTimestamp(), 1798279200);
    EXPECT_EQ(accounting().getPrintingTimestamp(), 0);
    // The page's accounting is still read after the job's own times failed, so a bad time does not
    // end the update.
    EXPECT_EQ(pageAccounting(0).getMediaSourceUsed().value, IMediaSystemTypes::InputIdRoll1);
}

TEST_F(JobElementConversionTest, AccountingTimesCoveragesAndConsumption) {
    apply2(
        "<t:Accounting><t:SubmissionTimestamp>1969-12-31T23:59:00Z</t:SubmissionTimestamp>"
        "<t:CompletionTimestamp>2026-12-26T10:00:00Z</t:CompletionTimestamp></t:Accounting>" +
        page0(
            "Accounting",
            "<t:MediaSourceUsed>Roll1</t:MediaSourceUsed><t:MediaDestinationUsed>Stacker</"
            "t:MediaDestinationUsed>"
            "<t:InkCollectionConsumption>"
            "<t:InkConsumption><t:InkName>cyan</t:InkName><t:Amount><t:Value>2.5</t:Value><t:Unit>l</t:Unit>"
            "</t:Amount></t:InkConsumption>"
            "<t:InkConsumption><t:InkName>plaid</t:InkName><t:Amount><t:Value>7</t:Value><t:Unit>pl</t:Unit>"
            "</t:Amount></t:InkConsumption></t:InkCollectionConsumption>"
            "<t:GrayPixelCoverage>0.25</t:GrayPixelCoverage>"));
    // 23:59 on the last day of 1969 is a correct date-time one minute before the epoch, at -60
    // seconds. Times before the epoch read 0 rather than a negative number.
    EXPECT_EQ(accounting().getSubmissionTimestamp(), 0);
    EXPECT_EQ(accounting().getCompletionTimestamp(), 1798279200);
    Tolvane::IPage2DPrintAccounting& a = pageAccounting(0);
    EXPECT_EQ(a.getMediaSourceUsed().value, IMediaSystemTypes::InputIdRoll1);
    EXPECT_EQ(a.getMediaDestinationUsed().value, IMediaSystemTypes::OutputIdStacker);
    ASSERT_EQ(a.getInkConsumption().size(), 2u);
    EXPECT_EQ(a.getInkConsumption()[0].colour.value, ITolvane::ColorCyan);
    // Amounts are held as millilitres and picolitres: 2.5 l is 2500 ml, and the 7 pl of the second
    // ink stay in the picolitre part. An ink name that is no colour keeps its entry and amount,
    // with a valid unknown colour.
    EXPECT_EQ(a.getInkConsumption()[0].amount.millilitres, 2500);
    EXPECT_TRUE(a.getInkConsumption()[1].colour.valid);
    EXPECT_EQ(a.getInkConsumption()[1].colour.value, ITolvane::ColorUnknownByTLH);
    EXPECT_EQ(a.getInkConsumption()[1].amount.picolitres, 7);
    // A gray coverage without a colour one sets neither.
    EXPECT_EQ(a.getGrayPixelCoverage(), 0.0);
    EXPECT_EQ(a.getColorPixelCoverage(), 0.0);
}

TEST_F(JobElementConversionTest, OneElementIsOneNotification) {
    RecordingJobSubscriber s;
    // Subscribes for the pages too, so page changes arrive as calls of their own kind and can be
    // counted apart from those of the job.
    subscribeWithPages(s);
    const std::string document =
        "<t:Status><t:JobStatus>Printing</t:JobStatus></t:Status>"
        "<t:Progress><t:ProgressPercentage>10</t:ProgressPercentage></t:Progress>"
        "<t:Pages><t:Page><t:ID>0</t:ID><t:Status><t:PageStatus>Printing</t:PageStatus></t:Status></t:Page>"
        "<t:Page><t:ID>1</t:ID><t:Status><t:PageStatus>WaitingToPrint</t:PageStatus></t:Status></t:Page></"
        "t:Pages>";
    apply2(document);
    // Calls are read only after the flush has succeeded; counting earlier could miss notifications
    // that are still on their way. Status, progress and two pages change here, yet one job call
    // and one pages call are expected.
    ASSERT_TRUE(flush());
    std::vector<std::string> kinds = s.kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "job"), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "pages"), 1);
    const std::vector<RecordedCall> calls = s.calls();
    for (const RecordedCall& call : calls) {
        for (const RecordedChange& change : call.changes) {
            // All changes carry the version the job has at the end. A separate stamp for each
            // record would leave the earlier ones behind it.
            EXPECT_EQ(change.version, job->getVersion()) << call.kind;  // one stamp for the whole element
        }
    }

    // The same element again changes nothing.
    s.clear();
    apply2(document);
    // Flushing is needed here as well: without it, an empty list could just mean that a
    // notification had not arrived yet.
    ASSERT_TRUE(flush());
    EXPECT_TRUE(s.calls().empty());
}

TEST_F(JobElementConversionTest, SecondGenerationDocument) {
    const std::string text = fixtureDocument("jobqueuesnapshot2.xml");
    int type = 0;
    // Read directly and not through the fixture's helpers, because the root is a whole queue
    // snapshot and not a single job element. The job under test is the second of its entries.
    auto* snapshot = static_cast<soap20::qmows2ns__JobQueueSnapshot*>(
        SoapBindings::readRoot(context.soap(), 2, text.data(), text.size(), type));
    ASSERT_NE(snapshot, nullptr);
    ASSERT_EQ(snapshot->Jobs->Job.size(), 2u);
    LogCapture capture;
    conversion.updateJob(*job, *snapshot->Jobs->Job[1].Job2DPrint);
    // The whole document must convert without an assertion, page sizes included, so the values
    // below come from regular reading and not from fallbacks.
    EXPECT_EQ(Logged(capture).assertions(), 0u);
    EXPECT_EQ(job->getPriority(), 3);
    EXPECT_EQ(settings().getName(), "Plan A0");
    EXPECT_EQ(settings().getUser(), "ana");
    EXPECT_EQ(settings().getJobSource().value, IJobTypes::JobSourceWeb);
    EXPECT_EQ(settings().getCopies(), 2u);
    EXPECT_EQ(settings().getPagesPerCopy(), 3u);
    EXPECT_EQ(settings().getPrintingOrder().value, PrintingOrderPrintReverse);
    EXPECT_EQ(status().getJobStatus().value, IJobTypes::JobStatusRotating);
    EXPECT_EQ(status().getCompletionStatus().value, IJobTypes::JobCompletionStatusOk);
    EXPECT_EQ(status().getHoldReason().value, HoldReasonNone);
    EXPECT_EQ(status().getConflictingPage(), 1u);
    EXPECT_EQ(status().getConflictMask().bits, (uint64_t(1) << 2) | (uint64_t(1) << 9));
    EXPECT_EQ(job->getNumPages(), 2u);  // the Page elements, not NumberOfPages
    ASSERT_NE(job->findPage(1), nullptr);
    EXPECT_EQ(accounting().getSubmissionTimestamp(), 0);
    EXPECT_EQ(accounting().getPrintingTimestamp(), 1798279200);
    Tolvane::IPage2DPrintSettings& s = pageSettings(0);
    EXPECT_EQ(s.getRotation().value, IJobTypes::RotationType270);
    EXPECT_EQ(s.getPreviewFile(), "");
    EXPECT_EQ(s.getCopies(), 2u);
    EXPECT_EQ(s.getFoldingStyle().value, FoldingStyleTypeStandard);
    EXPECT_EQ(s.getPrintQuality().value, PrintQualityBest);
    EXPECT_TRUE(s.getMaximumDetail());
    EXPECT_EQ(dynamic_cast<Tolvane::IPage2DPrintStatus&>(*page(0).status()).getCopyIndex(), 1u);
    EXPECT_DOUBLE_EQ(page(0).progress()->getProgress(), 50.5);
    EXPECT_EQ(pageAccounting(0).getMediaConsumption(),
              (std::vector<MediaConsumption>{{"bond-80", "", 1.1, 1.2}}));
    // With both coverages present both are stored. This is the counterpart of the accounting test
    // above, where a gray one alone sets neither.
    EXPECT_DOUBLE_EQ(pageAccounting(0).getGrayPixelCoverage(), 0.25);
    EXPECT_DOUBLE_EQ(pageAccounting(0).getColorPixelCoverage(), 0.5);
}

TEST_F(JobElementConversionTest, FirstGenerationDocument) {
    const std::string text = fixtureDocument("jobqueuesnapshot1.xml");
    int type = 0;
    auto* snapshot = static_cast<soap10::qmowsns24__JobQueueSnapshot*>(
        SoapBindings::readRoot(context.soap(), 1, text.data(), text.size(), type));
    ASSERT_NE(snapshot, nullptr);
    LogCapture capture;
    // This overload takes the jobs URI as well; the conversion names it in the lines it logs for
    // texts outside the first-generation lists.
    conversion.updateJob(*job, *snapshot->Jobs->Job[1].Job2DPrint, kJobsUri);
    // Only the ink name that is no colour asserts (its line and its record),
    // naming the jobs URI.
    const Logged logged(capture);
    EXPECT_EQ(logged.assertions(), 1u);
    EXPECT_EQ(logged.count("Error: fromSchemaToTL in the Web Service system, not valid inkcolor"), 2u);
    EXPECT_EQ(logged.count(std::string("(") + kJobsUri + ")"), 2u);
    EXPECT_EQ(settings().getJobSource().value, IJobTypes::JobSourceCloud);
    EXPECT_EQ(settings().getPrivacy().value, IJobTypes::PrivacyLevelPin);
    EXPECT_EQ(settings().getCollateType().value, CollateTypeNone);
    EXPECT_EQ(status().getJobStatus().value, IJobTypes::JobStatusQueuedInEngine);
    EXPECT_EQ(status().getCompletionStatus().value, IJobTypes::JobCompletionStatusFailed);
    EXPECT_EQ(status().getHoldReason().value, HoldReasonStackerOpen);
    EXPECT_EQ(status().getConflictMask().bits, uint64_t(1) << 2);  // {None, MediaType, MediaType}
    EXPECT_EQ(accounting().getSubmissionTimestamp(), 0);
    EXPECT_EQ(accounting().getCompletionTimestamp(), 1798279200);
    EXPECT_EQ(job->getNumPages(), 1u);
    Tolvane::IPage2DPrintSettings& s = pageSettings(0);
    // At 1.0 to the inch the 36.0 is a width of 36 inches; the scale differs from the 25400 that
    // the metric sizes give.
    EXPECT_EQ(s.getPageWidth(), Length(1.0, 36.0));
    EXPECT_EQ(s.getRotation().value, IJobTypes::RotationTypeAuto);
    EXPECT_EQ(s.getMediaSource().value, IMediaSystemTypes::InputIdRoll2);
    EXPECT_EQ(s.getFoldingStyle().value, FoldingStyleTypeUserDefined);
    EXPECT_EQ(s.getMediaType(), "");
    EXPECT_EQ(s.getPrintQuality().value, PrintQualityNormal);
    EXPECT_EQ(s.getFoldingStyleStandard().value, IMediaSystemTypes::FolderFoldingStyleConfigFolderSelects);
    EXPECT_EQ(page(0).status()->getStatus().value, IJobTypes::JobStatusProcessing);
    EXPECT_DOUBLE_EQ(page(0).progress()->getProgress(), 12.5);
    Tolvane::IPage2DPrintAccounting& a = pageAccounting(0);
    EXPECT_EQ(a.getMediaSourceUsed().value, IMediaSystemTypes::InputIdRoll2);
    ASSERT_EQ(a.getInkConsumption().size(), 2u);
    EXPECT_EQ(a.getInkConsumption()[0].colour.value, ITolvane::ColorFixer);
    // The amount is split into whole millilitres and a rest: one millilitre is 10^9 pl, so 1 ml
    // and 200000000 pl make 1.2 ml.
    EXPECT_EQ(a.getInkConsumption()[0].amount.millilitres, 1);
    EXPECT_EQ(a.getInkConsumption()[0].amount.picolitres, 200000000);
    // An unknown ink name leaves the colour invalid in this generation, where the second
    // generation gives a valid unknown colour. The entry itself is kept in both.
    EXPECT_FALSE(a.getInkConsumption()[1].colour.valid);
}

TEST_F(JobElementConversionTest, FirstGenerationCodesAssertWithTheJobsUri) {
    // Shows where this generation is stricter. Rotating and MediaThickness are accepted in
    // second-generation documents but are not listed here, and an empty source is converted and
    // asserts instead of keeping the old one.
    const struct {
        const char* name;
        const char* children;
        const char* message;  // nullptr: none
    } cases[] = {
        {"rotation code 1",
         "<Pages><Page><ID>0</ID><Settings><PageSize><Width><Value>1</Value><Unit>in</Unit></Width>"
         "<Height><Value>1</Value><Unit>in</Unit></Height></PageSize><Rotation>1</Rotation>"
         "</Settings></Page></Pages>",
         "not valid rotation"},
        {"empty source is still converted", "<Settings><Source></Source></Settings>", "not valid job source"},
        {"unlisted job status", "<Status><JobStatus>Rotating</JobStatus></Status>",
         "not valid job status value"},
        {"unlisted conflict",
         "<Status><ConflictMask><ConflictFlag>MediaThickness</ConflictFlag></ConflictMask></Status>",
         "not valid conflict flag"},
        {"known texts",
         "<Status><JobStatus>Processing</JobStatus><HoldReason>RecoveredFromDisk</HoldReason></Status>",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        apply1(c.children);
        const Logged logged(capture);
        if (c.message == nullptr) {
            EXPECT_EQ(logged.assertions(), 0u);
            continue;
        }
        // One failed condition gives one assertion, while its message and the jobs URI each appear
        // in two lines: the error line and the assertion's record.
        EXPECT_EQ(logged.assertions(), 1u);
        EXPECT_EQ(logged.count(std::string("Error: fromSchemaToTL in the Web Service system, ") + c.message),
                  2u);
        EXPECT_EQ(logged.count(std::string("(") + kJobsUri + ")"), 2u);
    }
    // Checked after the loop because all rows write to one job. The rotation of the first row is
    // still there since no later row has a Pages element, and the source of the second row since
    // no later one has Settings.
    EXPECT_EQ(pageSettings(0).getRotation().value, IJobTypes::RotationTypeUnknownByTLH);
    EXPECT_TRUE(settings().getJobSource().valid);
    EXPECT_EQ(settings().getJobSource().value, IJobTypes::JobSourceUnknownByTLH);
    // The last row's Processing has replaced the unknown status that the Rotating row left, so an
    // unlisted text does not block later updates.
    EXPECT_EQ(status().getJobStatus().value, IJobTypes::JobStatusProcessing);
    EXPECT_EQ(status().getHoldReason().value, HoldReasonRecoveredFromDisk);
    EXPECT_EQ(status().getConflictMask().bits, 0u);  // the last document had no list
}

}  // namespace
