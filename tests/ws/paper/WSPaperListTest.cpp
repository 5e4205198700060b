// The paper list of the web-service retrieval: typed paper properties, the
// papers and categories of both schema generations read from small
// documents, the version check, and the requests the pulls send to the fake
// printer (paths and the locale query).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WS/paper/PaperImpl.h"
#include "WS/paper/PaperPropertyConversion.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/transport/SoapBindings.h"
#include "WS/transport/SoapSession.h"
#include "printer/core/ListCap.h"
#include "printer/status/IPaperListSetter.h"
#include "printer/status/IPaperUpdaterObject.h"
#include "soap10H.h"
#include "soap20H.h"
#include "support/CountingLogSink.h"
#include "ws/support/WsJsonText.h"
#include "ws/support/WsTestSupport.h"

using WebServiceHost::PaperPropertyTexts;
using WebServiceHost::qmowsRetrieval;

namespace {

const char* const kPrinter = "127.0.0.1";
// Prefix of a failed assertion's log line. A test appends the asserted expression, such as "ok".
const char* const kAssertLine = "TLAssert, ASSERTION FAILED: ";

// Owns what a pull returns.
template <class T>
struct Owned {
    // The pull appends raw pointers here and the destructor deletes them, also when an assertion
    // leaves the scope early. Don't copy an Owned: both copies would delete the same items.
    std::vector<T*> items;
    ~Owned() {
        for (T* item : items) {
            delete item;
        }
    }
};

// Parses one document of the given generation and hands the root to read.
template <class Read>
void withRoot(int generation, const std::string& text, Read read) {
    // The session lives until read returns. A callback should copy what it needs from root and not
    // keep the pointer, while papers and categories built from it may be used after that only if
    // an Owned outside the callback holds them.
    SoapSession context(1000000);
    int type = 0;
    void* root = SoapBindings::readRoot(context.soap(), generation, text.data(), text.size(), type);
    // A failed assertion returns from this helper only: read is not called, and the calling test
    // goes on with its next statement.
    ASSERT_NE(root, nullptr) << text;
    read(root, type);
}

// The default namespace declared on the root applies to every element below it, so the papers
// passed in need no prefix.
std::string paperList2(const std::string& papers) {
    return "<PaperList xmlns=\"urn:zvtlhost:qmows:v2\"><List>" + papers +
           "</List><Version>7</Version></PaperList>";
}

// Only the root carries the prefix. The elements inside belong to no namespace, unlike those of
// the second generation, so the same paper text means different qualified names in the two
// documents.
std::string paperList1(const std::string& papers) {
    return "<p:PaperList xmlns:p=\"urn:zvtlhost:qmows:v1:paper\"><List>" + papers +
           "</List><Version>7</Version></p:PaperList>";
}

// Each row converts one text into a fresh paper and then checks three things: whether the property
// was stored, how the stored value prints, and what was logged.
TEST(PaperPropertyConversionTest, EachTypeParsesItsValueOrSkipsTheProperty) {
    struct Case {
        const char* type;
        const char* value;
        bool stored;
        int32_t kind;
        std::string shown;  // Versatype::toString of the stored value
        const char* line;   // a line the conversion logs, or empty
    };
    // Integers skip leading blanks and stop at the first non-digit, so " 42abc" gives 42, while
    // "abc" and "" have no digits and fail. 2147483648 is one above the int32 maximum, and 1e39
    // exceeds the float maximum of about 3.4e38, so both are refused instead of clamped. Booleans
    // accept the words but not "1". Strings keep their blanks and may be empty. Type names are
    // case-sensitive, as "versabool" shows.
    const Case cases[] = {
        {"VersaBool", "1", false, 0, "", "invalid property value"},
        {"VersaBool", "true", true, Versatype::KindBool, "true", ""},
        {"VersaBool", "false", true, Versatype::KindBool, "false", ""},
        {"VersaInt32", " 42abc", true, Versatype::KindInt32, "42", ""},
        {"VersaInt32", "abc", false, 0, "", "invalid property value"},
        {"VersaInt32", "2147483648", false, 0, "", "invalid property value"},
        {"VersaInt32", "", false, 0, "", "invalid property value"},
        {"VersaUInt32", "4294967295", true, Versatype::KindUInt32, "4294967295", ""},
        {"VersaInt64", "-9000000000", true, Versatype::KindInt64, "-9000000000", ""},
        {"VersaUInt64", "18446744073709551615", true, Versatype::KindUInt64, "18446744073709551615", ""},
        {"VersaFloat", "1e39", false, 0, "", "invalid property value"},
        {"VersaDouble", "2.5", true, Versatype::KindDouble, "2.500000", ""},
        {"VersaString", "", true, Versatype::KindText, "", ""},
        {"VersaString", " as is ", true, Versatype::KindText, " as is ", ""},
        {"VersaByteArray", "00FF", false, 0, "", "VersaByteArray not implemented"},
        {"versabool", "true", false, 0, "", "Unknown VersaType data type"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        PaperImpl paper("P", "C", "D", "1", true);
        WebServiceHost::addPaperProperty(
            paper, PaperPropertyTexts{"k", "Name", c.type, c.value, "mm", "3", "c"}, kPrinter);
        // Pending log lines have to be written out before the checks. Otherwise the test for an
        // absent "(ASSERT) " could pass merely because the line had not arrived yet.
        LogCapture::flushPending();
        const PropertyMap properties = paper.getProperties();
        SCOPED_TRACE(std::string(c.type) + " \"" + c.value + "\"");
        // A failed conversion stores nothing at all, not a record with a default value.
        ASSERT_EQ(properties.count("k"), c.stored ? 1u : 0u);
        if (c.stored) {
            const PropertyRecord& record = properties.at("k");
            EXPECT_EQ(record.value.kind, c.kind);
            EXPECT_EQ(record.value.toString(), c.shown);
            EXPECT_EQ(record.name, "Name");
            EXPECT_EQ(record.unitsName, "mm");
            EXPECT_EQ(record.unitsValue, 3);
            EXPECT_EQ(record.comments, "c");
        }
        if (*c.line != '\0') {
            EXPECT_TRUE(log.contains(c.line));
        }
        // An assertion is expected exactly for values that don't parse. The unimplemented and the
        // unknown type log their own line without one.
        EXPECT_EQ(log.contains("(ASSERT) "), std::string(c.line) == "invalid property value");
    }
}

// The second property shares the key "k" but differs in name, type and units. The whole record is
// replaced, so the 2 of the first units value does not survive and the empty text gives 0.
TEST(PaperPropertyConversionTest, LaterMapKeyReplacesAndMissingUnitsGiveZeroAfterAnAssertion) {
    LogCapture log;
    PaperImpl paper("P", "C", "D", "1", true);
    WebServiceHost::addPaperProperty(paper, PaperPropertyTexts{"k", "First", "VersaInt32", "1", "", "2", ""},
                                     kPrinter);
    WebServiceHost::addPaperProperty(paper, PaperPropertyTexts{"k", "Second", "VersaString", "x", "", "", ""},
                                     kPrinter);
    LogCapture::flushPending();
    const PropertyMap properties = paper.getProperties();
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties.at("k").name, "Second");
    EXPECT_EQ(properties.at("k").value.text, "x");
    EXPECT_EQ(properties.at("k").unitsValue, 0);
    // One assertion, echoed once as a warning.
    EXPECT_EQ(log.count(std::string(kAssertLine) + "ok"), 2u);
    // The failed assertion appears at warning level here, unlike an unparsable value, which is
    // logged with "(ASSERT) ". Missing units therefore don't keep the property from being stored.
    EXPECT_EQ(log.count("(WARNING)"), 1u);
    EXPECT_FALSE(log.contains("(ASSERT) "));
}

class PaperListReaderTest : public ::testing::Test {
protected:
    // The tests of this fixture hand already parsed documents to the retrieval, so no fake printer
    // is started for them.
    qmowsRetrieval retrieval_{kPrinter, 1000000, 8080, false};
};

// The wanted locale appears twice and another one once. With the filter {"en_US"}, fr_FR is
// dropped and "Bond" replaces "Paper", because the later text of a locale wins.
TEST_F(PaperListReaderTest, SecondGenerationKeepsTheCallersLocalesAndTheLastTextOfEach) {
    const std::string paper =
        "<Paper><Id>P1</Id><CategoryId>C1</CategoryId><DonorId>D1</DonorId><Revision>4</Revision>"
        "<Localizations><Localization><ISOCode>fr_FR</ISOCode><Value>Papier</Value></Localization>"
        "<Localization><ISOCode>en_US</ISOCode><Value>Paper</Value></Localization>"
        "<Localization><ISOCode>en_US</ISOCode><Value>Bond</Value></Localization></Localizations>"
        "<IsVisible>true</IsVisible>"
        "<Properties><Property><MapKey>w</MapKey><Name>Weight</Name>"
        "<Versatype><Type>VersaUInt32</Type><Value>90</Value></Versatype><UnitsName>g</UnitsName>"
        "<UnitsValue>1</UnitsValue><Comments>gsm</Comments><Range><Minimum>1</Minimum></Range></Property>"
        "<Property><MapKey>skipped</MapKey><Name>No type</Name></Property></Properties>"
        "<IsProtected>false</IsProtected></Paper>"
        // Absent texts read as empty, an absent IsVisible as false.
        "<Paper><Id>P2</Id></Paper>";
    withRoot(2, paperList2(paper), [&](void* root, int type) {
        Owned<IPaperListStatus::IPaper> papers;
        retrieval_.readPaperList(root, type, {"en_US"}, papers.items);
        ASSERT_EQ(papers.items.size(), 2u);
        IPaperListStatus::IPaper* first = papers.items[0];
        EXPECT_EQ(first->getId(), "P1");
        EXPECT_EQ(first->getCategory(), "C1");
        EXPECT_EQ(first->getDonor(), "D1");
        EXPECT_EQ(first->getRevision(), "4");
        EXPECT_TRUE(first->isVisible());
        EXPECT_EQ(first->getLocalizations(), (IPaperListStatus::Localizations{{"en_US", "Bond"}}));
        const PropertyMap properties = first->getProperties();
        // Only "w" is left: the second property has no Versatype element and is skipped. The Range
        // inside the first one does not disturb the reading of the fields around it.
        ASSERT_EQ(properties.size(), 1u);
        EXPECT_EQ(properties.at("w").value.asUInt32(), 90u);
        EXPECT_EQ(properties.at("w").comments, "gsm");
        // A paper with nothing but an id is still appended, so callers must expect empty texts and
        // no localizations.
        IPaperListStatus::IPaper* second = papers.items[1];
        EXPECT_EQ(second->getCategory(), "");
        EXPECT_FALSE(second->isVisible());
        EXPECT_TRUE(second->getLocalizations().empty());
    });
}

// For this generation the ISO codes in the document play no part. The wanted locales, in sorted
// order de_DE then en_US, are paired with the items by position: de_DE gets "A" although that item
// says fr_FR, en_US gets "B", and "C" has no partner and is dropped.
TEST_F(PaperListReaderTest, FirstGenerationPairsLocalesWithItemsByPosition) {
    const std::string paper =
        "<Paper><Id>P1</Id><CategoryId>C1</CategoryId><DonorId>D</DonorId><Revision>1</Revision>"
        "<Localizations><Localization><ISOCode>fr_FR</ISOCode><Value>A</Value></Localization>"
        "<Localization><ISOCode>en_US</ISOCode><Value>B</Value></Localization>"
        "<Localization><ISOCode>it_IT</ISOCode><Value>C</Value></Localization></Localizations>"
        "<IsVisible>true</IsVisible><Properties><Property><MapKey>m</MapKey><Name>N</Name>"
        "<Versatype><Type>VersaBool</Type><Value>false</Value></Versatype><UnitsName>u</UnitsName>"
        "<UnitsValue>5</UnitsValue><Comments>c</Comments></Property></Properties></Paper>";
    withRoot(1, paperList1(paper), [&](void* root, int type) {
        Owned<IPaperListStatus::IPaper> papers;
        retrieval_.readPaperList(root, type, {"en_US", "de_DE"}, papers.items);
        ASSERT_EQ(papers.items.size(), 1u);
        EXPECT_EQ(papers.items[0]->getLocalizations(),
                  (IPaperListStatus::Localizations{{"de_DE", "A"}, {"en_US", "B"}}));
        const PropertyMap properties = papers.items[0]->getProperties();
        ASSERT_EQ(properties.count("m"), 1u);
        EXPECT_EQ(properties.at("m").value.kind, Versatype::KindBool);
        EXPECT_EQ(properties.at("m").unitsValue, 5);
    });
}

// All four reads append to the same list, so one emptiness check at the end covers them: an empty
// list of each generation, a root of another type, and a null root.
TEST_F(PaperListReaderTest, EmptyListsAppendNothingAndOtherDocumentsAreLogged) {
    LogCapture log;
    Owned<IPaperListStatus::IPaper> papers;
    withRoot(2, paperList2(""),
             [&](void* root, int type) { retrieval_.readPaperList(root, type, {}, papers.items); });
    withRoot(1, paperList1(""),
             [&](void* root, int type) { retrieval_.readPaperList(root, type, {}, papers.items); });
    withRoot(2, "<PaperListVersion xmlns=\"urn:zvtlhost:qmows:v2\"><Version>1</Version></PaperListVersion>",
             [&](void* root, int type) { retrieval_.readPaperList(root, type, {}, papers.items); });
    // A null root is a permitted input: it is logged as an error and the call returns without
    // appending.
    retrieval_.readPaperList(nullptr, 0, {}, papers.items);
    EXPECT_TRUE(papers.items.empty());
    EXPECT_TRUE(log.contains("Using qmows2ns__PaperList"));
    EXPECT_TRUE(log.contains("Using qmowsns21__PaperList"));
    EXPECT_TRUE(log.contains("Unexpected PaperListVersion object"));
    EXPECT_TRUE(log.contains("Error: WS didn't return a paper list object!"));
}

// Category reading takes no locale filter. Even in the first generation the ISO codes come from
// the document, unlike the pairing by position used for that generation's papers.
TEST_F(PaperListReaderTest, CategoriesKeepEveryLocalizationInDocumentOrder) {
    const std::string category =
        "<Category><Id>C1</Id><Order> 02</Order><Localizations>"
        "<Localization><ISOCode>fr_FR</ISOCode><Value>Photo</Value></Localization>"
        "<Localization><ISOCode>en_US</ISOCode><Value>Photo paper</Value></Localization>"
        "</Localizations></Category>";
    for (int generation : {1, 2}) {
        const std::string document =
            generation == 2
                ? "<CategoryList xmlns=\"urn:zvtlhost:qmows:v2\"><List>" + category + "</List></CategoryList>"
                : "<p:CategoryList xmlns:p=\"urn:zvtlhost:qmows:v1:paper\"><List>" + category +
                      "</List></p:CategoryList>";
        withRoot(generation, document, [&](void* root, int type) {
            Owned<IPaperListStatus::ICategory> categories;
            retrieval_.readCategoryList(root, type, categories.items);
            ASSERT_EQ(categories.items.size(), 1u) << generation;
            EXPECT_EQ(categories.items[0]->getId(), "C1");
            // The order is kept as text, including the leading blank and the zero. Code that sorts
            // by it must not assume a number.
            EXPECT_EQ(categories.items[0]->getOrder(), " 02");
            EXPECT_EQ(categories.items[0]->getLocalizations(),
                      (IPaperListStatus::Localizations{{"fr_FR", "Photo"}, {"en_US", "Photo paper"}}));
        });
    }
}

// The lists' cap: a read keeps the first kMaxElements papers or categories
// and leaves the rest out with one warning; a read at the cap says nothing.
TEST_F(PaperListReaderTest, ThePapersAndCategoriesCapAndOnePastIt) {
    // The log texts checked below spell out 10000, so changing this constant means changing those
    // strings too.
    constexpr size_t kCap = Tolvane::ListCap::kMaxElements;
    // Ids count up from 1, so the id of the n-th element is n. That lets the test see which
    // elements were kept and not only how many.
    auto items = [](const char* tag, size_t count) {
        std::string out;
        for (size_t id = 1; id <= count; ++id) {
            out += std::string("<") + tag + "><Id>" + std::to_string(id) + "</Id></" + tag + ">";
        }
        return out;
    };
    // Both sides of the limit run: exactly the cap, where nothing may be logged, and one more,
    // where a single element is left out.
    for (const size_t count : {kCap, kCap + 1}) {
        SCOPED_TRACE(count);
        // One warning: its line, and the log's "(WARNING)" echo of it.
        const size_t lines = count > kCap ? 2 : 0;
        // A new sink for each size starts its counts at zero, so warnings of one round cannot be
        // mistaken for those of the next.
        CountingLogSink warnings("more than 10000 elements", kLogWarning);
        withRoot(2, paperList2(items("Paper", count)), [&](void* root, int type) {
            Owned<IPaperListStatus::IPaper> papers;
            retrieval_.readPaperList(root, type, {}, papers.items);
            ASSERT_EQ(papers.items.size(), kCap);
            // The last kept id equals the cap, which shows that the surplus is cut from the end.
            // With one element past it, that element is the one missing.
            EXPECT_EQ(papers.items.back()->getId(), std::to_string(kCap));
        });
        withRoot(2,
                 "<CategoryList xmlns=\"urn:zvtlhost:qmows:v2\"><List>" + items("Category", count) +
                     "</List></CategoryList>",
                 [&](void* root, int type) {
                     Owned<IPaperListStatus::ICategory> categories;
                     retrieval_.readCategoryList(root, type, categories.items);
                     ASSERT_EQ(categories.items.size(), kCap);
                     EXPECT_EQ(categories.items.back()->getId(), std::to_string(kCap));
                 });
        // The counts are exact, zero included, so pending lines must be written out first.
        LogCapture::flushPending();
        EXPECT_EQ(warnings.count("Warning: papers: more than 10000 elements, those past them are left out."),
                  lines);
        EXPECT_EQ(warnings.count(
                      "Warning: paper categories: more than 10000 elements, those past them are left out."),
                  lines);
    }
}

// Stands in for the updater behind the papers and writes each call down as one text. The leading
// word tells which overload was reached, and true is returned so that a forwarded result differs
// from the false of a paper without an updater.
class RecordingUpdater : public IPaperUpdaterObject {
public:
    bool copyColorPipelineResourceToPath(const std::string& id, const ColorResourceKey& key,
                                         const std::string& path) override {
        calls.push_back("narrow " + id + " " + key.resourceType + " " + path);
        return true;
    }
    bool copyColorPipelineResourceToPath(const std::string& id, const ColorResourceKey& key,
                                         const std::wstring& path) override {
        // Records only the length of the wide path, which avoids converting it: L"ab" becomes 2.
        calls.push_back("wide " + id + " " + key.resourceType + " " + std::to_string(path.size()));
        return true;
    }
    bool exportPaperPreset(const std::string& id,
                           std::shared_ptr<IPaperListStatus::IExportResultSubscriber>) override {
        calls.push_back("export " + id);
        return true;
    }
    std::vector<std::string> calls;
};

TEST_F(PaperListReaderTest, PapersForwardTheirOperationsWithTheirId) {
    RecordingUpdater updater;
    // The retrieval gets a plain pointer to a local object. The updater must outlive every call
    // made through the papers, which holds here because they are deleted inside the callback.
    retrieval_.setPaperUpdater(&updater);
    withRoot(2, paperList2("<Paper><Id>P7</Id></Paper>"), [&](void* root, int type) {
        Owned<IPaperListStatus::IPaper> papers;
        retrieval_.readPaperList(root, type, {}, papers.items);
        ASSERT_EQ(papers.items.size(), 1u);
        const ColorResourceKey key{"ICC", "RGB", {}};
        EXPECT_TRUE(papers.items[0]->copyColorPipelineResourceToPath(key, std::string("/tmp/a")));
        EXPECT_TRUE(papers.items[0]->copyColorPipelineResourceToPath(key, std::wstring(L"ab")));
        // A null subscriber is passed on like any other. The updater, not the paper, decides what
        // to do with it.
        EXPECT_TRUE(papers.items[0]->exportPaperPreset(nullptr));
    });
    EXPECT_EQ(updater.calls,
              (std::vector<std::string>{"narrow P7 ICC /tmp/a", "wide P7 ICC 2", "export P7"}));

    // A paper built directly has no updater behind it. Its operations then return false instead of
    // failing on the missing object.
    PaperImpl orphan("P", "C", "D", "1", true);
    orphan.setProperty("k", PropertyRecord("n", Versatype(int32_t(1))));
    EXPECT_FALSE(orphan.exportPaperPreset(nullptr));
    EXPECT_FALSE(orphan.copyColorPipelineResourceToPath(ColorResourceKey{}, std::string("/tmp/a")));
    // The overload with an output argument replaces the map's content and does not merge into it:
    // "old" is gone and only "k" remains.
    PropertyMap properties{{"old", PropertyRecord()}};
    orphan.getProperties(properties);
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties.count("k"), 1u);
}

// Keeps every version it is given and counts notifications separately, so a test can see that each
// version handed over is followed up by a notification.
class RecordingPaperListSetter : public Tolvane::IPaperListSetter {
public:
    void setPaperListVersion(const std::string& v) override { versions.push_back(v); }
    void notifySubscribers() override { ++notified; }
    std::vector<std::string> versions;
    int notified = 0;
};

// Result 0 means the version was handed over, 5 means there was no setter or no root, and 3 means
// the root was of another type. Only the two calls with result 0 reach the setter, which leaves
// "12" and "13" and two notifications.
TEST_F(PaperListReaderTest, VersionCheckHandsTheVersionOverAndNotifies) {
    RecordingPaperListSetter setter;
    const std::string v2 =
        "<PaperListVersion xmlns=\"urn:zvtlhost:qmows:v2\"><Version>12</Version></PaperListVersion>";
    const std::string v1 =
        "<p:PaperListVersion xmlns:p=\"urn:zvtlhost:qmows:v1:paper\"><Version>13</Version>"
        "</p:PaperListVersion>";
    {
        LogCapture log;
        // Runs before a setter is registered: the document is fine, yet the call ends with 5 and a
        // warning.
        withRoot(2, v2, [&](void* root, int type) {
            EXPECT_EQ(retrieval_.applyPaperListVersion(root, type, false), 5);
        });
        EXPECT_TRUE(log.contains("Warning: paper list callback not set!"));
    }
    retrieval_.setPaperListSetter(&setter);
    // A fresh capture starts here so that the count of "Paper version changed!" covers only the
    // calls made with a setter in place.
    LogCapture log;
    withRoot(2, v2, [&](void* root, int type) {
        EXPECT_EQ(retrieval_.applyPaperListVersion(root, type, false), 0);
    });
    EXPECT_FALSE(log.contains("Paper version changed!"));
    withRoot(1, v1,
             [&](void* root, int type) { EXPECT_EQ(retrieval_.applyPaperListVersion(root, type, true), 0); });
    // The last argument controls this line only. The call with false handed its version over
    // without logging it, the call with true adds the one line counted here.
    EXPECT_EQ(log.count("Paper version changed!"), 1u);
    withRoot(2, paperList2(""),
             [&](void* root, int type) { EXPECT_EQ(retrieval_.applyPaperListVersion(root, type, true), 3); });
    EXPECT_EQ(retrieval_.applyPaperListVersion(nullptr, 0, true), 5);
    // Checked after the failing calls as well: neither the wrong root type nor the null root
    // handed over an empty or stale version.
    EXPECT_EQ(setter.versions, (std::vector<std::string>{"12", "13"}));
    EXPECT_EQ(setter.notified, 2);
}

}  // namespace

namespace {

class PaperListRequestTest : public FakePrinterTest {
protected:
    // Selects by path alone and ignores the method. The query is a separate field, so requests
    // with different locales are all found under "/PaperList".
    std::vector<FakePrinterProcess::Request> requestsTo(const std::string& path) const {
        std::vector<FakePrinterProcess::Request> out;
        for (const auto& request : printer_.requests()) {
            if (request.path == path) {
                out.push_back(request);
            }
        }
        return out;
    }
};

// The version check takes its base path as an argument, while the list pulls use one the retrieval
// holds. That is why the version route starts with /PLS and the other two do not.
TEST_F(PaperListRequestTest, EachLocaleIsEncodedIntoTheOneQueryOfItsRequest) {
    const std::string version =
        "<PaperListVersion xmlns=\"urn:zvtlhost:qmows:v2\"><Version>3</Version></PaperListVersion>";
    const std::string papers =
        "<PaperList xmlns=\"urn:zvtlhost:qmows:v2\"><List><Paper><Id>P</Id></Paper></List></PaperList>";
    const std::string categories =
        "<CategoryList xmlns=\"urn:zvtlhost:qmows:v2\"><List><Category><Id>C</Id></Category></List>"
        "</CategoryList>";
    startPrinter(script(route("GET /PLS/PaperListVersion", jsonBody(version)) + "," +
                        route("GET /PaperList", jsonBody(papers)) + "," +
                        route("GET /PaperCategories", jsonBody(categories))));
    qmowsRetrieval retrieval(address(), 2000000, 8080, false);
    RecordingPaperListSetter setter;
    retrieval.setPaperListSetter(&setter);
    EXPECT_EQ(retrieval.checkPaperListVersion("/PLS", false), 0);
    EXPECT_EQ(setter.versions, (std::vector<std::string>{"3"}));
    EXPECT_EQ(requestsTo("/PLS/PaperListVersion").size(), 1u);

    // Until the walk stores the tree's URI the lists are read at the root.
    struct Case {
        IPaperListStatus::LocaleFilter locales;
        const char* query;
    };
    // Locales are sent in sorted order, whatever order the caller wrote: {"de", "en", "de_DE"}
    // becomes de,de_DE,en. The comma between them stays plain, but reserved characters within a
    // locale are percent-encoded, so "&x=1" cannot start a second parameter and a line break
    // cannot end the request line. With no locales the query is left out entirely.
    const Case cases[] = {
        {{"en_US", "de_DE"}, "localeFilter=de_DE,en_US"},
        {{"de", "en", "de_DE"}, "localeFilter=de,de_DE,en"},
        {{"de_DE&x=1"}, "localeFilter=de_DE%26x%3D1"},
        {{"a b\r\nX: y"}, "localeFilter=a%20b%0D%0AX%3A%20y"},
        {{}, ""},
    };
    // The printer keeps its request list over all cases, so each pull must raise the count by
    // exactly one and the newest request is the last element.
    size_t sent = 0;
    for (const Case& c : cases) {
        Owned<IPaperListStatus::IPaper> list;
        retrieval.getPaperList(list.items, c.locales);
        EXPECT_EQ(list.items.size(), 1u) << c.query;
        const auto requests = requestsTo("/PaperList");
        ASSERT_EQ(requests.size(), ++sent) << c.query;
        EXPECT_EQ(requests.back().query, c.query);
    }
    Owned<IPaperListStatus::ICategory> list;
    retrieval.getCategoryList(list.items);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0]->getId(), "C");
    ASSERT_EQ(requestsTo("/PaperCategories").size(), 1u);
    // The category pull has no locale argument, so its request carries no query, even after pulls
    // that sent one.
    EXPECT_EQ(requestsTo("/PaperCategories")[0].query, "");
}

// Both threads share one retrieval, and the slow reply makes an overlap visible in the total time.
TEST_F(PaperListRequestTest, TwoReadersOfThePaperListTakeTurns) {
    const std::string papers =
        "<PaperList xmlns=\"urn:zvtlhost:qmows:v2\"><List><Paper><Id>P</Id></Paper></List></PaperList>";
    startPrinter(
        script(route("GET /PaperList", "{\"delay\": 0.3, \"body\": \"" + jsonEscaped(papers) + "\"}")));
    qmowsRetrieval retrieval(address(), 5000000, 8080, false);
    Owned<IPaperListStatus::IPaper> first;
    Owned<IPaperListStatus::IPaper> second;
    const auto start = std::chrono::steady_clock::now();
    // Each thread fills its own list. Only the retrieval is shared, so the test needs no lock of
    // its own.
    std::thread other([&] { retrieval.getPaperList(second.items, {"en_US"}); });
    retrieval.getPaperList(first.items, {"de_DE"});
    // The join must come before the time check and before second is read, since the other thread
    // writes to it until then.
    other.join();
    // Two replies of 0.3 seconds taken in turn need at least 600 ms, while overlapping ones could
    // finish in about 300. Only a lower bound is checked, so a slow machine does not fail the
    // test.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
    EXPECT_EQ(first.items.size(), 1u);
    EXPECT_EQ(second.items.size(), 1u);
    EXPECT_EQ(requestsTo("/PaperList").size(), 2u);
}

// Pulls through the interface pointer the retrieval gives out and expects the same single request
// and paper as a direct call. The pointer is used only while the retrieval exists and is not
// deleted here.
TEST_F(PaperListRequestTest, TheModelReachesThePapersThroughTheRetrievalsGetter) {
    const std::string papers =
        "<PaperList xmlns=\"urn:zvtlhost:qmows:v2\"><List><Paper><Id>P</Id></Paper></List></PaperList>";
    startPrinter(script(route("GET /PaperList", jsonBody(papers))));
    qmowsRetrieval retrieval(address(), 2000000, 8080, false);
    Tolvane::IPaperListGetter* getter = retrieval.getGetters().paperList;
    ASSERT_NE(getter, nullptr);
    Owned<IPaperListStatus::IPaper> list;
    getter->getPaperList(list.items, {"en_US"});
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0]->getId(), "P");
    EXPECT_EQ(requestsTo("/PaperList").size(), 1u);
    retrieval.stop();
}

}  // namespace
