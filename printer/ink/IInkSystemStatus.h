// The ink system as clients see it: slot groups (one per ink, with a picture
// of the group's supply as a whole) and slots (one per supply position), each
// with a reference-counted snapshot that owns an inner supply snapshot, a
// status subscriber list and an ink-level subscriber list.
//
// Threads: getters, getSnapshot/deleteSnapshot and the subscribe operations
// run on client threads; subscribers are called on the thread that wrote the
// change (the printer's updater thread) and give each snapshot they receive
// back with the element's deleteSnapshot.
#ifndef ZVTL_PRINTER_IINKSYSTEMSTATUS_H
#define ZVTL_PRINTER_IINKSYSTEMSTATUS_H

#include <cstdint>
#include <string>
#include <vector>

#include "printer/core/Distance.h"
#include "printer/core/ISeverityUserReportedStatus.h"
#include "printer/core/OptionalEnum.h"
#include "printer/core/Volume.h"
#include "printer/ink/IInkSystemTypes.h"

class IInkSystemStatus {
public:
    class ISlot;
    class ISlotGroup;

    class ISupplyGroupSnapshot {
    public:
        virtual ISlotGroup* getSlotGroup() const = 0;
        virtual Volume getCapacity() const = 0;
        virtual Volume getLevel() const = 0;
        virtual double getPercentLevel() const = 0;
        virtual OptionalEnum<InkGroupUserReportedStatus> getUserStatus() const = 0;
        virtual OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus> getSeverity() const = 0;
        virtual ~ISupplyGroupSnapshot() = default;
    };

    class ISlotGroupSnapshot {
    public:
        virtual ISlotGroup* getSlotGroup() const = 0;
        virtual Volume getCumulativeInk() const = 0;
        virtual Volume getCumulativeZVInk() const = 0;
        // One more reference on the supply-group snapshot; give it back with
        // deleteSupplyGroupSnapshot of this snapshot.
        virtual ISupplyGroupSnapshot* getSupplyGroupSnapshot() = 0;
        virtual bool deleteSupplyGroupSnapshot(ISupplyGroupSnapshot* snapshot) = 0;
        virtual ~ISlotGroupSnapshot() = default;
    };

    class ISupplySnapshot {
    public:
        virtual OptionalEnum<InkCartridgeUserReportedStatus> getUserStatus() const = 0;
        virtual OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus> getSeverity() const = 0;
        virtual std::string getStatusCode() const = 0;
        virtual ISlot* getSlot() const = 0;
        virtual std::string getBrand() const = 0;
        virtual std::string getOrder() const = 0;
        virtual std::string getPart() const = 0;
        virtual std::string getSerial() const = 0;
        virtual Volume getCapacity() const = 0;
        virtual Volume getLevel() const = 0;
        virtual double getPercentLevel() const = 0;
        virtual uint32_t getManufactured() const = 0;
        virtual uint32_t getExpiration() const = 0;
        virtual uint32_t getInstall() const = 0;
        virtual bool getInWarranty() const = 0;
        virtual OptionalEnum<Tolvane::IInkSystemTypes::SupplyType> getSupplyType() const = 0;
        virtual ~ISupplySnapshot() = default;
    };

    class ISlotSnapshot {
    public:
        virtual bool getPresent() const = 0;
        virtual bool getVisible() const = 0;
        virtual ISlot* getSlot() const = 0;
        // One more reference on the supply snapshot; give it back with
        // deleteInkSupplySnapshot of this snapshot.
        virtual ISupplySnapshot* getInkSupplySnapshot() = 0;
        virtual bool deleteInkSupplySnapshot(ISupplySnapshot* snapshot) = 0;
        virtual Volume getCumulativeInk() const = 0;
        virtual Volume getCumulativeZVInk() const = 0;
        virtual int32_t getNumberOfInsertions() const = 0;
        virtual OptionalEnum<Tolvane::IInkSystemTypes::SupplyType> getSlotSupplyType() const = 0;
        virtual ~ISlotSnapshot() = default;
    };

    class ISlotGroup {
    public:
        class IStatusSubscriber {
        public:
            virtual ~IStatusSubscriber() = default;
            virtual void onStatusChange(ISlotGroupSnapshot* snapshot) = 0;
        };
        class ILevelSubscriber {
        public:
            virtual ~ILevelSubscriber() = default;
            virtual void onLevelChange(ISlotGroupSnapshot* snapshot) = 0;
        };

        virtual ~ISlotGroup() = default;
        virtual std::string getColor() const = 0;
        virtual uint32_t getId() const = 0;
        virtual std::string getAgent() const = 0;
        virtual std::vector<ISlot*> getSlots() const = 0;
        virtual ISlotGroupSnapshot* getSnapshot() = 0;
        virtual bool deleteSnapshot(ISlotGroupSnapshot* snapshot) = 0;
        virtual bool subscribeLevel(ILevelSubscriber* subscriber, const Volume& unit) = 0;
        virtual bool subscribe(IStatusSubscriber* subscriber, const Distance& unit) = 0;
        virtual ILevelSubscriber* unsubscribeLevel(ILevelSubscriber* subscriber) = 0;
        virtual IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) = 0;
    };

    class ISlot {
    public:
        class IStatusSubscriber {
        public:
            virtual ~IStatusSubscriber() = default;
            virtual void onStatusChange(ISlotSnapshot* snapshot) = 0;
        };
        class ILevelSubscriber {
        public:
            virtual ~ILevelSubscriber() = default;
            virtual void onLevelChange(ISlotSnapshot* snapshot) = 0;
        };

        virtual ~ISlot() = default;
        virtual std::string getColor() const = 0;
        virtual uint32_t getId() const = 0;
        virtual std::string getAgent() const = 0;
        virtual uint32_t getSlotTubeId() const = 0;
        virtual uint32_t getSlotGroupId() const = 0;
        virtual ISlotSnapshot* getSnapshot() = 0;
        virtual bool deleteSnapshot(ISlotSnapshot* snapshot) = 0;
        virtual bool subscribeLevel(ILevelSubscriber* subscriber, const Volume& unit) = 0;
        virtual bool subscribe(IStatusSubscriber* subscriber, const Distance& unit) = 0;
        virtual ILevelSubscriber* unsubscribeLevel(ILevelSubscriber* subscriber) = 0;
        virtual IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) = 0;
    };

    virtual ~IInkSystemStatus() = default;
    // Replace the caller's list with the printer's slots / slot groups, in
    // order of addition; no reference is added.
    virtual void getSlots(std::vector<ISlot*>& slots) = 0;
    virtual void getSlotGroups(std::vector<ISlotGroup*>& groups) = 0;
};

#endif
