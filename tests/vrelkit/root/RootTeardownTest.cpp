// Tearing down: a client printhead slot or wiper destroyed with subscribers
// leaves nothing registered at its core element, so a later core change
// reaches nobody; a root with subscribers on every kind, destroyed after
// its writer stopped, leaves no core reference behind.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "printer/core/CoreLog.h"
#include "support/LogCapture.h"
#include "vrelkit/PrinterVrel/ink/PrintheadSlotVrelImpl.h"
#include "vrelkit/PrinterVrel/maintenance/PrintheadWiperVrel.h"
#include "vrelkit/root/RootRig.h"

namespace {

// One subscriber for every kind used here, adding all callbacks into a single total. The counter
// is a plain int, so a test that notifies from another thread has to join that thread before
// reading it.
struct Calls final : IPrintheadsSystemVrel::IPrintheadSlot::IPrintheadStatusSubscriber,
                     IPrinterMaintenanceStatusVrel::IPrintheadWiper::IStatusSubscriber,
                     IIdentificationVrel::IStatusSubscriber,
                     IMediaSystemStatusVrel::IStatusSubscriber {
    void onStatusChange(IPrintheadsSystemVrel::IPrintheadSlotSnapshot* /*s*/) override { ++calls; }
    void onStatusChange(IPrinterMaintenanceStatusVrel::IPrintheadWiperSnapshot* /*s*/) override { ++calls; }
    void onStatusChange(IIdentificationVrel* /*s*/) override { ++calls; }
    void onDrawerStatusChange(IMediaSystemStatusVrel::IDrawerSnapshot* /*s*/) override { ++calls; }
    void onInputStatusChange(IMediaSystemStatusVrel::IInputDeviceSnapshot* /*s*/) override { ++calls; }
    void onOutputStatusChange(IMediaSystemStatusVrel::IOutputDeviceSnapshot* /*s*/) override { ++calls; }
    void onCuttingDeviceStatusChange(IMediaSystemStatusVrel::ICuttingDeviceSnapshot* /*s*/) override {
        ++calls;
    }
    int calls = 0;
};

TEST(RootTeardownTest, ADestroyedPrintheadSlotLeavesNoRegistrationAtItsCore) {
    Tolvane::SlotPHImpl core;
    core.setId(1);
    // The count before any client object exists. It is read from whichever core snapshot is
    // current, so the comparison at the end still holds after the writes in between have renewed
    // the reading.
    const uint32_t baseline = RootRig::references(core);
    Calls a;
    Calls b;
    {
        // The core and both subscribers are declared outside this scope and outlive the client
        // slot, so its destructor alone has to undo the two registrations.
        Tolvane::PrintheadSlotVrelImpl slot(&core);
        ASSERT_TRUE(slot.subscribe(&a));
        ASSERT_TRUE(slot.subscribe(&b));
        // One notification reaches both subscribers, 1 + 1 = 2. The later write uses other bits,
        // so it is again a real change of the reading.
        RootRig::writePrinthead(core, 0x45);
        EXPECT_EQ(a.calls + b.calls, 2);
    }
    // Capturing begins after the client slot is gone, so the log check covers the second write and
    // nothing from the set-up.
    LogCapture capture;
    RootRig::writePrinthead(core, 0x1);
    EXPECT_EQ(a.calls + b.calls, 2);
    EXPECT_EQ(RootRig::references(core), baseline);
    // Lines still pending have to reach the capture first, or not finding the text would prove
    // nothing.
    LogCapture::flushPending();
    EXPECT_FALSE(capture.contains("still references"));
}

TEST(RootTeardownTest, ADestroyedWiperLeavesNoRegistrationAtItsCore) {
    Tolvane::PrintheadWiperImpl core;
    const uint32_t baseline = RootRig::references(&core);
    Calls a;
    {
        Tolvane::PrintheadWiperVrel wiper(&core);
        ASSERT_TRUE(wiper.subscribe(&a));
        // Notifying without writing a new reading is enough to call the subscriber once.
        core.notifySubscribers();
        EXPECT_EQ(a.calls, 1);
    }
    core.notifySubscribers();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(RootRig::references(&core), baseline);
}

TEST(RootTeardownTest, ARootWithSubscribersOnEveryKindEndsWithoutHeldReferences) {
    // Held by pointer so the whole root can be destroyed at a chosen point, while the subscribers
    // it still knows are alive.
    auto rig = std::make_unique<RootRig>();
    Calls calls;
    {
        LogCapture quiet(kLogError);
        Tolvane::SlotPHImpl* slot = rig->addPrintheadSlot(1);
        rig->writeWiper(1, 0.0f);
        Tolvane::DrawerImpl* drawer = rig->updater.inputDevices->addDrawer(1, 1, "Drawer1");
        rig->updater.inputDevices->addInputDevice(OptionalEnum<IMediaSystemTypes::InputId>(true, 1), "roll1",
                                                  OptionalEnum<IMediaSystemTypes::InputType>(true, 0),
                                                  OptionalEnum<IMediaSystemTypes::InstallationType>(true, 1),
                                                  drawer);
        rig->updater.outputDevices->addOutputDevice(
            OptionalEnum<IMediaSystemTypes::OutputId>(true, 1), "out1",
            OptionalEnum<IMediaSystemTypes::OutputDeviceType>(true, 1),
            OptionalEnum<IMediaSystemTypes::InstallationType>(true, 1));
        rig->root.initInputDeviceCollection();
        rig->root.initOutputDeviceCollection();
        // The device handed out here is kept across a second initOutputDeviceCollection and
        // subscribed to afterwards, so teardown has to cope with a device of the earlier
        // collection as well as one of the current collection.
        std::vector<IMediaSystemStatusVrel::IOutputDevice*> retired;
        rig->root.getOutputDevices(retired);
        rig->root.initOutputDeviceCollection();
        std::vector<IMediaSystemStatusVrel::IOutputDevice*> outputs;
        rig->root.getOutputDevices(outputs);
        std::vector<IMediaSystemStatusVrel::IInputDevice*> inputs;
        rig->root.getInputDevices(inputs);
        // The sizes are asserted because the next lines index element 0.
        ASSERT_EQ(retired.size(), 1u);
        ASSERT_EQ(outputs.size(), 1u);
        ASSERT_EQ(inputs.size(), 1u);
        ASSERT_TRUE(retired[0]->subscribe(&calls));
        ASSERT_TRUE(outputs[0]->subscribe(&calls));
        ASSERT_TRUE(inputs[0]->subscribe(&calls));
        rig->root.printheads().initSlots();

        ASSERT_TRUE(rig->clientSlot(1)->subscribe(&calls));
        ASSERT_TRUE(rig->clientWiper(0)->subscribe(&calls));
        // Calls derives from several subscriber interfaces, so the cast picks the identification
        // one.
        ASSERT_TRUE(rig->root.subscribe(static_cast<IIdentificationVrel::IStatusSubscriber*>(&calls)));
        std::vector<IMediaSystemStatusVrel::IDrawer*> drawers;
        rig->root.getDrawers(drawers);
        ASSERT_EQ(drawers.size(), 1u);
        ASSERT_TRUE(drawers[0]->subscribe(&calls));

        // One change for each of three kinds: printhead status, wiper capacity from 0.0 to 1.0,
        // and model name. That makes 3 calls; the media devices and the drawer are subscribed but
        // not written.
        std::thread writer([&] {
            RootRig::writePrinthead(*slot, 0x45);
            rig->writeWiper(1, 1.0f);
            rig->writeModelName("Model 1");
        });
        // The join makes the plain counter readable and ensures that no write is running when the
        // root is destroyed.
        writer.join();
        EXPECT_EQ(calls.calls, 3);
    }
    LogCapture capture;
    // Nothing was unsubscribed beforehand, so destruction itself has to release every registration
    // and snapshot reference.
    rig.reset();
    LogCapture::flushPending();
    EXPECT_FALSE(capture.contains("SnapshotManager"));
    EXPECT_FALSE(capture.contains("ASSERT"));
}

}  // namespace
