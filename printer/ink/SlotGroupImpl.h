// One ink slot group of the printer model: the slots that hold the same ink,
// with a snapshot of the group (cumulative ink) that owns a snapshot of the
// group's supply as a whole (capacity, level, user status).
//
// The back-end (updater thread) sets the identity fields before it registers
// the group, fills a fresh SlotGroupSnapshotImpl from each reading and hands
// it to writeSnapshot, then calls notifySubscribers for a group that existed.
// Clients read, subscribe and give snapshots back on their own threads.
//
// Locks: the element mutex (the holder's recursive mutex) guards the current
// snapshot's reference count and is the data lock of every field of the
// element and of both snapshots: writers hold it while they copy values in,
// getters while they copy values out. The slot-group snapshot's own mutex
// guards the supply-group snapshot's reference count. No lock is held while a
// subscriber is called.
#ifndef ZVTL_PRINTER_SLOTGROUPIMPL_H
#define ZVTL_PRINTER_SLOTGROUPIMPL_H

#include <cstdint>
#include <string>
#include <vector>

#include "printer/core/ITolvane.h"
#include "printer/core/SnapshotHolder.h"
#include "printer/core/SnapshotRefCount.h"
#include "printer/ink/IInkSystemStatus.h"
#include "printer/ink/InkLevelSubscriptions.h"

namespace Tolvane {

class SlotGroupImpl : public IInkSystemStatus::ISlotGroup, public SnapshotRefCount {
public:
    // The group's supply as a whole. The public fields are the back-end's to
    // fill in a fresh reading; the current snapshot's are written only by
    // SlotGroupImpl::writeSnapshot.
    class SupplyGroupSnapshotImpl : public IInkSystemStatus::ISupplyGroupSnapshot, public SnapshotRefCount {
    public:
        explicit SupplyGroupSnapshotImpl(SlotGroupImpl* group);

        IInkSystemStatus::ISlotGroup* getSlotGroup() const override;
        Volume getCapacity() const override;
        Volume getLevel() const override;
        double getPercentLevel() const override;
        OptionalEnum<InkGroupUserReportedStatus> getUserStatus() const override;
        OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus> getSeverity() const override;

        // Capacity, level, percent level (exactly), the user status's and
        // the severity's values and the group; the caller holds the data lock
        // when either side is shared.
        bool operator==(const SupplyGroupSnapshotImpl& other) const;

        Volume capacity;
        Volume level;
        double percentLevel = 0.0;
        OptionalEnum<InkGroupUserReportedStatus> userStatus{true, InkGroupUnknownByTLH};
        OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus> severity{
            true, ISeverityUserReportedStatus::Informative};

    private:
        SlotGroupImpl* group_;
    };

    class SlotGroupSnapshotImpl : public IInkSystemStatus::ISlotGroupSnapshot, public SnapshotRefCount {
    public:
        explicit SlotGroupSnapshotImpl(SlotGroupImpl* group);

        IInkSystemStatus::ISlotGroup* getSlotGroup() const override;
        Volume getCumulativeInk() const override;
        Volume getCumulativeZVInk() const override;
        IInkSystemStatus::ISupplyGroupSnapshot* getSupplyGroupSnapshot() override;
        bool deleteSupplyGroupSnapshot(IInkSystemStatus::ISupplyGroupSnapshot* snapshot) override;

        // The owned supply-group snapshot without a reference, for filling a
        // fresh reading and for the writer.
        SupplyGroupSnapshotImpl& supplyGroup() { return *supplyGroup_.current(); }
        const SupplyGroupSnapshotImpl& supplyGroup() const { return *supplyGroup_.current(); }

        Volume cumulativeInk;
        Volume cumulativeZVInk;

    private:
        friend class SlotGroupImpl;

        SnapshotHolder<SupplyGroupSnapshotImpl> supplyGroup_;
        SlotGroupImpl* group_;
    };

    SlotGroupImpl();
    ~SlotGroupImpl() override = default;
    SlotGroupImpl(const SlotGroupImpl&) = delete;
    SlotGroupImpl& operator=(const SlotGroupImpl&) = delete;

    std::string getColor() const override;
    uint32_t getId() const override;
    std::string getAgent() const override;
    std::vector<IInkSystemStatus::ISlot*> getSlots() const override;
    IInkSystemStatus::ISlotGroupSnapshot* getSnapshot() override;
    bool deleteSnapshot(IInkSystemStatus::ISlotGroupSnapshot* snapshot) override;
    bool subscribeLevel(ILevelSubscriber* subscriber, const Volume& unit) override;
    bool subscribe(IStatusSubscriber* subscriber, const Distance& unit) override;
    ILevelSubscriber* unsubscribeLevel(ILevelSubscriber* subscriber) override;
    IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) override;

    // The current snapshot with that many references added (none for zero
    // or a negative count).
    SlotGroupSnapshotImpl* getSlotGroupSnapshot(int32_t references);

    // Tells the status list of a change, and the level list when at least
    // one unit of ink has been used since the last level notification. The
    // first attempt after a level subscriber exists only records the level.
    void notifySubscribers();

    // Copies a fresh reading into the current snapshot and its supply-group
    // snapshot unless both cumulative values, the group and the supply group
    // are equal already. Returns whether anything was written.
    bool writeSnapshot(const SlotGroupSnapshotImpl& fresh);

    void setId(uint32_t id);
    void setColor(const std::string& color);
    void setAgent(const std::string& agent);
    void setColorValue(const OptionalEnum<ITolvane::Color>& color);
    OptionalEnum<ITolvane::Color> getColorValue() const;
    void appendSlot(IInkSystemStatus::ISlot* slot);

    // The supply level at the last level notification; setting it also
    // counts as the level baseline.
    Volume getLastNotifiedLevel() const;
    void setLastNotifiedLevel(const Volume& level);

private:
    InkLevelSubscriptions<IInkSystemStatus::ISlotGroup, IInkSystemStatus::ISlotGroupSnapshot,
                          SlotGroupSnapshotImpl>
        subscriptions_;
    uint32_t id_ = 0;                              // guarded by holder_'s mutex
    std::string color_;                            // guarded by holder_'s mutex
    std::string agent_;                            // guarded by holder_'s mutex
    std::vector<IInkSystemStatus::ISlot*> slots_;  // not owned; guarded by holder_'s mutex
    SnapshotHolder<SlotGroupSnapshotImpl> holder_;
    OptionalEnum<ITolvane::Color> colorValue_{true, ITolvane::ColorYellow};  // guarded by holder_'s mutex
};

}  // namespace Tolvane

#endif
