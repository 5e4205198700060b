/*
 * Implements the client's view of a printhead slot by reading core snapshots and converting their
 * values to client types. The slot snapshot creates printhead snapshots and takes them back; every
 * printhead snapshot wraps one core snapshot, which is returned to the core slot snapshot when the
 * client object is deleted.
 */
#include "vrelkit/PrinterVrel/ink/PrintheadSlotVrelImpl.h"

#include "printer/core/ColorText.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"

namespace Tolvane {

// Starts from an invalid value holding ColorUnknownByTLH, which is what remains if fromString does
// not recognise the name.
OptionalEnum<ITolvane::Color> parseColor(const std::string& name) {
    OptionalEnum<ITolvane::Color> color(false, ITolvane::ColorUnknownByTLH);
    ITolvane::fromString(color, name, "");
    return color;
}

// Reads from core at once, so core must not be null; getPrintheadSnapshot checks that before it
// calls this.
PrintheadSlotVrelImpl::PrintheadSnapshotVrelImpl::PrintheadSnapshotVrelImpl(
    IPrintheadsSystemVrel::IPrintheadSlot* owner, IPrintheadsSystem::IPrintheadSnapshot* core)
    : VrelSnapshot(core),
      owner_(owner),
      uuid_(core->getUuid()),
      state_(core->getState()),
      severity_(core->getSeverity()),
      partNumber_(core->getPartNumber()),
      serialNumber_(core->getSerialNumber()),
      orderNumber_(core->getOrderNumber()),
      manufacturer_(core->getManufacturer()) {}

uint64_t PrintheadSlotVrelImpl::PrintheadSnapshotVrelImpl::getStatus() {
    return TLHconverter::fromTLToVrel(c()->getStatus());
}

uint64_t PrintheadSlotVrelImpl::PrintheadSnapshotVrelImpl::getDetailedStatus() {
    return TLHconverter::fromTLToVrel(c()->getDetailedStatus());
}

uint64_t PrintheadSlotVrelImpl::PrintheadSnapshotVrelImpl::getUserReportedStatus() {
    return TLHconverter::fromTLToVrel(c()->getUserReportedStatus());
}

TLH_PRINTHEAD_HEALTH_STATUS PrintheadSlotVrelImpl::PrintheadSnapshotVrelImpl::getHealthStatus() {
    return TLHconverter::fromTLToVrel(c()->getHealthStatus());
}

void PrintheadSlotVrelImpl::PrintheadSlotSnapshotVrelImpl::getPosition(double* x, double* y) {
    double px = 0.0;
    double py = 0.0;
    coreSnapshot()->getPosition(px, py);
    // Either pointer may be null when the caller wants just one coordinate.
    if (x != nullptr) {
        *x = px;
    }
    if (y != nullptr) {
        *y = py;
    }
}

void PrintheadSlotVrelImpl::PrintheadSlotSnapshotVrelImpl::getColorsEnumerator(
    std::vector<TLH_INK_COLOR>& colors) {
    // Appends without clearing the caller's vector. An unknown name still adds an entry, so the
    // values line up with the names from getColors.
    for (const std::string& name : coreSnapshot()->getColors()) {
        colors.push_back(TLHconverter::fromTLToVrel(parseColor(name)));
    }
}

uint64_t PrintheadSlotVrelImpl::PrintheadSlotSnapshotVrelImpl::getSlotStatus() {
    return TLHconverter::fromTLToVrel(coreSnapshot()->getSlotStatus());
}

IPrintheadsSystemVrel::IPrintheadSnapshot*
PrintheadSlotVrelImpl::PrintheadSlotSnapshotVrelImpl::getPrintheadSnapshot() {
    IPrintheadsSystem::IPrintheadSlotSnapshot* core = coreSnapshot();
    if (core == nullptr) {
        return nullptr;
    }
    IPrintheadsSystem::IPrintheadSnapshot* printhead = core->getPrintheadSnapshot();
    // The caller owns the new object and must hand it to deletePrintheadSnapshot.
    return printhead == nullptr ? nullptr : new PrintheadSnapshotVrelImpl(getPrintheadSlot(), printhead);
}

void PrintheadSlotVrelImpl::PrintheadSlotSnapshotVrelImpl::deletePrintheadSnapshot(
    IPrintheadsSystemVrel::IPrintheadSnapshot* snapshot) {
    if (snapshot == nullptr) {
        return;
    }
    auto* impl = static_cast<PrintheadSnapshotVrelImpl*>(snapshot);
    // The core snapshot goes back first, because its pointer is read from impl, which the next
    // line destroys.
    coreSnapshot()->deletePrintheadSnapshot(impl->coreSnapshot());
    delete impl;
}

void PrintheadSlotVrelImpl::Traits::reportChange() {
    showStatusItem("On printhead status changed!!!", "");
}

}  // namespace Tolvane
