// The PrintheadsStatus reader against the real printer model, and the
// printhead conversions: status bits, volumes, truncated counters, and an
// empty slot that is written once.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/schema/WSSchemaConverter.h"
#include "WS/transport/SoapBindings.h"
#include "WS/transport/SoapSession.h"
#include "WsNamespaceUris.h"
#include "printer/core/ListCap.h"
#include "printer/ink/SlotPHImpl.h"
#include "printer/root/Printer.h"
#include "soap20H.h"
#include "support/CountingLogSink.h"
#include "support/CountingSubscriber.h"
#include "support/LogCapture.h"
#include "support/PeakResident.h"
#include "ws/support/UnreadableField.h"

namespace {

using WebServiceHost::qmowsRetrieval;

// Feeds hand-written PrintheadsStatus documents through the SOAP parser into updatePrintheads_20
// and checks what the printer model then holds. SlotXml makes the XML of one slot, document and
// slotDocument wrap slots into a reply, and the fixture's read parses it, updates the model and
// cleans the tree, in that order. The tests then look at a slot's snapshot 0, at subscriber calls
// and at captured log lines. The conversion test calls the converter directly, and the list-cap
// test builds a new retrieval and printer for each case so that slot counts start from nothing.
const char kAddress[] = "127.0.0.1";

// The flag enums convert to a single bit, health to a plain number; both are held as uint64_t so
// that they fit one table. WrongSlot, for instance, must give 1 << 25 = 33554432.
TEST(PrintheadConversion, CodesGiveTheirBits) {
    const std::string printer = "p";
    LogCapture log;
    struct Case {
        const char* what;
        uint64_t got;
        uint64_t want;
    };
    using namespace soap20;
    // The converter runs while this table is being built, so the capture has to be declared above
    // it to see any assertion.
    const std::vector<Case> cases = {
        {"status Unknown",
         qmowsConverter::fromSchemaToTL(qmows2ns__PrintheadStatusFlagValues__Unknown, printer).bits, 1u << 1},
        {"status ServicingRequired",
         qmowsConverter::fromSchemaToTL(qmows2ns__PrintheadStatusFlagValues__ServicingRequired, printer).bits,
         1u << 7},
        {"detailed WrongSlot",
         qmowsConverter::fromSchemaToTL(qmows2ns__PrintheadDetailedStatusFlagValues__WrongSlot, printer).bits,
         1u << 25},
        {"user ReplacementMissing",
         qmowsConverter::fromSchemaToTL(qmows2ns__PrintheadUserReportedStatusValues__ReplacementMissing,
                                        printer)
             .bits,
         1u << 11},
        {"user Mismatch",
         qmowsConverter::fromSchemaToTL(qmows2ns__PrintheadUserReportedStatusValues__Mismatch, printer).bits,
         1u << 12},
        {"user Ready",
         qmowsConverter::fromSchemaToTL(qmows2ns__PrintheadUserReportedStatusValues__Ready, printer).bits,
         1u << 10},
        {"slot InReplacement",
         qmowsConverter::fromSchemaToTL(qmows2ns__PrintheadSlotStatusFlagValues__InReplacement, printer).bits,
         1u << 2},
        {"health Trelquin",
         static_cast<uint64_t>(
             qmowsConverter::fromSchemaToTL(qmows2ns__PrintheadHealthStatusValues__Trelquin, printer).value),
         3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what;
    }
    // Lines may still be pending; without the flush a count of 0 could pass merely because an
    // assertion had not arrived yet.
    LogCapture::flushPending();
    EXPECT_EQ(log.count("(ASSERT) "), 0u);

    // Numbers cast into the enums without a listed meaning: the two flag kinds fall back to bit 0
    // (value 1), health to 0. The what text doubles as the message the log must contain.
    const std::vector<Case> unlisted = {
        {"not valid detailed status for print heads status system",
         qmowsConverter::fromSchemaToTL(static_cast<qmows2ns__PrintheadDetailedStatusFlagValues>(25), printer)
             .bits,
         1},
        {"not valid user status for print heads",
         qmowsConverter::fromSchemaToTL(static_cast<qmows2ns__PrintheadUserReportedStatusValues>(13), printer)
             .bits,
         1},
        {"not valid print head status health",
         static_cast<uint64_t>(
             qmowsConverter::fromSchemaToTL(static_cast<qmows2ns__PrintheadHealthStatusValues>(6), printer)
                 .value),
         0},
    };
    LogCapture::flushPending();
    for (const Case& c : unlisted) {
        EXPECT_EQ(c.got, c.want) << c.what;
        // The capture held 0 assertions before this table, and all three conversions ran before
        // the loop, so each pass compares the full total of 3 and not a running count.
        EXPECT_EQ(log.count(std::string("(ASSERT) ")), unlisted.size());
        EXPECT_TRUE(log.contains(c.what)) << c.what;
    }
}

// One slot whose defaults describe a present printhead; a test changes just the members it is
// about. The strings go into the XML unescaped: position, slotStatus and status carry whole
// elements and may be blank to leave them out, while id, usage and health carry only the text of
// an element.
struct SlotXml {
    std::string id = "1";
    std::string present = "true";
    std::string position =
        "<Position><X><Value>2.5</Value><UnitsPerInch>UnitsPerInch</UnitsPerInch></X>"
        "<Y><Value>-1</Value><UnitsPerInch>UnitsPerInch</UnitsPerInch></Y></Position>";
    std::string slotStatus = "<StatusFlag>Present</StatusFlag>";
    std::string status = "<StatusFlag>Expired</StatusFlag>";
    std::string health = "Failure";
    // 4320000000 is more than 2^32 = 4294967296, so a 32-bit field keeps 4320000000 - 4294967296 =
    // 25032704.
    std::string usage = "PT1200H";  // 4320000000 ms
    std::string serial = "SN1";

    // The fixed parts hold edge cases too: the colour x, the detailed flag bogus, dates before
    // 1970 and past 2^32 seconds, and an ext element the reader must step over. Of the two Status
    // elements, the one inside PrintheadInfo is the printhead's and the last one is the slot's.
    // Tests search for pieces such as the PaperJams and InstallDate text, so a change here must be
    // made there as well.
    std::string xml() const {
        return "<PrintheadSlot><SlotId>" + id + "</SlotId>" + position +
               "<ColorCollection><Color>cyan</Color><Color>x</Color></ColorCollection>"
               "<InkAgentTypes><InkAgentType>marking</InkAgentType></InkAgentTypes>"
               "<IsPresent>" +
               present + "</IsPresent><PrintheadInfo><UUID>u-1</UUID><Status>" + status +
               "</Status><State>ok</State>"
               "<DetailedStatus><StatusFlag>Working</StatusFlag><StatusFlag>bogus</StatusFlag></"
               "DetailedStatus>"
               "<UserReportedStatus>Ready</UserReportedStatus><UserReportedSeverity>Info</"
               "UserReportedSeverity>"
               "<PartNumber>P</PartNumber><SerialNumber>" +
               serial +
               "</SerialNumber><OrderNumber>O</OrderNumber>"
               "<InkConsumption><Value>1500000000</Value><Unit>pl</Unit></InkConsumption>"
               "<InstallDate>2023-11-14T23:13:20+01:00</InstallDate><UsageTime>" +
               usage +
               "</UsageTime><MaxRecoveryLevel>2</MaxRecoveryLevel><LastErrorCode>7</LastErrorCode>"
               "<LastErrorTimestamp>1969-12-31T23:59:59Z</LastErrorTimestamp><PaperJams>1</PaperJams>"
               "<NonZVInkUsed>false</NonZVInkUsed><ExpiredInkUsed>true</ExpiredInkUsed>"
               "<WarrantyExpirationDate>1969-12-31T23:59:57Z</WarrantyExpirationDate><InWarranty>true</"
               "InWarranty>"
               "<ExpirationDate>2106-02-07T06:28:25Z</ExpirationDate><Manufacturer>ZV</Manufacturer>"
               "<ManufacturingDate>1970-01-01T00:00:08.5Z</ManufacturingDate><NominalLife>100</NominalLife>"
               "<HealthGaugeLevel>90</HealthGaugeLevel><HealthGaugeStatus>" +
               health +
               "</HealthGaugeStatus><WarrantyStatus>w</WarrantyStatus></PrintheadInfo>"
               "<ext/><Status>" +
               slotStatus + "</Status></PrintheadSlot>";
    }
};

// Only the root and the collection carry the p prefix; the slots inside are unprefixed. An empty
// list gives a collection without slots, and slotDocument cuts the closing tags off that form, so
// both must spell the ending alike.
std::string document(const std::vector<SlotXml>& slots) {
    std::string out = "<p:PrintheadsStatus xmlns:p=\"" + std::string(WsNamespaceUris::kQmows2) +
                      "\"><p:PrintheadSlotCollection>";
    for (const SlotXml& slot : slots) {
        out += slot.xml();
    }
    return out + "</p:PrintheadSlotCollection></p:PrintheadsStatus>";
}

class PrintheadsReaderTest : public ::testing::Test {
protected:
    // The printer gets a pointer to retrieval_ and its getters, so retrieval_ must stay declared
    // above printer_: members are built in that order and destroyed in reverse.
    PrintheadsReaderTest()
        : retrieval_(kAddress, 1000000, 8080, true), printer_("ph", &retrieval_, retrieval_.getGetters()) {}

    // Returns the update's own result, 0 when the document was taken. A wrong root type is a
    // non-fatal failure, so the update still runs and its result is still reported.
    int read(const std::string& text) {
        int type = 0;
        void* root =
            SoapBindings::readRoot(retrieval_.session().getTreeContext(), 2, text.data(), text.size(), type);
        EXPECT_EQ(type, SOAP_TYPE_soap20_qmows2ns__PrintheadsStatus) << text;
        const int result = retrieval_.updatePrintheads_20(root);
        // The root was read into this tree context, so it may be cleaned only once the update has
        // finished with it.
        retrieval_.session().cleanTreeContext();
        LogCapture::flushPending();
        return result;
    }

    // Dereferences the slot without a null test, so id must be one that an earlier read has added.
    Tolvane::SlotPHImpl::SlotSnapshotPHImpl& current(uint32_t id) {
        return *printer_.getSlotPH(id)->getPrintheadSnapshot(0);
    }

    qmowsRetrieval retrieval_;
    Tolvane::Printer printer_;
};

TEST_F(PrintheadsReaderTest, ReadsEveryFieldOfAPresentPrinthead) {
    std::vector<SlotXml> slots(1);
    slots[0].slotStatus = "<StatusFlag>Present</StatusFlag><StatusFlag>bogus</StatusFlag>";
    slots[0].status = "<StatusFlag>Unknown</StatusFlag><StatusFlag>nope</StatusFlag>";
    LogCapture log;
    ASSERT_EQ(read(document(slots)), 0);
    // The document holds three unknown flags, but only the slot's own asserts. For the printhead's
    // status and detailed status an unknown flag sets bit 0 instead: Unknown plus nope gives 2 | 1
    // = 3.
    EXPECT_EQ(log.count("(ASSERT) "), 1u);
    EXPECT_TRUE(log.contains("Error: updateSlotPHCurrentSnapshot_20, undefined slot status print head!"));
    ASSERT_NE(printer_.getSlotPH(1), nullptr);
    const auto& slot = current(1);
    // Only Present is left: an unknown slot flag adds no bit.
    EXPECT_EQ(slot.slotStatus.bits, 1u << 1);
    EXPECT_DOUBLE_EQ(slot.positionX, 2.5);
    EXPECT_DOUBLE_EQ(slot.positionY, -1.0);
    EXPECT_EQ(slot.colors, (std::vector<std::string>{"cyan", "Unknown By TLH"}));
    EXPECT_EQ(slot.agents, (std::vector<std::string>{"marking"}));
    const auto& head = slot.printhead();
    EXPECT_EQ(head.status.bits, (1u << 1) | 1u);
    EXPECT_EQ(head.detailedStatus.bits, (1u << 1) | 1u);
    EXPECT_EQ(head.userReportedStatus.bits, 1u << 10);
    EXPECT_EQ(head.inkConsumption, 1500000000);
    EXPECT_EQ(head.usageTime, 25032704u);  // the low 32 bits of 4320000000 ms
    EXPECT_EQ(head.healthStatus.value, PrintheadHealthFailure);
    // 23:13:20 at +01:00 is 22:13:20 UTC, second 1700000000; ignoring the offset would give
    // 1700003600.
    EXPECT_EQ(head.installDate, 1700000000u);
    // The treatment of the sign differs by field: here -3 becomes 0, while the last error's -1
    // wraps to 4294967295. One shared rule for both dates would break one of these checks.
    EXPECT_EQ(head.warrantyExpDate, 0u);              // negative
    EXPECT_EQ(head.lastErrorTimeStamp, 0xFFFFFFFFu);  // -1 without a test of the sign
    EXPECT_EQ(head.expirationDate, 9u);               // 2^32 + 9, its low 32 bits
    EXPECT_EQ(head.manufacturingDate, 8u);            // the fraction dropped
    EXPECT_EQ(head.severity, "Info");
    EXPECT_EQ(head.serialNumber, "SN1");
    EXPECT_TRUE(head.expiredInkUsed);
}

TEST_F(PrintheadsReaderTest, SecondReadNotifiesNobodyAndAnEmptySlotIsWrittenOnce) {
    std::vector<SlotXml> slots(2);
    slots[1].id = "2";
    ASSERT_EQ(read(document(slots)), 0);
    // Subscribed after the first read, so notifications from filling the slots are not counted.
    PrintheadSlotCounter first, second;
    printer_.getSlotPH(1)->subscribe(&first);
    printer_.getSlotPH(2)->subscribe(&second);
    {
        LogCapture log;
        ASSERT_EQ(read(document(slots)), 0);
        // Shows that the second read did go through the slots, so the 0 calls below mean that
        // nothing changed and not that nothing ran.
        EXPECT_GT(log.count("(PH    )"), 0u);  // every slot is logged again
    }
    EXPECT_EQ(first.calls + second.calls, 0);

    // The printhead leaves slot 2: one notification; the document still
    // describes a printhead there, which is not taken over.
    slots[1].present = "false";
    // A different serial makes a take-over visible: copying the printhead of an absent slot would
    // turn SN1 into SN-other.
    slots[1].serial = "SN-other";
    ASSERT_EQ(read(document(slots)), 0);
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(current(2).present);
    EXPECT_EQ(current(2).printhead().serialNumber, "SN1");
    ASSERT_EQ(read(document(slots)), 0);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(first.calls, 0);

    // The counters are locals and die before the fixture's printer, so the slots must let go of
    // them here.
    printer_.getSlotPH(1)->unsubscribe(&first);
    printer_.getSlotPH(2)->unsubscribe(&second);
}

// Integers and date-times that are no numbers: the field reads 0 with one
// error line, the other fields and slots are read.
TEST_F(PrintheadsReaderTest, IntegersThatAreNoNumbersReadAsZeroAndTheDocumentStillReads) {
    std::vector<SlotXml> slots(2);
    slots[1].id = "2";
    slots[0].usage = "";
    std::string text = document(slots);
    // Each entry holds the text to find, its replacement, the path and value expected in the error
    // line and, where it is not an integer, the kind. 4294967296 is 2^32, one past the 32-bit
    // range; a wrapped value would be 0 as well, so only the log line shows that it was refused.
    const std::vector<UnreadableField> cases = {
        {"<PaperJams>1<", "<PaperJams>many<", "PrintheadInfo/PaperJams: \"many\""},
        {"<InstallDate>2023-11-14T23:13:20+01:00<", "<InstallDate>x<", "PrintheadInfo/InstallDate: \"x\"",
         "date-time"},
        {"<NominalLife>100<", "<NominalLife>4294967296<", "PrintheadInfo/NominalLife: \"4294967296\""},
    };
    // The damage must land in slot 1, so that slot 2 keeps the good values for comparison. A fatal
    // failure inside a helper does not end the test by itself, hence the wrapper.
    ASSERT_NO_FATAL_FAILURE(makeUnreadable(text, cases));
    LogCapture log;
    ASSERT_EQ(read(text), 0);
    expectInvalidValueLines(log, "updatePrintheads_20", cases);
    EXPECT_EQ(log.count("Invalid duration value for PrintheadInfo/UsageTime: \"\""), 2u);
    const auto& head = current(1).printhead();
    EXPECT_EQ(head.paperJams, 0u);
    EXPECT_EQ(head.installDate, 0u);
    EXPECT_EQ(head.nominalLife, 0u);
    EXPECT_EQ(head.usageTime, 0u);
    // This element comes after NominalLife, so 90 shows that reading went on past the bad number.
    EXPECT_EQ(head.healthGaugeLevel, 90u);
    EXPECT_EQ(current(2).printhead().paperJams, 1u);
    EXPECT_EQ(current(2).printhead().usageTime, 25032704u);
}

// A decimal and a boolean that are no values of their kind (in slot 1):
// each reads 0 or false with its line, the rest of the document is read.
TEST_F(PrintheadsReaderTest, ADecimalOrABooleanThatIsNoneLosesOnlyItself) {
    std::vector<SlotXml> slots(2);
    slots[1].id = "2";
    std::string text = document(slots);
    // XML Schema booleans are true, false, 1 and 0, in lower case, so TRUE is refused. Only X is
    // damaged; Y of the same position must still read -1.
    const std::vector<UnreadableField> cases = {
        {"<Value>2.5<", "<Value>left<", "PrintheadSlot/Position/X: \"left\"", "decimal"},
        {"<ExpiredInkUsed>true<", "<ExpiredInkUsed>TRUE<", "PrintheadInfo/ExpiredInkUsed: \"TRUE\"",
         "boolean"},
    };
    ASSERT_NO_FATAL_FAILURE(makeUnreadable(text, cases));
    LogCapture log;
    ASSERT_EQ(read(text), 0);
    expectInvalidValueLines(log, "updatePrintheads_20", cases);
    EXPECT_DOUBLE_EQ(current(1).positionX, 0.0);
    EXPECT_DOUBLE_EQ(current(1).positionY, -1.0);
    EXPECT_FALSE(current(1).printhead().expiredInkUsed);
    EXPECT_TRUE(current(1).printhead().inWarranty);
    EXPECT_EQ(current(1).printhead().paperJams, 1u);
    EXPECT_DOUBLE_EQ(current(2).positionX, 2.5);
    EXPECT_TRUE(current(2).printhead().expiredInkUsed);
}

// Usage times are durations of milliseconds, stored as their low 32 bits; a
// text that is no duration, or a negative one, reads 0 with its line.
TEST_F(PrintheadsReaderTest, UsageTimesAreDurationsStoredAsTheirLow32Bits) {
    struct Case {
        std::string usage;
        uint32_t stored;
        bool logged;
    };
    // P1DT0.5S is 86400000 + 500 ms, so a fraction of a second counts here, though dates drop it.
    // -PT1S is well formed but negative, 1200 lacks the P, and PTH has no number before its unit.
    const std::vector<Case> cases = {
        {"PT1200H", 25032704u, false}, {"PT10H", 36000000u, false}, {"P1DT0.5S", 86400500u, false},
        {"-PT1S", 0u, true},           {"1200", 0u, true},          {"PTH", 0u, true},
    };
    std::vector<SlotXml> slots(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        slots[i].id = std::to_string(i + 1);
        slots[i].usage = cases[i].usage;
    }
    LogCapture log;
    ASSERT_EQ(read(document(slots)), 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(current(static_cast<uint32_t>(i + 1)).printhead().usageTime, c.stored) << c.usage;
        // The quotes on both sides keep the cases apart: 1200 does not match a line about PT1200H.
        // One refused text gives two matching lines.
        EXPECT_EQ(log.count("Error: qmowsRetrieval::updatePrintheads_20. Invalid duration value for "
                            "PrintheadInfo/UsageTime: \"" +
                            c.usage + "\""),
                  c.logged ? 2u : 0u)
            << c.usage;
        EXPECT_EQ(current(static_cast<uint32_t>(i + 1)).printhead().paperJams, 1u) << c.usage;
    }
}

TEST_F(PrintheadsReaderTest, FaultyDocumentsNeverStopTheRead) {
    std::vector<SlotXml> slots(3);
    slots[0].id = "x";
    slots[1].id = "2";
    slots[1].position = "";  // no position
    slots[2].id = "3";
    slots[2].health = "bogus";
    LogCapture log;
    ASSERT_EQ(read(document(slots)), 0);
    // Only the id x asserts; the missing position and the unknown health fall back to 0 and
    // UnknownByTLH without an assertion, and slots 2 and 3 are still read.
    EXPECT_EQ(log.count("(ASSERT) "), 1u);
    EXPECT_TRUE(log.contains("invalid id adding print head slot"));
    EXPECT_DOUBLE_EQ(current(2).positionX, 0.0);
    EXPECT_EQ(current(3).printhead().healthStatus.value, PrintheadHealthUnknownByTLH);

    // A null root and a document without the slot collection are the inputs here that fail as a
    // whole, unlike a faulty slot, which still gives 0.
    EXPECT_EQ(retrieval_.updatePrintheads_20(nullptr), qmowsRetrieval::ReadFailed);
    const std::string none = "<PrintheadsStatus xmlns=\"" + std::string(WsNamespaceUris::kQmows2) + "\"/>";
    EXPECT_EQ(read(none), qmowsRetrieval::ReadFailed);
    EXPECT_TRUE(log.contains("Warning: attribute PrintheadSlotCollection not set in print heads system"));
}

// Slot documents of count slots with ids from 1, at most limit bytes: whole
// slots, or slots of their id alone.
std::string slotDocument(size_t count, size_t limit = SIZE_MAX, bool whole = true) {
    const std::string end = "</p:PrintheadSlotCollection></p:PrintheadsStatus>";
    std::string text = document({});
    text.resize(text.size() - end.size());
    SlotXml slot;
    for (size_t id = 1; id <= count; ++id) {
        slot.id = std::to_string(id);
        slot.serial = "SN" + slot.id;
        // An id-only slot is tiny, 49 bytes for id 1 and 53 for id 10000, so far more of them fit
        // into a reply than whole slots.
        const std::string next =
            whole ? slot.xml() : "<PrintheadSlot><SlotId>" + slot.id + "</SlotId></PrintheadSlot>";
        // The closing tags count towards the limit, so the finished text never exceeds it. When
        // count is SIZE_MAX, this break is what ends the loop.
        if (text.size() + next.size() + end.size() > limit) {
            break;
        }
        text += next;
    }
    return text + end;
}

// The printhead slots' list cap: a read keeps the first kMaxElements slots
// and leaves the rest out with one warning; at the cap it leaves nothing out
// and says nothing. The worst replies, whole slots to the reply limit or
// the most slots the parser takes, cost the client at most 256 MB at its
// peak.
TEST(PrintheadsListCap, TheCapOnePastItAndAReplyAtTheLimit) {
    constexpr size_t kCap = Tolvane::ListCap::kMaxElements;
    // The number is spelled out here and in the sink's filter; both must follow if kMaxElements
    // changes.
    const std::string warning =
        "Warning: printhead slots: more than 10000 elements, those past them are left out.";
    struct Case {
        const char* name;
        std::string text;
        bool past;
    };
    // All four texts are built before any measuring, so their own size is not part of the growth.
    const Case cases[] = {
        {"at the cap", slotDocument(kCap), false},
        {"one past the cap", slotDocument(kCap + 1), true},
        {"at the reply limit", slotDocument(SIZE_MAX, SoapSession::kMaxReply), true},
        {"the most slots the parser takes", slotDocument(SoapSession::kMaxOccurs, SIZE_MAX, false), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.text.size(), SoapSession::kMaxReply);
        qmowsRetrieval retrieval(kAddress, 1000000, 8080, true);
        Tolvane::Printer printer("ph", &retrieval, retrieval.getGetters());
        CountingLogSink warnings("more than 10000 elements", kLogWarning);
        // Reset after the retrieval, the printer and the sink exist, so the growth covers parsing,
        // updating and cleaning.
        ASSERT_TRUE(PeakResident::reset());
        const long before = PeakResident::kilobytes();
        int type = 0;
        void* root = SoapBindings::readRoot(retrieval.session().getTreeContext(), 2, c.text.data(),
                                            c.text.size(), type);
        EXPECT_EQ(retrieval.updatePrintheads_20(root), 0);
        retrieval.session().cleanTreeContext();
        const long growthKb = PeakResident::kilobytes() - before;
        // 256 * 1024 is 262144 kB, scaled by the build's factor. Cleaning the tree first does not
        // lower the figure, because it is a peak.
        EXPECT_LT(growthKb, PeakResident::kPerSmallBlockByte * 256L * 1024)
            << "peak resident size grew by " << growthKb << " kB";
        LogCapture::flushPending();
        std::vector<Tolvane::SlotPHImpl*> slots;
        printer.getSlotsPH(slots);
        EXPECT_EQ(slots.size(), kCap);
        // Ids rise from 1, so having 10000 but not 10001 shows that the first slots were kept,
        // which the size alone does not.
        EXPECT_EQ(printer.getSlotPH(static_cast<uint32_t>(kCap)) != nullptr, true);
        EXPECT_EQ(printer.getSlotPH(static_cast<uint32_t>(kCap + 1)) != nullptr, false);
        // One warning: its line, and the log's "(WARNING)" echo of it.
        EXPECT_EQ(warnings.count(warning), c.past ? 2u : 0u);
    }
}

}  // namespace
