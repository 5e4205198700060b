// A client root printer over a real core model, written as a back-end
// writes it: printhead slots through the slot setter the core handed the
// recording updater, identification through its setter, maintenance
// elements through the maintenance update (which announces new elements to
// the root). The reference counts are those others hold on the core's
// current snapshots.
#ifndef ZVTL_TESTS_VRELKIT_ROOT_ROOTRIG_H
#define ZVTL_TESTS_VRELKIT_ROOT_ROOTRIG_H

#include <cstdint>
#include <string>
#include <vector>

#include "printer/ink/SlotPHImpl.h"
#include "printer/maintenance/MaintenanceLog.h"
#include "printer/maintenance/PrintheadWiperImpl.h"
#include "printer/status/IIdentificationSetter.h"
#include "support/RecordingPrinterUpdater.h"
#include "vrelkit/Connection/ConnectionSettings.h"
#include "vrelkit/PrinterVrel/root/PrinterVrelImpl.h"

struct RootRig {
    using WiperKey = Tolvane::IPrinterMaintenanceStatus::IPrintheadWiperSnapshot::Key;

    RecordingUpdater updater;
    Tolvane::PrinterVrelImpl root{ConnectionSettings("printer-1"), &updater, Tolvane::PrinterGetters{}};

    // A new core slot with a first reading (present, colours), registered
    // at the core.
    Tolvane::SlotPHImpl* addPrintheadSlot(uint32_t id, const std::vector<std::string>& colors = {}) {
        auto* slot = new Tolvane::SlotPHImpl();
        slot->setId(id);
        Tolvane::SlotPHImpl::SlotSnapshotPHImpl fresh(slot);
        fresh.present = true;
        fresh.colors = colors;
        slot->writeSnapshot(fresh);
        updater.printheadSlots->addSlotPH(slot);
        return slot;
    }

    // A reading with the given printhead status bits, then the notification.
    static void writePrinthead(Tolvane::SlotPHImpl& slot, uint32_t statusBits,
                               const std::string& serial = "") {
        Tolvane::SlotPHImpl::SlotSnapshotPHImpl fresh(&slot);
        fresh.present = true;
        fresh.printhead().status = PrintheadStatusSet(statusBits);
        fresh.printhead().serialNumber = serial;
        slot.writeSnapshot(fresh);
        slot.notifySubscribers();
    }

    static uint32_t references(Tolvane::SlotPHImpl& slot) {
        return slot.getPrintheadSnapshot(0)->referenceCount();
    }

    // The back-end's write of one wiper; a new one is announced to the root,
    // an existing one whose reading changed notifies.
    Tolvane::IPrinterMaintenanceStatus::IPrintheadWiperElement* writeWiper(
        int32_t id, float remaining, const Distance& totalLength = Distance(),
        int32_t state = Tolvane::IPrinterMaintenanceTypes::WiperStateReady) {
        return Tolvane::updateMaintenanceElement<Tolvane::PrintheadWiperImpl>(
            *updater.printheadWipers,
            WiperKey(true, static_cast<Tolvane::IPrinterMaintenanceTypes::WiperIdentifier>(id)),
            [&](Tolvane::PrintheadWiperSnapshotImpl& fresh) {
                fresh.remainingCapacity = remaining;
                fresh.totalLength = totalLength;
                fresh.state = OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WiperState>(
                    true, static_cast<Tolvane::IPrinterMaintenanceTypes::WiperState>(state));
            },
            announcer<Tolvane::IPrinterMaintenanceStatus::IPrintheadWiperElement>(), dumpWiper, "printer-1");
    }

    static uint32_t references(Tolvane::IPrinterMaintenanceStatus::IPrintheadWiperElement* wiper) {
        auto* impl = static_cast<Tolvane::PrintheadWiperImpl*>(wiper);
        return static_cast<Tolvane::PrintheadWiperSnapshotImpl*>(impl->getSnapshot(0u))->referenceCount();
    }

    // The identification write of a new model name, then its notification.
    void writeModelName(const std::string& name) {
        updater.identification->setModelName(name.c_str());
        updater.identification->notifySubscribers();
    }

    template <class Element>
    Tolvane::ElementAddedSubscriber<Element>* announcer() {
        return &root;
    }

    IPrintheadsSystemVrel::IPrintheadSlot* clientSlot(uint32_t id) {
        root.printheads().initSlots();
        return root.findPrintheadSlot(id);
    }
    IPrinterMaintenanceStatusVrel::IPrintheadWiper* clientWiper(size_t index) {
        std::vector<IPrinterMaintenanceStatusVrel::IPrintheadWiper*> wipers;
        root.getPrintheadWipers(wipers);
        return index < wipers.size() ? wipers[index] : nullptr;
    }
};

#endif
