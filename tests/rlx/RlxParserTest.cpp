// The REST document conversions: dates, hexadecimal error codes, flags,
// severities and typed members of the supply entries, and the identification
// from its three documents. Runs with TZ=CET-1CEST,M3.5.0,M10.5.0/3.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rlx/RlxModelSupport.h"
#include "rlx/RlxParser.h"
#include "support/LogCapture.h"

namespace {

using rlxtest::core;
using rlxtest::json;
using rlxtest::Model;
using Tolvane::RlxParser;

// Feeds small JSON documents and texts to the static functions of RlxParser and checks what a
// caller can observe: the return value, the values left in a slot or identification object, and
// the log lines. The supply tests add a slot with a set id to a Model, parse a public and a
// private entry into it, and read it back through supplyOf or printheadOf. A LogCapture has to
// exist before the call it watches, and its counts compare whole lines built with core() for the
// address below. Where a value must survive a failed read, the test plants one first.
const std::string kPrinter = "10.1.2.3";

// parseDate reports failure through its return value and must leave the output argument alone. The
// 7 stored before each call is no expected timestamp, so finding it again proves that nothing was
// written.
TEST(RlxParserTest, DatesAreLocalMidnightsAndUnreadableDatesChangeNothing) {
    struct Case {
        const char* text;
        bool parsed;
        uint32_t value;
    };
    // The two good dates need different offsets: 1525125600 lies two hours before midnight UTC of
    // 1 May and 1547506800 one hour before midnight UTC of 15 January, so neither plain UTC nor a
    // fixed offset passes both. The refused texts are an abbreviated month, a missing day, a
    // missing year, nothing at all, and a word that merely begins with a month name.
    const std::vector<Case> cases = {
        {"1 May 2018", true, 1525125600u},       // 2018-04-30 22:00 UTC, summer time
        {"15 January 2019", true, 1547506800u},  // 2019-01-14 23:00 UTC, winter time
        {"1 Sept 2018", false, 7u},
        {"May 2018", false, 7u},
        {"1 May", false, 7u},
        {"", false, 7u},
        {"1 Septemberxxxxxxxx 2018", false, 7u},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        uint32_t value = 7;
        EXPECT_EQ(RlxParser::parseDate(c.text, value, kPrinter), c.parsed) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        // A refusal is logged once with the text in quotes, and the empty text shows up as ''. A
        // date that parses must not leave this line.
        EXPECT_EQ(capture.count(core(kPrinter, "RlxParser::parseDate: Could not parse the date '" +
                                                   std::string(c.text) + "'")),
                  c.parsed ? 0u : 1u)
            << c.text;
    }
}

TEST(RlxParserTest, MonthNamesAndTextCodes) {
    // Months count from zero, as in the C library's tm_mon, so December is 11. Names match by
    // exact case: "may" gives -1, which a caller has to rule out before using the result as an
    // index.
    EXPECT_EQ(RlxParser::monthIndex("January"), 0);
    EXPECT_EQ(RlxParser::monthIndex("December"), 11);
    EXPECT_EQ(RlxParser::monthIndex("may"), -1);

    // Two words share "Informative". Matching is case-sensitive, so "OK" ends in the same fallback
    // text as a word that has no mapping, such as "critical".
    EXPECT_EQ(RlxParser::toSeverityText("ok"), "Informative");
    EXPECT_EQ(RlxParser::toSeverityText("inform"), "Informative");
    EXPECT_EQ(RlxParser::toSeverityText("warning"), "Warning");
    EXPECT_EQ(RlxParser::toSeverityText("error"), "Error");
    EXPECT_EQ(RlxParser::toSeverityText("critical"), "Unknown By TLH");
    EXPECT_EQ(RlxParser::toSeverityText("OK"), "Unknown By TLH");

    EXPECT_EQ(RlxParser::toInputDeviceStatus("ok").value, 17);
    EXPECT_EQ(RlxParser::toInputDeviceStatus("error").value, 9);
    // A word without a mapping gives 0 with valid still set, so valid does not tell an unmapped
    // word from a mapped one. "warning" has a severity text above but no input device status of
    // its own.
    EXPECT_EQ(RlxParser::toInputDeviceStatus("warning").value, 0);
    EXPECT_TRUE(RlxParser::toInputDeviceStatus("warning").valid);

    // The numbers run on without gaps: "roll" is 2, "roll_1" to "roll_6" are the suffix plus 2,
    // "manual" is 9, and the trays are the suffix plus 9. By the same sum "roll_7" would be 9 and
    // collide with "manual"; names past the end of a range give 0 instead, still marked valid.
    const std::vector<std::pair<const char*, int32_t>> ids = {
        {"roll", 2},    {"roll_1", 3},  {"roll_6", 8}, {"manual", 9},
        {"tray_1", 10}, {"tray_2", 11}, {"roll_7", 0}, {"tray_3", 0},
    };
    for (const auto& id : ids) {
        EXPECT_EQ(RlxParser::toInputId(id.first).value, id.second) << id.first;
        EXPECT_TRUE(RlxParser::toInputId(id.first).valid) << id.first;
    }
}

// One member of an ink supply entry: what it writes, or the line it logs.
struct InkCase {
    const char* name;
    // Both member texts are bare JSON members without braces, empty for none. The loop below adds
    // the braces and puts the public ones behind the supplyType.
    const char* publicMembers;
    const char* privateMembers;
    // Runs on the slot's values after the parse. In the cases that log a refusal it checks that
    // the field still has its initial value.
    std::function<bool(const rlxtest::SupplyValues&)> check;
    const char* line;  // logged once, or null
};

TEST(RlxParserTest, InkSupplyMembersAreReadByTheirTypes) {
    // The JSON type decides, not only the content: the number 12 becomes the status code "12",
    // while the text "12" is refused. The flag is more lenient and takes both JSON true and the
    // text "true", but not "TRUE". 4294967296 is 2^32, which cut to 32 bits would be 0, the same
    // as an untouched capacity, so there only the log line shows that the number was refused.
    const std::vector<InkCase> cases = {
        {"nominal life", R"("nominalLife": 130)", "",
         [](const rlxtest::SupplyValues& v) {
             // The number goes into the millilitres unscaled, and the picolitre part stays 0.
             return v.capacity.millilitres == 130 && v.capacity.picolitres == 0;
         },
         nullptr},
        {"status code", R"("statusCode": 12)", "",
         [](const rlxtest::SupplyValues& v) { return v.statusCode == "12"; }, nullptr},
        {"status code as text", R"("statusCode": "12")", "",
         [](const rlxtest::SupplyValues& v) { return v.statusCode.empty(); },
         "RlxParser::parseInkSupply: Could not retrieve the status code for ink slot 1"},
        {"nominal life beyond 32 bits", R"("nominalLife": 4294967296)", "",
         [](const rlxtest::SupplyValues& v) { return v.capacity.millilitres == 0; },
         "RlxParser::parseInkSupply: Could not retrieve the nominal life for ink slot 1"},
        {"nominal life as real", R"("nominalLife": 1.5)", "",
         [](const rlxtest::SupplyValues& v) { return v.capacity.millilitres == 0; },
         "RlxParser::parseInkSupply: Could not retrieve the nominal life for ink slot 1"},
        {"brand as number", R"("brand": 5)", "",
         [](const rlxtest::SupplyValues& v) { return v.brand.empty(); },
         "RlxParser::parseInkSupply: Could not retrieve the brand for ink slot 1"},
        {"warranty TRUE", R"("warrantyExpired": "TRUE")", "",
         [](const rlxtest::SupplyValues& v) { return !v.warranty; }, nullptr},
        {"warranty true text", R"("warrantyExpired": "true")", "",
         [](const rlxtest::SupplyValues& v) { return v.warranty; }, nullptr},
        {"warranty JSON true", R"("warrantyExpired": true)", "",
         [](const rlxtest::SupplyValues& v) { return v.warranty; }, nullptr},
        {"install date", R"("firstInstallDate": "1 May 2018")", "",
         [](const rlxtest::SupplyValues& v) { return v.install == 1525125600u; }, nullptr},
        {"colour and texts", R"("supplyColorCode": "cyan", "orderNumber": "O", "installedPartNumber": "P")",
         "",
         [](const rlxtest::SupplyValues& v) {
             return v.color == "cyan" && v.order == "O" && v.part == "P" && v.present;
         },
         nullptr},
        {"private level", "", R"("lifeCount": 70, "percentLifeDisplay": 61, "serialNumber": "S")",
         [](const rlxtest::SupplyValues& v) {
             return v.level.millilitres == 70 && v.percent == 61.0 && v.serial == "S";
         },
         nullptr},
        {"private level missing", "", "", [](const rlxtest::SupplyValues& v) { return v.percent == 0.0; },
         "RlxParser::parseInkSupply: Could not retrieve the percent life display for ink slot 1"},
    };
    // Each case gets a new model and slot. With a shared one, a value written by an earlier case
    // would survive a refused member and upset the checks for an initial value.
    for (const InkCase& c : cases) {
        Model model;
        auto* slot = new Tolvane::SlotImpl();
        slot->setId(1);
        model.printer->addSlot(slot);
        // The comma is added only if members follow; with an empty text the entry has to end as
        // {"supplyType": "inkCartridge"}, because a trailing comma is not valid JSON.
        const std::string separator = *c.publicMembers != '\0' ? ", " : "";
        auto publicEntry =
            json(std::string(R"({"supplyType": "inkCartridge")") + separator + c.publicMembers + "}");
        auto privateEntry = json(std::string("{") + c.privateMembers + "}");
        LogCapture capture;
        // The result is true in the refusal cases too: a missing or unreadable member costs that
        // one field, not the whole entry.
        EXPECT_TRUE(RlxParser::parseInkSupply(*slot, *publicEntry, *privateEntry, kPrinter)) << c.name;
        EXPECT_TRUE(c.check(rlxtest::supplyOf(slot))) << c.name;
        // A null line means that the log is not checked, not that it stays empty. The "nominal
        // life" case, for one, passes an empty private entry, and the last case shows that this
        // logs the missing percentage.
        if (c.line != nullptr) {
            EXPECT_EQ(capture.count(core(kPrinter, c.line)), 1u) << c.name;
        }
    }
}

// The supply type is the gate for the whole entry: unlike an unreadable member, a wrong or missing
// type makes parseInkSupply return false.
TEST(RlxParserTest, AnInkSupplyNeedsTheInkCartridgeType) {
    Model model;
    auto* slot = new Tolvane::SlotImpl();
    slot->setId(4);
    model.printer->addSlot(slot);
    LogCapture capture;
    // One entry has another type and the next has none. Both carry a brand, so that a write made
    // before the type check would show in the slot.
    EXPECT_FALSE(RlxParser::parseInkSupply(*slot, *json(R"({"supplyType": "printHead", "brand": "B"})"),
                                           *json("{}"), kPrinter));
    EXPECT_FALSE(RlxParser::parseInkSupply(*slot, *json(R"({"brand": "B"})"), *json("{}"), kPrinter));
    // The two refusals have separate lines: a wrong type is quoted as received, a missing one
    // names the slot by its id. Each call must log its own line and not the other's.
    EXPECT_EQ(capture.count(core(
                  kPrinter,
                  "RlxParser::parseInkSupply: Expected 'inkCartridge' as the supply type but got printHead")),
              1u);
    EXPECT_EQ(capture.count(core(
                  kPrinter, "RlxParser::parseInkSupply: Could not retrieve the supplyType for ink slot 4")),
              1u);
    // Neither brand arrived and the slot is not marked present, so the refusal came before the
    // first of these writes.
    EXPECT_EQ(rlxtest::supplyOf(slot).brand, "");
    EXPECT_FALSE(rlxtest::supplyOf(slot).present);
}

TEST(RlxParserTest, AMissingOrUnreadableMemberKeepsTheValueOfTheLastReading) {
    Model model;
    auto* slot = new Tolvane::SlotPHImpl();
    slot->setId(5);
    model.printer->addSlotPH(slot);
    const auto privateEntry = json("{}");

    // The first reading plants a good value for each field the second will fail on. The code is
    // hexadecimal text: 1A2B is 4096 + 2560 + 32 + 11 = 6699.
    ASSERT_TRUE(RlxParser::parsePrintheadSupply(
        *slot,
        *json(
            R"({"lastErrorCode": "1A2B", "lastErrorTimestamp": "1 May 2018", "supplyState": "ok", "brand": "B"})"),
        *privateEntry, kPrinter));
    EXPECT_EQ(rlxtest::printheadOf(slot).lastErrorCode, 6699u);

    // Started after the first reading, so the counts below belong to the second alone.
    LogCapture capture;
    // Four ways to fail at once: text that is not hexadecimal, a date that does not parse, a
    // supplyState that is absent, and a brand of the wrong type. The call still has to return
    // true.
    ASSERT_TRUE(RlxParser::parsePrintheadSupply(
        *slot, *json(R"({"lastErrorCode": "ZZ", "lastErrorTimestamp": "1 Sept 2018", "brand": 7})"),
        *privateEntry, kPrinter));
    const rlxtest::PrintheadValues v = rlxtest::printheadOf(slot);
    // All four fields keep what the first reading wrote. Clearing a field before reading its
    // member would lose the last known value here.
    EXPECT_EQ(v.lastErrorCode, 6699u);
    EXPECT_EQ(v.lastErrorTime, 1525125600u);
    EXPECT_EQ(v.severity, "Informative");
    EXPECT_EQ(v.manufacturer, "B");
    EXPECT_EQ(capture.count(
                  core(kPrinter,
                       "RlxParser::parsePrintheadSupply: Could not convert hexadecimal to decimal the latest "
                       "error code for printhead slot 5")),
              1u);
    // A date that is present but unreadable is reported by parseDate under its own name, so this
    // line carries no printhead slot number, unlike the others.
    EXPECT_EQ(capture.count(core(kPrinter, "RlxParser::parseDate: Could not parse the date '1 Sept 2018'")),
              1u);
    EXPECT_EQ(capture.count(
                  core(kPrinter,
                       "RlxParser::parsePrintheadSupply: Could not retrieve the user reported severity for "
                       "printhead slot 5")),
              1u);
    EXPECT_EQ(
        capture.count(core(
            kPrinter, "RlxParser::parsePrintheadSupply: Could not retrieve the brand for printhead slot 5")),
        1u);
}

TEST(RlxParserTest, PrintheadMembersAreReadByTheirTypes) {
    struct Case {
        const char* members;
        std::function<bool(const rlxtest::PrintheadValues&)> check;
    };
    // The error code may have a 0x prefix and must fit 32 bits: FFFFFFFF is the largest accepted,
    // while 100000000, one more, leaves the field at 0. "-1" is refused as well, although C's
    // strtoul would take it and wrap it round to a large number. Flags accept the text "true" or
    // JSON true and stay false for "yes"; counters need a JSON number, so "3" as text leaves 0.
    const std::vector<Case> cases = {
        {R"("lastErrorCode": "0x1A2B")",
         [](const rlxtest::PrintheadValues& v) { return v.lastErrorCode == 6699u; }},
        {R"("lastErrorCode": "FFFFFFFF")",
         [](const rlxtest::PrintheadValues& v) { return v.lastErrorCode == 0xFFFFFFFFu; }},
        {R"("lastErrorCode": "100000000")",
         [](const rlxtest::PrintheadValues& v) { return v.lastErrorCode == 0u; }},
        {R"("lastErrorCode": "-1")", [](const rlxtest::PrintheadValues& v) { return v.lastErrorCode == 0u; }},
        {R"("supplyState": "inform")",
         [](const rlxtest::PrintheadValues& v) { return v.severity == "Informative"; }},
        {R"("supplyState": "critical")",
         [](const rlxtest::PrintheadValues& v) { return v.severity == "Unknown By TLH"; }},
        {R"("nonZVInkUsed": "true", "expiredInkUsed": true, "paperJams": 3, "maxRecoveryLevel": 2)",
         [](const rlxtest::PrintheadValues& v) {
             return v.nonZvInk && v.expiredInk && v.paperJams == 3u && v.maxRecovery == 2u && v.present;
         }},
        {R"("nonZVInkUsed": "yes", "paperJams": "3")",
         [](const rlxtest::PrintheadValues& v) { return !v.nonZvInk && v.paperJams == 0u; }},
    };
    for (const Case& c : cases) {
        // A new slot per case makes 0 and false mean "not written" in the refusal cases.
        Model model;
        auto* slot = new Tolvane::SlotPHImpl();
        slot->setId(5);
        model.printer->addSlotPH(slot);
        EXPECT_TRUE(RlxParser::parsePrintheadSupply(*slot, *json(std::string("{") + c.members + "}"),
                                                    *json("{}"), kPrinter));
        EXPECT_TRUE(c.check(rlxtest::printheadOf(slot))) << c.members;
    }
}

TEST(RlxParserTest, IdentificationComesFromThreeDocuments) {
    Tolvane::IdentificationImpl identification;
    // The identity below has no makeAndModel, so this name must outlive the parse.
    identification.setPrinterName("kept");
    const std::string identity = R"({"modelNumber": "M1", "productNumber": "P1", "manufacturer": "ZV",
        "serialNumber": "S1", "firmwareVersion": "F1", "firmwareDate": "2020-01-02", "deviceUuid": "U1"})";
    const std::string configuration = R"({"countryRegion": "ES"})";
    // The workflows are keyed by "rel": the two "print" links become one entry, the link without a
    // rel and the one with a number as rel are skipped, and "scan" counts although it has no href.
    // Five links therefore give two workflows.
    const std::string defaults = R"({"links": [{"rel": "print", "href": "/a"}, {"rel": "print", "href": "/b"},
        {"href": "/c"}, {"rel": 3}, {"rel": "scan"}]})";
    ASSERT_TRUE(RlxParser::parseIdentification(identity, configuration, defaults, identification, kPrinter));
    EXPECT_EQ(identification.getPrinterName(), "kept");
    EXPECT_EQ(identification.getModelNumber(), "M1");
    EXPECT_EQ(identification.getPartNumber(), "P1");
    EXPECT_EQ(identification.getManufacturer(), "ZV");
    EXPECT_EQ(identification.getSerialNumber(), "S1");
    EXPECT_EQ(identification.getReleaseName(), "F1");
    EXPECT_EQ(identification.getReleaseDate(), "2020-01-02");
    EXPECT_EQ(identification.getDeviceUuid(), "U1");
    EXPECT_EQ(identification.getDeviceRegion(), "ES");
    IIdentification::FeatureMap workflows;
    ASSERT_TRUE(identification.getFeature("workflows", workflows));
    ASSERT_EQ(workflows.size(), 2u);
    EXPECT_EQ(workflows.count("print"), 1u);
    EXPECT_EQ(workflows.count("scan"), 1u);

    // The nested makeAndModel name fills both the printer name and the model name. The empty links
    // list does not take away the workflows of the earlier call: parsing into an object that is
    // already filled adds or replaces, and the size checked below is still 2.
    ASSERT_TRUE(RlxParser::parseIdentification(R"({"makeAndModel": {"name": "Z 9"}})", "{}",
                                               R"({"links": []})", identification, kPrinter));
    EXPECT_EQ(identification.getPrinterName(), "Z 9");
    EXPECT_EQ(identification.getModelName(), "Z 9");
    ASSERT_TRUE(identification.getFeature("workflows", workflows));
    EXPECT_EQ(workflows.size(), 2u);
}

// A text from a REST document keeps its control characters in the model and
// has them written as "\xNN" in the lines that show it: the model name in the
// identification block, the date and the ink supply type in the lines that
// refuse them.
TEST(RlxParserTest, ControlCharactersOfPrinterTextsAreEscapedInTheLog) {
    struct Case {
        const char* title;
        // The same text in three forms: json still has its JSON escapes, raw is the decoded text
        // the model must hold, and logged is the text expected in the log. Where nothing needs
        // escaping, all three are alike.
        std::string json;  // inside a JSON string
        std::string raw;
        std::string logged;
    };
    // A hex escape in a C++ literal takes in every hex digit that follows. That is why "A\x7F" and
    // "B" are separate literals, and why the c after \xBC is written as \x63. The UTF-8 case holds
    // bytes above 0x7F, which must pass unchanged; only control characters are replaced.
    const std::vector<Case> cases = {
        {"line feed", R"(X\n(Core  )(10.9.9.9) Error: forged line)",
         "X\n(Core  )(10.9.9.9) Error: forged line", "X\\x0A(Core  )(10.9.9.9) Error: forged line"},
        {"carriage return", R"(A\rB)", "A\rB", "A\\x0DB"},
        {"escape", R"(\u001b[31mRed\u001b[0m)", "\x1B[31mRed\x1B[0m", "\\x1B[31mRed\\x1B[0m"},
        {"tab", R"(A\tB)", "A\tB", "A\\x09B"},
        {"delete", R"(A\u007fB)",
         "A\x7F"
         "B",
         "A\\x7FB"},
        {"plain UTF-8", "Dr\xC3\xBC\x63ker \xE2\x82\xAC", "Dr\xC3\xBC\x63ker \xE2\x82\xAC",
         "Dr\xC3\xBC\x63ker \xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        Tolvane::IdentificationImpl identification;
        ASSERT_TRUE(RlxParser::parseIdentification(R"({"makeAndModel": {"name": ")" + c.json + R"("}})", "{}",
                                                   R"({"links": []})", identification, kPrinter))
            << c.title;
        // The model keeps the decoded text. Escaping belongs to the writing of a log line, so
        // users of the model see what the printer sent.
        EXPECT_EQ(identification.getModelName(), c.raw) << c.title;

        Model model;
        auto* slot = new Tolvane::SlotPHImpl();
        slot->setId(5);
        model.printer->addSlotPH(slot);
        auto* inkSlot = new Tolvane::SlotImpl();
        inkSlot->setId(4);
        model.printer->addSlot(inkSlot);
        // Three calls follow, each of which puts the text into a line by a different path: the
        // identification block, the refused supply type, and the refused date.
        LogCapture capture;
        identification.printIdentification(false, kPrinter);
        // None of the texts is "inkCartridge", so the entry is refused and the refusal quotes the
        // text.
        EXPECT_FALSE(RlxParser::parseInkSupply(*inkSlot, *json(R"({"supplyType": ")" + c.json + R"("})"),
                                               *json("{}"), kPrinter))
            << c.title;
        // The text stands where the month belongs, so parseDate refuses it and quotes the whole
        // date. The brand carries the same text, to show that a slot field keeps it unescaped too.
        ASSERT_TRUE(RlxParser::parsePrintheadSupply(
            *slot,
            *json(R"({"lastErrorTimestamp": "1 )" + c.json + R"( 2018", "brand": ")" + c.json + R"("})"),
            *json("{}"), kPrinter))
            << c.title;
        EXPECT_EQ(rlxtest::printheadOf(slot).manufacturer, c.raw) << c.title;
        EXPECT_EQ(capture.count("(Ident )" + formatPrinterColumn(kPrinter) + "Model Name:    " + c.logged),
                  1u)
            << c.title;
        EXPECT_EQ(capture.count(core(
                      kPrinter, "RlxParser::parseDate: Could not parse the date '1 " + c.logged + " 2018'")),
                  1u)
            << c.title;
        EXPECT_EQ(
            capture.count(core(
                kPrinter,
                "RlxParser::parseInkSupply: Expected 'inkCartridge' as the supply type but got " + c.logged)),
            1u)
            << c.title;
        // Looks at all captured lines, not only the three counted above. A raw line feed would
        // break one entry in two, and the second half of the first case would read like an entry
        // of printer 10.9.9.9. Tab is not in this set; its escaping is covered by the exact lines.
        for (const std::string& text : capture.texts()) {
            EXPECT_EQ(text.find_first_of("\n\r\x1B\x7F"), std::string::npos) << c.title << ": " << text;
        }
    }
}

TEST(RlxParserTest, IdentificationDocumentsMustParse) {
    struct Case {
        const char* identity;
        const char* configuration;
        const char* defaults;
        const char* line;
    };
    // Each case breaks a different document and leaves "{}" for the others, which is accepted, so
    // the line must name the one that failed. An empty body counts as a failure, not as an empty
    // document.
    const std::vector<Case> cases = {
        {"", "{}", "{}", "Error trying to parse the identity RLX subsystem."},
        {"{}", "{", "{}", "Error trying to parse the configuration RLX subsystem."},
        {"{}", "{}", "[1,", "Error trying to parse the job tickets defaults list RLX subsystem."},
    };
    for (const Case& c : cases) {
        Tolvane::IdentificationImpl identification;
        LogCapture capture;
        EXPECT_FALSE(RlxParser::parseIdentification(c.identity, c.configuration, c.defaults, identification,
                                                    kPrinter));
        EXPECT_EQ(capture.count(core(kPrinter, c.line)), 1u) << c.line;
    }
    // Deep nesting is parsed without the stack.
    Tolvane::IdentificationImpl identification;
    // The 200000 arrays are never closed, so the result has to be false. The other half of the
    // check is that the call returns at all: a parser that recursed once per level could run out
    // of stack here.
    EXPECT_FALSE(
        RlxParser::parseIdentification(std::string(200000, '['), "{}", "{}", identification, kPrinter));
}

// An ink and a printhead entry whose texts and dates all differ, each entry
// also holding the other entry's members with other values: every field of
// the model comes from its own member of its own entry.
TEST(RlxParserTest, EachSupplyTextComesFromItsOwnMember) {
    struct Row {
        const char* field;
        // Both are strings so that one table can hold texts and timestamps; the dates go through
        // std::to_string first.
        std::string read, sent;
    };
    // Compares row by row without stopping, so one run names every field that was mixed up,
    // together with its supply.
    auto expectRows = [](const char* supply, const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            EXPECT_EQ(row.read, row.sent) << supply << " " << row.field;
        }
    };
    // Members an entry holds that belong to the other entry.
    const std::string privateDecoys =
        R"("brand": "private-brand", "orderNumber": "private-order", "installedPartNumber": "private-part")";
    Model model;
    auto* ink = new Tolvane::SlotImpl();
    ink->setId(1);
    model.printer->addSlot(ink);
    auto* printhead = new Tolvane::SlotPHImpl();
    printhead->setId(5);
    model.printer->addSlotPH(printhead);

    // The public entry supplies everything here but the serial number, which must come from the
    // private one. 3 May 2018 stands only in members that must be ignored, so its timestamp
    // appearing below would mean a date was taken from the wrong entry.
    ASSERT_TRUE(RlxParser::parseInkSupply(
        *ink,
        *json(R"({"supplyType": "inkCartridge", "supplyColorCode": "cyan", "statusCode": 17, )"
              R"("brand": "brand-B", "orderNumber": "order-O", "installedPartNumber": "part-P", )"
              R"("manufacturingDate": "1 May 2018", "expirationDate": "15 January 2019", )"
              R"("firstInstallDate": "2 May 2018", "serialNumber": "public-serial"})"),
        *json(R"({"serialNumber": "serial-S", "supplyColorCode": "yellow", "statusCode": 18, )"
              R"("manufacturingDate": "3 May 2018", "expirationDate": "3 May 2018", )"
              R"("firstInstallDate": "3 May 2018", )" +
              privateDecoys + "}"),
        kPrinter));
    const rlxtest::SupplyValues v = rlxtest::supplyOf(ink);
    // 2 May is exactly one day after 1 May: 1525125600 + 86400 = 1525212000. Different dates for
    // the three members make a swap between them visible.
    expectRows("ink", {
                          {"colour", v.color, "cyan"},
                          {"status code", v.statusCode, "17"},
                          {"brand", v.brand, "brand-B"},
                          {"order number", v.order, "order-O"},
                          {"part number", v.part, "part-P"},
                          {"serial number", v.serial, "serial-S"},
                          {"manufactured", std::to_string(v.manufactured), "1525125600"},
                          {"expiration", std::to_string(v.expiration), "1547506800"},
                          {"installed", std::to_string(v.install), "1525212000"},
                      });

    // The split differs from the ink's: the serial number and the installation, warranty and
    // manufacturing dates come from the private entry, the rest from the public one. The
    // installation and manufacturing dates thus have the same member names for both supplies but
    // are read from opposite entries.
    ASSERT_TRUE(RlxParser::parsePrintheadSupply(
        *printhead,
        *json(R"({"supplyState": "warning", "brand": "ph-brand", "orderNumber": "ph-order", )"
              R"("installedPartNumber": "ph-part", "lastErrorTimestamp": "16 January 2019", )"
              R"("serialNumber": "public-serial", "firstInstallDate": "3 May 2018", )"
              R"("warrantyEndDate": "3 May 2018", "manufacturingDate": "3 May 2018"})"),
        *json(R"({"serialNumber": "ph-serial", "firstInstallDate": "1 May 2018", )"
              R"("warrantyEndDate": "15 January 2019", "manufacturingDate": "2 May 2018", )"
              R"("supplyState": "error", "lastErrorTimestamp": "3 May 2018", )" +
              privateDecoys + "}"),
        kPrinter));
    const rlxtest::PrintheadValues p = rlxtest::printheadOf(printhead);
    expectRows("printhead", {
                                {"severity", p.severity, "Warning"},
                                {"manufacturer", p.manufacturer, "ph-brand"},
                                {"order number", p.order, "ph-order"},
                                {"part number", p.part, "ph-part"},
                                {"serial number", p.serial, "ph-serial"},
                                {"last error time", std::to_string(p.lastErrorTime), "1547593200"},
                                {"installed", std::to_string(p.install), "1525125600"},
                                {"warranty end", std::to_string(p.warrantyEnd), "1547506800"},
                                {"manufactured", std::to_string(p.manufactured), "1525212000"},
                            });
}

}  // namespace
