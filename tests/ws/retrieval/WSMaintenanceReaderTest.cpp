// The PrinterMaintenance reader against the real printer model (waste
// collectors through their adapter, liquid tanks), and the conversions of
// their states and status lists.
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
#include "printer/root/Printer.h"
#include "soap20H.h"
#include "support/CountingLogSink.h"
#include "support/LogCapture.h"
#include "support/PeakResident.h"
#include "support/PrinterTextLines.h"

namespace {

using Tolvane::IPrinterMaintenanceStatus;
using WebServiceHost::qmowsRetrieval;

// These conversions fall back in silence for tank texts. A spelling they don't know sets bit 0, an
// absent list sets no bit, and neither writes a log line. The waste collector's status also falls
// back to 0 but logs an error, so the log is checked empty before its two odd inputs are tried.
TEST(MaintenanceConversion, StatesAndStatusLists) {
    SoapSession context(1000000);
    struct soap* soap = context.soap();
    const std::string printer = "p";
    LogCapture log;
    // One list of status texts and the bit set expected from it.
    struct Case {
        std::vector<std::string> texts;
        uint64_t bits;
    };
    // Each text sets its own bit, so a repeat changes nothing: Leakage is 0x4 and HwError 0x8, and
    // Leakage, HwError, Leakage gives 0xC. Matching is by exact case: "leakage" is taken as an
    // unlisted text and gives 0x1.
    const std::vector<Case> lists = {
        {{"Leakage", "HwError", "Leakage"}, 0xC}, {{"BadInserted"}, 0x2}, {{"leakage"}, 0x1}, {{}, 0x0}};
    for (const Case& c : lists) {
        const auto set = qmowsConverter::getLiquidTankStatus(soap, &c.texts, printer);
        // The result counts as set even for the empty list, whose bits are 0, so no flags and no
        // value stay distinguishable.
        EXPECT_TRUE(set.set);
        EXPECT_EQ(set.bits, c.bits) << (c.texts.empty() ? "(none)" : c.texts[0]);
    }
    EXPECT_EQ(qmowsConverter::getLiquidTankStatus(soap, nullptr, printer).bits, 0u);
    const std::string notPresent = "NotPresent", distilled = "DistilledWater", fresh = "New", other = "Gone";
    EXPECT_EQ(qmowsConverter::getLiquidTankState(soap, &notPresent, printer).value, 5);
    EXPECT_EQ(qmowsConverter::getLiquidType(soap, &distilled, printer).value, 2);
    EXPECT_EQ(qmowsConverter::getLiquidType(soap, nullptr, printer).value, 0);
    EXPECT_EQ(qmowsConverter::getWasteCollectorStatus(soap, &fresh, printer).value, 4);
    // Pending lines are flushed before the capture is read. Otherwise an empty capture would not
    // prove that the conversions above were silent.
    LogCapture::flushPending();
    EXPECT_TRUE(log.take().empty());

    // The waste collector's texts write error lines, never assertions.
    const auto absent = qmowsConverter::getWasteCollectorStatus(soap, nullptr, printer);
    const auto unlisted = qmowsConverter::getWasteCollectorStatus(soap, &other, printer);
    // Both odd inputs still give a valid result with value 0, so a caller can't tell them from a
    // real 0 by the valid flag; the error line is the difference.
    EXPECT_TRUE(absent.valid && unlisted.valid);
    EXPECT_EQ(absent.value + unlisted.value, 0);
    LogCapture::flushPending();
    EXPECT_TRUE(log.contains("Error: getWasteCollectorStatus not valid value for a waste collector status"));
    EXPECT_TRUE(
        log.contains("Error: getWasteCollectorStatus: gSoap was unable to get the enumerated from value."));
    EXPECT_EQ(log.count("(ASSERT) "), 0u);
}

// Here the handling of odd input differs from one conversion to the next. Cartridge flags and an
// absent airflow state fall back in silence, while a misspelt airflow state, an unlisted wiper
// flag and an absent wiper state each fall back with an assertion.
TEST(MaintenanceConversion, DirectlyComparedTexts) {
    const std::string printer = "p";
    LogCapture log;
    struct Case {
        std::vector<std::string> texts;
        uint64_t bits;
    };
    // The cartridge text has a blank in it: "Bad Inserted" is bit 0x10, which with the 0x20 of
    // "Unchecked" gives 0x30. The tank's spelling "BadInserted" is unlisted here and gives 0x1.
    for (const Case& c :
         std::vector<Case>{{{"Bad Inserted", "Unchecked"}, 0x30}, {{"BadInserted"}, 0x1}, {{}, 0}}) {
        EXPECT_EQ(qmowsConverter::getCartridgeStatus(&c.texts, printer).bits, c.bits);
    }
    const std::string endOfLife = "EndOfLife";
    EXPECT_EQ(qmowsConverter::getAirflowsKitState(&endOfLife, printer).value, 3);
    // An absent airflow state is 0 without a log line, unlike the absent wiper state further down.
    EXPECT_EQ(qmowsConverter::getAirflowsKitState(nullptr, printer).value, 0);
    const std::string ready = "Ready";
    EXPECT_EQ(qmowsConverter::getWiperState(&ready, printer).value, 1);
    const std::vector<std::string> wiper = {"Working", "BadStatus"};
    // 0x202 is bits 1 and 9, one for each of the two texts, so the set needs more than eight bits.
    EXPECT_EQ(qmowsConverter::getWiperStatus(&wiper, printer).bits, 0x202u);
    LogCapture::flushPending();
    EXPECT_TRUE(log.take().empty()) << "listed and silent texts";

    const std::string lowerCase = "endOfLife";
    const auto airflow = qmowsConverter::getAirflowsKitState(&lowerCase, printer);
    EXPECT_TRUE(airflow.valid);
    EXPECT_EQ(airflow.value, 0);
    const std::vector<std::string> foo = {"Foo", "New"};
    // The unlisted "Foo" sets bit 0 and doesn't stop the list: "New" after it still adds 0x8,
    // which makes 0x9.
    EXPECT_EQ(qmowsConverter::getWiperStatus(&foo, printer).bits, 0x9u);
    EXPECT_EQ(qmowsConverter::getWiperState(nullptr, printer).value, 0);
    LogCapture::flushPending();
    // The three come from the misspelt airflow state, the wiper flag "Foo" and the absent wiper
    // state.
    EXPECT_EQ(log.count("(ASSERT) "), 3u);
    EXPECT_TRUE(log.contains("not valid state for airflows kit"));
    EXPECT_TRUE(log.contains("Error: Not valid wiper status: Foo"));
    EXPECT_TRUE(log.contains("Error: Not valid wiper state."));
}

// Records the id of each liquid tank announced as new to the model, in order of announcement. It
// copies the id and keeps no pointer to the element, which belongs to the model.
class TankAdded : public Tolvane::MaintenanceSetter<IPrinterMaintenanceStatus::ILiquidTankElement,
                                                    std::string>::ISubscriber {
public:
    void onElementAdded(IPrinterMaintenanceStatus::ILiquidTankElement* element) override {
        ids.push_back(element->getId());
    }
    std::vector<std::string> ids;
};

// The same for waste collectors, whose key is an integer where a tank's is a string.
class WasteAdded
    : public Tolvane::MaintenanceSetter<IPrinterMaintenanceStatus::IWasteCollectorElement, int>::ISubscriber {
public:
    void onElementAdded(IPrinterMaintenanceStatus::IWasteCollectorElement* element) override {
        ids.push_back(element->getId());
    }
    std::vector<int> ids;
};

// Records the level carried by each change notice of one tank. The subscriber is handed a snapshot
// that it must give back, and a tank read again with the same values sends no notice, so an empty
// list means that nothing changed.
class TankChanges : public IPrinterMaintenanceStatus::ITreeMaintenanceElement<
                        IPrinterMaintenanceStatus::ILiquidTankSnapshot, std::string>::IStatusSubscriber {
public:
    void onStatusChange(IPrinterMaintenanceStatus::ILiquidTankSnapshot* snapshot) override {
        levels.push_back(snapshot->getLevel().millilitres);
        // The snapshot goes back to the element that made it, and last, since the level is read
        // from it first.
        snapshot->getTreeElement()->deleteSnapshot(snapshot);
    }
    std::vector<int32_t> levels;
};

// The counterpart for a waste collector; it records the percentage, because that is the value the
// tests change.
class WasteChanges : public IPrinterMaintenanceStatus::ITreeMaintenanceElement<
                         IPrinterMaintenanceStatus::IWasteCollectorSnapshot, int>::IStatusSubscriber {
public:
    void onStatusChange(IPrinterMaintenanceStatus::IWasteCollectorSnapshot* snapshot) override {
        levels.push_back(snapshot->getLevelPercentage());
        snapshot->getTreeElement()->deleteSnapshot(snapshot);
    }
    std::vector<double> levels;
};

// Builds one tank whose values test the conversions: a capacity in litres (2 l is read as 2000
// ml), a level in cc (read as ml) and a percentage "x" that is no number and reads 0. An empty id
// leaves the Id element out altogether, which makes a tank without a key.
std::string tank(const std::string& id, const std::string& level) {
    return "<LiquidTank>" + (id.empty() ? std::string() : "<Id>" + id + "</Id>") +
           "<SupportedLiquidType>Water</SupportedLiquidType><Name>Tank " + id +
           "</Name><IsVisible>true</IsVisible><IsPresent>true</IsPresent><State>VeryLow</State>"
           "<Status><StatusFlag>Leakage</StatusFlag></Status><PartNumber>T-1</PartNumber>"
           "<Capacity><Value>2</Value><Unit>l</Unit></Capacity><Level><Value>" +
           level + "</Value><Unit>cc</Unit></Level><LevelPercentage>x</LevelPercentage></LiquidTank>";
}

// Builds one waste collector. The text in more is placed after Status, so that a test can add
// optional parts such as Capacity or InstallationDate.
std::string waste(const std::string& id, const std::string& level, const std::string& more) {
    return "<WasteCollector><Id>" + id + "</Id><IsPresent>true</IsPresent><PartNumber>W</PartNumber>" +
           "<LevelPercentage>" + level + "</LevelPercentage><Status>New</Status>" + more +
           "</WasteCollector>";
}

// Wraps body in the root element. A cleaning kit collection with prefixed names comes first, so
// every document has content ahead of the part under test, even when body is empty; the names in
// body carry no prefix.
std::string document(const std::string& body) {
    return "<m:PrinterMaintenance xmlns:m=\"" + std::string(WsNamespaceUris::kQmows2) +
           "\"><m:PrintheadCleaningKits><m:PrintheadCleaningKit><m:Id>k</m:Id></m:PrintheadCleaningKit>"
           "</m:PrintheadCleaningKits>" +
           body + "</m:PrinterMaintenance>";
}

// Parses text and reads it into the retrieval's model.
int readInto(qmowsRetrieval& retrieval, const std::string& text) {
    int type = 0;
    void* root =
        SoapBindings::readRoot(retrieval.session().getTreeContext(), 2, text.data(), text.size(), type);
    // A non-fatal check, because the fatal gtest assertions can't be used in a function that
    // returns a value. The first 200 characters of the text are enough to identify the document.
    EXPECT_EQ(type, SOAP_TYPE_soap20_qmows2ns__PrinterMaintenance) << text.substr(0, 200);
    const int result = retrieval.updatePrinterMaintenance_20(root);
    // The parsed tree is released only after the update, which still reads from root. The tests
    // look at the model after this point, so the model must hold its own copies of ids and values.
    retrieval.session().cleanTreeContext();
    // Flushed here so that a test can check its capture as soon as the read returns.
    LogCapture::flushPending();
    return result;
}

// Connects a reader to a printer model: read() feeds a document through the retrieval, and tanks()
// and wastes() show what the model then holds. One test can read several documents in turn, and
// elements are kept from one read to the next.
class MaintenanceReaderTest : public ::testing::Test {
protected:
    MaintenanceReaderTest()
        : retrieval_("127.0.0.1", 1000000, 8080, true), printer_("mt", &retrieval_, retrieval_.getGetters()) {
        // Only tanks (first slot) and waste collectors (sixth) have a subscriber for new elements.
        // The other kinds pass null and are still read into the model, as the wiper, kit and
        // filter tests show.
        retrieval_.setMaintenanceSubscribers(&tanksAdded_, nullptr, nullptr, nullptr, nullptr, &wasteAdded_,
                                             nullptr, nullptr);
    }

    int read(const std::string& text) { return readInto(retrieval_, text); }

    // Asks the model afresh on each call. The elements belong to the model, and tests index the
    // result repeatedly, which relies on a stable order and on an element outliving later reads.
    std::vector<IPrinterMaintenanceStatus::ILiquidTankElement*> tanks() {
        std::vector<IPrinterMaintenanceStatus::ILiquidTankElement*> out;
        printer_.getLiquidTanks(out);
        return out;
    }
    std::vector<IPrinterMaintenanceStatus::IWasteCollectorElement*> wastes() {
        std::vector<IPrinterMaintenanceStatus::IWasteCollectorElement*> out;
        printer_.getWasteCollectors(out);
        return out;
    }

    // Declaration order matters. The subscribers and retrieval_ are built before printer_, whose
    // constructor takes the retrieval's address and getters, and they are destroyed after it, so
    // no pointer held by a later member outlives its target.
    TankAdded tanksAdded_;
    WasteAdded wasteAdded_;
    qmowsRetrieval retrieval_;
    Tolvane::Printer printer_;
};

// Three reads in turn. The first creates elements and announces them, the second repeats the same
// values and must be silent, and the third changes one tank and the waste collector and must
// notify just those two.
TEST_F(MaintenanceReaderTest, FirstReadAnnouncesEachElementOnceAndChangesNotify) {
    const std::string tanks2 =
        "<LiquidTanks>" + tank("A", "300") + tank("B", "100") + tank("", "1") + "</LiquidTanks>";
    const std::string wastes1 = "<WasteCollectors>" +
                                waste("3", "20", "<Capacity><Value>5</Value><Unit>l</Unit></Capacity>") +
                                "</WasteCollectors>";
    {
        LogCapture log;
        ASSERT_EQ(read(document(wastes1 + tanks2)), 0);
        // The tank without an Id is refused with one assertion, and the tanks before it are kept.
        EXPECT_EQ(log.count("(ASSERT) "), 1u);
        EXPECT_TRUE(log.contains("invalid id adding maintenance slot"));
    }
    EXPECT_EQ(tanksAdded_.ids, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(wasteAdded_.ids, (std::vector<int>{3}));
    ASSERT_EQ(tanks().size(), 2u);
    auto* snapshot = tanks()[0]->getSnapshot();
    EXPECT_EQ(snapshot->getStatus().bits, 0x4u);
    EXPECT_EQ(snapshot->getState().value, 2);
    // The first argument is whole millilitres, the second the billionths left over: 300 cc is 300
    // and 0, and 2 l of capacity is 2000 and 0.
    EXPECT_EQ(snapshot->getLevel(), Volume(300, 0));
    EXPECT_EQ(snapshot->getCapacity(), Volume(2000, 0));
    EXPECT_EQ(snapshot->getLevelPercentage(), 0.0f);
    tanks()[0]->deleteSnapshot(snapshot);

    TankChanges tankA, tankB;
    WasteChanges waste3;
    // Subscribed after the first read, since the elements exist only from then on.
    tanks()[0]->subscribe(&tankA);
    tanks()[1]->subscribe(&tankB);
    wastes()[0]->subscribe(&waste3);
    ASSERT_EQ(read(document(wastes1 + tanks2)), 0);
    EXPECT_TRUE(tankA.levels.empty() && tankB.levels.empty() && waste3.levels.empty());

    const std::string changedTank = "<LiquidTanks>" + tank("A", "250") + tank("B", "100") + "</LiquidTanks>";
    const std::string changedWaste = "<WasteCollectors>" +
                                     waste("3", "35", "<Capacity><Value>5</Value><Unit>l</Unit></Capacity>") +
                                     "</WasteCollectors>";
    // Tank A goes from 300 to 250 and the collector from 20 to 35, while B stays at 100, so B's
    // subscriber must hear nothing although B is in the document.
    ASSERT_EQ(read(document(changedWaste + changedTank)), 0);
    EXPECT_EQ(tankA.levels, (std::vector<int32_t>{250}));
    EXPECT_TRUE(tankB.levels.empty());
    EXPECT_EQ(waste3.levels, (std::vector<double>{35.0}));
    // Two tanks and one collector, each announced at the first read only; the two later reads
    // found them by id and added none.
    EXPECT_EQ(tanksAdded_.ids.size() + wasteAdded_.ids.size(), 3u);

    // The subscribers are locals of this test, while the model lives in the fixture and outlives
    // them, so they must be removed before they go out of scope.
    tanks()[0]->unsubscribe(&tankA);
    tanks()[1]->unsubscribe(&tankB);
    wastes()[0]->unsubscribe(&waste3);
}

// Without a Capacity element both the capacity and the remaining percentage are 0. The remaining
// share is not derived from the level: a level of 10 does not give 90.
TEST_F(MaintenanceReaderTest, WasteCollectorWithoutOptionalParts) {
    LogCapture log;
    ASSERT_EQ(read(document("<WasteCollectors>" + waste("1", "10", "") + "</WasteCollectors>")), 0);
    ASSERT_EQ(wastes().size(), 1u);
    auto* snapshot = wastes()[0]->getSnapshot();
    EXPECT_EQ(snapshot->getCapacity(), Volume(0, 0));
    EXPECT_EQ(snapshot->getRemainingCapacityPercentage(), 0.0);
    EXPECT_EQ(snapshot->getStatus().value, 4);
    EXPECT_DOUBLE_EQ(snapshot->getLevelPercentage(), 10.0);
    wastes()[0]->deleteSnapshot(snapshot);
}

TEST_F(MaintenanceReaderTest, WipersCartridgesAndAirflowKits) {
    // The first wiper has its parts in an unusual order, the Id after the status and an extra
    // element among them, and must be read in full. The second has an unknown name and the third
    // no Id; neither enters the model.
    const std::string wipers =
        "<PrintheadWipers><PrintheadWiper><Status><StatusFlag>New</StatusFlag></Status>"
        "<LevelPercentage>12.5</LevelPercentage><InstallationDate>1969-12-31T23:59:56Z</InstallationDate>"
        "<Id>Wiper2</Id><IsPresent>true</IsPresent><ext/><State>Empty</State>"
        "</PrintheadWiper><PrintheadWiper><Id>Wiper7</Id></PrintheadWiper>"
        "<PrintheadWiper><PartNumber>none</PartNumber></PrintheadWiper></PrintheadWipers>";
    const std::string cartridges =
        "<MaintenanceCartridges><MaintenanceCartridge><Id>C1</Id><IsPresent>true</IsPresent><State>Full</"
        "State>"
        "<Status><StatusFlag>Bad Inserted</StatusFlag></Status><LevelPercentage>x</LevelPercentage>"
        "</MaintenanceCartridge></MaintenanceCartridges>";
    // The date is 2^32 + 1 seconds after the epoch, one past what 32 bits can count from zero,
    // plus one more; the model is expected to show 1. The extra element ahead of the collection
    // must not stop it from being read.
    const std::string airflows =
        "<ext/><Airflows><Airflow><Id>A1</Id><State>EndOfLife</State>"
        "<InstallationDate>2106-02-07T06:28:17Z</InstallationDate></Airflow></Airflows>";
    LogCapture log;
    ASSERT_EQ(read(document(wipers + cartridges + airflows)), 0);
    // One for each refused wiper: the unknown name Wiper7 and the missing Id.
    EXPECT_EQ(log.count("(ASSERT) "), 2u);
    EXPECT_TRUE(log.contains("Unknown value of wiper identifier"));
    EXPECT_TRUE(log.contains("invalid wiper Id adding wiper slot"));

    std::vector<IPrinterMaintenanceStatus::IPrintheadWiperElement*> wiperList;
    printer_.getPrintheadWipers(wiperList);
    ASSERT_EQ(wiperList.size(), 1u);
    EXPECT_EQ(wiperList[0]->getId().value, Tolvane::IPrinterMaintenanceTypes::WiperId2);
    auto* wiper = wiperList[0]->getSnapshot();
    EXPECT_EQ(wiper->getStatus().bits, 0x8u);
    EXPECT_EQ(wiper->getState().value, Tolvane::IPrinterMaintenanceTypes::WiperStateEmpty);
    // The date lies four seconds before the epoch and reads 0, not a huge unsigned number.
    EXPECT_EQ(wiper->getInstallationDate(), 0u);
    wiperList[0]->deleteSnapshot(wiper);

    std::vector<IPrinterMaintenanceStatus::ICartridgeElement*> cartridgeList;
    printer_.getCartridges(cartridgeList);
    ASSERT_EQ(cartridgeList.size(), 1u);
    auto* cartridge = cartridgeList[0]->getSnapshot();
    // The blank in "Bad Inserted" matters here as well: this is the listed text with bit 0x10.
    EXPECT_EQ(cartridge->getStatus().bits, 0x10u);
    EXPECT_EQ(cartridge->getState().value, MaintenanceCartridgeStateFull);
    EXPECT_EQ(cartridge->getLevelPercentage(), 0.0);
    cartridgeList[0]->deleteSnapshot(cartridge);

    std::vector<IPrinterMaintenanceStatus::IAirflowsKitElement*> airflowList;
    printer_.getAirflowsKits(airflowList);
    ASSERT_EQ(airflowList.size(), 1u);
    auto* airflow = airflowList[0]->getSnapshot();
    EXPECT_EQ(airflow->getState().value, AirflowsKitStateEndOfLife);
    EXPECT_EQ(airflow->getInstallationDate(), 1u);
    airflowList[0]->deleteSnapshot(airflow);
}

// Covers the other three kinds. The second kit has no Id and is refused with the one assertion
// expected, while the filter and the collector after it are still read.
TEST_F(MaintenanceReaderTest, KitsFiltersAndCondensateCollectors) {
    const std::string kits =
        "<PreventiveMaintenanceKits><PreventiveMaintenanceKit><Id>4</Id>"
        "<Status><StatusFlag>Exhausted</StatusFlag><StatusFlag>Spent</StatusFlag></Status>"
        "<PercentageConsumed>75.5</PercentageConsumed></PreventiveMaintenanceKit>"
        "<PreventiveMaintenanceKit><PartNumber>none</PartNumber></PreventiveMaintenanceKit>"
        "</PreventiveMaintenanceKits>";
    const std::string filters =
        "<Filters><Filter><Id>F</Id><State>Full</State><Status><StatusFlag>Bad Inserted"
        "</StatusFlag></Status><InstallationDate>2023-11-14T23:13:20+01:00</InstallationDate>"
        "<UsageTime>PT1388H53M20S</UsageTime></Filter></Filters>";
    const std::string condensate =
        "<ext/><CondensateCollectors><CondensateCollector><Id>K</Id><State>Error</State>"
        "<Level>-1.25</Level><TotalCapacity>3</TotalCapacity></CondensateCollector>"
        "</CondensateCollectors>";
    LogCapture log;
    ASSERT_EQ(read(document(kits + filters + condensate)), 0);
    EXPECT_EQ(log.count("(ASSERT) "), 1u);
    EXPECT_TRUE(log.contains("invalid id adding maintenance slot"));

    std::vector<IPrinterMaintenanceStatus::IPreventiveKitElement*> kitList;
    printer_.getPreventiveKits(kitList);
    ASSERT_EQ(kitList.size(), 1u);
    auto* kit = kitList[0]->getSnapshot();
    // The two flags together give 0x8 and 0x1, and neither raised an assertion.
    EXPECT_EQ(kit->getStatuses().bits, 0x9u);
    EXPECT_DOUBLE_EQ(kit->getPercentageConsumed(), 75.5);
    kitList[0]->deleteSnapshot(kit);

    std::vector<IPrinterMaintenanceStatus::IFilterElement*> filterList;
    printer_.getFilters(filterList);
    ASSERT_EQ(filterList.size(), 1u);
    auto* filter = filterList[0]->getSnapshot();
    // "Bad Inserted" is bit 0x2 for a filter but 0x10 for a cartridge: each kind has its own table
    // of bits, so the numbers can't be shared.
    EXPECT_EQ(filter->getStatus().bits, 0x2u);
    EXPECT_EQ(filter->getState().value, FilterStateFull);
    // The duration is kept in milliseconds: 1388 h, 53 min and 20 s are 4996800 + 3180 + 20 =
    // 5000000 s. The result, 5000000000, needs more than 32 bits.
    EXPECT_EQ(filter->getUsageTime(), 5000000000u);
    // The zone offset is subtracted: 23:13:20 at +01:00 is 22:13:20 UTC, which is 1700000000.
    EXPECT_EQ(filter->getInstallationDate(), 1700000000u);
    filterList[0]->deleteSnapshot(filter);

    std::vector<IPrinterMaintenanceStatus::ICondensateCollectorElement*> condensateList;
    printer_.getCondensateCollectors(condensateList);
    ASSERT_EQ(condensateList.size(), 1u);
    auto* collector = condensateList[0]->getSnapshot();
    EXPECT_EQ(collector->getState().value, CondensateCollectorStateError);
    // A plain number without a unit is taken as millilitres. For -1.25 both parts carry the sign:
    // -1 and -250000000 billionths.
    EXPECT_EQ(collector->getLevel(), Volume(-1, -250000000));
    EXPECT_EQ(collector->getTotalCapacity(), Volume(3, 0));
    condensateList[0]->deleteSnapshot(collector);
}

// A decimal and a boolean that are no values of their kind: each reads 0 or
// false with its line, the rest of the item and the document are read.
// A percentage beyond the float range is refused with a line that shows the
// whole text as the printer sent it, its control characters escaped.
TEST_F(MaintenanceReaderTest, ARefusedPercentageIsShownEscaped) {
    std::string outOfRange = tank("A", "300");
    // The closing angle bracket is part of the pattern, so the whole text of the element is
    // replaced. 1e39 is above the largest float, about 3.4e38, and the two character references
    // put a tab and an escape character into the value.
    const std::string unreadable = "<LevelPercentage>x<";
    outOfRange.replace(outOfRange.find(unreadable), unreadable.size(),
                       "<LevelPercentage>1e39A&#9;B&#27;[0m<");
    LogCapture log;
    ASSERT_EQ(read(document("<LiquidTanks>" + outOfRange + "</LiquidTanks>")), 0);
    const std::vector<std::string> lines = log.texts();
    expectPrinterTextEscaped(lines, "LiquidTank/LevelPercentage");
    size_t shown = 0;
    for (const std::string& line : lines) {
        // The comparison adds 1 for each line that holds the full message, up to the closing
        // quote, so a message with the text cut short would not be counted.
        shown += line.find(
                     "Error: qmowsRetrieval::updatePrinterMaintenance_20. Invalid decimal value for "
                     "LiquidTank/LevelPercentage: \"1e39" +
                     kLoggedText + "\"") != std::string::npos;
    }
    EXPECT_EQ(shown, 2u);  // the line and its echo
    ASSERT_EQ(tanks().size(), 1u);
    auto* snapshot = tanks()[0]->getSnapshot();
    EXPECT_EQ(snapshot->getLevelPercentage(), 0.0f);
    tanks()[0]->deleteSnapshot(snapshot);
}

TEST_F(MaintenanceReaderTest, ADecimalOrABooleanThatIsNoneLosesOnlyItself) {
    std::string badTank = tank("A", "300");
    // 16 is the length of the pattern searched for, up to and including the bracket after the
    // value. "TRUE" is no XML boolean, as that type knows only true, false, 1 and 0.
    badTank.replace(badTank.find("<IsPresent>true<"), 16, "<IsPresent>TRUE<");
    const std::string body =
        "<LiquidTanks>" + badTank + tank("B", "100") +
        "</LiquidTanks><ext/><CondensateCollectors><CondensateCollector><Id>K</Id><IsPresent>true</IsPresent>"
        "<Level>half</Level><TotalCapacity>3</TotalCapacity></CondensateCollector></CondensateCollectors>";
    LogCapture log;
    ASSERT_EQ(read(document(body)), 0);
    const std::string prefix = "Error: qmowsRetrieval::updatePrinterMaintenance_20. Invalid ";
    // The lines are counted by name and not in total, since tank() brings an unreadable percentage
    // of its own.
    for (const char* line : {"boolean value for LiquidTank/IsPresent: \"TRUE\"",
                             "decimal value for CondensateCollector/Level: \"half\""}) {
        EXPECT_EQ(log.count(prefix + line), 2u) << line;  // the line and its echo
    }
    ASSERT_EQ(tanks().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {  // A, then B
        auto* snapshot = tanks()[i]->getSnapshot();
        // Only tank A lost the field: it reads false there and true for B. The fields after it in
        // A are checked as well, to show that reading went on.
        EXPECT_EQ(snapshot->getIsPresent(), i == 1) << i;
        EXPECT_TRUE(snapshot->getIsVisible()) << i;
        EXPECT_EQ(snapshot->getCapacity(), Volume(2000, 0)) << i;
        tanks()[i]->deleteSnapshot(snapshot);
    }
    std::vector<IPrinterMaintenanceStatus::ICondensateCollectorElement*> collectors;
    printer_.getCondensateCollectors(collectors);
    ASSERT_EQ(collectors.size(), 1u);
    auto* collector = collectors[0]->getSnapshot();
    EXPECT_EQ(collector->getLevel(), Volume(0, 0));
    EXPECT_EQ(collector->getTotalCapacity(), Volume(3, 0));
    EXPECT_TRUE(collector->getIsPresent());
    collectors[0]->deleteSnapshot(collector);
}

// Ids, integers and date-times that are no numbers: an integer key that
// cannot be read skips the kit (a waste collector takes 0, as when it has no
// Id); other fields read 0 with one error line; the document is read.
TEST_F(MaintenanceReaderTest, IntegersThatAreNoNumbersNeverFailTheDocument) {
    // The bad values are spread over four kinds, with a good tank behind most of them, so that a
    // read which gave up early would show in the model.
    const std::string body =
        "<WasteCollectors>" + waste("W1", "10", "<ext/><InstallationDate>later</InstallationDate>") +
        "</WasteCollectors><PrintheadWipers><PrintheadWiper><InstallationDate>-</InstallationDate>"
        "<Id>Wiper1</Id></PrintheadWiper></PrintheadWipers>"
        "<PreventiveMaintenanceKits><PreventiveMaintenanceKit><Id>K4</Id></PreventiveMaintenanceKit>"
        "<PreventiveMaintenanceKit><Id> 5 kits</Id></PreventiveMaintenanceKit></PreventiveMaintenanceKits>"
        "<LiquidTanks>" +
        tank("T", "3") +
        "</LiquidTanks><Filters><Filter><Id>F</Id><UsageTime>long</UsageTime></Filter></Filters>";
    LogCapture log;
    ASSERT_EQ(read(document(body)), 0);
    const std::string prefix = "Error: qmowsRetrieval::updatePrinterMaintenance_20. Invalid ";
    for (const char* element : {"integer value for WasteCollector/Id: \"W1\"",
                                "date-time value for WasteCollector/InstallationDate: \"later\"",
                                "date-time value for PrintheadWiper/InstallationDate: \"-\"",
                                "duration value for Filter/UsageTime: \"long\""}) {
        EXPECT_EQ(log.count(prefix + element), 2u) << element;  // the line and its echo
    }
    // "K4" doesn't start with a number, so that kit is skipped. " 5 kits" does after its blank,
    // and is read as 5 with the rest ignored.
    EXPECT_EQ(log.count("(ASSERT) "), 1u);  // the kit K4
    ASSERT_EQ(wastes().size(), 1u);
    EXPECT_EQ(wastes()[0]->getId(), 0);
    auto* collector = wastes()[0]->getSnapshot();
    EXPECT_EQ(collector->getInstallationDate(), 0u);
    EXPECT_DOUBLE_EQ(collector->getLevelPercentage(), 10.0);
    wastes()[0]->deleteSnapshot(collector);
    std::vector<IPrinterMaintenanceStatus::IPreventiveKitElement*> kits;
    printer_.getPreventiveKits(kits);
    ASSERT_EQ(kits.size(), 1u);
    EXPECT_EQ(kits[0]->getId(), 5);
    std::vector<IPrinterMaintenanceStatus::IFilterElement*> filters;
    printer_.getFilters(filters);
    ASSERT_EQ(filters.size(), 1u);
    auto* filter = filters[0]->getSnapshot();
    EXPECT_EQ(filter->getUsageTime(), 0u);
    filters[0]->deleteSnapshot(filter);
    // The tank comes after the bad collector, wiper and kit, so its presence shows that they did
    // not end the read.
    EXPECT_EQ(tanks().size(), 1u);
}

// Each element is looked up by its id as it is read: 50,000 tanks, the
// first listed again at the end, read in time linear in the list (a scan of
// the model's list per tank ran past the test's time limit here) and make
// one element each, in document order.
// The most tanks the list cap admits, the last a repeat of the first.
TEST_F(MaintenanceReaderTest, ATankListAtTheCapReadsOnceIntoTheModelInOrder) {
    // One below the cap, since the repeat of T0 takes the last place in the list. With a cap of
    // 10000 there are 9999 different tanks, T0 to T9998.
    constexpr int kTanks = static_cast<int>(Tolvane::ListCap::kMaxElements) - 1;
    std::string body = "<LiquidTanks>";
    for (int n = 0; n < kTanks; ++n) {
        body += "<LiquidTank><Id>T" + std::to_string(n) + "</Id></LiquidTank>";
    }
    body += "<LiquidTank><Id>T0</Id><IsPresent>true</IsPresent></LiquidTank></LiquidTanks>";
    {
        // The capture is limited to errors and to this block; any error would mean that the list
        // was cut or a tank refused.
        LogCapture errors(kLogError);
        ASSERT_EQ(read(document(body)), 0);
        EXPECT_EQ(errors.take().size(), 0u);
    }
    const auto all = tanks();
    ASSERT_EQ(all.size(), static_cast<size_t>(kTanks));
    EXPECT_EQ(all.front()->getId(), "T0");
    EXPECT_EQ(all.back()->getId(), "T" + std::to_string(kTanks - 1));
    // The repeat was not announced, as its id was already known.
    EXPECT_EQ(tanksAdded_.ids.size(), static_cast<size_t>(kTanks));
    // The repeat wrote the first tank.
    IPrinterMaintenanceStatus::ILiquidTankSnapshot* first = all.front()->getSnapshot();
    // Only the repeat carries IsPresent, so true here means that it was written into the existing
    // element.
    EXPECT_TRUE(first->getIsPresent());
    all.front()->deleteSnapshot(first);
}

TEST_F(MaintenanceReaderTest, DocumentsWithoutElements) {
    LogCapture log;
    // Not quite an empty document, as the wrapper still has its cleaning kit. A document without
    // known elements is a success; only a missing root is a failed read.
    EXPECT_EQ(read(document("")), 0);
    EXPECT_TRUE(tanks().empty() && wastes().empty());
    EXPECT_EQ(retrieval_.updatePrinterMaintenance_20(nullptr), qmowsRetrieval::ReadFailed);
    LogCapture::flushPending();
    EXPECT_TRUE(log.contains("Error: WS didn't return printer maintenance object!"));
}

// The eight kinds, each with the printer's list of it.
struct Kind {
    const char* collection;
    const char* element;
    const char* list;  // in the warning
    // A plain function pointer, which the lambdas of the table convert to because they capture
    // nothing.
    size_t (*count)(Tolvane::Printer& printer);
    // Wipers are named by an enumeration: a numeric id is asserted and
    // skipped (their list never grows past the names).
    bool named = false;
};

// Element is deduced from the getter passed in, so one function serves all the kinds although each
// has its own element type.
template <class Element>
size_t countOf(Tolvane::Printer& printer, void (Tolvane::Printer::*get)(std::vector<Element*>&)) {
    std::vector<Element*> out;
    (printer.*get)(out);
    return out.size();
}

// One row per kind; both cap tests loop over it, and the reply test also takes its number of
// shares from it. Only the wiper row sets the last field.
const Kind kKinds[] = {
    {"WasteCollectors", "WasteCollector", "waste collectors",
     [](Tolvane::Printer& p) { return countOf(p, &Tolvane::Printer::getWasteCollectors); }},
    {"LiquidTanks", "LiquidTank", "liquid tanks",
     [](Tolvane::Printer& p) { return countOf(p, &Tolvane::Printer::getLiquidTanks); }},
    {"MaintenanceCartridges", "MaintenanceCartridge", "maintenance cartridges",
     [](Tolvane::Printer& p) { return countOf(p, &Tolvane::Printer::getCartridges); }},
    {"PreventiveMaintenanceKits", "PreventiveMaintenanceKit", "preventive maintenance kits",
     [](Tolvane::Printer& p) { return countOf(p, &Tolvane::Printer::getPreventiveKits); }},
    {"PrintheadWipers", "PrintheadWiper", "printhead wipers",
     [](Tolvane::Printer& p) { return countOf(p, &Tolvane::Printer::getPrintheadWipers); }, true},
    {"Filters", "Filter", "filters",
     [](Tolvane::Printer& p) { return countOf(p, &Tolvane::Printer::getFilters); }},
    {"CondensateCollectors", "CondensateCollector", "condensate collectors",
     [](Tolvane::Printer& p) { return countOf(p, &Tolvane::Printer::getCondensateCollectors); }},
    {"Airflows", "Airflow", "airflow kits",
     [](Tolvane::Printer& p) { return countOf(p, &Tolvane::Printer::getAirflowsKits); }},
};

// A collection of kind with count elements of ids from 1, at most room bytes.
std::string collection(const Kind& kind, size_t count, size_t room = SIZE_MAX) {
    const std::string open = std::string("<") + kind.collection + ">";
    const std::string close = std::string("</") + kind.collection + ">";
    std::string out = open;
    for (size_t id = 1; id <= count; ++id) {
        const std::string next =
            std::string("<") + kind.element + "><Id>" + std::to_string(id) + "</Id></" + kind.element + ">";
        // The closing tag is counted before an element is added, so the result stays within room.
        // For filters with a room of 60, the first element makes 9 + 27 + 10 = 46 and fits; a
        // second would make 73, so the result has one. The default room sets no limit.
        if (out.size() + next.size() + close.size() > room) {
            break;
        }
        out += next;
    }
    return out + close;
}

// A retrieval and a printer model of their own.
struct MaintenanceModel {
    // No subscribers are set here, as the cap tests look only at the size of the lists and at the
    // log.
    MaintenanceModel()
        : retrieval("127.0.0.1", 1000000, 8080, true), printer("mt", &retrieval, retrieval.getGetters()) {}
    int read(const std::string& text) { return readInto(retrieval, text); }
    // Declared before printer, which is built with its address and destroyed first.
    qmowsRetrieval retrieval;
    Tolvane::Printer printer;
};

// Each kind's list cap: a read keeps the first kMaxElements elements of a
// kind and leaves the rest out with one warning; at the cap it leaves
// nothing out and says nothing.
TEST(MaintenanceListCap, TheCapOfEachKindAndOnePastIt) {
    constexpr size_t kCap = Tolvane::ListCap::kMaxElements;
    for (const Kind& kind : kKinds) {
        // The two sides of the limit: exactly at the cap, and one element more.
        for (const size_t count : {kCap, kCap + 1}) {
            SCOPED_TRACE(std::string(kind.list) + " " + std::to_string(count));
            // A new model for each case, since elements stay in a model between reads and would
            // add to the next count.
            MaintenanceModel model;
            CountingLogSink warnings("more than 10000 elements", kLogWarning);
            EXPECT_EQ(model.read(document(collection(kind, count))), 0);
            // Each wiper is refused for its numeric id, so that list stays empty; the warning is
            // still expected, because the cap applies to the elements of the document.
            EXPECT_EQ(kind.count(model.printer), kind.named ? 0 : kCap);
            // One warning: its line, and the log's "(WARNING)" echo of it.
            const std::string warning = std::string("Warning: ") + kind.list +
                                        ": more than 10000 elements, those past them are left out.";
            EXPECT_EQ(warnings.count(warning), count > kCap ? 2u : 0u);
            // The same number for the general text as for this kind's own line shows that no other
            // kind gave a warning.
            EXPECT_EQ(warnings.count("more than 10000 elements"), count > kCap ? 2u : 0u);
        }
    }
}

// The worst reply at the reply limit, every kind as long as the parser
// takes it, costs the client at most 256 MB at its peak and leaves each
// list at the cap.
TEST(MaintenanceListCap, AReplyAtTheLimitCostsAtMostItsBound) {
    constexpr size_t kLimit = SoapSession::kMaxReply;
    constexpr size_t kKindCount = sizeof(kKinds) / sizeof(kKinds[0]);
    std::string body;
    for (size_t k = 0; k < kKindCount; ++k) {
        // The room still free is shared evenly among the kinds still to come, so what a short
        // collection leaves over goes to the later ones. The 1024 bytes kept back are for the
        // wrapper that document() adds. With 8000 free, the first of eight gets 1000; if it uses
        // 600, the next gets 7400 / 7 = 1057.
        const size_t room = (kLimit - 1024 - body.size()) / (kKindCount - k);
        body += collection(kKinds[k], SoapSession::kMaxOccurs, room);
    }
    const std::string text = document(body);
    // The text must fill at least 31/32 of the limit, or the memory figure would not describe a
    // reply of full size.
    ASSERT_GT(text.size(), kLimit - kLimit / 32);
    ASSERT_LE(text.size(), kLimit);
    MaintenanceModel model;
    CountingLogSink warnings("more than 10000 elements", kLogWarning);
    // The peak is a high-water mark, so without a reset it could still show an earlier test. It is
    // reset after the text and the model exist, which leaves only the cost of the read in the
    // growth measured.
    ASSERT_TRUE(PeakResident::reset());
    const long before = PeakResident::kilobytes();
    EXPECT_EQ(model.read(text), 0);
    const long growthKb = PeakResident::kilobytes() - before;
    // The figures are in kilobytes, so 256 * 1024 is 256 MB; the factor in front scales the bound.
    EXPECT_LT(growthKb, PeakResident::kPerSmallBlockByte * 256L * 1024)
        << "peak resident size grew by " << growthKb << " kB";
    for (const Kind& kind : kKinds) {
        EXPECT_EQ(kind.count(model.printer), kind.named ? 0 : Tolvane::ListCap::kMaxElements) << kind.list;
    }
    // Two lines for each of the kinds, the line and its echo: every kind went past the cap, wipers
    // included, and each warned once.
    EXPECT_EQ(warnings.count("more than 10000 elements"), 2 * kKindCount);
}

}  // namespace
