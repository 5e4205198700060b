/*
 * Checks a paper list status object that forwards requests to a getter and tells subscribers its
 * stored version, and then the log blocks for papers and categories. A mock getter shows that the
 * caller's own objects reach it and that its answers come back. Small fakes with editable fields
 * feed the dump functions, whose captured lines are compared after their prefix is checked and
 * removed. The last test sends one awkward text through several fields in turn to check its
 * escaping.
 */
#include "printer/status/PaperListStatusImpl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer/status/PaperListLog.h"
#include "support/FakePaperListGetter.h"
#include "support/LogCapture.h"
#include "support/PrinterTextLines.h"

namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::Ref;
using ::testing::Return;
using ::testing::SetArgReferee;
using Tolvane::PaperListStatusImpl;

// Keeps a copy of each version it is told, in order of arrival, so the list shows both how often
// it was called and with what.
class VersionSubscriber : public IPaperListStatus::IStatusSubscriber {
public:
    void onStatusChange(const std::string* version) override {
        // A null pointer is recorded as a visible marker, which keeps it apart from an empty
        // version string.
        seen.push_back(version ? *version : "<null>");
    }
    std::vector<std::string> seen;
};

TEST(PaperListTest, SubscribersHearOfEveryReadWithTheStoredVersion) {
    FakePaperListGetter getter;
    PaperListStatusImpl paperList(&getter);
    paperList.notifySubscribers();  // nobody to call

    VersionSubscriber a, b;
    EXPECT_FALSE(paperList.subscribe(nullptr));
    ASSERT_TRUE(paperList.subscribe(&a));
    ASSERT_TRUE(paperList.subscribe(&b));
    // Entered with unit {0, 9600}, not the default 5000.
    Distance unit = paperList.combinedChangeUnit();
    EXPECT_EQ(unit.value, 0);
    EXPECT_EQ(unit.resolution, 9600u);

    EXPECT_EQ(paperList.getPaperListVersion(), "");
    paperList.setPaperListVersion("v1");
    paperList.notifySubscribers();
    // Repeated without a new version on purpose: subscribers are called for each notification, not
    // just on a change, hence "v1" twice in the expected list.
    paperList.notifySubscribers();
    paperList.setPaperListVersion("v2");
    paperList.notifySubscribers();
    EXPECT_EQ(a.seen, (std::vector<std::string>{"v1", "v1", "v2"}));
    EXPECT_EQ(b.seen, a.seen);
    EXPECT_EQ(paperList.getPaperListVersion(), "v2");

    EXPECT_EQ(paperList.unsubscribe(&a), &a);
    // Only b is still subscribed, so its count goes to 4 while a stays at 3.
    paperList.notifySubscribers();
    EXPECT_EQ(a.seen.size(), 3u);
    EXPECT_EQ(b.seen.size(), 4u);
}

TEST(PaperListTest, RequestsReachTheGetterUnchanged) {
    FakePaperListGetter getter;
    PaperListStatusImpl paperList(&getter);
    IPaperListStatus::PaperList papers;
    IPaperListStatus::CategoryList categories;
    IPaperListStatus::LocaleFilter locales{"de_DE", "en_US"};
    const char* preset = "<preset/>";
    int32_t status = 0;

    // Ref matches by address, so a copy of the list or filter would fail the expectation. That
    // matters for the lists, which the getter is meant to fill in place.
    EXPECT_CALL(getter, getPaperList(Ref(papers), Ref(locales)));
    EXPECT_CALL(getter, getCategoryList(Ref(categories)));
    // The mock writes 2 into the caller's status and also answers false, so the test can tell that
    // both the status and the return value get back to the caller. The next expectation does the
    // same with 5 and true.
    EXPECT_CALL(getter, doImportPaperPreset(preset, Ref(status)))
        .WillOnce(DoAll(SetArgReferee<1>(2), Return(false)));
    EXPECT_CALL(getter, checkImportStatus(Ref(status))).WillOnce(DoAll(SetArgReferee<0>(5), Return(true)));

    paperList.getPaperList(papers, locales);
    paperList.getCategoryList(categories);
    EXPECT_FALSE(paperList.importPaperPreset(preset, status));
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(paperList.checkImportStatus(status));
    EXPECT_EQ(status, 5);
}

TEST(PaperListTest, ReplacedGetterTakesTheRequestsAndNoGetterAnswersFalse) {
    FakePaperListGetter first, second;
    PaperListStatusImpl paperList(&first);
    // Set before any request, so first must stay unused, which Times(0) enforces, and second takes
    // the call.
    paperList.setPaperListGetter(&second);
    int32_t status = 7;
    EXPECT_CALL(first, checkImportStatus(_)).Times(0);
    EXPECT_CALL(second, checkImportStatus(_)).WillOnce(Return(true));
    EXPECT_TRUE(paperList.checkImportStatus(status));

    paperList.setPaperListGetter(nullptr);
    // Holds one null entry as a marker: without a getter the request must leave the list alone, so
    // the size stays 1.
    IPaperListStatus::PaperList papers{nullptr};
    paperList.getPaperList(papers, {});
    EXPECT_EQ(papers.size(), 1u);
    EXPECT_FALSE(paperList.importPaperPreset("x", status));
    EXPECT_FALSE(paperList.checkImportStatus(status));
    // Still the starting 7: the mock answered without writing to it, and the calls without a
    // getter must not touch it either.
    EXPECT_EQ(status, 7);
}

// A paper whose fields a test can overwrite before dumping it. The revision is fixed, and the copy
// and export methods do nothing but answer false.
class FakePaper : public IPaperListStatus::IPaper {
public:
    std::string id = "paper-1";
    std::string category = "cat-2";
    std::string donor = "donor-3";
    std::string getId() const override { return id; }
    std::string getCategory() const override { return category; }
    std::string getDonor() const override { return donor; }
    std::string getRevision() const override { return "r4"; }
    IPaperListStatus::Localizations getLocalizations() const override { return localizations; }
    bool isVisible() const override { return visible; }
    PropertyMap getProperties() const override { return properties; }
    void getProperties(PropertyMap& out) const override { out = properties; }
    bool copyColorPipelineResourceToPath(const ColorResourceKey&, const std::wstring&) override {
        return false;
    }
    bool copyColorPipelineResourceToPath(const ColorResourceKey&, const std::string&) override {
        return false;
    }
    bool exportPaperPreset(std::shared_ptr<IPaperListStatus::IExportResultSubscriber>) override {
        return false;
    }

    // By default the paper is visible and has no properties or localizations, which gives the
    // shortest block; tests fill in what they need.
    bool visible = true;
    PropertyMap properties;
    IPaperListStatus::Localizations localizations;
};

// Unlike the paper fake, this one starts with one localization, so its default block already has a
// line inside the Localizations part.
class FakeCategory : public IPaperListStatus::ICategory {
public:
    std::string id = "cat-2";
    IPaperListStatus::Localizations localizations = {{"en_US", "Glossy"}};
    std::string getId() const override { return id; }
    std::string getOrder() const override { return "3"; }
    IPaperListStatus::Localizations getLocalizations() const override { return localizations; }
};

const std::string kPaperPrefix = "(P) (Paper )(P)" + blanks(18);

// Checks that each captured line starts with the prefix and returns the rest. It uses EXPECT
// because ASSERT can't be used in a function that returns a value. A line shorter than the prefix
// fails the check, and the second substr then throws std::out_of_range.
std::vector<std::string> paperLines(LogCapture& capture) {
    std::vector<std::string> out;
    for (const std::string& line : capture.texts()) {
        EXPECT_EQ(line.substr(0, kPaperPrefix.size()), kPaperPrefix) << line;
        out.push_back(line.substr(kPaperPrefix.size()));
    }
    return out;
}

TEST(PaperListTest, PaperBlockListsFieldsPropertiesAndLocalizations) {
    LogCapture capture;
    FakePaper paper;
    paper.visible = false;
    // Given as width before name but expected as name before width: properties print sorted by
    // key. Localizations print in the order given, en_US before de_DE.
    paper.properties = {{"width", PropertyRecord("width", Versatype(int32_t(610)))},
                        {"name", PropertyRecord("name", Versatype("Glossy"))}};
    paper.localizations = {{"en_US", "Glossy"}, {"de_DE", "Glanz"}};
    dumpPaper(&paper, "P");
    EXPECT_EQ(paperLines(capture),
              (std::vector<std::string>{"paper-1 {", "\tcategory: cat-2", "\tdonor:    donor-3",
                                        "\trevision: r4", "\tisVisible: false", "\tProperties = {",
                                        "\t\tname = Glossy", "\t\twidth = 610", "\t}", "\tLocalizations = {",
                                        "\t\ten_US Glossy", "\t\tde_DE Glanz", "\t}", "}"}));
}

TEST(PaperListTest, EmptyPaperAndCategoryBlocks) {
    LogCapture capture;
    FakePaper paper;
    dumpPaper(&paper, "P");
    auto lines = paperLines(capture);
    // One opening line, four fields, two lines for each of the two empty parts and one closing
    // line make 10, which puts isVisible at index 4.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[4], "\tisVisible: true");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()),
              (std::vector<std::string>{"\tProperties = {", "\t}", "\tLocalizations = {", "\t}", "}"}));

    FakeCategory category;
    dumpPaperCategory(&category, "P");
    EXPECT_EQ(paperLines(capture),
              (std::vector<std::string>{"cat-2 {", "\torder:    3", "\tLocalizations = {", "\t\ten_US Glossy",
                                        "\t}", "}"}));
    // A null paper or category logs nothing at all, not even a notice.
    dumpPaper(nullptr, "P");
    dumpPaperCategory(nullptr, "P");
    EXPECT_TRUE(capture.take().empty());
}

// Each row puts the printer text into one field of a paper or category block.
TEST(PaperListTest, PrinterTextsAppearEscapedInTheBlocks) {
    struct Row {
        const char* field;
        // A plain function pointer is enough because the lambdas in the rows capture nothing; the
        // text comes in as the argument.
        void (*dump)(const std::string& text);
    };
    const std::vector<Row> rows = {
        {"paper id",
         [](const std::string& text) {
             // Each row builds a new fake and changes one field, so the others keep their harmless
             // defaults and a failure points to the field named in the row.
             FakePaper paper;
             paper.id = text;
             dumpPaper(&paper, "P");
         }},
        {"paper category",
         [](const std::string& text) {
             FakePaper paper;
             paper.category = text;
             dumpPaper(&paper, "P");
         }},
        {"paper donor",
         [](const std::string& text) {
             FakePaper paper;
             paper.donor = text;
             dumpPaper(&paper, "P");
         }},
        {"paper localization language",
         [](const std::string& text) {
             FakePaper paper;
             paper.localizations = {{text, "Glossy"}};
             dumpPaper(&paper, "P");
         }},
        {"paper localization text",
         [](const std::string& text) {
             FakePaper paper;
             paper.localizations = {{"en_US", text}};
             dumpPaper(&paper, "P");
         }},
        {"category id",
         [](const std::string& text) {
             FakeCategory category;
             category.id = text;
             dumpPaperCategory(&category, "P");
         }},
        {"category localization text",
         [](const std::string& text) {
             FakeCategory category;
             category.localizations = {{"en_US", text}};
             dumpPaperCategory(&category, "P");
         }},
    };
    for (const Row& row : rows) {
        // A new capture for each row, opened before the dump, keeps lines of one row out of the
        // check for the next.
        LogCapture capture;
        row.dump(kPrinterText);
        expectPrinterTextEscaped(capture.texts(), row.field);
    }
}

}  // namespace
