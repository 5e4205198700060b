// The client's ink slot group over one core group: its attributes, its own
// client slots (one per core slot of the group, distinct from the ink
// system's slots over the same core slots), and its snapshot with the
// group's combined supply. Built on VrelElement with the fixed cache.
//
// A group snapshot holds one reference on its supply-group snapshot from
// its construction to its destruction; getSupplyGroupSnapshot takes one more
// for the caller and deleteSupplyGroupSnapshot gives that back, the client
// object staying with its group snapshot.
//
// Threads: as VrelElement. The slot list is built in the constructor and
// never changes.
#ifndef ZVTL_VRELKIT_PRINTERVREL_INK_SLOTGROUPVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_INK_SLOTGROUPVRELIMPL_H

#include <memory>
#include <string>
#include <vector>

#include "printer/ink/IInkSystemStatus.h"
#include "vrelkit/PrinterVrel/core/FixedSnapshotCache.h"
#include "vrelkit/PrinterVrel/core/HeldInnerSnapshot.h"
#include "vrelkit/PrinterVrel/core/VrelElement.h"
#include "vrelkit/PrinterVrel/core/VrelRelaySubscription.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "vrelkit/PrinterVrel/ink/SlotVrelImpl.h"
#include "zvtlhost/IInkSystemStatusVrel.h"

namespace Tolvane {

using InkSlotGroupSystemStatusSubscription =
    VrelRelaySubscription<IInkSystemStatus::ISlotGroup::IStatusSubscriber,
                          IInkSystemStatus::ISlotGroupSnapshot>;

class SlotGroupVrelImpl final : public IInkSystemStatusVrel::ISlotGroup {
public:
    class SupplyGroupSnapshotVrelImpl final : public VrelSnapshot<IInkSystemStatusVrel::ISupplyGroupSnapshot,
                                                                  IInkSystemStatus::ISupplyGroupSnapshot> {
    public:
        SupplyGroupSnapshotVrelImpl(SlotGroupVrelImpl* owner, IInkSystemStatus::ISupplyGroupSnapshot* core)
            : VrelSnapshot(core), owner_(owner) {}

        IInkSystemStatusVrel::ISlotGroup* getSlotGroup() override { return owner_; }
        int64_t getCapacity() override;
        int64_t getLevel() override;
        double getPercentLevel() override { return core()->getPercentLevel(); }
        TLH_GROUP_USER_STATUS getUstatus() override;

    private:
        IInkSystemStatus::ISupplyGroupSnapshot* core() const { return coreSnapshot(); }

        SlotGroupVrelImpl* const owner_;
    };

    class SlotGroupSnapshotVrelImpl final : public VrelSnapshot<IInkSystemStatusVrel::ISlotGroupSnapshot,
                                                                IInkSystemStatus::ISlotGroupSnapshot> {
    public:
        SlotGroupSnapshotVrelImpl(SlotGroupVrelImpl* owner, IInkSystemStatus::ISlotGroupSnapshot* core);

        IInkSystemStatusVrel::ISlotGroup* getSlotGroup() override { return owner_; }
        int64_t getCumulativeInk() override;
        int64_t getCumulativeZvInk() override;
        IInkSystemStatusVrel::ISupplyGroupSnapshot* getSupplyGroupSnapshot() override;
        bool deleteSupplyGroupSnapshot(IInkSystemStatusVrel::ISupplyGroupSnapshot* supplyGroup) override;

    private:
        SlotGroupVrelImpl* const owner_;
        HeldInnerSnapshot<IInkSystemStatus::ISlotGroupSnapshot, IInkSystemStatus::ISupplyGroupSnapshot,
                          SupplyGroupSnapshotVrelImpl>
            supplyGroup_;
    };

    explicit SlotGroupVrelImpl(IInkSystemStatus::ISlotGroup* core);

    std::string getColor() override;
    TLH_INK_COLOR getColorEnum() override;
    int32_t getId() override;
    std::string getAgent() override;
    void getSlots(std::vector<IInkSystemStatusVrel::ISlot*>& slots) override;
    IInkSystemStatusVrel::ISlotGroupSnapshot* getSnapshot() override;
    bool deleteSnapshot(IInkSystemStatusVrel::ISlotGroupSnapshot* snapshot) override;
    bool subscribe(IStatusSubscriber* subscriber) override;
    bool unsubscribe(IStatusSubscriber* subscriber) override;

private:
    struct Spec {
        using CoreElement = IInkSystemStatus::ISlotGroup;
        using CoreSnapshot = IInkSystemStatus::ISlotGroupSnapshot;
        using ClientSubscriber = IInkSystemStatusVrel::ISlotGroup::IStatusSubscriber;
        using ClientSnapshot = IInkSystemStatusVrel::ISlotGroupSnapshot;
        using SnapshotImpl = SlotGroupSnapshotVrelImpl;
        using Owner = SlotGroupVrelImpl;
        using Subscription = InkSlotGroupSystemStatusSubscription;
        static constexpr auto callback = &ClientSubscriber::onStatusChange;
        static constexpr const char* unit = "vrelkit/PrinterVrel/SlotGroupVrelImpl";
        static constexpr const char* cachedReleaseText = "slotGroupSnapshot != slotGroupSnapshot_";
        static CoreSnapshot* acquire(CoreElement& e) { return e.getSnapshot(); }
        static bool release(CoreElement& e, CoreSnapshot* s) { return e.deleteSnapshot(s); }
        static bool registerCore(CoreElement& e, Subscription* s) {
            return e.subscribe(s, Distance(5000, 9600u));
        }
        static void unregisterCore(CoreElement& e, Subscription* s) { e.unsubscribe(s); }
        static void releaseNotified(CoreSnapshot* s) { s->getSlotGroup()->deleteSnapshot(s); }
        static void reportChange();
    };

    IInkSystemStatus::ISlotGroup* const core_;
    std::vector<std::unique_ptr<SlotVrelImpl>> slots_;
    VrelElement<Spec, FixedSnapshotCache> element_;
};

}  // namespace Tolvane

#endif
