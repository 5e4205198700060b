// The first-generation InkSystem reader and its conversions: closed
// enumerations read as text, flag lists, and decimal percentages that may
// not be numbers; and the tree as a first-generation poll reads it from the
// fake printer.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/schema/WSSchemaConverter.h"
#include "WS/transport/SoapBindings.h"
#include "WS/transport/SoapSession.h"
#include "printer/core/ListCap.h"
#include "printer/ink/SlotGroupImpl.h"
#include "printer/ink/SlotImpl.h"
#include "printer/root/Printer.h"
#include "soap10H.h"
#include "support/CountingLogSink.h"
#include "support/CountingSubscriber.h"
#include "support/LogCapture.h"
#include "ws/support/WsRetrievalTestSupport.h"

namespace {

using WebServiceHost::qmowsRetrieval;

// Generation-1 roots declare their own namespace; the reader goes by local names.
const char kInkNamespace[] = "urn:zvtlhost:qmows:v1:inksystem";

// Each conversion takes two steps: the text is looked up in the generated enumeration of its
// schema type, and the code found is turned into the model's value. The soap context is needed for
// the first step only.
TEST(InkConversion10, CodesOfTheFirstGeneration) {
    SoapSession context(1000000);
    struct soap* soap = context.soap();
    const std::string printer = "p";
    // The colour and agent conversions give text, which is compared as it is; the supply and group
    // conversions give a wrapped enumeration, so those two helpers take its value out.
    auto color = [&](const char* text) {
        return qmowsConverter::fromSchemaToTL(
            qmowsConverter::schemaCode(soap, text, soap10::soap_s2qmowsns15__Color), printer);
    };
    auto agent = [&](const char* text) {
        return qmowsConverter::fromSchemaToTL(
            qmowsConverter::schemaCode(soap, text, soap10::soap_s2qmowsns20__InkAgentType), printer);
    };
    auto supply = [&](const char* text) {
        return qmowsConverter::fromSchemaToTL(
                   qmowsConverter::schemaCode(soap, text, soap10::soap_s2qmowsns20__UserReportedStatusFlag),
                   printer)
            .value;
    };
    auto group = [&](const char* text) {
        return qmowsConverter::fromSchemaToTL(
                   qmowsConverter::schemaCode(soap, text,
                                              soap10::soap_s2qmowsns20__UserReportedSlotGroupStatusFlag),
                   printer)
            .value;
    };
    LogCapture log;
    EXPECT_EQ(color("Primer"), "pre-treatment");
    EXPECT_EQ(color("None"), "void");
    EXPECT_EQ(color("DigitalBlue2"), "digital-blue-2");
    EXPECT_EQ(agent("Marking"), "marking");
    // Several schema flags may share one model value: Unknown and Present both count as ready, and
    // an empty cartridge is reported as incorrect.
    EXPECT_EQ(supply("Unknown"), InkCartridgeReady);
    EXPECT_EQ(supply("Present"), InkCartridgeReady);
    EXPECT_EQ(supply("Empty"), InkCartridgeIncorrect);
    EXPECT_EQ(supply("Checking"), InkCartridgeReplacementChecking);
    EXPECT_EQ(group("CISS"), InkGroupSafeStopCiss);
    // A slot group that is not present becomes a warning, not a missing state.
    EXPECT_EQ(group("NotPresent"), InkGroupWarning);
    LogCapture::flushPending();
    // Taken before the unconvertible text, so the listed texts above are shown to convert without
    // an assertion line. The capture gathers on, and the count of 1 further down is thus due to
    // the Fusing agent alone.
    EXPECT_EQ(log.count("(ASSERT) "), 0u);
    EXPECT_EQ(agent("Fusing"), "undefined");
    LogCapture::flushPending();
    EXPECT_EQ(log.count("(ASSERT) "), 1u);
    // A colour text that is not recognised gives the unknown text instead of an empty string. It
    // stands after the last count, so this test says nothing about what it logs.
    EXPECT_EQ(color("chromatic-green"), "Unknown By TLH");
}

// Builds a slot of group 1 with fixed colour, agent and amounts. Capacity and level use different
// units on purpose: 7 pl must arrive as Volume(0, 7) and 2 ml as Volume(2, 0), so a mixed-up unit
// or field shows. Empty flags leave an empty UserReportedStatus element in place, while empty
// dates leave the date elements out.
std::string slot10(const std::string& id, const std::string& percentage, const std::string& flags,
                   const std::string& dates = "") {
    return "<InkSlot><Color>Cyan</Color><SlotId>" + id +
           "</SlotId><InkAgentType>Marking</InkAgentType><SlotTubeId>1</SlotTubeId><SlotGroupId>1</"
           "SlotGroupId>"
           "<SlotInfo><InkSupplyInfo><Status>s</Status><UserReportedStatus>" +
           flags +
           "</UserReportedStatus><Brand>ZV</Brand><Capacity><Value>7</Value><Unit>pl</Unit></Capacity>"
           "<Level><Value>2</Value><Unit>ml</Unit></Level><LevelPercentage>" +
           percentage + "</LevelPercentage>" + dates +
           "<InWarranty>true</InWarranty></InkSupplyInfo><InkSlotCumulativeInfo>"
           "<InkUsed><Value>1</Value><Unit>l</Unit></InkUsed><NumberOfInsertions>2</NumberOfInsertions>"
           "</InkSlotCumulativeInfo></SlotInfo></InkSlot>";
}

// Wraps the given slots in one cyan group with id 1, the group that slot10 names. Only the root
// carries the namespace prefix; the elements inside are written without one. The group's own
// amounts are fixed, and its percentage and flags are the caller's.
std::string document10(const std::string& groupPercentage, const std::string& groupFlags,
                       const std::string& slots) {
    return "<qmowsns20:InkSystem xmlns:qmowsns20=\"" + std::string(kInkNamespace) +
           "\"><InkSlotGroupCollection><InkSlotGroup><Color>Cyan</Color><SlotGroupId>1</SlotGroupId>"
           "<InkAgentType>Marking</InkAgentType><InkSlotCollection>" +
           slots +
           "</InkSlotCollection><InkSlotGroupInfo><InkUsed><Value>3</Value><Unit>cc</Unit></InkUsed>"
           "<ZVInkUsed><Value>0</Value><Unit>cc</Unit></ZVInkUsed><InkSupplyGroupInfo>"
           "<Capacity><Value>1</Value><Unit>l</Unit></Capacity><Level><Value>5</Value><Unit>cc</Unit></Level>"
           "<LevelPercentage>" +
           groupPercentage + "</LevelPercentage><UserReportedStatus>" + groupFlags +
           "</UserReportedStatus></InkSupplyGroupInfo></InkSlotGroupInfo></InkSlotGroup></"
           "InkSlotGroupCollection>"
           "</qmowsns20:InkSystem>";
}

// Gives each test a retrieval and a printer model of its own, so a test starts with no slots and
// sees only what it reads itself.
class InkSystem10ReaderTest : public ::testing::Test {
protected:
    InkSystem10ReaderTest()
        : retrieval_("127.0.0.1", 1000000, 8080, true),
          printer_("ink1", &retrieval_, retrieval_.getGetters()) {}

    // Parses text as a first-generation document, updates the model from the tree and returns the
    // reader's result. Repeated calls work on the same model, so a second read is an update of the
    // first.
    int read(const std::string& text) {
        int type = 0;
        void* root =
            SoapBindings::readRoot(retrieval_.session().getTreeContext(), 1, text.data(), text.size(), type);
        EXPECT_EQ(type, SOAP_TYPE_soap10_qmowsns20__InkSystem) << text;
        const int result = retrieval_.updateInkSystem_10(root);
        // The parsed tree lives in the session's context, so it may be cleaned only after the
        // model has been updated from it.
        retrieval_.session().cleanTreeContext();
        // Log lines may still be pending here; flushing lets the tests count them right after the
        // read.
        LogCapture::flushPending();
        return result;
    }

    // Hands out the current snapshot by reference, asking with 0 and giving nothing back. The slot
    // is not checked for null, so its id must have been read before; the tests call this anew
    // after each read.
    Tolvane::SlotImpl::SlotSnapshotImpl& slot(uint32_t id) {
        return *printer_.getSlot(id)->getSlotSnapshot(0);
    }
    Tolvane::SlotGroupImpl::SlotGroupSnapshotImpl& group() {
        return *printer_.getSlotGroup(1)->getSlotGroupSnapshot(0);
    }

    // The printer is built from the retrieval and its getters, so the retrieval must be declared
    // first. It is then also destroyed last, after the printer that points to it.
    qmowsRetrieval retrieval_;
    Tolvane::Printer printer_;
};

TEST_F(InkSystem10ReaderTest, FlagsColoursAndPercentages) {
    LogCapture log;
    ASSERT_EQ(read(document10("40.5", "", slot10("10", "60", "") + slot10("11", "25", "<Flag>Empty</Flag>"))),
              0);
    EXPECT_EQ(log.count("(ASSERT) "), 0u);
    EXPECT_EQ(printer_.getSlotGroup(1)->getColor(), "cyan");
    EXPECT_EQ(printer_.getSlotGroup(1)->getColorValue().value, ITolvane::ColorCyan);
    EXPECT_EQ(printer_.getSlot(10)->getColorValue().value, ITolvane::ColorCyan);
    EXPECT_EQ(printer_.getSlot(10)->getAgent(), "marking");
    // The document gave the group no flag at all, which reads as ready. The same holds for slot 10
    // below, while slot 11 carries the Empty flag.
    EXPECT_EQ(group().supplyGroup().userStatus.value, InkGroupReady);
    EXPECT_DOUBLE_EQ(group().supplyGroup().percentLevel, 40.5);
    EXPECT_EQ(slot(10).supply().userStatus.value, InkCartridgeReady);
    // The slot's document holds no severity element, so the value stays the unknown one.
    EXPECT_EQ(slot(10).supply().severity.value, ISeverityUserReportedStatus::UnknownByTLH);
    // A volume is whole millilitres and the picolitres left over, so 7 pl leave the first part at
    // 0.
    EXPECT_EQ(slot(10).supply().capacity, Volume(0, 7));
    EXPECT_EQ(slot(10).numberOfInsertions, 2);
    EXPECT_EQ(slot(11).supply().userStatus.value, InkCartridgeIncorrect);

    // Not a number: the group reads 0 and goes on, the slot is left as it was.
    ASSERT_EQ(read(document10("abc", "<Flag>LowLevel</Flag>", slot10("10", "abc", "<Flag>Reseat</Flag>"))),
              0);
    // The two refused percentages are the group's and slot 10's.
    EXPECT_EQ(log.count("TLAssert, ASSERTION FAILED: parsedOk"), 4u);  // two, each with its echo
    EXPECT_EQ(log.count("(ASSERT) "), 0u);
    EXPECT_EQ(group().supplyGroup().percentLevel, 0.0);
    EXPECT_EQ(group().supplyGroup().userStatus.value, InkGroupLow);
    // Ready and 60 come from the first read: the Reseat flag sent along with the bad percentage is
    // not taken either. The group, in contrast, takes both the 0 and its new LowLevel flag.
    EXPECT_EQ(slot(10).supply().userStatus.value, InkCartridgeReady);
    EXPECT_DOUBLE_EQ(slot(10).supply().percentLevel, 60.0);
}

// The supply's dates are date-times as in the second generation; one that is
// no date-time reads 0 with its line, and the rest of the slot is read.
TEST_F(InkSystem10ReaderTest, SupplyDatesAreDateTimesAndAnUnreadableOneLosesOnlyItself) {
    const std::string dates =
        "<ManufacturerDate>2023-01-15T00:00:00Z</ManufacturerDate>"
        "<ExpirationDate>2023-01-15T01:00:00+01:00</ExpirationDate>"
        "<InstallDate>1969-12-31T23:59:59Z</InstallDate>";
    std::string unreadable = dates;
    // Replaces the 25 characters of the expiration date, offset included, by a date in month 13.
    // The search text includes the hour 01 because the manufacturing date begins with the same
    // day.
    unreadable.replace(unreadable.find("2023-01-15T01"), 25, "2023-13-01T00:00:00Z");
    LogCapture log;
    ASSERT_EQ(read(document10("40", "", slot10("10", "60", "", dates) + slot10("11", "25", "", unreadable))),
              0);
    EXPECT_EQ(log.count("Error: qmowsRetrieval::updateInkSystem_10. Invalid date-time value for "
                        "InkSupplyInfo/ExpirationDate: \"2023-13-01T00:00:00Z\""),
              2u);  // the line and its echo
    // The total equals the count for the expiration date, so no other date was complained about,
    // the one before 1970 included.
    EXPECT_EQ(log.count("Invalid date-time value"), 2u);
    EXPECT_EQ(slot(10).supply().manufactured, 1673740800u);
    // One o'clock at an offset of +01:00 is midnight UTC, the same instant as the manufacturing
    // date. A reader that dropped the offset would be 3600 seconds too high.
    EXPECT_EQ(slot(10).supply().expiration, 1673740800u);
    // The date is one second before 1970, that is -1, which the unsigned field cannot hold; it is
    // stored as 0 without a line.
    EXPECT_EQ(slot(10).supply().install, 0u);  // negative
    EXPECT_EQ(slot(11).supply().manufactured, 1673740800u);
    EXPECT_EQ(slot(11).supply().expiration, 0u);
    EXPECT_EQ(slot(11).supply().capacity, Volume(0, 7));
    EXPECT_EQ(slot(11).numberOfInsertions, 2);
}

// A decimal and a boolean that are no values of their kind (in slot 10):
// each reads 0 or false with its line, the rest of the document is read.
TEST_F(InkSystem10ReaderTest, ADecimalOrABooleanThatIsNoneLosesOnlyItself) {
    std::string bad = slot10("10", "60", "");
    // Of the amounts in the slot only the capacity has the value 7, so the level stays readable.
    // The lengths 9 and 17 are those of the search texts, and replace throws if a text is no
    // longer in the slot.
    bad.replace(bad.find("<Value>7<"), 9, "<Value>seven<");
    // The schema's boolean is written in lower case, so the upper-case form is no value of its
    // kind.
    bad.replace(bad.find("<InWarranty>true<"), 17, "<InWarranty>TRUE<");
    LogCapture log;
    ASSERT_EQ(read(document10("40", "", bad + slot10("11", "25", ""))), 0);
    // The capacity's line is logged by the volume converter under its own name, the warranty's by
    // the reader, hence the two different prefixes.
    EXPECT_EQ(
        log.count("Error: qmowsConverter::fromCapacityToVolume. Invalid decimal value for Volume/Value: "
                  "\"seven\""),
        2u);  // the line and its echo
    EXPECT_EQ(log.count("Error: qmowsRetrieval::updateInkSystem_10. Invalid boolean value for "
                        "InkSupplyInfo/InWarranty: \"TRUE\""),
              2u);
    EXPECT_EQ(slot(10).supply().capacity, Volume(0, 0));
    EXPECT_FALSE(slot(10).supply().inWarranty);
    // The level stands right after the bad capacity and is still read: 2 ml.
    EXPECT_EQ(slot(10).supply().level, Volume(2, 0));
    EXPECT_EQ(slot(11).supply().capacity, Volume(0, 7));
    EXPECT_TRUE(slot(11).supply().inWarranty);
}

// One slot whose texts all differ from each other and from its group's: each
// reaches its own field of the model.
TEST_F(InkSystem10ReaderTest, EachTextOfASlotReachesItsOwnField) {
    // The three instants are round counts of seconds since 1970, 1000000000, 1100000000 and
    // 1200000000, so a swapped pair of dates is plain to see in the rows below.
    const std::string dates =
        "<ManufacturerDate>2001-09-09T01:46:40Z</ManufacturerDate>"
        "<ExpirationDate>2004-11-09T11:33:20Z</ExpirationDate>"
        "<InstallDate>2008-01-10T21:20:00Z</InstallDate>";
    std::string in = slot10("10", "60", "", dates);
    // Each pair is a piece of the standard slot and what takes its place. The third one also adds
    // the order, part and serial numbers, which the standard slot does not have.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"<Color>Cyan<", "<Color>LightMagenta<"},
        {"<InkAgentType>Marking<", "<InkAgentType>Glossing<"},
        {"<Brand>ZV</Brand>",
         "<Brand>brand-B</Brand><OrderNumber>order-O</OrderNumber><PartNumber>part-P</PartNumber>"
         "<SerialNumber>serial-S</SerialNumber>"},
    };
    for (const auto& text : texts) {
        const size_t at = in.find(text.first);
        // Stops the test if the fixture no longer holds the piece, instead of checking a slot that
        // was never altered.
        ASSERT_NE(at, std::string::npos) << text.first;
        in.replace(at, text.first.size(), text.second);
    }
    LogCapture log;
    ASSERT_EQ(read(document10("40", "", in)), 0);
    EXPECT_EQ(log.count("(ASSERT) "), 0u);
    Tolvane::SlotImpl* model = printer_.getSlot(10);
    ASSERT_NE(model, nullptr);
    const Tolvane::SlotImpl::SupplySnapshotImpl& s = slot(10).supply();
    // The values are compared as text, dates included, so one loop can serve them all and name the
    // field that differs. The two group rows show that the slot's colour and agent did not spill
    // over into its group.
    const struct {
        const char* field;
        std::string read, sent;
    } rows[] = {
        {"colour", model->getColor(), "light-magenta"},
        {"agent", model->getAgent(), "glossing"},
        {"brand", s.getBrand(), "brand-B"},
        {"order number", s.getOrder(), "order-O"},
        {"part number", s.getPart(), "part-P"},
        {"serial number", s.getSerial(), "serial-S"},
        {"manufactured", std::to_string(s.getManufactured()), "1000000000"},
        {"expiration", std::to_string(s.getExpiration()), "1100000000"},
        {"installed", std::to_string(s.getInstall()), "1200000000"},
        {"group colour", printer_.getSlotGroup(1)->getColor(), "cyan"},
        {"group agent", printer_.getSlotGroup(1)->getAgent(), "marking"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.read, row.sent) << row.field;
    }
}

// The first generation shares the slots' cap: of one slot past it, the
// last is left out with one warning.
TEST_F(InkSystem10ReaderTest, OneSlotPastTheCapIsLeftOut) {
    constexpr size_t kCap = Tolvane::ListCap::kMaxElements;
    std::string slots;
    // Ids run from 1 to one past the cap, 10001 slots in all, so the one left out can be told by
    // its id.
    for (size_t id = 1; id <= kCap + 1; ++id) {
        slots += "<InkSlot><SlotId>" + std::to_string(id) +
                 "</SlotId><SlotTubeId>1</SlotTubeId>"
                 "<SlotGroupId>1</SlotGroupId></InkSlot>";
    }
    CountingLogSink warnings("more than 10000 elements", kLogWarning);
    // Leaving out a slot is no failure of the read: the result is still 0.
    EXPECT_EQ(read(document10("50", "", slots)), 0);
    std::vector<Tolvane::SlotImpl*> all;
    printer_.getSlots(all);
    EXPECT_EQ(all.size(), kCap);
    EXPECT_EQ(printer_.getSlot(static_cast<uint32_t>(kCap + 1)), nullptr);
    // One warning: its line, and the log's "(WARNING)" echo of it.
    EXPECT_EQ(warnings.count("Warning: ink slots: more than 10000 elements, those past them are left out."),
              2u);
}

class InkSystem10PollTest : public RetrievalTest {};

// A first-generation Discovery names the tree; the walk requests it, the
// session reads it as a first-generation root, and its revision is kept
// until the next one brings a lower supply level.
TEST_F(InkSystem10PollTest, TheWalkReadsTheTreeAndItsNextRevision) {
    const char* inkUri = "/QMOWebServices/TL/InkSystem.xml";
    // Makes a first-generation Discovery that lists only the ink tree, with mod as its revision
    // number.
    auto node = [&](int mod) { return discovery1({{"InkSystem", inkUri, mod}}); };
    // The polls get revisions 3, 3 and 4, while the tree's own address has two answers. The second
    // answer is thus handed out only if the tree is requested once more.
    startPrinter(script(bodies(kDiscoveryRoute, {node(3), node(3), node(4)}) + ",\"GET " + inkUri +
                        "\": [{\"file\": \"inksystem1.xml\"}, {\"file\": \"inksystem1-lower.xml\"}]"));
    qmowsRetrieval& retrieval = makeRetrieval(qmowsRetrieval::MaskInkSystem, true);
    Tolvane::Printer printer("ink-poll", &retrieval, retrieval.getGetters());
    const std::string inkGet = std::string("GET ") + inkUri;
    {
        LogCapture log;
        retrieval.update(true);
        LogCapture::flushPending();
        EXPECT_EQ(log.count("Using Inksystem"), 1u);
        EXPECT_EQ(log.count("(ASSERT) "), 0u);
    }
    // One poll costs two requests: the Discovery and the one tree it names.
    EXPECT_EQ(requestsFrom(), (std::vector<std::string>{kDiscoveryGet, inkGet}));
    Tolvane::SlotGroupImpl* group = printer.getSlotGroup(1);
    Tolvane::SlotImpl* slot = printer.getSlot(10);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(group->getColor(), "cyan");
    EXPECT_EQ(group->getColorValue().value, ITolvane::ColorCyan);
    EXPECT_EQ(group->getAgent(), "marking");
    EXPECT_EQ(group->getSlots().size(), 1u);
    EXPECT_EQ(group->getSlotGroupSnapshot(0)->supplyGroup().userStatus.value, InkGroupReady);
    EXPECT_EQ(slot->getSlotSnapshot(0)->supply().userStatus.value, InkCartridgeLowLevel);
    EXPECT_EQ(slot->getSlotSnapshot(0)->supply().level, Volume(300, 0));
    EXPECT_EQ(slot->getSlotSnapshot(0)->numberOfInsertions, 3);

    // Subscribed after the first poll, so the counters see only what later polls change.
    SlotCounter slotChanges;
    SlotGroupCounter groupChanges;
    slot->subscribe(&slotChanges, Distance());
    group->subscribe(&groupChanges, Distance());
    // Requests are compared from this mark on, so those of the first poll do not appear in the
    // lists below.
    const size_t mark = requestCount();
    retrieval.update(false);  // the same revision: not requested again
    EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet}));
    retrieval.update(false);
    // The list still holds the request of the poll before: one Discovery for the unchanged
    // revision 3, then a Discovery with revision 4 followed by the tree.
    EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet, kDiscoveryGet, inkGet}));
    EXPECT_EQ(slotChanges.calls, 1);
    // The lower level belongs to the slot, so the slot's subscriber is told once and the group's
    // is not.
    EXPECT_EQ(groupChanges.calls, 0);
    EXPECT_EQ(slot->getSlotSnapshot(0)->supply().level, Volume(250, 0));
    // The counters are destroyed before the printer, so they must be taken off it first.
    slot->unsubscribe(&slotChanges);
    group->unsubscribe(&groupChanges);
}

// Read as the session's first document, the tree's own root tells the
// generation: its first declaration is not one of the second generation's.
TEST_F(InkSystem10PollTest, AsTheFirstDocumentItsRootTellsTheGeneration) {
    // Only the tree itself is scripted. No Discovery is read beforehand, so nothing has told the
    // session which generation the printer speaks.
    startPrinter(script(route("GET /ink", "{\"file\": \"inksystem1.xml\"}")));
    qmowsRetrieval& retrieval = makeRetrieval(qmowsRetrieval::MaskInkSystem, true);
    Tolvane::Printer printer("ink-first", &retrieval, retrieval.getGetters());
    LogCapture log;
    EXPECT_EQ(retrieval.updateInkSystem("/ink"), 0);
    EXPECT_TRUE(log.contains("getDynamicTree: Using Soap10"));
    // Shows that the tree was not merely recognised but also read into the model by the
    // first-generation reader.
    ASSERT_NE(printer.getSlot(10), nullptr);
    EXPECT_EQ(printer.getSlot(10)->getAgent(), "marking");
}

}  // namespace
