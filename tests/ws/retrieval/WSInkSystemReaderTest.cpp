// The second-generation InkSystem reader against the real printer model:
// which groups and slots it creates, what their snapshots hold, whom it
// notifies, and what a faulty document costs (never the poll).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/transport/SoapBindings.h"
#include "WS/transport/SoapSession.h"
#include "WsNamespaceUris.h"
#include "printer/core/ListCap.h"
#include "printer/ink/SlotGroupImpl.h"
#include "printer/ink/SlotImpl.h"
#include "printer/root/Printer.h"
#include "soap20H.h"
#include "support/CountingLogSink.h"
#include "support/CountingSubscriber.h"
#include "support/LogCapture.h"
#include "support/PeakResident.h"
#include "support/PrinterTextLines.h"
#include "ws/support/UnreadableField.h"

namespace {

using WebServiceHost::qmowsRetrieval;

// Builds second-generation ink documents as text, parses them and lets the reader update a real
// printer model. Small documents come from structs whose default values are valid, so a test
// changes only the fields it is about; large ones come from generators that fill a given number of
// bytes or elements. A read parses into the session's tree context, updates the model and then
// cleans the context. The model lives on between reads, which is how the tests tell creation from
// change and change from repetition.
const char kAddress[] = "127.0.0.1";
// Stands for an element that is there but has no content, since an empty string already means that
// the element is absent. The reader may treat the two differently.
const char kEmpty[] = "(empty)";

// One ink slot of a fixture document; empty texts leave the element out.
struct SlotXml {
    // Ids are kept as text so that a test can also send one that is no number.
    std::string id = "10";
    std::string groupId = "1";
    std::string tubeId = "3";
    std::string color = "cyan";
    std::string agent = "marking";
    std::string present = "true";
    // False leaves out the whole SlotInfo element, the cumulative ink and the number of insertions
    // included, not just the supply.
    bool supplyInfo = true;
    // Amounts are written as the inner elements, so a test can put in another unit or a value that
    // is no number.
    std::string level = "<Value>300</Value><Unit>cc</Unit>";
    std::string capacity = "<Value>500</Value><Unit>cc</Unit>";
    std::string percentage = "60";
    std::string statusCode = "S-1";
    std::string severity = "Informative";
    std::string userStatus = "Ready";
    std::string brand = "ZV";
    std::string order = "O-1";
    std::string part = "P-1";
    std::string serial;  // empty: "SN-" and the id
    // The three default dates are edge cases: five seconds before 1970, which is negative; 2 to
    // the 32nd power plus 5 seconds, which overflows 32 bits and leaves 5; and a local time whose
    // offset has to be taken off to give 1700000000.
    std::string manufactured = "1969-12-31T23:59:55Z";
    std::string expiration = "2106-02-07T06:28:21Z";
    std::string installed = "2023-11-14T23:13:20+01:00";

    // Writes the slot's elements in a fixed order. The cumulative ink, the insertions and the
    // warranty have fixed values, and some further elements such as BatchID are added to show that
    // the read copes with them.
    std::string xml() const {
        std::string out = "<InkSlot>";
        out += element("Color", color) + element("SlotId", id) + element("InkAgentType", agent) +
               element("SlotTubeId", tubeId) + element("SlotGroupId", groupId);
        if (supplyInfo) {
            // Cumulative ink is sent in two units, 2 l and 1500000000 pl, so that both conversions
            // are covered by the standard slot.
            out += "<SlotInfo><InkSupplyInfo><Status>ok</Status>" +
                   element("UserReportedStatus", userStatus) + element("UserReportedSeverity", severity) +
                   element("StatusCode", statusCode) + element("Brand", brand) +
                   element("OrderNumber", order) + element("PartNumber", part) +
                   element("SerialNumber", serial.empty() ? "SN-" + id : serial) +
                   element("Capacity", capacity) + element("Level", level) +
                   element("LevelPercentage", percentage) + element("ManufacturerDate", manufactured) +
                   element("ExpirationDate", expiration) + element("InstallDate", installed) +
                   "<InWarranty>true</InWarranty>"
                   "<ext/><BatchID>b</BatchID><EndOfWarrantyDate>1</EndOfWarrantyDate>"
                   "<SupplyType>Reservoir</SupplyType></InkSupplyInfo>"
                   "<InkSlotCumulativeInfo><InkUsed><Value>2</Value><Unit>l</Unit></InkUsed>"
                   "<ZVInkUsed><Value>1500000000</Value><Unit>pl</Unit></ZVInkUsed>"
                   "<NumberOfInsertions>4</NumberOfInsertions></InkSlotCumulativeInfo></SlotInfo>";
        }
        // From here on the elements stand outside SlotInfo, so they are written even for a slot
        // without supply data.
        out +=
            "<SupportedOrderNumbersCollection><OrderNumber>O-1</OrderNumber></"
            "SupportedOrderNumbersCollection>";
        out += element("isPresent", present) + "<SupplyType>Supply</SupplyType><isVisible>true</isVisible>";
        return out + "</InkSlot>";
    }

    // kEmpty writes the element without content.
    static std::string element(const std::string& name, const std::string& value) {
        // Must be asked before the plain case, or the marker itself would be written as the
        // element's content.
        if (value == kEmpty) {
            return "<" + name + "></" + name + ">";
        }
        return value.empty() ? std::string() : "<" + name + ">" + value + "</" + name + ">";
    }
};

// One ink slot group with its slots. Its level, capacity, status and severity are fixed; the
// percentage can be changed or left out.
struct GroupXml {
    std::string id = "1";
    std::string color = "cyan";
    std::string agent = "marking";
    bool supplyGroupInfo = true;
    std::string percentage = "40";
    std::vector<SlotXml> slots;

    std::string xml() const {
        std::string out = "<InkSlotGroup>" + SlotXml::element("Color", color) +
                          SlotXml::element("SlotGroupId", id) + SlotXml::element("InkAgentType", agent) +
                          "<InkSlotCollection>";
        for (const SlotXml& slot : slots) {
            out += slot.xml();
        }
        // The ink used is written in both cases. Only the supply part depends on supplyGroupInfo,
        // so a test can take it away and keep the rest of the group.
        out +=
            "</InkSlotCollection><InkSlotGroupInfo><InkUsed><Value>7</Value><Unit>cc</Unit></InkUsed>"
            "<ZVInkUsed><Value>1</Value><Unit>cc</Unit></ZVInkUsed>";
        if (supplyGroupInfo) {
            out +=
                "<InkSupplyGroupInfo><Capacity><Value>1</Value><Unit>l</Unit></Capacity>"
                "<Level><Value>400</Value><Unit>cc</Unit></Level>" +
                SlotXml::element("LevelPercentage", percentage) +
                "<State>x</State><UserReportedStatus>GroupLow</UserReportedStatus>"
                "<UserReportedSeverity>Warning</UserReportedSeverity></InkSupplyGroupInfo>";
        }
        return out + "</InkSlotGroupInfo></InkSlotGroup>";
    }
};

// The root and the collection carry a namespace prefix and the elements inside carry none, while
// the larger documents further down use a default namespace instead. Both forms must be read. An
// empty list gives a collection without groups, which is not the same as a missing collection.
std::string document(const std::vector<GroupXml>& groups) {
    std::string out = "<?xml version=\"1.0\"?><i:InkSystem xmlns:i=\"" +
                      std::string(WsNamespaceUris::kQmows2) + "\"><i:InkSlotGroupCollection>";
    for (const GroupXml& group : groups) {
        out += group.xml();
    }
    return out + "</i:InkSlotGroupCollection></i:InkSystem>";
}

// Two groups: 1 with slots 10 and 11, 2 with slot 20.
std::vector<GroupXml> standardGroups() {
    GroupXml cyan;
    cyan.slots.resize(2);
    // The other slot keeps the default id 10. Ids must differ across the groups as well, since the
    // model finds a slot by its id alone.
    cyan.slots[1].id = "11";
    GroupXml yellow;
    yellow.id = "2";
    yellow.color = "yellow";
    yellow.slots.resize(1);
    yellow.slots[0].id = "20";
    // The slot names its group itself, apart from the group it stands in, so both texts have to be
    // changed together.
    yellow.slots[0].groupId = "2";
    yellow.slots[0].color = "yellow";
    return {cyan, yellow};
}

// Parses text and reads it into the retrieval's model.
int readInto(qmowsRetrieval& retrieval, const std::string& text) {
    int type = 0;
    // The tree is parsed into the session's own context and stays valid until that context is
    // cleaned, so the update must come before the cleaning.
    struct soap* soap = retrieval.session().getTreeContext();
    void* root = SoapBindings::readRoot(soap, 2, text.data(), text.size(), type);
    // Only the start of the text is shown on failure, because some documents here are as large as
    // the reply limit.
    EXPECT_EQ(type, SOAP_TYPE_soap20_qmows2ns__InkSystem) << text.substr(0, 200);
    const int result = retrieval.updateInkSystem_20(root);
    retrieval.session().cleanTreeContext();
    // Pending log lines are written out, so that a caller can count them at once.
    LogCapture::flushPending();
    return result;
}

// A retrieval and a printer model of their own.
struct InkModel {
    // Lets a test that loops over cases start each one with an empty model, where the fixture's
    // single printer would carry slots over.
    InkModel()
        : retrieval(kAddress, 1000000, 8080, true), printer("ink", &retrieval, retrieval.getGetters()) {}
    size_t slots() {
        std::vector<Tolvane::SlotImpl*> all;
        printer.getSlots(all);
        return all.size();
    }
    size_t groups() {
        std::vector<Tolvane::SlotGroupImpl*> all;
        printer.getSlotGroups(all);
        return all.size();
    }
    // The printer is built from the retrieval, so the declaration order matters: the retrieval is
    // constructed first and destroyed last.
    qmowsRetrieval retrieval;
    Tolvane::Printer printer;
};

// An InkSystem document of groups as long as fits within limit bytes (or
// of count groups): group g (from 0) holds slots(g) written after its id.
template <class Slots>
std::string inkSystem(size_t limit, size_t count, Slots&& slots) {
    // The closing tags are kept apart so that their length can be counted in before they are
    // written.
    const std::string end = "</InkSlotGroupCollection></InkSystem>";
    std::string text =
        "<InkSystem xmlns=\"" + std::string(WsNamespaceUris::kQmows2) + "\"><InkSlotGroupCollection>";
    // Either bound may be set to the largest size to switch it off. With no bound on the count the
    // loop still ends, as each group adds its own tags and so comes nearer to the limit.
    for (size_t g = 0; g < count; ++g) {
        // The builder of the slots is told how much room is left. The 200 bytes cover the group's
        // own tags and id, which take 95 bytes and the digits; the inner minimum keeps the
        // unsigned subtraction from wrapping once the text is near the limit.
        std::string group = "<InkSlotGroup><SlotGroupId>" + std::to_string(g) +
                            "</SlotGroupId><InkSlotCollection>" +
                            slots(g, limit - std::min(limit, text.size() + end.size() + 200)) +
                            "</InkSlotCollection></InkSlotGroup>";
        // A group that does not fit is dropped whole, since cutting it would leave a document that
        // cannot be parsed.
        if (text.size() + group.size() + end.size() > limit) {
            break;
        }
        text += group;
    }
    return text + end;
}

// Units unit(i) from i = first on while they fit in room bytes, at most
// count of them.
template <class Unit>
std::string repeated(size_t room, size_t first, size_t count, Unit&& unit) {
    // With 100 bytes of room and units of 37 bytes, two are written: they take 74, and a third
    // would make 111. The first unit that does not fit ends the series, even if a later one were
    // shorter.
    std::string out;
    for (size_t i = first; i < first + count; ++i) {
        const std::string next = unit(i);
        if (out.size() + next.size() > room) {
            break;
        }
        out += next;
    }
    return out;
}

// A slot with nothing but its id, 37 bytes for a one-digit id. It packs many model slots into a
// reply of limited size.
std::string minimalSlot(size_t id) {
    return "<InkSlot><SlotId>" + std::to_string(id) + "</SlotId></InkSlot>";
}

// One retrieval and one printer model per test, built as in InkModel; reads within a test add up
// on the same model.
class InkSystemReaderTest : public ::testing::Test {
protected:
    InkSystemReaderTest()
        : retrieval_(kAddress, 1000000, 8080, true), printer_("ink", &retrieval_, retrieval_.getGetters()) {}

    int read(const std::string& text) { return readInto(retrieval_, text); }

    Tolvane::SlotImpl* slot(uint32_t id) { return printer_.getSlot(id); }
    Tolvane::SlotGroupImpl* group(uint32_t id) { return printer_.getSlotGroup(id); }

    // The supply as the client reads it (references given back).
    Tolvane::SlotImpl::SupplySnapshotImpl supply(uint32_t id) {
        // The slot is used without a null check, so its id must have been read before.
        Tolvane::SlotImpl* s = slot(id);
        // The values are copied into an object of the test's own, so they can still be compared
        // after the snapshot is given back or the slot is read again.
        Tolvane::SlotImpl::SupplySnapshotImpl copy(s);
        Tolvane::SlotImpl::SlotSnapshotImpl* snapshot = s->getSlotSnapshot(1);
        const auto& current = snapshot->supply();
        copy.userStatus = current.getUserStatus();
        copy.severity = current.getSeverity();
        copy.statusCode = current.getStatusCode();
        copy.brand = current.getBrand();
        copy.order = current.getOrder();
        copy.part = current.getPart();
        copy.serial = current.getSerial();
        copy.capacity = current.getCapacity();
        copy.level = current.getLevel();
        copy.percentLevel = current.getPercentLevel();
        copy.manufactured = current.getManufactured();
        copy.expiration = current.getExpiration();
        copy.install = current.getInstall();
        copy.inWarranty = current.getInWarranty();
        copy.supplyType = current.getSupplyType();
        // Gives back the snapshot asked for with 1 above. It must come after the last getter,
        // because current refers into the snapshot.
        s->deleteSnapshot(snapshot);
        return copy;
    }

    qmowsRetrieval retrieval_;
    Tolvane::Printer printer_;
};

// Reads the same two groups repeatedly and changes one thing at a time, so each log count and
// notification can be put down to that one change.
TEST_F(InkSystemReaderTest, FirstReadCreatesSecondReadWritesNothingAChangedLevelNotifiesThatSlot) {
    std::vector<GroupXml> groups = standardGroups();
    {
        LogCapture log;
        EXPECT_EQ(read(document(groups)), 0);
        EXPECT_EQ(log.count("Group Slot "), 2u);
        EXPECT_EQ(log.count("\tUstatus"), 2u);
        EXPECT_EQ(log.count("Slot 10 {"), 1u);
        EXPECT_EQ(log.count("Slot 11 {"), 1u);
        EXPECT_EQ(log.count("Slot 20 {"), 1u);
        // Creating a group is not reported as a change of its supply.
        EXPECT_EQ(log.count("Ink supply group changed!"), 0u);
        EXPECT_EQ(log.count("(ASSERT) "), 0u);
    }
    ASSERT_NE(group(1), nullptr);
    ASSERT_NE(group(2), nullptr);
    EXPECT_EQ(group(1)->getSlots().size(), 2u);
    EXPECT_EQ(group(1)->getColor(), "cyan");
    EXPECT_EQ(group(1)->getAgent(), "marking");
    EXPECT_EQ(group(1)->getColorValue().value, ITolvane::ColorCyan);
    EXPECT_EQ(slot(20)->getSlotGroupId(), 2u);
    EXPECT_EQ(slot(10)->getSlotTubeId(), 3u);

    const auto s = supply(10);
    EXPECT_EQ(s.userStatus.value, InkCartridgeReady);
    EXPECT_EQ(s.severity.value, ISeverityUserReportedStatus::Informative);
    EXPECT_EQ(s.level, Volume(300, 0));
    EXPECT_DOUBLE_EQ(s.percentLevel, 60.0);
    // The default dates arrive in 32-bit fields: the one before 1970 becomes 0, and 4294967301
    // seconds keep only their low part, 5.
    EXPECT_EQ(s.manufactured, 0u);  // negative
    EXPECT_EQ(s.expiration, 5u);    // low 32 bits
    EXPECT_EQ(s.install, 1700000000u);
    EXPECT_EQ(s.supplyType.value, Tolvane::IInkSystemTypes::SupplyTypeReservoir);
    Tolvane::SlotImpl::SlotSnapshotImpl* snapshot = slot(10)->getSlotSnapshot(1);
    EXPECT_TRUE(snapshot->getPresent());
    EXPECT_TRUE(snapshot->getVisible());
    EXPECT_EQ(snapshot->getSlotSupplyType().value, Tolvane::IInkSystemTypes::SupplyTypeSupply);
    // 2 l are 2000 ml with no picolitres left over.
    EXPECT_EQ(snapshot->getCumulativeInk(), Volume(2000, 0));
    // A millilitre is 1000000000 pl, so 1500000000 pl split into 1 ml and a rest of 500000000 pl.
    EXPECT_EQ(snapshot->getCumulativeZVInk(), Volume(1, 500000000));
    EXPECT_EQ(snapshot->getNumberOfInsertions(), 4);
    slot(10)->deleteSnapshot(snapshot);
    Tolvane::SlotGroupImpl::SlotGroupSnapshotImpl* groupSnapshot = group(1)->getSlotGroupSnapshot(1);
    EXPECT_EQ(groupSnapshot->supplyGroup().userStatus.value, InkGroupLow);
    EXPECT_EQ(groupSnapshot->supplyGroup().severity.value, ISeverityUserReportedStatus::Warning);
    EXPECT_EQ(groupSnapshot->supplyGroup().capacity, Volume(1000, 0));
    group(1)->deleteSnapshot(groupSnapshot);

    // Subscribed only now, after creation, so the counters start at 0 for the repeated read.
    SlotCounter slot10, slot11, slot20;
    SlotGroupCounter group1;
    slot(10)->subscribe(&slot10, Distance());
    slot(11)->subscribe(&slot11, Distance());
    slot(20)->subscribe(&slot20, Distance());
    group(1)->subscribe(&group1, Distance());
    {
        LogCapture log;
        EXPECT_EQ(read(document(groups)), 0);
        // Each read logs the two group headings, but the status lines appear only when something
        // is written to the model, so an identical document yields none.
        EXPECT_EQ(log.count("Group Slot "), 2u);
        EXPECT_EQ(log.count("\tUstatus"), 0u);
    }
    EXPECT_EQ(slot10.calls + slot11.calls + slot20.calls + group1.calls, 0);

    // One level in one slot changes. Its neighbour in the same group, the slot of the other group
    // and the group itself must stay silent.
    groups[0].slots[1].level = "<Value>250</Value><Unit>cc</Unit>";
    EXPECT_EQ(read(document(groups)), 0);
    EXPECT_EQ(slot11.calls, 1);
    EXPECT_EQ(slot10.calls + slot20.calls + group1.calls, 0);
    EXPECT_EQ(supply(11).level, Volume(250, 0));

    // The status code and the severity are outside the comparison.
    groups[0].slots[0].statusCode = "S-2";
    groups[0].slots[0].severity = "Error";
    EXPECT_EQ(read(document(groups)), 0);
    EXPECT_EQ(slot10.calls, 0);
    // As neither field takes part in the comparison, a change in them alone counts as no change:
    // the slot is not written and the old values stay in the model.
    EXPECT_EQ(supply(10).statusCode, "S-1");
    EXPECT_EQ(supply(10).severity.value, ISeverityUserReportedStatus::Informative);

    // The counters are locals and go before the fixture's printer, so each one has to be taken off
    // its subject.
    slot(10)->unsubscribe(&slot10);
    slot(11)->unsubscribe(&slot11);
    slot(20)->unsubscribe(&slot20);
    group(1)->unsubscribe(&group1);
}

// The three slots lack their supply in three ways: slot 10 has no isPresent, slot 11 says false,
// and slot 20 has no SlotInfo. All three must end in the same missing state.
TEST_F(InkSystemReaderTest, AbsentPartsTakeTheirStatedValues) {
    std::vector<GroupXml> groups = standardGroups();
    groups[0].supplyGroupInfo = false;
    groups[0].slots[0].present = "";  // no isPresent: missing, though SlotInfo is filled
    groups[0].slots[1].present = "false";
    groups[1].slots[0].supplyInfo = false;
    LogCapture log;
    ASSERT_EQ(read(document(groups)), 0);
    Tolvane::SlotGroupImpl::SlotGroupSnapshotImpl* snapshot = group(1)->getSlotGroupSnapshot(1);
    // Without supply data a group is taken as out of agent, yet with an informative severity,
    // whereas a missing cartridge counts as an error below.
    EXPECT_EQ(snapshot->supplyGroup().userStatus.value, InkGroupOutOfAgent);
    EXPECT_EQ(snapshot->supplyGroup().severity.value, ISeverityUserReportedStatus::Informative);
    EXPECT_EQ(snapshot->supplyGroup().capacity, Volume(0, 0));
    EXPECT_EQ(snapshot->supplyGroup().level, Volume(0, 0));
    group(1)->deleteSnapshot(snapshot);
    for (uint32_t id : {10u, 11u, 20u}) {
        const auto s = supply(id);
        EXPECT_EQ(s.userStatus.value, InkCartridgeMissing) << id;
        EXPECT_EQ(s.severity.value, ISeverityUserReportedStatus::Error) << id;
        // Slots 10 and 11 were sent with brand, serial number and level. These must not show for a
        // cartridge that is not there, and neither may the cumulative ink and the insertions.
        EXPECT_EQ(s.brand, "") << id;
        EXPECT_EQ(s.serial, "") << id;
        EXPECT_EQ(s.level, Volume(0, 0)) << id;
        Tolvane::SlotImpl::SlotSnapshotImpl* slotSnapshot = slot(id)->getSlotSnapshot(1);
        EXPECT_EQ(slotSnapshot->getCumulativeInk(), Volume(0, 0)) << id;
        EXPECT_EQ(slotSnapshot->getNumberOfInsertions(), 0) << id;
        slot(id)->deleteSnapshot(slotSnapshot);
    }
    // Presence and supply are kept apart: slot 20 did say isPresent, so it stays present although
    // its supply is missing.
    EXPECT_TRUE(slot(20)->getSlotSnapshot(0)->getPresent());
    EXPECT_EQ(log.count("(ASSERT) "), 0u);
}

// Puts a text that is in no list into the colour and agent of a group and of a slot, and lets one
// slot name a group other than the one it stands in.
TEST_F(InkSystemReaderTest, UnlistedTextsAndIdsOfAnotherGroup) {
    std::vector<GroupXml> groups = standardGroups();
    groups[0].color = "x";
    groups[0].agent = "x";
    groups[0].slots[0].color = "x";
    groups[0].slots[0].agent = "x";
    groups[0].slots[1].groupId = "2";  // names the other group
    LogCapture log;
    ASSERT_EQ(read(document(groups)), 0);
    EXPECT_EQ(group(1)->getColor(), "Unknown By TLH");
    // The converted colour still has a value to compare, and the valid flag tells that it was not
    // recognised.
    EXPECT_FALSE(group(1)->getColorValue().valid);
    EXPECT_EQ(group(1)->getColorValue().value, ITolvane::ColorUnknownByTLH);
    EXPECT_EQ(group(1)->getAgent(), "Unknown By TLH");
    EXPECT_EQ(slot(10)->getColor(), "Unknown By TLH");
    // A slot keeps an agent text that is not listed as it was sent, while its group replaces the
    // same text by the unknown one.
    EXPECT_EQ(slot(10)->getAgent(), "x");
    EXPECT_FALSE(slot(10)->getColorValue().valid);
    // A single assertion line is made in all, so the four unlisted texts and the foreign group id
    // do not each bring one.
    EXPECT_EQ(log.count("(ASSERT) "), 1u);
    EXPECT_EQ(log.count("(ASSERT) " + std::string(14, ' ') + "(TL    )"), 1u);
    EXPECT_TRUE(log.contains("invalid id"));
    ASSERT_NE(slot(11), nullptr);
    // The slot keeps the group id its document gave, 2, but hangs on the group it was listed in.
    // Group 1 therefore still holds two slots and group 2 only its own.
    EXPECT_EQ(slot(11)->getSlotGroupId(), 2u);
    EXPECT_EQ(group(1)->getSlots().size(), 2u);
    EXPECT_EQ(group(2)->getSlots().size(), 1u);
}

// Puts a fault into each group of one document and checks that what stands beside the fault is
// still read.
TEST_F(InkSystemReaderTest, FaultyDocumentsNeverStopTheRead) {
    std::vector<GroupXml> groups = standardGroups();
    GroupXml badId;
    badId.id = "G7";
    badId.slots.resize(1);
    badId.slots[0].id = "70";
    // The faulty group goes first, so the groups after it show that the read went on. It also
    // moves the standard groups up by one: index 1 is now group 1, and index 2 is group 2.
    groups.insert(groups.begin(), badId);
    // The three refused percentages differ in kind: a number beyond the range of a double, an
    // element without content and a text that is no number.
    groups[1].percentage = "1e999";
    groups[1].slots[0].capacity = "";  // a present supply without Capacity
    groups[1].slots[0].percentage = kEmpty;
    groups[1].slots[1].percentage = "x";
    groups[2].slots[0].tubeId = "";
    LogCapture log;
    ASSERT_EQ(read(document(groups)), 0);
    EXPECT_EQ(slot(70), nullptr);  // its group was skipped
    ASSERT_NE(slot(10), nullptr);
    EXPECT_EQ(supply(10).capacity, Volume(0, 0));
    EXPECT_EQ(supply(10).percentLevel, 0.0);
    EXPECT_EQ(supply(11).percentLevel, 0.0);
    // The level of the slot with the bad percentage is still taken.
    EXPECT_EQ(supply(11).level, Volume(300, 0));
    Tolvane::SlotGroupImpl::SlotGroupSnapshotImpl* snapshot = group(1)->getSlotGroupSnapshot(1);
    EXPECT_EQ(snapshot->supplyGroup().percentLevel, 0.0);
    group(1)->deleteSnapshot(snapshot);
    // A missing tube id reads as 0 and the slot is kept, whereas the unreadable group id above
    // cost the whole group.
    EXPECT_EQ(slot(20)->getSlotTubeId(), 0u);
    const std::vector<LogCapture::Line> lines = log.take();
    for (const char* text : {"InkSupplyGroupInfo/LevelPercentage: \"1e999\"",
                             "InkSupplyInfo/LevelPercentage: \"\"", "InkSupplyInfo/LevelPercentage: \"x\""}) {
        size_t n = 0;
        for (const auto& line : lines) {
            // Counts the error line itself and passes over its echo, which carries the level's
            // name in brackets. Each match adds 1, so every fault must have exactly one line of
            // its own.
            n += line.first == kLogError && line.second.find("(ERROR  )") == std::string::npos &&
                 line.second.find(std::string("Invalid decimal value for ") + text) != std::string::npos;
        }
        EXPECT_EQ(n, 1u) << text;
    }
    size_t asserted = 0;
    for (const auto& line : lines) {
        asserted += line.second.find("(ASSERT) ") != std::string::npos;
    }
    EXPECT_EQ(asserted, 2u);  // the group id, slot 20's tube id
}

// A percentage beyond the float range is refused with a line that shows the
// whole text as the printer sent it, its control characters escaped.
TEST_F(InkSystemReaderTest, ARefusedPercentageIsShownEscaped) {
    // Names the field as the log shows it and a function that puts the text into that field, so
    // the group's and the slot's percentage go through the same checks.
    struct Row {
        const char* field;
        void (*put)(std::vector<GroupXml>& groups, const std::string& text);
    };
    const std::vector<Row> rows = {
        {"InkSupplyGroupInfo/LevelPercentage",
         [](std::vector<GroupXml>& groups, const std::string& text) { groups[0].percentage = text; }},
        {"InkSupplyInfo/LevelPercentage",
         [](std::vector<GroupXml>& groups, const std::string& text) {
             groups[0].slots[0].percentage = text;
         }},
    };
    for (const Row& row : rows) {
        // Starts from valid groups again, so that only one percentage is refused per round.
        std::vector<GroupXml> groups = standardGroups();
        // The largest float is about 3.4e38, so 1e39 is already too large. The two character
        // references are turned by the parser into a tab and an escape character, which is what
        // the reader then has to log.
        row.put(groups, "1e39A&#9;B&#27;[0m");
        LogCapture log;
        ASSERT_EQ(read(document(groups)), 0) << row.field;
        const std::vector<std::string> lines = log.texts();
        expectPrinterTextEscaped(lines, row.field);
        // The line must show the text from its first digit to its closing quote, so a line cut off
        // at the control character would not be counted.
        size_t shown = 0;
        for (const std::string& line : lines) {
            shown += line.find(std::string("Invalid decimal value for ") + row.field + ": \"1e39" +
                               kLoggedText + "\"") != std::string::npos;
        }
        EXPECT_GE(shown, 1u) << row.field;
    }
}

// A decimal and a boolean that are no values of their kind (in slot 10):
// each reads 0 or false with its line, the rest of the document is read.
TEST_F(InkSystemReaderTest, ADecimalOrABooleanThatIsNoneLosesOnlyItself) {
    // The capacity is set through the struct. The two booleans are fixed texts in the slot, so
    // they have to be replaced in the finished document.
    std::vector<GroupXml> groups = standardGroups();
    groups[0].slots[0].capacity = "<Value>lots</Value><Unit>cc</Unit>";
    std::string text = document(groups);
    // Each case gives the text to find, its replacement, the field and value expected in the log,
    // and the kind of value the line names.
    const std::vector<UnreadableField> cases = {
        {"<InWarranty>true<", "<InWarranty>TRUE<", "InkSupplyInfo/InWarranty: \"TRUE\"", "boolean"},
        {"<isVisible>true<", "<isVisible>shown<", "InkSlot/isVisible: \"shown\"", "boolean"},
    };
    // A fatal failure inside a helper ends only the helper; this wrapper ends the test as well, so
    // that an unaltered document is not checked.
    ASSERT_NO_FATAL_FAILURE(makeUnreadable(text, cases));
    LogCapture log;
    ASSERT_EQ(read(text), 0);
    expectInvalidValueLines(log, "updateInkSystem_20", cases);
    // The capacity is refused in the volume converter, not in the reader, so its line has another
    // prefix and is counted here, with its echo.
    EXPECT_EQ(
        log.count("Error: qmowsConverter::fromCapacityToVolume. Invalid decimal value for Volume/Value: "
                  "\"lots\""),
        2u);
    const auto mended = supply(10);
    EXPECT_EQ(mended.capacity, Volume(0, 0));
    // False is also what an absent value would give, so slot 11 is checked below to show that the
    // element is read at all.
    EXPECT_FALSE(mended.inWarranty);
    EXPECT_EQ(mended.level, Volume(300, 0));
    EXPECT_EQ(mended.install, 1700000000u);
    Tolvane::SlotImpl::SlotSnapshotImpl* snapshot = slot(10)->getSlotSnapshot(1);
    EXPECT_FALSE(snapshot->getVisible());
    // The presence is a boolean of the same slot and keeps its value next to the unreadable
    // visibility.
    EXPECT_TRUE(snapshot->getPresent());
    slot(10)->deleteSnapshot(snapshot);
    EXPECT_TRUE(supply(11).inWarranty);
    EXPECT_EQ(supply(11).capacity, Volume(500, 0));
}

// Integers and date-times that are no numbers (once in slot 10's element):
// the field reads 0 with one error line, the rest of the document is read.
TEST_F(InkSystemReaderTest, IntegersThatAreNoNumbersReadAsZeroAndTheDocumentStillReads) {
    // The date-times fail in three ways: no content, a month of 13, and plain seconds, which are a
    // number but not a date-time. The last two would be easy to accept by mistake.
    const std::vector<UnreadableField> cases = {
        {"<NumberOfInsertions>4<", "<NumberOfInsertions>four<",
         "InkSlotCumulativeInfo/NumberOfInsertions: \"four\""},
        {"<InstallDate>2023-11-14T23:13:20+01:00<", "<InstallDate><", "InkSupplyInfo/InstallDate: \"\"",
         "date-time"},
        {"<ExpirationDate>2106-02-07T06:28:21Z<", "<ExpirationDate>2023-13-01T00:00:00Z<",
         "InkSupplyInfo/ExpirationDate: \"2023-13-01T00:00:00Z\"", "date-time"},
        {"<ManufacturerDate>1969-12-31T23:59:55Z<", "<ManufacturerDate>1700000000<",
         "InkSupplyInfo/ManufacturerDate: \"1700000000\"", "date-time"},
    };
    std::string text = document(standardGroups());
    ASSERT_NO_FATAL_FAILURE(makeUnreadable(text, cases));
    LogCapture log;
    ASSERT_EQ(read(text), 0);
    expectInvalidValueLines(log, "updateInkSystem_20", cases);
    const auto mended = supply(10);
    EXPECT_EQ(mended.install, 0u);
    // The default expiration would have given 5, so the 0 can come only from the refused text.
    EXPECT_EQ(mended.expiration, 0u);
    EXPECT_EQ(mended.brand, "ZV");
    EXPECT_EQ(supply(11).install, 1700000000u);
    Tolvane::SlotImpl::SlotSnapshotImpl* snapshot = slot(10)->getSlotSnapshot(1);
    EXPECT_EQ(snapshot->getNumberOfInsertions(), 0);
    // The cumulative ink stands in the same element as the unreadable number of insertions and is
    // still read.
    EXPECT_EQ(snapshot->getCumulativeInk(), Volume(2000, 0));
    slot(10)->deleteSnapshot(snapshot);
    // The group after the faulty slot was reached too.
    ASSERT_NE(slot(20), nullptr);
}

// One slot whose texts all differ from each other and from its group's: each
// reaches its own field of the model.
TEST_F(InkSystemReaderTest, EachTextOfASlotReachesItsOwnField) {
    // The group keeps its cyan and marking, while its slot gets another colour and agent, so a
    // value taken from the wrong element would show.
    GroupXml cyan;
    cyan.slots.resize(1);
    // Refers into the vector, so no slot may be added while it is in use.
    SlotXml& in = cyan.slots[0];
    in.color = "light-magenta";
    in.agent = "glossing";
    in.statusCode = "code-7";
    in.brand = "brand-B";
    in.order = "order-O";
    in.part = "part-P";
    in.serial = "serial-S";
    // The dates are 1000000000, 1100000000 and 1200000000 seconds after 1970, far enough apart for
    // a swap to be seen at once.
    in.manufactured = "2001-09-09T01:46:40Z";
    in.expiration = "2004-11-09T11:33:20Z";
    in.installed = "2008-01-10T21:20:00Z";
    ASSERT_EQ(read(document({cyan})), 0);
    ASSERT_NE(slot(10), nullptr);
    const auto s = supply(10);
    // All values are turned into text, so that one loop can compare them and name the field that
    // differs.
    const struct {
        const char* field;
        std::string read, sent;
    } rows[] = {
        {"colour", slot(10)->getColor(), "light-magenta"},
        {"agent", slot(10)->getAgent(), "glossing"},
        {"status code", s.statusCode, "code-7"},
        {"brand", s.brand, "brand-B"},
        {"order number", s.order, "order-O"},
        {"part number", s.part, "part-P"},
        {"serial number", s.serial, "serial-S"},
        {"manufactured", std::to_string(s.manufactured), "1000000000"},
        {"expiration", std::to_string(s.expiration), "1100000000"},
        {"installed", std::to_string(s.install), "1200000000"},
        {"group colour", group(1)->getColor(), "cyan"},
        {"group agent", group(1)->getAgent(), "marking"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.read, row.sent) << row.field;
    }
}

// Tells three cases apart: no tree at all, a tree without a collection, and a collection that is
// empty.
TEST_F(InkSystemReaderTest, DocumentsWithoutGroups) {
    LogCapture log;
    // Calls the reader directly, because the helper would first need a document to parse. The
    // flush that the helper makes has to be made here as well.
    EXPECT_EQ(retrieval_.updateInkSystem_20(nullptr), qmowsRetrieval::ReadFailed);
    LogCapture::flushPending();
    EXPECT_EQ(log.count("(ASSERT) "), 1u);
    EXPECT_TRUE(log.contains("Error: WS didn't return an inkTree object!"));
    const std::string none = "<InkSystem xmlns=\"" + std::string(WsNamespaceUris::kQmows2) + "\"/>";
    // A missing collection fails with a warning, where the null tree above made an assertion line.
    EXPECT_EQ(read(none), qmowsRetrieval::ReadFailed);
    EXPECT_TRUE(log.contains("Warning: attribute inkSlotGroupCollction not set in ink system"));
    // An empty collection is a valid answer: the printer has no ink groups, and the read succeeds.
    EXPECT_EQ(read(document({})), 0);
}

// A printer may list as many slots as the list cap admits: that many slots
// of one group, each looked up by id as it is read, are read in time linear
// in the list (a look-up that scans the model's list took minutes here).
// Written by hand, smallest form first.
TEST_F(InkSystemReaderTest, ASlotListAtTheCapReadsOnceIntoTheModelInOrder) {
    constexpr uint32_t kSlots = Tolvane::ListCap::kMaxElements;
    constexpr uint32_t kFirst = 7;  // ids need not start at 0 or 1
    std::string text = "<InkSystem xmlns=\"" + std::string(WsNamespaceUris::kQmows2) +
                       "\"><InkSlotGroupCollection><InkSlotGroup><SlotGroupId>1</SlotGroupId>"
                       "<InkSlotCollection>";
    text.reserve(kSlots * 90);
    // The tube id equals the slot id, so the last slot also shows that its values were not shifted
    // by one.
    for (uint32_t id = kFirst; id < kFirst + kSlots; ++id) {
        const std::string number = std::to_string(id);
        text += "<InkSlot><SlotId>" + number + "</SlotId><SlotTubeId>" + number +
                "</SlotTubeId><SlotGroupId>1</SlotGroupId></InkSlot>";
    }
    text += "</InkSlotCollection></InkSlotGroup></InkSlotGroupCollection></InkSystem>";
    {
        // Captures from the error level up, so the many change lines of the read do not pile up in
        // memory.
        LogCapture errors(kLogError);
        EXPECT_EQ(read(text), 0);
        EXPECT_EQ(errors.take().size(), 0u);
    }

    std::vector<Tolvane::SlotImpl*> slots;
    printer_.getSlots(slots);
    ASSERT_EQ(slots.size(), kSlots);
    EXPECT_EQ(slots.front()->getId(), kFirst);
    // With a cap of 10000 and a first id of 7, the last id is 10006.
    EXPECT_EQ(slots.back()->getId(), kFirst + kSlots - 1);
    EXPECT_EQ(slots.back()->getSlotTubeId(), kFirst + kSlots - 1);
    // The look-up by id and the end of the ordered list must lead to the same object, not to an
    // equal one.
    EXPECT_EQ(slot(kFirst + kSlots - 1), slots.back());
    ASSERT_NE(group(1), nullptr);
    EXPECT_EQ(group(1)->getSlots().size(), kSlots);
    EXPECT_EQ(group(1)->getSlots().back(), slots.back());
}

// The cap of each list read: a read keeps the first kMaxElements groups and
// the first kMaxElements slots of all its groups together, in document
// order, and leaves the rest out with one warning line per list; a read at
// the cap leaves nothing out and says nothing.
TEST_F(InkSystemReaderTest, TheCapOfGroupsAndSlotsAndOnePastIt) {
    // Each case builds a model of its own, since the elements of an earlier case would otherwise
    // add to the totals.
    constexpr size_t kCap = Tolvane::ListCap::kMaxElements;
    const std::string slotsWarning =
        "Warning: ink slots: more than 10000 elements, those past them are left out.";
    const std::string groupsWarning =
        "Warning: ink slot groups: more than 10000 elements, those past them are left out.";
    struct Case {
        const char* name;
        size_t groups;
        size_t slotsPerGroup;  // the last group holds one more when extra
        bool extra;
        size_t wantGroups;
        size_t wantSlots;
        // Null where the read is expected to warn of nothing.
        const std::string* warning;
    };
    const Case cases[] = {
        {"slots at the cap", 2, kCap / 2, false, 2, kCap, nullptr},
        {"one slot past the cap", 2, kCap / 2, true, 2, kCap, &slotsWarning},
        {"groups at the cap", kCap, 0, false, kCap, 0, nullptr},
        {"one group past the cap", kCap + 1, 0, false, kCap, 0, &groupsWarning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InkModel model;
        // The size is left unbounded here, so the number of groups alone decides how long the
        // document gets.
        const std::string text = inkSystem(SIZE_MAX, c.groups, [&](size_t g, size_t room) {
            const size_t count = c.slotsPerGroup + (c.extra && g + 1 == c.groups ? 1 : 0);
            // Each group starts its ids at a multiple of the cap, so none appears twice: with 5000
            // slots per group, the second runs from 10000 to 14999. A repeated id would make the
            // count of slots too low.
            return repeated(room, g * kCap, count, minimalSlot);
        });
        CountingLogSink warnings("more than 10000 elements", kLogWarning);
        EXPECT_EQ(readInto(model.retrieval, text), 0);
        EXPECT_EQ(model.groups(), c.wantGroups);
        EXPECT_EQ(model.slots(), c.wantSlots);
        // One warning: its line, and the log's "(WARNING)" echo of it.
        EXPECT_EQ(warnings.count("more than 10000 elements"), c.warning != nullptr ? 2u : 0u);
        if (c.warning != nullptr) {
            EXPECT_EQ(warnings.count(*c.warning), 2u);
        }
        // The last group's last slot is the one left out, or read.
        if (c.slotsPerGroup > 0) {
            // With the extra slot the last id is 10000 + 5000 = 15000, which must be absent;
            // without it the last id is 14999, which must be there.
            const size_t last = (c.groups - 1) * kCap + c.slotsPerGroup - (c.extra ? 0 : 1);
            EXPECT_EQ(model.printer.getSlot(static_cast<uint32_t>(last)) != nullptr, !c.extra);
        } else {
            // Group ids count from 0, so at the cap the last one is 9999 and is found; one past
            // the cap it is 10000 and is not.
            EXPECT_EQ(model.printer.getSlotGroup(static_cast<uint32_t>(c.groups - 1)) != nullptr,
                      c.wantGroups == c.groups);
        }
    }
}

// The worst replies at the reply limit cost the client at most 256 MB at
// its peak: the parsed tree, and a model of at most the cap of groups and
// of slots, its change-log lines made (level 0).
TEST_F(InkSystemReaderTest, AReplyAtTheLimitCostsAtMostItsBound) {
    constexpr size_t kLimit = SoapSession::kMaxReply;
    constexpr size_t kCap = Tolvane::ListCap::kMaxElements;
    // Kept 1000 below the session's bound on repeated elements, so that the reply's size or the
    // list cap is what takes effect, not that bound.
    constexpr size_t kPerCollection = SoapSession::kMaxOccurs - 1000;
    struct Case {
        const char* name;
        std::string text;
        size_t wantSlots;
    };
    // Each document is costly in its own way: many small slots, slots with all their texts,
    // elements that fill the parsed tree but not the model, and many groups.
    const Case cases[] = {
        {"minimal slots in four groups",
         inkSystem(kLimit, 4,
                   [&](size_t g, size_t room) {
                       // Shares the room that is left among the groups still to come: a quarter
                       // for the first, then a third, a half and the whole rest. The ids of each
                       // group start where those of the one before could end at most.
                       return repeated(room / (4 - g), g * kPerCollection, kPerCollection, minimalSlot);
                   }),
         kCap},
        {"whole slots",
         inkSystem(kLimit, SIZE_MAX,
                   [&](size_t g, size_t room) {
                       // At most 1000 slots per group, with ids that start at a thousand times the
                       // group's number, so they stay distinct across groups.
                       return repeated(room, g * 1000, 1000, [g](size_t id) {
                           SlotXml slot;
                           slot.id = std::to_string(id);
                           slot.groupId = std::to_string(g);
                           return slot.xml();
                       });
                   }),
         kCap},
        {"empty slots",
         inkSystem(kLimit, SIZE_MAX,
                   [&](size_t, size_t room) {
                       // A slot without an id gives no slot in the model, so the expected count is
                       // 0 although the parser still has to build each element.
                       return repeated(room, 0, kPerCollection,
                                       [](size_t) { return std::string("<InkSlot/>"); });
                   }),
         0},
        {"the most groups, each with a slot or two",
         inkSystem(kLimit, kPerCollection,
                   [&](size_t g, size_t room) {
                       // Again divides what is left by the groups to come, so that the slots are
                       // spread over all of them. Four ids are set aside per group, and the room
                       // decides how many are used.
                       return repeated(room / (kPerCollection - g), g * 4, 4, minimalSlot);
                   }),
         kCap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A generator that stopped early would make the memory bound easy to keep, so the document
        // must fill the limit to within one part in 32.
        ASSERT_GT(c.text.size(), kLimit - kLimit / 32);
        ASSERT_LE(c.text.size(), kLimit);
        InkModel model;
        CountingLogSink lines("more than 10000 elements");
        // The peak is reset after the texts and the empty model have been built, so the growth
        // measured is that of the read itself.
        ASSERT_TRUE(PeakResident::reset());
        const long before = PeakResident::kilobytes();
        EXPECT_EQ(readInto(model.retrieval, c.text), 0);
        const long growthKb = PeakResident::kilobytes() - before;
        // The bound is 256 MB written in kilobytes, times a factor for what a byte in a small
        // block costs in this build.
        EXPECT_LT(growthKb, PeakResident::kPerSmallBlockByte * 256L * 1024)
            << "peak resident size grew by " << growthKb << " kB";
        // Only an upper bound for the groups, since their number depends on how many fit into the
        // reply; the number of slots is known for each document.
        EXPECT_LE(model.groups(), kCap);
        EXPECT_EQ(model.slots(), c.wantSlots);
        // Each read element writes a few lines; those left out write none.
        EXPECT_LT(lines.lines(), 40 * kCap);
    }
}

}  // namespace
