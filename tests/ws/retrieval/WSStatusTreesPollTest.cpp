// The ink, printhead, maintenance and printer-settings trees as a
// second-generation poll reads them from the fake printer's fixtures: each
// enabled tree is requested when its revision changed and not again until
// it changes; the settings tree only once its flag is set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer/ink/SlotGroupImpl.h"
#include "printer/ink/SlotImpl.h"
#include "printer/ink/SlotPHImpl.h"
#include "printer/root/Printer.h"
#include "ws/support/WsRetrievalTestSupport.h"

namespace {

// Runs three polls against one scripted printer and compares the requests each one sends, in
// order, with the trees that should be due. The discovery replies carry revisions 1, 1 and 2, so
// the polls stand for a first read, an unchanged printer and a changed one. What the first two
// polls read is checked through the printer model built on the retrieval. The steps depend on each
// other, since each poll uses up one discovery reply and builds on the revisions already read.
class StatusTreesPollTest : public RetrievalTest {};

TEST_F(StatusTreesPollTest, EachTreeIsReadWhenItsRevisionChanges) {
    // One number serves all four nodes, so a step from 1 to 2 makes every enabled tree due at
    // once.
    auto nodes = [](int mod) {
        return discovery2({{"InkSystem", "/ink", mod},
                           {"PrintheadsStatus", "/ph", mod},
                           {"PrinterMaintenance", "/pm", mod},
                           {"PrinterSettings", "/ps", mod}});
    };
    auto file = [](const char* key, const char* name) {
        return route(key, std::string("{\"file\": \"") + name + "\"}");
    };
    startPrinter(script(bodies(kDiscoveryRoute, {nodes(1), nodes(1), nodes(2)}) + "," +
                        file("GET /ink", "inksystem2.xml") + "," + file("GET /ph", "printheads2.xml") + "," +
                        file("GET /pm", "maintenance2.xml") + "," + file("GET /ps", "printersettings2.xml")));
    // The mask leaves out the settings tree, although discovery lists it from the first poll.
    qmowsRetrieval& retrieval = makeRetrieval(
        qmowsRetrieval::MaskInkSystem | qmowsRetrieval::MaskPrintheads | qmowsRetrieval::MaskMaintenance,
        true);
    Tolvane::Printer printer("trees", &retrieval, retrieval.getGetters());

    LogCapture log;
    retrieval.update(true);
    EXPECT_EQ(requestsFrom(), (std::vector<std::string>{kDiscoveryGet, "GET /ink", "GET /ph", "GET /pm"}))
        << "the settings tree stays unread while its flag is unset";
    // A missing slot ends the test here, before the next line dereferences it.
    ASSERT_NE(printer.getSlot(20), nullptr);
    EXPECT_EQ(printer.getSlot(20)->getSlotSnapshot(0)->supply().level, Volume(100, 0));
    EXPECT_EQ(printer.getSlotGroup(2)->getColorValue().value, ITolvane::ColorMagenta);
    ASSERT_NE(printer.getSlotPH(1), nullptr);
    EXPECT_EQ(printer.getSlotPH(1)->getPrintheadSnapshot(0)->printhead().inkConsumption, 1500000000);
    std::vector<Tolvane::IPrinterMaintenanceStatus::ILiquidTankElement*> tanks;
    printer.getLiquidTanks(tanks);
    std::vector<Tolvane::IPrinterMaintenanceStatus::IWasteCollectorElement*> wastes;
    printer.getWasteCollectors(wastes);
    EXPECT_EQ(tanks.size() + wastes.size(), 2u);
    // Pending log lines are flushed first, otherwise the zero count could miss a late one.
    LogCapture::flushPending();
    EXPECT_EQ(log.count("(ASSERT) "), 0u);

    // Same revisions: only the newly enabled settings tree is requested.
    retrieval.setPrinterSettingsEnabled(true);
    // The mark limits the comparison to requests sent after this point.
    size_t mark = requestCount();
    retrieval.update(false);
    EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet, "GET /ps"}));
    // The snapshot is handed back through deleteSnapshot once read.
    auto* settings = printer.printerSettings().getSnapshot();
    EXPECT_EQ(settings->getPrintingQuality()->getExtraPasses().value, ExtraPassesOn);
    printer.printerSettings().deleteSnapshot(settings);

    // Revision 2 differs from the 1 read before, and the settings flag is still set, so all four
    // trees follow discovery.
    mark = requestCount();
    retrieval.update(false);
    EXPECT_EQ(requestsFrom(mark),
              (std::vector<std::string>{kDiscoveryGet, "GET /ink", "GET /ph", "GET /pm", "GET /ps"}));
}

}  // namespace
