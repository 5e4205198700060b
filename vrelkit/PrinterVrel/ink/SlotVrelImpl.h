// The client's ink slot over one core slot: its fixed attributes, its
// snapshot and, inside that, the supply in the slot. Built on VrelElement
// with the fixed cache; getSnapshot(n) hands out the one cached snapshot
// with n core references.
//
// A slot snapshot holds one reference on its supply snapshot from its
// construction to its destruction; getInkSupplySnapshot takes one more for
// the caller and deleteInkSupplySnapshot gives that back, the client supply
// object staying with its slot snapshot.
//
// Threads: as VrelElement; the getters read the core slot, which guards
// itself. The supply object's core pointer is atomic.
#ifndef ZVTL_VRELKIT_PRINTERVREL_INK_SLOTVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_INK_SLOTVRELIMPL_H

#include <memory>
#include <string>

#include "printer/ink/IInkSystemStatus.h"
#include "printer/ink/SlotImpl.h"
#include "vrelkit/PrinterVrel/core/FixedSnapshotCache.h"
#include "vrelkit/PrinterVrel/core/HeldInnerSnapshot.h"
#include "vrelkit/PrinterVrel/core/VrelElement.h"
#include "vrelkit/PrinterVrel/core/VrelRelaySubscription.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "zvtlhost/IInkSystemStatusVrel.h"

namespace Tolvane {

using InkSlotSystemStatusSubscription =
    VrelRelaySubscription<IInkSystemStatus::ISlot::IStatusSubscriber, IInkSystemStatus::ISlotSnapshot>;

// One client slot, tied to one core slot for its whole life: the core pointers are const and are
// not owned, so the core slot has to outlive this object. Its snapshots point back to it through
// their owner_, so it must also outlive them.
class SlotVrelImpl final : public IInkSystemStatusVrel::ISlot {
public:
    // The supply as it stood in one core snapshot. Nothing is copied out at construction; each
    // getter asks the core snapshot again, so the object is usable only while that core snapshot
    // is held.
    class SupplySnapshotVrelImpl final
        : public VrelSnapshot<IInkSystemStatusVrel::ISupplySnapshot, IInkSystemStatus::ISupplySnapshot> {
    public:
        SupplySnapshotVrelImpl(SlotVrelImpl* owner, IInkSystemStatus::ISupplySnapshot* core)
            : VrelSnapshot(core), owner_(owner) {}

        IMediaSystemStatusVrel::TLH_SeverityUserReportedStatus getSeverity() override;
        std::string getStatusCode() override { return core()->getStatusCode(); }
        TLH_USER_STATUS getUserStatus() override;
        IInkSystemStatusVrel::ISlot* getSlot() override { return owner_; }
        std::string getBrand() override { return core()->getBrand(); }
        std::string getOrder() override { return core()->getOrder(); }
        std::string getPart() override { return core()->getPart(); }
        std::string getSerial() override { return core()->getSerial(); }
        int64_t getCapacity() override;
        int64_t getLevel() override;
        double getPercentLevel() override { return core()->getPercentLevel(); }
        // The core's value is cast to the client's 32-bit type, as are the expiration and install
        // values below.
        int32_t getManufactured() override { return static_cast<int32_t>(core()->getManufactured()); }
        int32_t getExpiration() override { return static_cast<int32_t>(core()->getExpiration()); }
        int32_t getInstall() override { return static_cast<int32_t>(core()->getInstall()); }
        bool getInwarranty() override { return core()->getInWarranty(); }
        int32_t getSupplyType() override;

    private:
        // Fetches the core pointer anew for each getter. Because that pointer is atomic, a getter
        // should call this rather than keep a copy in a member.
        IInkSystemStatus::ISupplySnapshot* core() const { return coreSnapshot(); }

        // Not owned; it is what getSlot returns, so a client gets back the same slot object it
        // took the snapshot from.
        SlotVrelImpl* const owner_;
    };

    // The slot's state in one core snapshot, together with the supply nested in it. The supply
    // methods pass coreSnapshot() to supply_, because the core takes and releases a supply
    // snapshot through the slot snapshot it belongs to.
    class SlotSnapshotVrelImpl final
        : public VrelSnapshot<IInkSystemStatusVrel::ISlotSnapshot, IInkSystemStatus::ISlotSnapshot> {
    public:
        SlotSnapshotVrelImpl(SlotVrelImpl* owner, IInkSystemStatus::ISlotSnapshot* core);

        bool getPresent() override { return coreSnapshot()->getPresent(); }
        bool getVisible() override { return coreSnapshot()->getVisible(); }
        IInkSystemStatusVrel::ISlot* getSlot() override { return owner_; }
        IInkSystemStatusVrel::ISupplySnapshot* getInkSupplySnapshot() override;
        bool deleteInkSupplySnapshot(IInkSystemStatusVrel::ISupplySnapshot* supply) override;
        int64_t getCumulativeInk() override;
        int64_t getCumulativeZvInk() override;
        // Despite the general name, this is the core's number of insertions.
        int32_t getSnapshotAttribute() override { return coreSnapshot()->getNumberOfInsertions(); }
        int32_t getSlotSupplyType() override;

    private:
        SlotVrelImpl* const owner_;
        // As a member it is destroyed before the VrelSnapshot base, so the base part still exists
        // while the supply reference is being given back.
        HeldInnerSnapshot<IInkSystemStatus::ISlotSnapshot, IInkSystemStatus::ISupplySnapshot,
                          SupplySnapshotVrelImpl>
            supply_;
    };

    explicit SlotVrelImpl(IInkSystemStatus::ISlot* core);

    std::string getColor() override;
    TLH_INK_COLOR getColorEnum() override;
    int32_t getId() override;
    std::string getAgent() override;
    // Returns the core's slot tube id; the client interface does not say so in the name.
    int32_t getIntegerAttribute() override;
    int32_t getGroupId() override;
    // A constant that reads nothing from the core slot.
    int32_t getReserved() override { return 0; }
    IInkSystemStatusVrel::ISlotSnapshot* getSnapshot() override;
    // Returns null for a count below 1 or when no snapshot can be had. A count of n leaves n
    // references to give back, even though one pointer is returned.
    IInkSystemStatusVrel::ISlotSnapshot* getSnapshot(int32_t addReferences) override;
    bool deleteSnapshot(IInkSystemStatusVrel::ISlotSnapshot* snapshot) override;
    bool subscribe(IStatusSubscriber* subscriber) override;
    bool unsubscribe(IStatusSubscriber* subscriber) override;

private:
    // Tells the VrelElement template how to work with an ink slot: the core and client types it
    // joins, and static functions for the core calls whose names or arguments are particular to
    // slots. It has no data of its own; the element is passed in.
    struct Spec {
        using CoreElement = IInkSystemStatus::ISlot;
        using CoreSnapshot = IInkSystemStatus::ISlotSnapshot;
        using ClientSubscriber = IInkSystemStatusVrel::ISlot::IStatusSubscriber;
        using ClientSnapshot = IInkSystemStatusVrel::ISlotSnapshot;
        using SnapshotImpl = SlotSnapshotVrelImpl;
        using Owner = SlotVrelImpl;
        using Subscription = InkSlotSystemStatusSubscription;
        static constexpr auto callback = &ClientSubscriber::onStatusChange;
        static constexpr const char* unit = "vrelkit/PrinterVrel/SlotVrelImpl";
        static constexpr const char* cachedReleaseText = "slotSnapshot != slotSnapshot_";
        // Pairs with release below: a snapshot acquired from an element goes back to that same
        // element.
        static CoreSnapshot* acquire(CoreElement& e) { return e.getSnapshot(); }
        static bool release(CoreElement& e, CoreSnapshot* s) { return e.deleteSnapshot(s); }
        static bool registerCore(CoreElement& e, Subscription* s) {
            return e.subscribe(s, Distance(5000, 9600u));
        }
        static void unregisterCore(CoreElement& e, Subscription* s) { e.unsubscribe(s); }
        // Receives only the snapshot, so it finds the core slot through the snapshot itself. The
        // result of the delete is dropped.
        static void releaseNotified(CoreSnapshot* s) { s->getSlot()->deleteSnapshot(s); }
        static void reportChange();
    };

    // Declared ahead of element_, so it is set before element_ is constructed and still readable
    // while element_ is destroyed.
    IInkSystemStatus::ISlot* const core_;
    SlotImpl* const impl_;  // the core slot's model class, when it is one
    VrelElement<Spec, FixedSnapshotCache> element_;
};

}  // namespace Tolvane

#endif
