// One printhead slot of the printer model (a position in the carriage), with
// a slot snapshot (position, inks served, presence, slot status) that owns a
// snapshot of the printhead in it (identity, life data, warranty, status
// sets). When no printhead is present the printhead snapshot keeps the values
// of the last one written.
//
// The back-end (updater thread) sets the id before it registers the slot,
// fills a fresh SlotSnapshotPHImpl (with its printhead) from each reading and
// hands it to writeSnapshot, then calls notifySubscribers for a slot that
// existed. Clients read, subscribe and give snapshots back on their own
// threads.
//
// Locks: the element mutex (the holder's recursive mutex) guards the current
// slot snapshot's reference count and is the data lock of every field of the
// slot and of both snapshots. The slot snapshot's own mutex guards the
// printhead snapshot's reference count. No lock is held while a subscriber is
// called.
#ifndef ZVTL_PRINTER_SLOTPHIMPL_H
#define ZVTL_PRINTER_SLOTPHIMPL_H

#include <cstdint>
#include <string>
#include <vector>

#include "printer/core/Distance.h"
#include "printer/core/GenericSubscriptionSystem.h"
#include "printer/core/SnapshotHolder.h"
#include "printer/core/SnapshotRefCount.h"
#include "printer/ink/IPrintheadsSystem.h"

namespace Tolvane {

class SlotPHImpl : public IPrintheadsSystem::IPrintheadSlot, public SnapshotRefCount {
public:
    // The printhead in the slot. The public fields are the back-end's to fill
    // in a fresh reading; the current snapshot's are written only by
    // SlotPHImpl::writeSnapshot.
    class PrintheadSnapshotImpl : public IPrintheadsSystem::IPrintheadSnapshot, public SnapshotRefCount {
    public:
        explicit PrintheadSnapshotImpl(SlotPHImpl* slot);

        IPrintheadsSystem::IPrintheadSlot* getSlot() const override;
        std::string getUuid() const override;
        std::string getState() const override;
        PrintheadStatusSet getStatus() const override;
        PrintheadDetailedStatusSet getDetailedStatus() const override;
        PrintheadUserReportedStatusSet getUserReportedStatus() const override;
        std::string getSeverity() const override;
        std::string getPartNumber() const override;
        std::string getSerialNumber() const override;
        std::string getOrderNumber() const override;
        int64_t getInkConsumption() const override;
        uint32_t getInstallDate() const override;
        uint32_t getUsageTime() const override;
        uint32_t getMaxRecoveryLevel() const override;
        uint32_t getLastErrorCode() const override;
        uint32_t getLastErrorTimeStamp() const override;
        uint32_t getPaperJams() const override;
        bool getNonZvInkUsed() const override;
        bool getExpiredInkUsed() const override;
        uint32_t getWarrantyExpDate() const override;
        bool getInWarranty() const override;
        uint32_t getExpirationDate() const override;
        std::string getManufacturer() const override;
        uint32_t getManufacturingDate() const override;
        uint32_t getNominalLife() const override;
        uint32_t getHealthGaugeLevel() const override;
        OptionalEnum<PrintheadHealthStatus> getHealthStatus() const override;

        // Every field but the slot; the three sets by their bits and the
        // health status by its value. The caller holds the data lock when
        // either side is shared.
        bool operator==(const PrintheadSnapshotImpl& other) const;

        std::string severity;
        std::string uuid;
        bool expiredInkUsed = false;
        bool nonZvInkUsed = false;
        uint32_t paperJams = 0;
        uint32_t lastErrorTimeStamp = 0;
        uint32_t lastErrorCode = 0;
        uint32_t maxRecoveryLevel = 0;
        uint32_t usageTime = 0;
        uint32_t installDate = 0;
        int64_t inkConsumption = 0;  // picolitres
        std::string orderNumber;
        std::string serialNumber;
        std::string partNumber;
        std::string state;
        PrintheadDetailedStatusSet detailedStatus{0x1};
        PrintheadStatusSet status{0x2};
        PrintheadUserReportedStatusSet userReportedStatus{0x400};
        uint32_t manufacturingDate = 0;
        std::string manufacturer;
        uint32_t expirationDate = 0;
        uint32_t nominalLife = 0;
        OptionalEnum<PrintheadHealthStatus> healthStatus{true, PrintheadHealthOk};
        uint32_t healthGaugeLevel = 0;
        bool inWarranty = false;
        uint32_t warrantyExpDate = 0;

    private:
        SlotPHImpl* slot_;
    };

    class SlotSnapshotPHImpl : public IPrintheadsSystem::IPrintheadSlotSnapshot, public SnapshotRefCount {
    public:
        explicit SlotSnapshotPHImpl(SlotPHImpl* slot);

        IPrintheadsSystem::IPrintheadSlot* getSlot() const override;
        bool getPresent() const override;
        void getPosition(double& x, double& y) const override;
        std::vector<std::string> getColors() const override;
        PrintheadSlotStatusSet getSlotStatus() const override;
        std::vector<std::string> getAgents() const override;
        IPrintheadsSystem::IPrintheadSnapshot* getPrintheadSnapshot() override;
        void deletePrintheadSnapshot(IPrintheadsSystem::IPrintheadSnapshot* snapshot) override;

        // Both lists (order counts), present, both positions (exactly) and the
        // slot status's bits; not the slot nor the printhead.
        bool operator==(const SlotSnapshotPHImpl& other) const;

        // The owned printhead snapshot without a reference, for filling a
        // fresh reading and for the writer.
        PrintheadSnapshotImpl& printhead() { return *printhead_.current(); }
        const PrintheadSnapshotImpl& printhead() const { return *printhead_.current(); }

        std::vector<std::string> agents;
        std::vector<std::string> colors;
        double positionX = 0.0;
        double positionY = 0.0;
        bool present = false;
        PrintheadSlotStatusSet slotStatus{0x1};

    private:
        SnapshotHolder<PrintheadSnapshotImpl> printhead_;
        SlotPHImpl* slot_;
    };

    SlotPHImpl();
    ~SlotPHImpl() override = default;
    SlotPHImpl(const SlotPHImpl&) = delete;
    SlotPHImpl& operator=(const SlotPHImpl&) = delete;

    uint32_t getId() const override;
    IPrintheadsSystem::IPrintheadSlotSnapshot* getSnapshot() override;
    void deleteSnapshot(IPrintheadsSystem::IPrintheadSlotSnapshot* snapshot) override;
    // With the fixed change unit {1, 9600}.
    bool subscribe(IPrintheadStatusSubscriber* subscriber) override;
    IPrintheadStatusSubscriber* unsubscribe(IPrintheadStatusSubscriber* subscriber) override;

    // The current slot snapshot with that many references added (none for
    // zero or a negative count).
    SlotSnapshotPHImpl* getPrintheadSnapshot(int32_t references);

    // Calls every status subscriber, each with a reference of its own.
    void notifySubscribers();

    // When the fresh reading differs from the current snapshots (slot or
    // printhead), writes its slot fields and, when a printhead is present in
    // it, its printhead fields. Returns whether it found a difference.
    bool writeSnapshot(const SlotSnapshotPHImpl& fresh);

    void setId(uint32_t id);
    Distance combinedChangeUnit() const;

private:
    class CPrintheadsSubscriberImpl
        : public GenericSubscriptionSystem<IPrintheadStatusSubscriber,
                                           IPrintheadsSystem::IPrintheadSlotSnapshot> {
    public:
        explicit CPrintheadsSubscriberImpl(SlotPHImpl* slot) : slot_(slot) {}

    protected:
        void notifyOne(IPrintheadStatusSubscriber* subscriber,
                       IPrintheadsSystem::IPrintheadSlotSnapshot* snapshot) override;

    private:
        SlotPHImpl* slot_;
    };

    CPrintheadsSubscriberImpl subscribers_;
    SnapshotHolder<SlotSnapshotPHImpl> holder_;
    uint32_t id_ = 0;  // guarded by holder_'s mutex
};

}  // namespace Tolvane

#endif
