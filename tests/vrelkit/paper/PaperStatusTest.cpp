// The client paper list over a real core printer and a scripted back-end:
// the import status is written only on success, each read makes new papers
// that free their core papers, and an export result reaches the client
// subscriber given last, also from a paper destroyed meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ExportingPaper.h"
#include "printer/root/Printer.h"
#include "support/FakePaperListGetter.h"
#include "support/RecordingPrinterUpdater.h"
#include "vrelkit/PrinterVrel/paper/PaperStatusVrelImpl.h"

namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::Invoke;
using ::testing::Return;
using ::testing::SetArgReferee;

class PaperRigUpdater final : public RecordingPrinterUpdater<> {};

// Keeps each result as a pair with the number first, in order of arrival, so a test can compare
// both the values and the number of deliveries.
class RecordingExportSubscriber : public IPaperListStatusVrel::IExportResultSubscriber {
public:
    void onExportResult(const std::string& preset, int32_t result) override {
        results.emplace_back(result, preset);
    }
    std::vector<std::pair<int32_t, std::string>> results;
};

class PaperStatusTest : public ::testing::Test {
protected:
    PaperStatusTest() {
        // Each core read allocates two new papers and hands them over as raw pointers, so live
        // rises by 2 for each read and falls only when someone deletes them.
        ON_CALL(getter, getPaperList(_, _))
            .WillByDefault(
                Invoke([this](IPaperListStatus::PaperList& papers, const IPaperListStatus::LocaleFilter&) {
                    papers.push_back(new ExportingPaper("P1", &line, &live));
                    papers.push_back(new ExportingPaper("P2", &line, &live));
                }));
    }

    // Starts from an empty vector and leaves the papers to the caller, who passes them to destroy.
    std::vector<IPaperListStatusVrel::IPaper*> read() {
        std::vector<IPaperListStatusVrel::IPaper*> papers;
        list.getPaperList(papers);
        return papers;
    }
    // Deletes the client papers and empties the vector, so no deleted pointer stays in the
    // caller's hands.
    static void destroy(std::vector<IPaperListStatusVrel::IPaper*>& papers) {
        for (auto* paper : papers) {
            delete paper;
        }
        papers.clear();
    }

    ::testing::NiceMock<FakePaperListGetter> getter;
    // printer takes the addresses of getter and updater, and list takes that of printer, so the
    // four must stay declared in this order.
    PaperRigUpdater updater;
    Tolvane::Printer printer{"P", &updater, Tolvane::PrinterGetters{&getter, nullptr, nullptr}};
    Tolvane::PaperStatusVrelImpl list{&printer};
    ExportLine line;
    std::atomic<int> live{0};
};

// One row of the import table: accepted and coreStatus script what the core answers and writes,
// while result and clientStatus are what the client caller must see.
struct ImportCase {
    const char* title;
    bool check;  // checkImportStatus, else importPaperPreset
    bool accepted;
    int32_t coreStatus;
    bool result;
    int32_t clientStatus;
    friend void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.title; }
};

class PaperImportTest : public PaperStatusTest, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(PaperImportTest, StatusIsWrittenOnlyWhenTheCoreSucceeds) {
    const ImportCase& c = GetParam();
    if (c.check) {
        // The mock writes coreStatus whether it answers true or false, so a refusal also carries a
        // status that the client must hold back. WillOnce makes a missing or second core call fail
        // the test.
        EXPECT_CALL(getter, checkImportStatus(_))
            .WillOnce(DoAll(SetArgReferee<0>(c.coreStatus), Return(c.accepted)));
    } else {
        EXPECT_CALL(getter, doImportPaperPreset(_, _))
            .WillOnce(DoAll(SetArgReferee<1>(c.coreStatus), Return(c.accepted)));
    }
    // No row has 42 as its core status, so a 42 afterwards proves that nothing was written.
    int32_t status = 42;
    EXPECT_EQ(c.check ? list.checkImportStatus(status) : list.importPaperPreset("/tmp/p.oms", status),
              c.result);
    EXPECT_EQ(status, c.clientStatus);
}

// The first two rows differ only in the core's answer: both write 3, but the refused one must
// leave 42 and the accepted one must give 3. The check rows do the same with 0 and 4.
INSTANTIATE_TEST_SUITE_P(Table, PaperImportTest,
                         ::testing::Values(ImportCase{"import refused", false, false, 3, false, 42},
                                           ImportCase{"import in progress", false, true, 3, true, 3},
                                           ImportCase{"check refused", true, false, 0, false, 42},
                                           ImportCase{"check done", true, true, 4, true, 4}),
                         [](const ::testing::TestParamInfo<ImportCase>& info) {
                             // The titles hold spaces, which test names may not, so the names are
                             // Row0 to Row3 and the title is printed through PrintTo.
                             return "Row" + std::to_string(info.index);
                         });

TEST_F(PaperStatusTest, EachReadMakesNewPapersThatFreeTheirCorePapers) {
    auto first = read();
    auto second = read();
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    // The first papers are still alive here, so equal addresses could only mean a shared object.
    EXPECT_NE(first[0], second[0]);
    EXPECT_EQ(first[0]->getName(), "P1");
    EXPECT_EQ(first[1]->getDonor(), "donor-P2");
    // Two reads of two papers give 4 core papers; destroying the first pair leaves 2, and the
    // second pair 0.
    EXPECT_EQ(live.load(), 4);
    destroy(first);
    EXPECT_EQ(live.load(), 2);
    destroy(second);
    EXPECT_EQ(live.load(), 0);

    // The caller's old pointers are dropped, not destroyed.
    auto kept = read();
    // reused begins with the same two pointers as kept. The read replaces them with two new ones,
    // so 4 papers live and each vector can be destroyed without deleting a paper twice.
    std::vector<IPaperListStatusVrel::IPaper*> reused = kept;
    list.getPaperList(reused);
    EXPECT_EQ(live.load(), 4);
    destroy(kept);
    destroy(reused);
}

TEST_F(PaperStatusTest, ExportResultReachesTheClientOneAbove) {
    auto papers = read();
    RecordingExportSubscriber subscriber;
    // A busy result ends its export too, so the paper is asked again before the second delivery.
    // The results reach the client as plain numbers, ExportBusy as 1 and ExportDone as 6.
    ASSERT_TRUE(papers[0]->exportPaperPreset(&subscriber));
    line.deliverNext("", IPaperListStatus::ExportBusy);
    ASSERT_TRUE(papers[0]->exportPaperPreset(&subscriber));
    line.deliverNext("<preset/>", IPaperListStatus::ExportDone);
    EXPECT_EQ(subscriber.results, (std::vector<std::pair<int32_t, std::string>>{{1, ""}, {6, "<preset/>"}}));
    destroy(papers);
}

TEST_F(PaperStatusTest, APaperDestroyedWhileItsExportRunsStillDeliversOnce) {
    auto papers = read();
    RecordingExportSubscriber subscriber;
    ASSERT_TRUE(papers[1]->exportPaperPreset(&subscriber));
    // The paper goes while its export is in flight. From here only the subscriber held by line
    // leads to the client, and the one pending entry shows that it was not withdrawn.
    destroy(papers);
    EXPECT_EQ(live.load(), 0) << "the core paper went with its client paper";
    ASSERT_EQ(line.pending(), 1u);
    line.deliverNext("x", IPaperListStatus::ExportDone);
    EXPECT_EQ(subscriber.results, (std::vector<std::pair<int32_t, std::string>>{{6, "x"}}));
}

// Both exports belong to one paper, which delivers to the client subscriber given last. The first
// core result, "a", therefore goes to second as well, followed by the failure as 2, and first gets
// nothing.
TEST_F(PaperStatusTest, ASecondExportBeforeTheFirstResultTakesBothResults) {
    auto papers = read();
    RecordingExportSubscriber first;
    RecordingExportSubscriber second;
    ASSERT_TRUE(papers[0]->exportPaperPreset(&first));
    ASSERT_TRUE(papers[0]->exportPaperPreset(&second));
    line.deliverNext("a", IPaperListStatus::ExportDone);
    line.deliverNext("", IPaperListStatus::ExportFailed);
    EXPECT_TRUE(first.results.empty());
    EXPECT_EQ(second.results, (std::vector<std::pair<int32_t, std::string>>{{6, "a"}, {2, ""}}));
    destroy(papers);
}

}  // namespace
