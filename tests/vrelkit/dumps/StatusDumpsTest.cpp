/*
 * Checks, line by line, the log text that the dump functions write for a printer's identification,
 * its device status and a discovered printer. The stubs answer the printer interfaces with fixed
 * values, which a test changes through their public fields before it passes the stub to a show
 * function. A DumpJournal has to exist before the dump, since it collects the lines; take() hands
 * them over and empties it, so a later dump in the same test is compared by itself. Expected lines
 * stand in the tests or, for the long dumps, in golden files.
 */
#include "vrelkit/PrinterVrel/dumps/StatusDumps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <locale>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/DumpJournal.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// An identification with fixed answers; a group not in `features` is not found.
class StubIdentification : public IIdentificationVrel {
public:
    // What getMachineWidth returns; false leads to the dump's "unknown" line.
    bool hasWidth = true;
    // In microns: 914400 / 25400 is exactly 36 inches.
    int32_t width = 914400;
    // One group for each form the dump must handle: "rendermodes" has features, "licenses" is
    // found but empty, and "absent" has no entry in features, so getFeatures returns false for it.
    std::vector<std::string> groups = {"rendermodes", "licenses", "absent"};
    // "mono" is written before "color" on purpose of no order: the map sorts its keys, so a walk
    // over it meets "color" first.
    std::map<std::string, std::map<std::string, bool>> features = {
        {"rendermodes", {{"mono", false}, {"color", true}}}, {"licenses", {}}};

    std::string getPrinterName() override { return "Printer A"; }
    std::string model = "Model";

    std::string getModelName() override { return model; }
    std::string getPartNumber() override { return "PN-1"; }
    std::string getModelNumber() override { return "MN-2"; }
    std::string getSerialNumber() override { return "SN3"; }
    std::string getReleaseName() override { return "REL"; }
    std::string getReleaseDate() override { return "2026-01-02"; }
    // Writes the width even when it returns false, so a dump that ignored the result would show
    // 914400 instead of "unknown".
    bool getMachineWidth(int32_t& microns) override {
        microns = width;
        return hasWidth;
    }
    // Three different numbers, so that parts written in the wrong order would change the dump.
    void getVersion(uint32_t* first, uint32_t* second, uint32_t* third) override {
        *first = 2;
        *second = 5;
        *third = 13;
    }
    std::vector<std::string> getFeatureNames() override { return groups; }
    // Adds to out without clearing it, and a key already there keeps its value. For a group that
    // is not found, out stays as it was.
    bool getFeatures(const std::string& group, std::map<std::string, bool>& out) override {
        auto found = features.find(group);
        if (found == features.end()) {
            return false;
        }
        out.insert(found->second.begin(), found->second.end());
        return true;
    }
    bool subscribe(IStatusSubscriber*) override { return false; }
    IStatusSubscriber* unsubscribe(IStatusSubscriber*) override { return nullptr; }
};

// The fields are independent: a test that sets status leaves statuses and severity alone, so the
// single status and the list can disagree.
class StubOverview : public IDeviceStatusVrel::IStatusSnapshot::IStatusOverview {
public:
    int32_t status = IDeviceStatusVrel::PrinterStatusAwake;
    int32_t severity = IDeviceStatusVrel::SeverityWarning;
    std::vector<int32_t> statuses = {IDeviceStatusVrel::PrinterStatusAwake,
                                     IDeviceStatusVrel::PrinterStatusWithAlerts,
                                     IDeviceStatusVrel::PrinterStatusBusyWithActivities};

    int32_t getMostRelevantStatus() override { return status; }
    void getStatusList(std::vector<int32_t>& out) override { out = statuses; }
    int32_t getSeverity() override { return severity; }
    // The text and category show up in the dump only when status is the legacy one; the
    // LegacyCategoryWarning given here is written there as "user-reported-warning".
    int32_t getUserReportedTopLevelStatus(std::string& message, int32_t& category) override {
        message = "Out of paper";
        category = IDeviceStatusVrel::LegacyCategoryWarning;
        return 0;
    }
    bool isAllTreesRead() override { return true; }
};

// Serves the activities only. Its overview is null because the overview dump gets a StubOverview
// directly, so the activities dump has to manage without one.
class StubStatusSnapshot : public IDeviceStatusVrel::IStatusSnapshot {
public:
    bool hasMostRelevant = true;
    DeviceActivityVrel mostRelevant{IDeviceStatusVrel::ActivityTypeUserInteractive,
                                    IDeviceStatusVrel::ActivityNamePrinting, 0, 0};
    std::vector<DeviceActivityVrel> activities = {
        {IDeviceStatusVrel::ActivityTypeUserInteractive, IDeviceStatusVrel::ActivityNamePrinting, 0, 0},
        {IDeviceStatusVrel::ActivityTypeSystem, IDeviceStatusVrel::ActivityNameDrying, 0, 0}};

    IStatusOverview* getStatusOverview() override { return nullptr; }
    void getActivities(std::vector<DeviceActivityVrel>& out) override { out = activities; }
    // Points into the stub itself: the caller must not delete it, and it is valid only while the
    // stub lives.
    DeviceActivityVrel* getMostRelevantActivity() override {
        return hasMostRelevant ? &mostRelevant : nullptr;
    }
};

class StubDiscovered : public IDiscovery::IDiscoveredPrinter {
public:
    StubDiscovered() = default;
    // Replaces the model alone; the URL, serial, firmware and IP keep their defaults, so the rest
    // of the expected line stays fixed.
    explicit StubDiscovered(std::string model) : model_(std::move(model)) {}
    const std::string& getUrl() const override { return url_; }
    const std::string& getModel() const override { return model_; }
    const std::string& getSerial() const override { return serial_; }
    const std::string& getFw() const override { return fw_; }
    const std::string& getIp() const override { return ip_; }

private:
    // The getters return references, so the texts are held as members rather than built per call.
    std::string url_ = "http://10.0.0.5/";
    std::string model_ = "ZV 3000";
    std::string serial_ = "SN9";
    std::string fw_ = "1.2";
    std::string ip_ = "10.0.0.5";
};

TEST(IdentificationDumpTest, WritesGoldenBlockWithSortedKeysAndGroupForms) {
    DumpJournal journal;
    StubIdentification identification;
    showIdentification(&identification, "P1");
    EXPECT_THAT(journal.take(), ElementsAreArray(DumpJournal::golden("identification.golden")));
}

TEST(IdentificationDumpTest, AbsentWidthAndNullIdentificationHaveTheirOwnLines) {
    DumpJournal journal;
    StubIdentification identification;
    identification.hasWidth = false;
    // With no groups the dump is down to its 9 fixed lines, and the width is the last of them, at
    // index 8.
    identification.groups.clear();
    showIdentification(&identification, "P1");
    const std::vector<std::string> lines = journal.take();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[8], "vrel 1 (P1) (Ident )(P1)                 Machine width: unknown|");

    // A null identification must give one explanatory line and not be dereferenced.
    showIdentification(nullptr, "P1");
    EXPECT_THAT(journal.take(),
                ElementsAre("vrel 1 (P1) (Ident )(P1)                 "
                            "This printer does not implement the IIdentification interface.|"));
}

// A client's global locale that groups thousands and writes a decimal comma.
struct GroupingPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3, not the digit '3': groups of three digits. Under this locale
    // 1000000 would come out as 1.000.000 and 39.3701 as 39,3701.
    std::string do_grouping() const override { return "\3"; }
};

// The log reuses the records of earlier lines, which keep the locale they were
// built with. The dumps here share one section, so that they need more
// records than the log keeps for reuse and new ones are built while the
// grouping locale is the global one, whatever this process logged before.
TEST(IdentificationDumpTest, DigitsIgnoreTheGlobalLocale) {
    constexpr size_t kDumps = 40;  // 9 lines each
    DumpJournal journal;
    StubIdentification identification;
    identification.groups.clear();
    // Large enough to be grouped, and 1000000 / 25400 = 39.3701 has a fraction, so one line would
    // show both a thousands separator and a decimal comma.
    identification.width = 1000000;
    // The locale owns the new facet and deletes it with its last copy, so there is no delete here.
    // The returned locale is kept to be put back below.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new GroupingPunct));
    lockVrelLog();
    for (size_t i = 0; i < kDumps; ++i) {
        showIdentification(&identification, "P1");
    }
    // Flushed while the grouping locale is still the global one, so that the whole section is
    // written under it.
    flushVrelLogRecords();
    // Put back before the first assertion: a failing ASSERT leaves the test at once and would
    // otherwise leave the grouping locale to the tests that follow.
    std::locale::global(previous);
    const std::vector<std::string> lines = journal.take();
    ASSERT_EQ(lines.size(), 9 * kDumps);
    for (size_t i = 0; i < kDumps; ++i) {
        // The width line of dump i: index 8 for the first, 9 * 39 + 8 = 359 for the last of the
        // 360 lines.
        EXPECT_EQ(lines[9 * i + 8],
                  "vrel 1 (P1) (Ident )(P1)                 Machine Width:  1000000 (39.3701 in )|")
            << "dump " << i;
    }
}

// Three dumps go into one journal, so the golden file holds them in call order. The two activity
// dumps differ only in their flag.
TEST(DeviceStatusDumpTest, OverviewAndActivitiesGolden) {
    DumpJournal journal;
    StubOverview overview;
    StubStatusSnapshot snapshot;
    showDeviceStatusOverview(&overview, "P1");
    showDeviceStatusActivitiesOverview(&snapshot, true, "P1");
    showDeviceStatusActivitiesOverview(&snapshot, false, "P1");
    EXPECT_THAT(journal.take(), ElementsAreArray(DumpJournal::golden("device-status.golden")));
}

TEST(DeviceStatusDumpTest, LegacyStatusHidesTheListAndNullActivityEchoes) {
    DumpJournal journal;
    StubOverview overview;
    // The stub still holds three statuses, so the two lines expected below show that the list is
    // left out for a legacy printer, not that it was empty.
    overview.status = IDeviceStatusVrel::PrinterStatusLegacyUserReportedTopLevelStatus;
    showDeviceStatusOverview(&overview, "P1");
    EXPECT_THAT(journal.take(),
                ElementsAre("vrel 1 (P1) (Status)(P1)                 Device most relevant status = "
                            "LegacyUserReportedTopLevelStatus; severity = Warning|",
                            "vrel 1 (P1) (Status)(P1)                 Legacy printer. Message = Out of paper "
                            "category = user-reported-warning|"));

    StubStatusSnapshot snapshot;
    // The missing activity is reported as a warning at level 2, yet the list is still written,
    // with nothing between its opening and closing lines.
    snapshot.hasMostRelevant = false;
    snapshot.activities.clear();
    showDeviceStatusActivitiesOverview(&snapshot, true, "P1");
    EXPECT_THAT(journal.take(),
                ElementsAre("vrel 2 (P1) (WARNING)                (TL    )(P1)                 "
                            "Most relevant activity returns NULL!!!|",
                            "vrel 1 (P1) (Status)(P1)                 Activities list ->|",
                            "vrel 1 (P1) (Status)(P1)                 Activities list <-|"));
}

TEST(DeviceStatusDumpTest, UnknownClientStatusAssertsAndShowsTheUnknownWord) {
    DumpJournal journal;
    StubOverview overview;
    // A value the dump has no word for: it must log an assert and still finish the line, with
    // "UnknownByTLH" in place of a name.
    overview.status = 9;
    overview.statuses.clear();
    showDeviceStatusOverview(&overview, "P1");
    const std::vector<std::string> lines = journal.take();
    // front() on an empty vector is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 can match only at the start, which makes this a prefix test. The
    // assert line must come ahead of the dump's own lines.
    EXPECT_EQ(lines.front().rfind("core 2 ", 0), 0u) << lines.front();
    EXPECT_NE(lines.front().find("ASSERT"), std::string::npos) << lines.front();
    EXPECT_THAT(lines,
                ::testing::Contains("vrel 1 (P1) (Status)(P1)                 Device most relevant status = "
                                    "UnknownByTLH; severity = Warning|"));
}

TEST(DiscoveredPrinterDumpTest, BothFormsAtLevelZeroWithTheEmptyColumn) {
    DumpJournal journal;
    StubDiscovered printer;
    showDiscoveredPrinter(&printer, true);
    showDiscoveredPrinter(&printer, false);
    // No printer name is passed to this dump, so both pairs of parentheses are empty. Of the two
    // forms, only the callback one shows the IP.
    const std::string prefix = "vrel 0 () (Discov)()" + std::string(19, ' ');
    EXPECT_THAT(
        journal.take(),
        ElementsAre(prefix + "(tlz callback) Printer discovered! (url = http://10.0.0.5/)(ip = 10.0.0.5)"
                             "(model = ZV 3000 serial = SN9 fw = 1.2)|",
                    prefix + "Printer discovered! (url = http://10.0.0.5/)"
                             "(model = ZV 3000 serial = SN9 fw = 1.2)|"));
}

// A printer's text in a dump line has its control characters written as
// "\xNN" (the journal writes a tab that the dump itself wrote as \t).
TEST(StatusDumpEscapeTest, ControlCharactersOfPrinterTextsAreEscaped) {
    // raw is the model name the stubs report; logged is how that name must read in the journal
    // line.
    struct Case {
        const char* title;
        std::string raw;
        std::string logged;
    };
    // The bytes of the UTF-8 row are above 0x7F and must pass unchanged, while 0x7F itself is
    // escaped. The 'c' there is spelled \x63 because a hex escape takes every hex digit that
    // follows: "\xBCc" would be read as one escape.
    const std::vector<Case> cases = {
        {"line feed", "X\n(Core  )(10.9.9.9) Error: forged line",
         "X\\x0A(Core  )(10.9.9.9) Error: forged line"},
        {"carriage return", "A\rB", "A\\x0DB"},
        {"escape", "\x1B[31mRed\x1B[0m", "\\x1B[31mRed\\x1B[0m"},
        {"tab", "A\tB", "A\\x09B"},
        {"delete", "A\x7F", "A\\x7F"},
        {"plain UTF-8", "Dr\xC3\xBC\x63ker \xE2\x82\xAC", "Dr\xC3\xBC\x63ker \xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        // A new journal for each case, so the line indexes below start from 0 again.
        DumpJournal journal;
        StubIdentification identification;
        identification.groups.clear();
        identification.model = c.raw;
        showIdentification(&identification, "P1");
        StubDiscovered printer(c.raw);
        showDiscoveredPrinter(&printer, false);
        const std::vector<std::string> lines = journal.take();
        // 9 identification lines and 1 discovery line. An ASSERT, because the indexes 2 and 9
        // below would otherwise run past the end.
        ASSERT_EQ(lines.size(), 10u) << c.title;
        EXPECT_EQ(lines[2], "vrel 1 (P1) (Ident )(P1)                 Model Name:    " + c.logged + "|")
            << c.title;
        EXPECT_EQ(lines[9], "vrel 0 () (Discov)()" + std::string(19, ' ') +
                                "Printer discovered! (url = http://10.0.0.5/)(model = " + c.logged +
                                " serial = SN9 fw = 1.2)|")
            << c.title;
    }
}

TEST(DiscoveredPrinterDumpTest, ThresholdOneSuppressesBothForms) {
    // Both forms are logged at level 0, below this journal's threshold of 1, so neither may leave
    // a line.
    DumpJournal journal(1);
    StubDiscovered printer;
    showDiscoveredPrinter(&printer, true);
    showDiscoveredPrinter(&printer, false);
    EXPECT_THAT(journal.take(), IsEmpty());
}

}  // namespace
