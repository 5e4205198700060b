// One ink slot of the printer model (a cartridge or reservoir position),
// with a snapshot of the slot that owns a snapshot of the supply in it.
//
// The back-end (updater thread) sets the identity fields before it registers
// the slot, fills a fresh SlotSnapshotImpl (with its supply) from each
// reading and hands it to writeSnapshot, then calls notifySubscribers for a
// slot that existed. Clients read, subscribe and give snapshots back on their
// own threads.
//
// Locks: the element mutex (the holder's recursive mutex) guards the current
// snapshot's reference count and is the data lock of every field of the
// element and of both snapshots. The slot snapshot's own mutex guards the
// supply snapshot's reference count. No lock is held while a subscriber is
// called.
#ifndef ZVTL_PRINTER_SLOTIMPL_H
#define ZVTL_PRINTER_SLOTIMPL_H

#include <cstdint>
#include <string>

#include "printer/core/ITolvane.h"
#include "printer/core/SnapshotHolder.h"
#include "printer/core/SnapshotRefCount.h"
#include "printer/ink/IInkSystemStatus.h"
#include "printer/ink/InkLevelSubscriptions.h"

namespace Tolvane {

class SlotImpl : public IInkSystemStatus::ISlot {
public:
    // The supply in the slot. The public fields are the back-end's to fill in
    // a fresh reading; the current snapshot's are written only by
    // SlotImpl::writeSnapshot.
    class SupplySnapshotImpl : public IInkSystemStatus::ISupplySnapshot, public SnapshotRefCount {
    public:
        explicit SupplySnapshotImpl(SlotImpl* slot);

        OptionalEnum<InkCartridgeUserReportedStatus> getUserStatus() const override;
        OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus> getSeverity() const override;
        std::string getStatusCode() const override;
        IInkSystemStatus::ISlot* getSlot() const override;
        std::string getBrand() const override;
        std::string getOrder() const override;
        std::string getPart() const override;
        std::string getSerial() const override;
        Volume getCapacity() const override;
        Volume getLevel() const override;
        double getPercentLevel() const override;
        uint32_t getManufactured() const override;
        uint32_t getExpiration() const override;
        uint32_t getInstall() const override;
        bool getInWarranty() const override;
        OptionalEnum<IInkSystemTypes::SupplyType> getSupplyType() const override;

        // Every field but the status code and the severity, enumerations by
        // value, the percent level exactly; the caller holds the data lock
        // when either side is shared.
        bool operator==(const SupplySnapshotImpl& other) const;

        OptionalEnum<InkCartridgeUserReportedStatus> userStatus{true, InkCartridgeMissing};
        std::string order;
        std::string brand;
        std::string part;
        std::string serial;
        Volume capacity;
        Volume level;
        double percentLevel = 0.0;
        uint32_t manufactured = 0;
        uint32_t expiration = 0;
        uint32_t install = 0;
        bool inWarranty = false;
        std::string statusCode;
        OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus> severity{
            true, ISeverityUserReportedStatus::Informative};
        OptionalEnum<IInkSystemTypes::SupplyType> supplyType{true, IInkSystemTypes::SupplyTypeUnknownByTLH};

    private:
        SlotImpl* slot_;
    };

    class SlotSnapshotImpl : public IInkSystemStatus::ISlotSnapshot, public SnapshotRefCount {
    public:
        explicit SlotSnapshotImpl(SlotImpl* slot);

        bool getPresent() const override;
        bool getVisible() const override;
        IInkSystemStatus::ISlot* getSlot() const override;
        IInkSystemStatus::ISupplySnapshot* getInkSupplySnapshot() override;
        bool deleteInkSupplySnapshot(IInkSystemStatus::ISupplySnapshot* snapshot) override;
        Volume getCumulativeInk() const override;
        Volume getCumulativeZVInk() const override;
        int32_t getNumberOfInsertions() const override;
        OptionalEnum<IInkSystemTypes::SupplyType> getSlotSupplyType() const override;

        // Both cumulative values, the number of insertions, the slot,
        // present, the slot supply type's value and visible; not the supply.
        bool operator==(const SlotSnapshotImpl& other) const;

        // The owned supply snapshot without a reference, for filling a fresh
        // reading and for the writer.
        SupplySnapshotImpl& supply() { return *supply_.current(); }
        const SupplySnapshotImpl& supply() const { return *supply_.current(); }

        Volume cumulativeInk;
        Volume cumulativeZVInk;
        int32_t numberOfInsertions = 0;
        bool present = false;
        OptionalEnum<IInkSystemTypes::SupplyType> slotSupplyType{true,
                                                                 IInkSystemTypes::SupplyTypeUnknownByTLH};
        bool visible = false;

    private:
        friend class SlotImpl;

        SnapshotHolder<SupplySnapshotImpl> supply_;
        SlotImpl* slot_;
    };

    SlotImpl();
    ~SlotImpl() override = default;
    SlotImpl(const SlotImpl&) = delete;
    SlotImpl& operator=(const SlotImpl&) = delete;

    std::string getColor() const override;
    uint32_t getId() const override;
    std::string getAgent() const override;
    uint32_t getSlotTubeId() const override;
    uint32_t getSlotGroupId() const override;
    IInkSystemStatus::ISlotSnapshot* getSnapshot() override;
    bool deleteSnapshot(IInkSystemStatus::ISlotSnapshot* snapshot) override;
    bool subscribeLevel(ILevelSubscriber* subscriber, const Volume& unit) override;
    bool subscribe(IStatusSubscriber* subscriber, const Distance& unit) override;
    ILevelSubscriber* unsubscribeLevel(ILevelSubscriber* subscriber) override;
    IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) override;

    // The current snapshot with that many references added (none for zero
    // or a negative count).
    SlotSnapshotImpl* getSlotSnapshot(int32_t references);

    // Tells the status list of a change, and the level list when at least
    // one unit of ink has been used since the last level notification. The
    // first attempt after a level subscriber exists only records the level.
    void notifySubscribers();

    // Copies every field of a fresh reading (slot and supply) into the
    // current snapshots when either differs from them. Returns whether it did.
    bool writeSnapshot(const SlotSnapshotImpl& fresh);

    void setId(uint32_t id);
    void setColor(const std::string& color);
    void setAgent(const std::string& agent);
    void setSlotTubeId(uint32_t tubeId);
    void setSlotGroupId(uint32_t groupId);
    void setColorValue(const OptionalEnum<ITolvane::Color>& color);
    OptionalEnum<ITolvane::Color> getColorValue() const;

    // The supply level at the last level notification; setting it also
    // counts as the level baseline.
    Volume getLastNotifiedLevel() const;
    void setLastNotifiedLevel(const Volume& level);

private:
    InkLevelSubscriptions<IInkSystemStatus::ISlot, IInkSystemStatus::ISlotSnapshot, SlotSnapshotImpl>
        subscriptions_;
    std::string color_;  // guarded by holder_'s mutex, as every field below
    uint32_t id_ = 0;
    std::string agent_;
    uint32_t tubeId_ = 0;
    uint32_t groupId_ = 0;
    SnapshotHolder<SlotSnapshotImpl> holder_;
    OptionalEnum<ITolvane::Color> colorValue_{true, ITolvane::ColorUnknownByTLH};
};

}  // namespace Tolvane

#endif
