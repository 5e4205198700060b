// Shared pieces of the REST retrieval's tests: a printer model to write into,
// JSON documents from inline text, readers of the values a back-end wrote,
// and subscribers that count notifications.
#ifndef ZVTL_TESTS_RLX_RLXMODELSUPPORT_H
#define ZVTL_TESTS_RLX_RLXMODELSUPPORT_H

#include <rapidjson/document.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "printer/core/CoreLog.h"
#include "printer/ink/SlotGroupImpl.h"
#include "printer/ink/SlotImpl.h"
#include "printer/ink/SlotPHImpl.h"
#include "printer/media/InputDeviceImpl.h"
#include "printer/root/Printer.h"
#include "support/RecordingPrinterUpdater.h"

namespace rlxtest {

// A printer model; its setters are the printer itself.
struct Model {
    // Declared before printer, which is built with its address: members are initialised in this
    // order and destroyed in the opposite one, so the updater is there for the printer's whole
    // life.
    RecordingPrinterUpdater<> updater;
    std::unique_ptr<Tolvane::Printer> printer =
        std::make_unique<Tolvane::Printer>("P", &updater, Tolvane::PrinterGetters{});
};

// A core-log line of printer as the capture holds it (without its echo).
inline std::string core(const std::string& printer, const std::string& text) {
    // The column comes from formatPrinterColumn, so tests give the bare name and do not spell out
    // the layout of the line.
    return "(Core  )" + formatPrinterColumn(printer) + text;
}

// The values of a RapidJSON document live in its own allocator and the document cannot be copied,
// hence the pointer: keep it for as long as a value from it is in use. A parse error is not
// reported here; the caller gets a document whose root is null.
inline std::unique_ptr<rapidjson::Document> json(const std::string& text) {
    auto document = std::make_unique<rapidjson::Document>();
    document->Parse(text.c_str());
    return document;
}

// The current supply snapshot's values of an ink slot, copied.
struct SupplyValues {
    bool present = false;
    std::string color;
    std::string statusCode, brand, order, part, serial;
    Volume capacity, level;
    // Starts at -1.0, which sets a struct that was never filled apart from a supply at 0 percent.
    double percent = -1.0;
    uint32_t manufactured = 0, expiration = 0, install = 0;
    bool warranty = false;
};

// Copies everything into plain values so that a test can compare them without holding a snapshot.
// The supply snapshot belongs to the slot snapshot, so it is given back first and the slot
// snapshot after it.
inline SupplyValues supplyOf(IInkSystemStatus::ISlot* slot) {
    SupplyValues v;
    v.color = slot->getColor();
    IInkSystemStatus::ISlotSnapshot* snapshot = slot->getSnapshot();
    v.present = snapshot->getPresent();
    // Fetched whether or not the slot reports a supply as present, so look at present before
    // trusting the other values.
    IInkSystemStatus::ISupplySnapshot* s = snapshot->getInkSupplySnapshot();
    v.statusCode = s->getStatusCode();
    v.brand = s->getBrand();
    v.order = s->getOrder();
    v.part = s->getPart();
    v.serial = s->getSerial();
    v.capacity = s->getCapacity();
    v.level = s->getLevel();
    v.percent = s->getPercentLevel();
    v.manufactured = s->getManufactured();
    v.expiration = s->getExpiration();
    v.install = s->getInstall();
    v.warranty = s->getInWarranty();
    snapshot->deleteInkSupplySnapshot(s);
    slot->deleteSnapshot(snapshot);
    return v;
}

// The percent level of a slot group, read through the same two nested snapshots as supplyOf and
// given back in the same order, inner before outer.
inline double groupPercent(IInkSystemStatus::ISlotGroup* group) {
    IInkSystemStatus::ISlotGroupSnapshot* snapshot = group->getSnapshot();
    IInkSystemStatus::ISupplyGroupSnapshot* supply = snapshot->getSupplyGroupSnapshot();
    const double percent = supply->getPercentLevel();
    snapshot->deleteSupplyGroupSnapshot(supply);
    group->deleteSnapshot(snapshot);
    return percent;
}

// The current printhead snapshot's values of a printhead slot, copied.
struct PrintheadValues {
    bool present = false;
    std::string severity, part, order, serial, manufacturer;
    uint32_t maxRecovery = 0, lastErrorCode = 0, lastErrorTime = 0, paperJams = 0;
    uint32_t install = 0, warrantyEnd = 0, manufactured = 0;
    bool nonZvInk = false, expiredInk = false;
};

// Works as supplyOf does for a printhead slot: the values are copied while both snapshots are
// held, then the printhead snapshot goes back to the slot snapshot and that one to its slot.
// Nothing in the result points into the model.
inline PrintheadValues printheadOf(IPrintheadsSystem::IPrintheadSlot* slot) {
    PrintheadValues v;
    IPrintheadsSystem::IPrintheadSlotSnapshot* snapshot = slot->getSnapshot();
    v.present = snapshot->getPresent();
    IPrintheadsSystem::IPrintheadSnapshot* p = snapshot->getPrintheadSnapshot();
    v.severity = p->getSeverity();
    v.part = p->getPartNumber();
    v.order = p->getOrderNumber();
    v.serial = p->getSerialNumber();
    v.manufacturer = p->getManufacturer();
    v.maxRecovery = p->getMaxRecoveryLevel();
    v.lastErrorCode = p->getLastErrorCode();
    v.lastErrorTime = p->getLastErrorTimeStamp();
    v.paperJams = p->getPaperJams();
    v.install = p->getInstallDate();
    v.warrantyEnd = p->getWarrantyExpDate();
    v.manufactured = p->getManufacturingDate();
    v.nonZvInk = p->getNonZvInkUsed();
    v.expiredInk = p->getExpiredInkUsed();
    snapshot->deletePrintheadSnapshot(p);
    slot->deleteSnapshot(snapshot);
    return v;
}

// Counts the notifications of every kind of element the REST back-end
// writes, giving each snapshot back.
class CountingSubscriber : public IMediaSystemStatus::IStatusSubscriber,
                           public IInkSystemStatus::ISlot::IStatusSubscriber,
                           public IInkSystemStatus::ISlotGroup::IStatusSubscriber,
                           public IInkSystemStatus::ISlot::ILevelSubscriber,
                           public IInkSystemStatus::ISlotGroup::ILevelSubscriber,
                           public IPrintheadsSystem::IPrintheadSlot::IPrintheadStatusSubscriber,
                           public IIdentification::IStatusSubscriber {
public:
    void onDrawerStatusChange(IMediaSystemStatus::IDrawerSnapshot*) override { ++count; }
    // A snapshot goes back to the device that made it, which the snapshot itself names, so one
    // subscriber can serve many devices. The pointer must not be used after that call.
    void onInputStatusChange(IMediaSystemStatus::IInputDeviceSnapshot* snapshot) override {
        ++count;
        snapshot->getInputDevice()->deleteSnapshot(snapshot);
    }
    void onOutputStatusChange(IMediaSystemStatus::IOutputDeviceSnapshot*) override { ++count; }
    void onCuttingDeviceStatusChange(IMediaSystemStatus::ICuttingDeviceSnapshot*) override { ++count; }
    // The overloads for slots, slot groups and printhead slots differ only in the snapshot type,
    // and each returns its snapshot to the matching owner.
    void onStatusChange(IInkSystemStatus::ISlotSnapshot* snapshot) override {
        ++count;
        snapshot->getSlot()->deleteSnapshot(snapshot);
    }
    void onStatusChange(IInkSystemStatus::ISlotGroupSnapshot* snapshot) override {
        ++count;
        snapshot->getSlotGroup()->deleteSnapshot(snapshot);
    }
    void onStatusChange(IPrintheadsSystem::IPrintheadSlotSnapshot* snapshot) override {
        ++count;
        snapshot->getSlot()->deleteSnapshot(snapshot);
    }
    // Level changes go into the same count as status changes. A subscriber registered for both on
    // one slot would count 2 for an update that triggers both, so expected totals depend on which
    // subscriptions were made.
    void onLevelChange(IInkSystemStatus::ISlotSnapshot* snapshot) override {
        ++count;
        snapshot->getSlot()->deleteSnapshot(snapshot);
    }
    void onLevelChange(IInkSystemStatus::ISlotGroupSnapshot* snapshot) override {
        ++count;
        snapshot->getSlotGroup()->deleteSnapshot(snapshot);
    }
    // Gets the identification object itself and not a snapshot, so there is nothing to give back.
    void onStatusChange(IIdentification*) override { ++count; }

    // One total for all kinds of notification. Atomic because a back-end may notify from its
    // updater thread while the test polls the value, as the end-to-end test does.
    std::atomic<int> count{0};
};

}  // namespace rlxtest

#endif
