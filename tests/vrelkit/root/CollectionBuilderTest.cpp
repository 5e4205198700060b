// The root's device collection builders, called as the registry's
// collection callback calls them: input devices with their drawers found
// by name, built once; drawers reported at every call while the printer
// has none; cutting devices refused a second time; output devices rebuilt
// without losing the objects a client still holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RecordingCallback.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"
#include "vrelkit/root/RootRig.h"

namespace {

using BuilderLines = RecordingCallback<40>;

// The helpers write through the setters in the updater, as a back-end would, and the tests then
// call the root's builders by hand. The sink is set after rig is constructed and the recorder
// emptied, so only lines from the test itself are collected.
class CollectionBuilderTest : public ::testing::Test {
protected:
    CollectionBuilderTest() {
        VrelLogSink::set(&BuilderLines::callback, 0);
        BuilderLines::take();
    }
    ~CollectionBuilderTest() override { VrelLogSink::set(nullptr, 0); }

    Tolvane::DrawerImpl* addDrawer(uint32_t id, const std::string& name) {
        return rig.updater.inputDevices->addDrawer(id, id, name);
    }
    // drawer may be null for a device that has none. The name follows from the id, so id 3 gives
    // in3.
    void addInput(int32_t id, Tolvane::DrawerImpl* drawer) {
        rig.updater.inputDevices->addInputDevice(
            OptionalEnum<IMediaSystemTypes::InputId>(true, id), "in" + std::to_string(id),
            OptionalEnum<IMediaSystemTypes::InputType>(true, 0),
            OptionalEnum<IMediaSystemTypes::InstallationType>(true, 1), drawer);
    }
    // Cutter names and identifiers follow the id, so several cutters can be told apart while their
    // limits stay the same.
    void addCutter(int32_t id) {
        CuttingDevicePhysicalLimits limits{Length(25400.0, 12.7), Length(600.0, 0.5), Length(600.0, -0.5)};
        rig.updater.cuttingDevices->addCuttingDevice(
            OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier>(true, id),
            OptionalEnum<IMediaSystemStatus::CuttingDeviceType>(true, 0), "cutter" + std::to_string(id),
            limits);
    }
    void addOutput(int32_t id) {
        rig.updater.outputDevices->addOutputDevice(
            OptionalEnum<IMediaSystemTypes::OutputId>(true, id), "out" + std::to_string(id),
            OptionalEnum<IMediaSystemTypes::OutputDeviceType>(true, 1),
            OptionalEnum<IMediaSystemTypes::InstallationType>(true, 1));
    }

    // The texts of the lines holding fragment, each checked at level 0.
    static std::vector<std::string> linesWith(const std::string& fragment) {
        // take empties the recorder and lines without the fragment are lost, so a test gathers its
        // lines in one call at the end.
        std::vector<std::string> out;
        for (const auto& line : BuilderLines::take()) {
            if (line.second.find(fragment) != std::string::npos) {
                EXPECT_EQ(line.first, 0) << line.second;
                // Cuts off what the sink puts in front of the text. A line with the fragment must
                // also hold this class name, because substr throws when find has no match.
                out.push_back(line.second.substr(line.second.find("PrinterVrelImpl::")));
            }
        }
        return out;
    }

    RootRig rig;
};

// The drawers are crossed on purpose: device 1 sits in Drawer2, device 2 in none and device 3 in
// Drawer1. Pairing devices and drawers by position would fail here.
TEST_F(CollectionBuilderTest, InputDevicesFindTheirDrawerByNameOnce) {
    Tolvane::DrawerImpl* first = addDrawer(1, "Drawer1");
    Tolvane::DrawerImpl* second = addDrawer(2, "Drawer2");
    addInput(1, second);
    addInput(2, nullptr);
    addInput(3, first);

    rig.root.initInputDeviceCollection();
    // The second call must add nothing and write nothing, which the three devices and the single
    // line below confirm.
    rig.root.initInputDeviceCollection();

    std::vector<IMediaSystemStatusVrel::IInputDevice*> devices;
    rig.root.getInputDevices(devices);
    ASSERT_EQ(devices.size(), 3u);
    ASSERT_NE(devices[0]->getDrawer(), nullptr);
    EXPECT_EQ(devices[0]->getDrawer()->getName(), "Drawer2");
    EXPECT_EQ(devices[1]->getDrawer(), nullptr);
    EXPECT_EQ(devices[2]->getDrawer()->getName(), "Drawer1");
    // The test never calls initDrawers, so these two drawers were built on the way by the input
    // device builder.
    std::vector<IMediaSystemStatusVrel::IDrawer*> drawers;
    rig.root.getDrawers(drawers);
    EXPECT_EQ(drawers.size(), 2u);
    EXPECT_EQ(
        linesWith("initInputDeviceCollection"),
        (std::vector<std::string>{
            "PrinterVrelImpl::initInputDeviceCollection, total input devices found 3, vrelkit returned 3"}));
}

TEST_F(CollectionBuilderTest, APrinterWithoutDrawersReportsThemAtEveryCall) {
    addInput(1, nullptr);
    addInput(2, nullptr);
    rig.root.initInputDeviceCollection();
    rig.root.initDrawers();
    // Three lines come out although the test calls initDrawers only once, so building the two
    // input devices reports the missing drawers as well.
    EXPECT_EQ(linesWith("initDrawers"),
              std::vector<std::string>(
                  3, "PrinterVrelImpl::initDrawers, total drawers found 0, vrelkit returned 0"));
}

TEST_F(CollectionBuilderTest, CuttingDevicesAreBuiltOnceAndASecondCallIsReported) {
    addCutter(0);
    addCutter(1);
    rig.root.initCutters();
    std::vector<IMediaSystemStatusVrel::ICuttingDevice*> first;
    rig.root.getCuttingDevices(first);
    // Added between the calls, so a second build that did run would show three cutters. The root
    // must keep the same two objects, and the warning gives 2 as the count.
    addCutter(2);
    rig.root.initCutters();
    std::vector<IMediaSystemStatusVrel::ICuttingDevice*> second;
    rig.root.getCuttingDevices(second);
    EXPECT_EQ(first.size(), 2u);
    // Compares the pointers, so the old objects must still be there and not merely equal in
    // number.
    EXPECT_EQ(second, first);
    EXPECT_EQ(
        linesWith("initCutters"),
        (std::vector<std::string>{"PrinterVrelImpl::initCutters, total cutting devices found 2",
                                  "PrinterVrelImpl::initCutters, WARNING, trying to initialize the cutting "
                                  "devices again, cutters = 2, quitting ..."}));
}

TEST_F(CollectionBuilderTest, OutputDevicesAreRebuiltAndEarlierObjectsStillAnswer) {
    addOutput(1);
    addOutput(2);
    rig.root.initOutputDeviceCollection();
    std::vector<IMediaSystemStatusVrel::IOutputDevice*> first;
    rig.root.getOutputDevices(first);
    // Unlike the cutters, output devices may be built again while first still holds the earlier
    // objects.
    rig.root.initOutputDeviceCollection();
    std::vector<IMediaSystemStatusVrel::IOutputDevice*> second;
    rig.root.getOutputDevices(second);

    ASSERT_EQ(first.size(), 2u);
    // The new list replaces the old one; appending would give 4.
    EXPECT_EQ(second.size(), 2u);
    // The root must keep the earlier objects alive after the rebuild, since first is used from
    // here on and the test does not own what it points to.
    EXPECT_EQ(first[1]->getIdForPrn(), "out2");
    auto* s = first[0]->getSnapshot();
    ASSERT_NE(s, nullptr);
    // The snapshot is returned to the element that gave it, which is also a call on an object from
    // before the rebuild.
    first[0]->deleteSnapshot(s);
    // Each build reports itself, so the same text is expected twice.
    EXPECT_EQ(
        linesWith("initOutputDeviceCollection"),
        std::vector<std::string>(
            2,
            "PrinterVrelImpl::initOutputDeviceCollection, total output devices found 2, vrelkit returned 2"));
}

}  // namespace
