// The ink system of a connected printer: the ink slots with the supply in
// each, and the slot groups (one per ink) with their combined supply.
//
//   std::vector<IInkSystemStatusVrel::ISlot*> slots;
//   handle.inkSystem->getSlots(slots);
//   for (IInkSystemStatusVrel::ISlot* slot : slots) {
//       IInkSystemStatusVrel::ISlotSnapshot* s = slot->getSnapshot();
//       IInkSystemStatusVrel::ISupplySnapshot* supply = s->getInkSupplySnapshot();
//       if (supply != nullptr) {                             // null without a reading
//           int64_t pl = supply->getLevel();                 // picolitres
//           s->deleteInkSupplySnapshot(supply);
//       }
//       slot->deleteSnapshot(s);
//   }
//
// Volumes are signed picolitres. The lists are built once, at the end of the
// first poll that reads the printer's ink system (empty until then); slots
// and groups the printer lists later are not added. A group's getSlots
// gives objects of its own, distinct from the system's slots over the same
// ink positions, each with its own subscribers.
// Snapshots: getSnapshot hands out the element's one snapshot object with a
// reference for the caller; give it back with deleteSnapshot. A snapshot
// passed to a subscriber is valid during the callback only.
// Threads: any client thread; subscribers are called on the printer's
// polling thread. Elements live until the printer's last disconnect. A C++
// interface: clients build with the same compiler and standard library as
// the library.
//
// Freeing a subscriber: once unsubscribe has returned on a thread that is
// not inside a callback of the library, no callback reaches that subscriber
// again (unsubscribe waits for a call to it under way on another thread), and
// the client may free it. Inside a callback unsubscribe does not wait, so a
// call under way on another thread may still reach the subscriber; an
// unsubscribe of it made later off every callback waits for that call too.
#ifndef ZVTLHOST_IINKSYSTEMSTATUSVREL_H
#define ZVTLHOST_IINKSYSTEMSTATUSVREL_H

#include <cstdint>
#include <string>
#include <vector>

#include "zvtlhost/IMediaSystemStatusVrel.h"

// The ink colour: -1 unknown, 0 undefined, 1 void, 2 red, 3 green, 4 blue,
// 5 cyan, 6 light cyan, 7 magenta, 8 light magenta, 9 yellow, 10 black,
// 11 photo black, 12 matte black, 13 white, 14 fixer, 15 gray, 16 light gray,
// 17 dark gray, 18 orange, 19 violet, 20 pre-treatment, 21 post-treatment,
// 22 digital blue 1, 23 digital blue 2, 24 scratch agent, 25 light orange,
// 26 light red, 27 light green, 28 light blue, 29 light violet,
// 30 transparent, 31 chromatic red, 32 chromatic blue, 33 chromatic green.
using TLH_INK_COLOR = int32_t;
// -1 unknown, then the group states in order: reseat, replace action, safe
// stop, out of agent, expired, very low, low, warning, non-genuine, altered,
// ready, missing, recirculation incomplete (0 to 12).
using TLH_GROUP_USER_STATUS = int32_t;

class IInkSystemStatusVrel {
public:
    class ISlot;
    class ISlotGroup;

    class ISupplySnapshot {
    public:
        // -1 unknown, 0 replacement inserted, 1 replacement checking, 2 missing,
        // 3 reseat, 4 incorrect, 5 incompatible, 6 replace action, 7 safe stop,
        // 8 out of agent, 9 expired, 10 very low, 11 low, 12 altered,
        // 13 non-genuine, 14 blocked, 15 ready, 16 replacement missing,
        // 17 recirculation incomplete, 18 end of life, 19 almost end of life.
        using TLH_USER_STATUS = int32_t;

        virtual IMediaSystemStatusVrel::TLH_SeverityUserReportedStatus getSeverity() = 0;
        virtual std::string getStatusCode() = 0;
        virtual TLH_USER_STATUS getUserStatus() = 0;
        virtual ISlot* getSlot() = 0;
        virtual std::string getBrand() = 0;
        virtual std::string getOrder() = 0;
        virtual std::string getPart() = 0;
        virtual std::string getSerial() = 0;
        virtual int64_t getCapacity() = 0;
        virtual int64_t getLevel() = 0;
        virtual double getPercentLevel() = 0;
        virtual int32_t getManufactured() = 0;
        virtual int32_t getExpiration() = 0;
        virtual int32_t getInstall() = 0;
        virtual bool getInwarranty() = 0;
        // 0 unknown, 1 supply, 2 reservoir.
        virtual int32_t getSupplyType() = 0;
        virtual ~ISupplySnapshot() = default;
    };

    class ISlotSnapshot {
    public:
        virtual bool getPresent() = 0;
        virtual bool getVisible() = 0;
        virtual ISlot* getSlot() = 0;
        // The same object on every call, with one more reference: give each
        // back with deleteInkSupplySnapshot. Null without a slot reading.
        virtual ISupplySnapshot* getInkSupplySnapshot() = 0;
        virtual bool deleteInkSupplySnapshot(ISupplySnapshot* supply) = 0;
        virtual int64_t getCumulativeInk() = 0;
        virtual int64_t getCumulativeZvInk() = 0;
        virtual int32_t getSnapshotAttribute() = 0;
        // 0 unknown, 1 supply, 2 reservoir.
        virtual int32_t getSlotSupplyType() = 0;
        virtual ~ISlotSnapshot() = default;
    };

    class ISlot {
    public:
        class IStatusSubscriber {
        public:
            virtual ~IStatusSubscriber() = default;
            virtual void onStatusChange(ISlotSnapshot* snapshot) = 0;
        };

        virtual ~ISlot() = default;
        virtual std::string getColor() = 0;
        virtual TLH_INK_COLOR getColorEnum() = 0;
        virtual int32_t getId() = 0;
        virtual std::string getAgent() = 0;
        virtual int32_t getIntegerAttribute() = 0;
        virtual int32_t getGroupId() = 0;
        // Always 0.
        virtual int32_t getReserved() = 0;
        virtual ISlotSnapshot* getSnapshot() = 0;
        // addReferences references at once, each given back with one
        // deleteSnapshot; null for fewer than one.
        virtual ISlotSnapshot* getSnapshot(int32_t addReferences) = 0;
        virtual bool deleteSnapshot(ISlotSnapshot* snapshot) = 0;
        virtual bool subscribe(IStatusSubscriber* subscriber) = 0;
        virtual bool unsubscribe(IStatusSubscriber* subscriber) = 0;
    };

    class ISupplyGroupSnapshot {
    public:
        virtual ISlotGroup* getSlotGroup() = 0;
        virtual int64_t getCapacity() = 0;
        virtual int64_t getLevel() = 0;
        virtual double getPercentLevel() = 0;
        virtual TLH_GROUP_USER_STATUS getUstatus() = 0;
        virtual ~ISupplyGroupSnapshot() = default;
    };

    class ISlotGroupSnapshot {
    public:
        virtual ISlotGroup* getSlotGroup() = 0;
        virtual int64_t getCumulativeInk() = 0;
        virtual int64_t getCumulativeZvInk() = 0;
        // The same object on every call, with one more reference: give each
        // back with deleteSupplyGroupSnapshot.
        virtual ISupplyGroupSnapshot* getSupplyGroupSnapshot() = 0;
        virtual bool deleteSupplyGroupSnapshot(ISupplyGroupSnapshot* supplyGroup) = 0;
        virtual ~ISlotGroupSnapshot() = default;
    };

    class ISlotGroup {
    public:
        class IStatusSubscriber {
        public:
            virtual ~IStatusSubscriber() = default;
            virtual void onStatusChange(ISlotGroupSnapshot* snapshot) = 0;
        };

        virtual ~ISlotGroup() = default;
        virtual std::string getColor() = 0;
        virtual TLH_INK_COLOR getColorEnum() = 0;
        virtual int32_t getId() = 0;
        virtual std::string getAgent() = 0;
        // Replaces the list with the group's own slot objects.
        virtual void getSlots(std::vector<ISlot*>& slots) = 0;
        virtual ISlotGroupSnapshot* getSnapshot() = 0;
        virtual bool deleteSnapshot(ISlotGroupSnapshot* snapshot) = 0;
        virtual bool subscribe(IStatusSubscriber* subscriber) = 0;
        virtual bool unsubscribe(IStatusSubscriber* subscriber) = 0;
    };

    virtual ~IInkSystemStatusVrel() = default;
    // Each replaces the list with a copy of the printer's list.
    virtual void getSlots(std::vector<ISlot*>& slots) = 0;
    virtual void getSlotGroups(std::vector<ISlotGroup*>& groups) = 0;
};

#endif
