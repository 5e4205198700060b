// The client ink slot and input device over the web-service back-end: the
// fake printer serves the media-system and ink-system fixtures, then a
// revision with one slot's level and one roll's remaining length changed.
// Each change reaches its client subscriber exactly once, in client units;
// a poll without a new revision reaches nobody.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "printer/root/Printer.h"
#include "support/FixtureDocument.h"
#include "support/LogCapture.h"
#include "vrelkit/PrinterVrel/ink/InkSystemStatusVrelImpl.h"
#include "vrelkit/PrinterVrel/media/InputDeviceVrelImpl.h"
#include "vrelkit/ink/InkRig.h"
#include "vrelkit/media/ClientMediaSubscriber.h"
#include "ws/support/WsRetrievalTestSupport.h"

namespace {

// text with its first "from" replaced by "to"; the test fails when absent.
std::string changed(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A fixture as one line: the fake printer's script carries it as a JSON text.
std::string fixtureLine(const std::string& name) {
    std::string text = fixtureDocument(name);
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

class MediaInkEndToEndTest : public FakePrinterTest {
protected:
    void TearDown() override {
        input_.reset();
        ink_.reset();
        retrieval_.reset();
        printer_model_.reset();
        FakePrinterTest::TearDown();
    }

    std::unique_ptr<qmowsRetrieval> retrieval_;
    std::unique_ptr<Tolvane::Printer> printer_model_;
    std::unique_ptr<Tolvane::InkSystemStatusVrelImpl> ink_;
    std::unique_ptr<Tolvane::InputDeviceVrelImpl> input_;
};

TEST_F(MediaInkEndToEndTest, AChangedLevelAndLengthReachTheirSubscribersOnce) {
    const std::string media = fixtureLine("mediasystem2.xml");
    const std::string ink = fixtureLine("inksystem2.xml");
    LogCapture quiet;  // the back-end's log stays off standard output
    ASSERT_FALSE(media.empty());
    ASSERT_FALSE(ink.empty());
    const std::string lengthBefore =
        "<tlws:Value>45</tlws:Value><tlws:Unit>m</tlws:Unit></tlws:RemainingLength>";
    const std::string levelBefore = "<tlws:Level><tlws:Value>100</tlws:Value>";
    const auto trees = [](int revision) {
        return discovery2({{"MediaSystem", "/ms", revision}, {"InkSystem", "/ink", revision}});
    };
    startPrinter(script(
        bodies(kDiscoveryRoute, {trees(1), trees(2)}) + "," +
        bodies(
            "GET /ms",
            {media, changed(media, lengthBefore,
                            "<tlws:Value>30</tlws:Value><tlws:Unit>m</tlws:Unit></tlws:RemainingLength>")}) +
        "," +
        bodies("GET /ink", {ink, changed(ink, levelBefore, "<tlws:Level><tlws:Value>60</tlws:Value>")}) +
        "," + route(kWakePost, R"({"status": 200, "body": ""})")));
    retrieval_.reset(new qmowsRetrieval(address(), 2000000, 8080, false));
    retrieval_->applyTreeMask(qmowsRetrieval::MaskMediaSystem | qmowsRetrieval::MaskInkSystem);
    retrieval_->session().setWakeTiming({20, 2000, 20});
    retrieval_->setFirstContactWakeTimeout(3000);
    printer_model_ =
        std::make_unique<Tolvane::Printer>(address(), retrieval_.get(), retrieval_->getGetters());
    retrieval_->update(true);

    // After the first read: the ink lists and one input device, as the
    // client root's builders will make them.
    ink_ = std::make_unique<Tolvane::InkSystemStatusVrelImpl>(printer_model_.get());
    ink_->initSlots();
    ink_->initSlotGroups();
    std::vector<IInkSystemStatusVrel::ISlot*> slots;
    ink_->getSlots(slots);
    ASSERT_EQ(slots.size(), 1u);
    std::vector<IMediaSystemStatus::IInputDevice*> devices;
    printer_model_->getInputDevices(devices);
    ASSERT_EQ(devices.size(), 1u);
    input_ = std::make_unique<Tolvane::InputDeviceVrelImpl>(devices[0], nullptr);

    SlotLevelSubscriber levels;
    ASSERT_TRUE(slots[0]->subscribe(&levels));
    ClientMediaSubscriber media_subscriber;
    std::vector<double> lengths;
    media_subscriber.onInput = [&](IMediaSystemStatusVrel::IInputDeviceSnapshot* s) {
        auto* supply = s->getMediaSupplySnapshot();
        lengths.push_back(supply->getLength());
        s->deleteMediaSupplySnapshot(supply);
    };
    ASSERT_TRUE(input_->subscribe(&media_subscriber));
    IMediaSystemStatusVrel::IInputDeviceSnapshot* before = input_->getSnapshot();
    auto* supplyBefore = before->getMediaSupplySnapshot();
    EXPECT_EQ(supplyBefore->getLength(), 45000000.0);
    before->deleteMediaSupplySnapshot(supplyBefore);
    input_->deleteSnapshot(before);

    retrieval_->update(false);
    EXPECT_EQ(levels.levels(), (std::vector<int64_t>{60000000000})) << "60 cc in picolitres";
    EXPECT_EQ(media_subscriber.kinds(), (std::vector<std::string>{"input"}));
    EXPECT_EQ(lengths, (std::vector<double>{30000000.0})) << "30 m in microns";

    retrieval_->update(false);
    EXPECT_EQ(levels.levels().size(), 1u) << "no new revision, no call";
    EXPECT_EQ(media_subscriber.kinds().size(), 1u);

    slots[0]->unsubscribe(&levels);
    input_->unsubscribe(&media_subscriber);
}

}  // namespace
