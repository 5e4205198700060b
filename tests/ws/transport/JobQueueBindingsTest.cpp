// The job-queue documents of both generations read through the schema
// bindings: the queue collection, and a job document with a scan job and a
// print job whose pages, records and consumption lists all arrive; elements
// the library does not read are skipped.
#include <gtest/gtest.h>

#include <string>

#include "WS/transport/SoapBindings.h"
#include "WS/transport/SoapSession.h"
#include "soap10H.h"
#include "soap20H.h"
#include "stdsoap2.h"
#include "support/FixtureDocument.h"

namespace {

// The root points into memory that gSOAP manages through the context, so both are kept together: a
// tree is read only while its Parsed is alive. Type tells which generated class root really is,
// and callers compare it before they cast.
struct Parsed {
    SoapSession context{1000000};
    void* root = nullptr;
    int type = 0;
};

// Returns void because gtest's ASSERT macros return from the function they stand in. A failure
// here leaves just this helper and the test goes on; for an empty document root is still null and
// type still 0, and the caller's own ASSERT on type then stops it before the cast.
void parse(Parsed& parsed, int generation, const std::string& name) {
    const std::string text = fixtureDocument(name);
    ASSERT_FALSE(text.empty()) << name;
    parsed.root =
        SoapBindings::readRoot(parsed.context.soap(), generation, text.data(), text.size(), parsed.type);
    // The context's error code goes into the message because a null root alone does not say why
    // the read failed.
    ASSERT_NE(parsed.root, nullptr) << name << " error " << parsed.context.soap()->error;
}

// A template because the two generations have unrelated Queue classes that share these four member
// names. A null member prints as <absent>, so it can't be mistaken for an empty text: a queue
// without a URI would give PrintQueue|Print|Persistent|<absent>.
template <class Details>
std::string queueLine(const Details& q) {
    auto text = [](const std::string* s) { return s != nullptr ? *s : std::string("<absent>"); };
    return text(q.Name) + "|" + text(q.Type) + "|" + text(q.Persistence) + "|" + text(q.URI);
}

}  // namespace

TEST(JobQueueBindingsTest, CollectionsOfBothGenerations) {
    Parsed two;
    parse(two, 2, "jobqueuecollection2.xml");
    // Root is a void pointer, so the static_cast below checks nothing itself. A document that read
    // into another class has to stop here.
    ASSERT_EQ(two.type, SOAP_TYPE_soap20_qmows2ns__JobQueueCollection);
    const auto* c2 = static_cast<soap20::qmows2ns__JobQueueCollection*>(two.root);
    ASSERT_EQ(c2->Queue.size(), 2u);
    EXPECT_EQ(queueLine(c2->Queue[0]), "PrintQueue|Print|Persistent|/QMOWebServices/TL/JQ/Queue/print-0001");
    EXPECT_EQ(queueLine(c2->Queue[1]), "ScanQueue|Scan|NotPersistent|/QMOWebServices/TL/JQ/Queue/scan-0002");

    Parsed one;
    parse(one, 1, "jobqueuecollection1.xml");
    // The first generation has its own class and type constant for the same document; the queue
    // lines are still compared in document order through the same helper.
    ASSERT_EQ(one.type, SOAP_TYPE_soap10_qmowsns24__JobQueueCollection);
    const auto* c1 = static_cast<soap10::qmowsns24__JobQueueCollection*>(one.root);
    ASSERT_EQ(c1->Queue.size(), 2u);
    EXPECT_EQ(queueLine(c1->Queue[0]), "PrintQueue|Print|Persistent|/QMOWebServices/TL/JQ/Queue/print-0001");
    EXPECT_EQ(queueLine(c1->Queue[1]),
              "DownloadQueue|Download|NotPersistent|/QMOWebServices/TL/JQ/Queue/download-0002");
}

TEST(JobQueueBindingsTest, SecondGenerationJobDocument) {
    Parsed p;
    parse(p, 2, "jobqueuesnapshot2.xml");
    ASSERT_EQ(p.type, SOAP_TYPE_soap20_qmows2ns__JobQueueSnapshot);
    const auto* s = static_cast<soap20::qmows2ns__JobQueueSnapshot*>(p.root);
    ASSERT_NE(s->ModificationNumber, nullptr);
    // The value is 2^32 + 6, so a member cut to 32 bits would read 6 and fail.
    EXPECT_EQ(*s->ModificationNumber, 4294967302ull);  // all 64 bits
    ASSERT_NE(s->Status, nullptr);
    EXPECT_EQ(*s->Status, "Paused");
    ASSERT_NE(s->Jobs, nullptr);
    ASSERT_EQ(s->Jobs->Job.size(), 2u);
    EXPECT_EQ(s->Jobs->Job[0].Job2D, nullptr);  // the scan job carries neither
    EXPECT_EQ(s->Jobs->Job[0].Job2DPrint, nullptr);

    // A reference into the vector inside the tree, valid as long as p is.
    const soap20::qmows2ns__JobEntry& entry = s->Jobs->Job[1];
    ASSERT_NE(entry.Job2D, nullptr);
    ASSERT_NE(entry.Job2DPrint, nullptr);
    // In this generation the UUID sits in Job2D, beside Job2DPrint; the first generation has it in
    // Job2DPrint itself.
    EXPECT_EQ(*entry.Job2D->UUID, "0b1e0000-0000-4000-8000-000000000002");
    const soap20::qmows2ns__Job2DPrint& job = *entry.Job2DPrint;
    ASSERT_NE(job.Priority, nullptr);
    EXPECT_EQ(*job.Priority, 3);
    ASSERT_NE(job.Settings, nullptr);
    EXPECT_EQ(*job.Settings->JobName, "Plan A0");
    // An absent optional element reads as a null pointer, even between neighbours that have
    // values.
    EXPECT_EQ(job.Settings->Account, nullptr);
    EXPECT_EQ(*job.Settings->NumberOfPagesPerCopy, 3u);
    EXPECT_EQ(*job.Settings->CollateType, "Document");
    ASSERT_NE(job.Status, nullptr);
    EXPECT_EQ(*job.Status->JobStatus, "Rotating");
    ASSERT_NE(job.Status->ConflictMask, nullptr);
    // Compares order and count as well as the texts. The extra parentheses keep the preprocessor
    // from splitting the macro's arguments at the comma inside the braces.
    EXPECT_EQ(job.Status->ConflictMask->ConflictFlag, (std::vector<std::string>{"MediaType", "OutputFull"}));
    ASSERT_NE(job.Progress, nullptr);
    // A float in this generation and a double in the first, hence the different comparison macros
    // in the two tests.
    EXPECT_FLOAT_EQ(*job.Progress->ProgressPercentage, 25.0f);
    EXPECT_EQ(job.Progress->NumberOfPrintedCopies, nullptr);
    ASSERT_NE(job.Accounting, nullptr);
    ASSERT_NE(job.Accounting->SubmissionTimestamp, nullptr);
    EXPECT_EQ(*job.Accounting->SubmissionTimestamp, "1969-12-31T23:59:00Z");  // the reader decodes it
    EXPECT_EQ(job.Accounting->CompletionTimestamp, nullptr);

    ASSERT_NE(job.Pages, nullptr);
    // The stated number of pages is a value of its own: it says 5 while the document lists two
    // Page elements, so neither may be derived from the other.
    EXPECT_EQ(*job.Pages->NumberOfPages, 5u);
    ASSERT_EQ(job.Pages->Page.size(), 2u);
    // 2^32 + 1, which would read as 1 if the page ID were cut to 32 bits.
    EXPECT_EQ(*job.Pages->Page[1].ID, 4294967297ull);
    EXPECT_EQ(job.Pages->Page[1].Settings, nullptr);
    const soap20::qmows2ns__Page2DPrint& page = job.Pages->Page[0];
    ASSERT_NE(page.Settings, nullptr);
    ASSERT_NE(page.Settings->PageSize, nullptr);
    ASSERT_NE(page.Settings->PageSize->Height, nullptr);
    // Height is optional and thus a pointer that needs the check above; Unit is held by value in
    // it.
    EXPECT_EQ(page.Settings->PageSize->Height->Unit, "m");
    EXPECT_EQ(*page.Settings->Rotation, "270");
    ASSERT_NE(page.Settings->PreviewFilePath, nullptr);
    EXPECT_EQ(*page.Settings->PreviewFilePath, "");  // empty, not absent
    EXPECT_EQ(*page.Settings->MaximumDetailOn, true);
    EXPECT_EQ(*page.Settings->FoldingStyleStandardConfig, "folder-selects");
    EXPECT_EQ(*page.Status->CopyIndex, 1u);
    EXPECT_EQ(page.Status->CompletionStatus, nullptr);
    EXPECT_FLOAT_EQ(*page.Progress->ProgressPercentage, 50.5f);
    ASSERT_NE(page.Accounting, nullptr);
    EXPECT_EQ(*page.Accounting->MediaDestinationUsed, "Stacker");
    // Consumption is a list inside an optional collection, so the size is asserted before the
    // first entry is used.
    ASSERT_EQ(page.Accounting->MediaCollectionConsumption->MediaConsumption.size(), 1u);
    const auto& media = page.Accounting->MediaCollectionConsumption->MediaConsumption[0];
    EXPECT_EQ(*media.PaperId, "bond-80");
    EXPECT_EQ(media.PaperVendor, nullptr);
    EXPECT_DOUBLE_EQ(*media.LinearAmount, 1.2);
    ASSERT_EQ(page.Accounting->InkCollectionConsumption->InkConsumption.size(), 1u);
    const auto& ink = page.Accounting->InkCollectionConsumption->InkConsumption[0];
    EXPECT_EQ(*ink.InkName, "cyan");
    EXPECT_EQ(ink.Amount->Unit, "l");
    EXPECT_DOUBLE_EQ(*page.Accounting->ColorPixelCoverage, 0.5);
}

TEST(JobQueueBindingsTest, FirstGenerationJobDocument) {
    Parsed p;
    parse(p, 1, "jobqueuesnapshot1.xml");
    ASSERT_EQ(p.type, SOAP_TYPE_soap10_qmowsns24__JobQueueSnapshot);
    const auto* s = static_cast<soap10::qmowsns24__JobQueueSnapshot*>(p.root);
    EXPECT_EQ(*s->ModificationNumber, 12u);
    EXPECT_EQ(*s->Status, "PauseInProgress");
    ASSERT_NE(s->Jobs, nullptr);
    ASSERT_EQ(s->Jobs->Job.size(), 2u);
    EXPECT_EQ(s->Jobs->Job[0].Job2DPrint, nullptr);
    // Here Job2DPrint carries the job's UUID directly, with no Job2D beside it.
    const soap10::qmowsns24__Job2DPrint& job = *s->Jobs->Job[1].Job2DPrint;
    EXPECT_EQ(*job.UUID, "0b1e0000-0000-4000-8000-000000000002");
    EXPECT_EQ(*job.Settings->Source, "Cloud");
    EXPECT_EQ(*job.Status->HoldReason, "StackerOpen");
    // The repeated MediaType stays: the flags are a plain list, and reading neither merges
    // duplicates nor drops None.
    EXPECT_EQ(job.Status->ConflictMask->ConflictFlag,
              (std::vector<std::string>{"None", "MediaType", "MediaType"}));
    // This generation's timestamps arrive as signed seconds since the epoch. One minute before it
    // is -60, the same instant that the second generation's document writes as the text
    // 1969-12-31T23:59:00Z.
    EXPECT_EQ(*job.Accounting->SubmissionTimestamp, -60);
    EXPECT_EQ(*job.Accounting->CompletionTimestamp, 1798279200);
    ASSERT_EQ(job.Pages->Page.size(), 1u);
    const soap10::qmowsns24__Page2DPrint& page = job.Pages->Page[0];
    EXPECT_EQ(page.Settings->PageSize->Width->Unit, "in");
    // Rotation is text in both generations, so it can hold a word such as Auto as well as 270.
    EXPECT_EQ(*page.Settings->Rotation, "Auto");
    ASSERT_NE(page.Settings->MediaType, nullptr);
    // An element that is present without content gives an empty string behind a non-null pointer.
    EXPECT_EQ(*page.Settings->MediaType, "");
    // The first generation's name and spelling; the second has FoldingStyleStandardConfig with
    // folder-selects.
    EXPECT_EQ(*page.Settings->FoldingStyleConfig, "FolderSelects");
    EXPECT_DOUBLE_EQ(*page.Progress->ProgressPercentage, 12.5);
    EXPECT_EQ(*page.Accounting->MediaSourceUsed, "Roll2");
    EXPECT_EQ(page.Accounting->MediaDestinationUsed, nullptr);
    ASSERT_EQ(page.Accounting->InkCollectionConsumption->InkConsumption.size(), 2u);
    const auto& ink = page.Accounting->InkCollectionConsumption->InkConsumption;
    EXPECT_EQ(*ink[0].InkName, "Fixer");
    EXPECT_EQ(ink[0].Amount->Value, "1200000000");  // as text: the converter reads it
    EXPECT_EQ(*ink[1].InkName, "Plaid");            // unlisted: reaches the conversion
}
