// The client's printhead slot over one core printhead slot: its id, a new
// slot snapshot per getSnapshot (one core reference each) and, inside a
// slot snapshot, a new printhead snapshot per getPrintheadSnapshot. Built
// on VrelElement with per-call snapshots; a relay writes the report line
// "On printhead status changed!!!".
//
// The printhead snapshot copies the core's texts when it is made, so the
// references its text getters return stay valid while it lives.
//
// parseColor: the colour of a colour name, {invalid, -2} for a name outside
// the colour table; the colour enumerator of the slot snapshot uses it.
//
// Threads: as VrelElement; the getters read the core snapshots, which
// guard themselves.
#ifndef ZVTL_VRELKIT_PRINTERVREL_INK_PRINTHEADSLOTVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_INK_PRINTHEADSLOTVRELIMPL_H

#include <string>
#include <vector>

#include "printer/core/ITolvane.h"
#include "printer/core/OptionalEnum.h"
#include "printer/ink/IPrintheadsSystem.h"
#include "vrelkit/PrinterVrel/core/PerCallSnapshots.h"
#include "vrelkit/PrinterVrel/core/VrelElement.h"
#include "vrelkit/PrinterVrel/core/VrelRelaySubscription.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "vrelkit/PrinterVrel/core/VrelUnitlessCoreCalls.h"
#include "zvtlhost/IPrintheadsSystemVrel.h"

namespace Tolvane {

OptionalEnum<ITolvane::Color> parseColor(const std::string& name);

using PrintheadsSlotSystemStatusSubscription =
    VrelRelaySubscription<IPrintheadsSystem::IPrintheadSlot::IPrintheadStatusSubscriber,
                          IPrintheadsSystem::IPrintheadSlotSnapshot>;

// Client face of one core printhead slot. Snapshots and subscriptions are passed on to element_,
// which Traits adapts to the printhead interfaces; the id is read straight from the core slot. The
// nested snapshot classes point back to this object, so it must outlive the snapshots it gives
// out.
class PrintheadSlotVrelImpl final : public IPrintheadsSystemVrel::IPrintheadSlot {
public:
    // Holds two kinds of value. Texts are returned by reference and so come from the copies made
    // in the constructor; numbers, flags and status bits are returned by value and read from the
    // core snapshot on each call. The core snapshot must therefore stay valid until this object is
    // given back.
    class PrintheadSnapshotVrelImpl final : public VrelSnapshot<IPrintheadsSystemVrel::IPrintheadSnapshot,
                                                                IPrintheadsSystem::IPrintheadSnapshot> {
    public:
        // Both pointers are stored or read without a check; core has to be a live snapshot, and
        // owner is the slot that getPrintheadSlot later returns.
        PrintheadSnapshotVrelImpl(IPrintheadsSystemVrel::IPrintheadSlot* owner,
                                  IPrintheadsSystem::IPrintheadSnapshot* core);

        IPrintheadsSystemVrel::IPrintheadSlot* getPrintheadSlot() override { return owner_; }
        const std::string& getUUID() override { return uuid_; }
        const std::string& getState() override { return state_; }
        uint64_t getStatus() override;
        uint64_t getDetailedStatus() override;
        uint64_t getUserReportedStatus() override;
        const std::string& getSeverity() override { return severity_; }
        const std::string& getPartNumber() override { return partNumber_; }
        const std::string& getSerialNumber() override { return serialNumber_; }
        const std::string& getOrderNumber() override { return orderNumber_; }
        // Passed through in the core's own unit without scaling; the same goes for the dates,
        // times and counters below.
        int64_t getInkConsumption() override { return c()->getInkConsumption(); }
        uint32_t getInstallDate() override { return c()->getInstallDate(); }
        uint32_t getUsageTime() override { return c()->getUsageTime(); }
        uint32_t getMaxRecoveryLevel() override { return c()->getMaxRecoveryLevel(); }
        uint32_t getLastErrorCode() override { return c()->getLastErrorCode(); }
        uint32_t getLastErrorTimeStamp() override { return c()->getLastErrorTimeStamp(); }
        uint32_t getPaperJams() override { return c()->getPaperJams(); }
        bool getNonZvInkUsed() override { return c()->getNonZvInkUsed(); }
        bool getExpiredInkUsed() override { return c()->getExpiredInkUsed(); }
        uint32_t getWarrantyExpDate() override { return c()->getWarrantyExpDate(); }
        bool getInWarranty() override { return c()->getInWarranty(); }
        uint32_t getExpirationDate() override { return c()->getExpirationDate(); }
        const std::string& getManufacturer() override { return manufacturer_; }
        uint32_t getManufacturingDate() override { return c()->getManufacturingDate(); }
        uint32_t getNominalLife() override { return c()->getNominalLife(); }
        uint32_t getHealthGaugeLevel() override { return c()->getHealthGaugeLevel(); }
        TLH_PRINTHEAD_HEALTH_STATUS getHealthStatus() override;

    private:
        // Short access to the wrapped core snapshot for the getters that read through.
        IPrintheadsSystem::IPrintheadSnapshot* c() const { return coreSnapshot(); }

        // Points back to the slot and does not own it.
        IPrintheadsSystemVrel::IPrintheadSlot* const owner_;
        // The text copies are const, so a reference handed out by a getter cannot change under the
        // client while this snapshot lives.
        const std::string uuid_;
        const std::string state_;
        const std::string severity_;
        const std::string partNumber_;
        const std::string serialNumber_;
        const std::string orderNumber_;
        const std::string manufacturer_;
    };

    // Wraps one core slot snapshot and is also the place where printhead snapshots are made and
    // given back. A printhead snapshot must return to the slot snapshot that made it, and before
    // that slot snapshot is itself deleted.
    class PrintheadSlotSnapshotVrelImpl final
        : public VrelSnapshot<IPrintheadsSystemVrel::IPrintheadSlotSnapshot,
                              IPrintheadsSystem::IPrintheadSlotSnapshot> {
    public:
        PrintheadSlotSnapshotVrelImpl(PrintheadSlotVrelImpl* owner,
                                      IPrintheadsSystem::IPrintheadSlotSnapshot* core)
            : VrelSnapshot(core), owner_(owner) {}

        IPrintheadsSystemVrel::IPrintheadSlot* getPrintheadSlot() override { return owner_; }
        // The client's slot flag is the core's present flag; showing a printhead depends on it in
        // the slot dump.
        bool getSlotFlag() override { return coreSnapshot()->getPresent(); }
        void getPosition(double* x, double* y) override;
        // Replaces what the caller's vector held, unlike getColorsEnumerator, which adds to it.
        void getColors(std::vector<std::string>& colors) override { colors = coreSnapshot()->getColors(); }
        void getColorsEnumerator(std::vector<TLH_INK_COLOR>& colors) override;
        uint64_t getSlotStatus() override;
        void getAgents(std::vector<std::string>& agents) override { agents = coreSnapshot()->getAgents(); }
        // Returns null when the core has no printhead snapshot to give; otherwise makes a new
        // object on every call, so two calls need two deletes.
        IPrintheadsSystemVrel::IPrintheadSnapshot* getPrintheadSnapshot() override;
        // Accepts null and does nothing then. Any other pointer is cast to
        // PrintheadSnapshotVrelImpl unchecked, so it must come from getPrintheadSnapshot.
        void deletePrintheadSnapshot(IPrintheadsSystemVrel::IPrintheadSnapshot* snapshot) override;

    private:
        PrintheadSlotVrelImpl* const owner_;
    };

    // The element receives this while the slot is still being built, along with the same core slot
    // that is kept in core_. The core slot is not owned and must outlive this object.
    explicit PrintheadSlotVrelImpl(IPrintheadsSystem::IPrintheadSlot* core)
        : core_(core), element_(this, core) {}

    uint32_t getId() override { return core_->getId(); }
    IPrintheadsSystemVrel::IPrintheadSlotSnapshot* getSnapshot() override { return element_.getSnapshot(); }
    // Every snapshot from getSnapshot has to come back through here, so that its core reference
    // can be released.
    void deleteSnapshot(IPrintheadsSystemVrel::IPrintheadSlotSnapshot* snapshot) override {
        element_.deleteSnapshot(snapshot);
    }
    bool subscribe(IPrintheadStatusSubscriber* subscriber) override { return element_.subscribe(subscriber); }
    IPrintheadStatusSubscriber* unsubscribe(IPrintheadStatusSubscriber* subscriber) override {
        return element_.unsubscribe(subscriber);
    }

private:
    // Tells VrelElement which client and core types belong together and how to notify, release and
    // report. It has static members only, so it holds no state for a slot.
    struct Traits
        : VrelUnitlessCoreCalls<IPrintheadsSystem::IPrintheadSlot, IPrintheadsSystem::IPrintheadSlotSnapshot,
                                PrintheadsSlotSystemStatusSubscription> {
        using ClientSubscriber = IPrintheadsSystemVrel::IPrintheadSlot::IPrintheadStatusSubscriber;
        using ClientSnapshot = IPrintheadsSystemVrel::IPrintheadSlotSnapshot;
        using SnapshotImpl = PrintheadSlotSnapshotVrelImpl;
        using Owner = PrintheadSlotVrelImpl;
        // The client method that is called on a status change, given as a member pointer so that
        // the generic element need not know its name.
        static constexpr auto callback = &ClientSubscriber::onStatusChange;
        // A snapshot that arrives with a notification is returned to the core slot it names
        // itself, so s must not be null and must not be used afterwards.
        static void releaseNotified(CoreSnapshot* s) { s->getSlot()->deleteSnapshot(s); }
        static void reportChange();
    };

    IPrintheadsSystem::IPrintheadSlot* const core_;
    // Declared after core_, so it is destroyed first, while core_ is still there.
    VrelElement<Traits, PerCallSnapshots> element_;
};

}  // namespace Tolvane

#endif
