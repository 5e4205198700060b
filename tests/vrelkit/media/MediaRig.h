// A real core printer with one drawer holding one roll, a cutting device
// with two modules and a folder with two outbins, the client elements over
// them, and the core reference counts the tests compare with a baseline.
#ifndef ZVTL_TESTS_VRELKIT_MEDIA_MEDIARIG_H
#define ZVTL_TESTS_VRELKIT_MEDIA_MEDIARIG_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "printer/media/CuttingDeviceImpl.h"
#include "printer/media/DrawerImpl.h"
#include "printer/media/InputDeviceImpl.h"
#include "printer/media/OutbinImpl.h"
#include "printer/media/OutputDeviceImpl.h"
#include "printer/root/Printer.h"
#include "support/RecordingPrinterUpdater.h"
#include "vrelkit/PrinterVrel/media/CuttingDeviceVrelImpl.h"
#include "vrelkit/PrinterVrel/media/DrawerVrelImpl.h"
#include "vrelkit/PrinterVrel/media/InputDeviceVrelImpl.h"
#include "vrelkit/PrinterVrel/media/OutputDeviceVrelImpl.h"

// Sets up a core printer with its media devices and puts client elements on top, so that tests can
// act through the client side and watch the core side. MediaCore owns the updater and the printer
// and keeps the devices as raw pointers got from the printer. Its counting methods look at the
// core snapshots and hand back each reference they take, so counting does not change the next
// count. MediaRig adds the client elements by inheritance, which fixes the order of construction
// and destruction.
class MediaRigUpdater final : public RecordingPrinterUpdater<> {};

// The order of the members matters: printer takes the address of updater, and the device pointers
// come from calls on printer. A member moved above one it uses would read an object that is not
// yet constructed.
struct MediaCore {
    MediaRigUpdater updater;
    Tolvane::Printer printer{"P", &updater, Tolvane::PrinterGetters{}};
    Tolvane::DrawerImpl* drawer = printer.addDrawer(1, 2, "Drawer1");
    // The roll is tied to its drawer by the last argument, so drawer has to be initialised first.
    Tolvane::InputDeviceImpl* roll =
        printer.addInputDevice(OptionalEnum<IMediaSystemTypes::InputId>(true, 3), "roll1",
                               OptionalEnum<IMediaSystemTypes::InputType>(true, 0),
                               OptionalEnum<IMediaSystemTypes::InstallationType>(true, 1), drawer);
    Tolvane::CuttingDeviceImpl* cutter = makeCutter();
    Tolvane::OutputDeviceImpl* folder = makeOutput(8, 3);
    Tolvane::OutputDeviceImpl* stacker = makeOutput(2, 1);

    Tolvane::CuttingDeviceImpl* makeCutter() {
        // The limits are fractional and one is negative: 0.5 at 600 per inch is about 21.2
        // microns, so whole numbers cannot hold them exactly.
        CuttingDevicePhysicalLimits limits{Length(25400.0, 12.7), Length(600.0, 0.5), Length(600.0, -0.5)};
        Tolvane::CuttingDeviceImpl* c = printer.addCuttingDevice(
            OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier>(true, 0),
            OptionalEnum<IMediaSystemStatus::CuttingDeviceType>(true, 0), "cutter", limits);
        // The braces evaluate from left to right, so module 0 is created before module 1.
        c->setCutterModules({c->addCutterModule(OptionalEnum<CutterModuleIdentifier>(true, 0)),
                             c->addCutterModule(OptionalEnum<CutterModuleIdentifier>(true, 1))});
        return c;
    }
    Tolvane::OutputDeviceImpl* makeOutput(int32_t id, int32_t type) {
        Tolvane::OutputDeviceImpl* o = printer.addOutputDevice(
            OptionalEnum<IMediaSystemTypes::OutputId>(true, id), "out" + std::to_string(id),
            OptionalEnum<IMediaSystemTypes::OutputDeviceType>(true, type),
            OptionalEnum<IMediaSystemTypes::InstallationType>(true, 1));
        o->addOutbin("bin1", OptionalEnum<IMediaSystemTypes::OutbinId>(true, 2),
                     OptionalEnum<IMediaSystemTypes::InstallationType>(true, 1));
        o->addOutbin("bin2", OptionalEnum<IMediaSystemTypes::OutbinId>(true, 3),
                     OptionalEnum<IMediaSystemTypes::InstallationType>(true, 1));
        // The refresh comes after both outbins are added, because an earlier one could not take
        // them in.
        o->acquireSnapshot(0)->refreshOutbinSnapshots();
        return o;
    }

    // References others hold on each core snapshot, summed over the
    // element's snapshots (device, media supply, modules, outbins).
    uint32_t rollReferences() {
        // Asking for 0 added references reaches the snapshot without holding it, which is why s is
        // not given back.
        auto* s = roll->addSnapshotReferences(0);
        auto* supply =
            static_cast<Tolvane::InputDeviceImpl::MediaSupplySnapshotImpl*>(s->getMediaSupplySnapshot());
        // The supply snapshot was just taken by this method, so its own reference is subtracted:
        // counts of 2 and 3 give 2 + 3 - 1 = 4. The counts are read before the supply snapshot is
        // given back.
        const uint32_t n = s->referenceCount() + supply->referenceCount() - 1;
        s->deleteMediaSupplySnapshot(supply);
        return n;
    }
    uint32_t drawerReferences() { return drawer->addSnapshotReferences(0)->referenceCount(); }
    uint32_t cutterReferences() {
        uint32_t n = cutter->addSnapshotReferences(0)->referenceCount();
        for (IMediaSystemStatus::ICutterModule* m : cutter->getCutterModules()) {
            // getSnapshot takes one reference for this loop, so 1 comes off for each module.
            // Without the deleteSnapshot below, each count would raise the next one.
            auto* s = static_cast<Tolvane::CuttingDeviceImpl::CutterModuleSnapshotImpl*>(m->getSnapshot());
            n += s->referenceCount() - 1;
            m->deleteSnapshot(s);
        }
        return n;
    }
    uint32_t folderReferences() {
        uint32_t n = folder->acquireSnapshot(0)->referenceCount();
        std::vector<IMediaSystemStatus::IOutbin*> outbins;
        folder->getOutbins(outbins);
        for (IMediaSystemStatus::IOutbin* outbin : outbins) {
            // Called without an argument, acquireSnapshot does take a reference, unlike the call
            // with 0 on the device, so it is subtracted and then returned through the outbin.
            auto* s = static_cast<Tolvane::OutbinImpl*>(outbin)->acquireSnapshot();
            n += s->referenceCount() - 1;
            outbin->deleteSnapshot(s);
        }
        return n;
    }
};

// The client elements over the core ones; destroyed before the core.
struct MediaRig : MediaCore {
    // The base MediaCore is complete before these members are built, so the core pointers passed
    // here are already set.
    Tolvane::InputDeviceVrelImpl input{roll, nullptr};
    Tolvane::DrawerVrelImpl drawerVrel{drawer};
    Tolvane::CuttingDeviceVrelImpl cutterVrel{cutter};
    Tolvane::OutputDeviceVrelImpl folderVrel{folder};
    Tolvane::OutputDeviceVrelImpl stackerVrel{stacker};
};

#endif
