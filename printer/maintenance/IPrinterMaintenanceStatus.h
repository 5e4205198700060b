// The printer's maintenance parts as clients see them: eight kinds of one
// shape, each element keyed by text, integer or wiper identifier with one
// reference-counted snapshot and a status subscriber list.
//
// Threads: getters, getSnapshot/deleteSnapshot and subscribe run on client
// threads; subscribers are called on the thread that wrote the change (the
// printer's updater thread). A holder gives a snapshot back through
// getTreeElement()->deleteSnapshot.
#ifndef ZVTL_PRINTER_IPRINTERMAINTENANCESTATUS_H
#define ZVTL_PRINTER_IPRINTERMAINTENANCESTATUS_H

#include <cstdint>
#include <string>
#include <vector>

#include "printer/core/Distance.h"
#include "printer/core/OptionalEnum.h"
#include "printer/core/Volume.h"
#include "printer/maintenance/IPrinterMaintenanceTypes.h"
#include "printer/maintenance/MaintenanceTypes.h"

namespace Tolvane {

// Client-side contract for reading maintenance parts. A client asks for the elements of one kind,
// takes a snapshot from an element, reads it through the getters and returns it to the same
// element. Snapshot interface and key type are template arguments, so elements of different kinds
// are unrelated types and cannot be mixed up, even where both are keyed by text.
class IPrinterMaintenanceStatus {
public:
    // One maintenance element over its kind's snapshot interface and key.
    template <class ISnap, class Key>
    class ITreeMaintenanceElement {
    public:
        // Nested in the template, so every kind has its own subscriber type. A class that follows
        // both filters and cartridges must derive from two of these and override onStatusChange
        // once for each snapshot pointer type.
        class IStatusSubscriber {
        public:
            virtual ~IStatusSubscriber() = default;
            // Runs on the writing thread, not on the one that subscribed, so an implementation
            // must synchronise any state it shares with client threads.
            virtual void onStatusChange(ISnap* snapshot) = 0;
        };

        // The key comes back by value. For wipers, liquid tanks and waste collectors this is the
        // way to reach it, as their snapshots have no getId.
        virtual Key getId() const = 0;
        // With the fixed change unit {1, 9600}; false for a null subscriber.
        virtual bool subscribe(IStatusSubscriber* subscriber) = 0;
        // The subscriber when its oldest entry was removed, else null.
        virtual IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) = 0;
        // The current snapshot with one reference for the caller.
        virtual ISnap* getSnapshot() = 0;
        // Gives back one reference, so calls must pair with getSnapshot: a client that called
        // getSnapshot twice owes two calls here, even if both returned the same pointer. Snapshots
        // must not be freed with delete, since the element keeps using its snapshot for later
        // readings.
        virtual void deleteSnapshot(ISnap* snapshot) = 0;
        virtual ~ITreeMaintenanceElement() = default;
    };

    class ICartridgeSnapshot {
    public:
        virtual std::string getId() const = 0;
        virtual bool getIsPresent() const = 0;
        virtual OptionalEnum<MaintenanceCartridgeState> getState() const = 0;
        virtual MaintenanceCartridgeStatus getStatus() const = 0;
        virtual double getWebLevelPercentage() const = 0;
        virtual double getSpittoonLevelPercentage() const = 0;
        virtual double getLevelPercentage() const = 0;
        // The snapshot class is still incomplete at this point. Naming it as a template argument
        // works because only a pointer to the element type is declared, which does not instantiate
        // the template.
        virtual ITreeMaintenanceElement<ICartridgeSnapshot, std::string>* getTreeElement() const = 0;
        virtual ~ICartridgeSnapshot() = default;
    };

    // Volumes and percentage are independent getters, and nothing in this interface promises that
    // the percentage equals level divided by total capacity.
    class ICondensateCollectorSnapshot {
    public:
        virtual std::string getId() const = 0;
        virtual bool getIsPresent() const = 0;
        virtual OptionalEnum<CondensateCollectorState> getState() const = 0;
        virtual Volume getLevel() const = 0;
        virtual Volume getTotalCapacity() const = 0;
        virtual ITreeMaintenanceElement<ICondensateCollectorSnapshot, std::string>* getTreeElement()
            const = 0;
        virtual double getUsagePercentage() const = 0;
        virtual ~ICondensateCollectorSnapshot() = default;
    };

    class IAirflowsKitSnapshot {
    public:
        virtual std::string getId() const = 0;
        virtual bool getIsPresent() const = 0;
        virtual std::string getManufacturer() const = 0;
        virtual std::string getPartNumber() const = 0;
        virtual double getLevelPercentage() const = 0;
        virtual double getRemainingCapacityPercentage() const = 0;
        virtual std::string getSelectabilityNumber() const = 0;
        // 32 bits wide here, while the filter's installation date has 64. Code that handles both
        // kinds should use the wider type, because values above 4294967295 do not fit this one.
        virtual uint32_t getInstallationDate() const = 0;
        virtual OptionalEnum<AirflowsKitState> getState() const = 0;
        virtual ITreeMaintenanceElement<IAirflowsKitSnapshot, std::string>* getTreeElement() const = 0;
        virtual ~IAirflowsKitSnapshot() = default;
    };

    class IFilterSnapshot {
    public:
        virtual std::string getId() const = 0;
        virtual std::string getName() const = 0;
        virtual bool getIsPresent() const = 0;
        virtual bool getCanBeCleaned() const = 0;
        virtual OptionalEnum<FilterState> getState() const = 0;
        // A set compared by its bits, so several conditions can hold at once, whereas getState
        // yields a single value. Test for the wanted bit instead of comparing the whole set with
        // one condition.
        virtual FilterStatusSet getStatus() const = 0;
        virtual std::string getPartNumber() const = 0;
        virtual std::string getSerialNumber() const = 0;
        virtual std::string getManufacturer() const = 0;
        virtual std::string getSelectabilityNumber() const = 0;
        virtual uint64_t getInstallationDate() const = 0;
        virtual double getLevelPercentage() const = 0;
        virtual uint64_t getUsageTime() const = 0;
        virtual ITreeMaintenanceElement<IFilterSnapshot, std::string>* getTreeElement() const = 0;
        virtual ~IFilterSnapshot() = default;
    };

    // Keyed by an optional enum instead of text. The snapshot does not repeat that identifier, so
    // a holder reads it with getTreeElement()->getId().
    class IPrintheadWiperSnapshot {
    public:
        using Key = OptionalEnum<IPrinterMaintenanceTypes::WiperIdentifier>;

        virtual std::string getManufacturer() const = 0;
        virtual std::string getPartNumber() const = 0;
        virtual IPrinterMaintenanceTypes::WiperStatus getStatus() const = 0;
        virtual double getPercentage() const = 0;
        virtual ITreeMaintenanceElement<IPrintheadWiperSnapshot, Key>* getTreeElement() const = 0;
        virtual std::string getSerialNumber() const = 0;
        virtual std::string getSelectability() const = 0;
        virtual uint32_t getInstallationDate() const = 0;
        virtual bool getPresent() const = 0;
        // A float, unlike getPercentage. Comparing it with a double literal can surprise: 0.1f
        // widens to about 0.10000000149, which is not equal to 0.1.
        virtual float getRemainingCapacity() const = 0;
        virtual Distance getTotalLength() const = 0;
        virtual OptionalEnum<IPrinterMaintenanceTypes::WiperState> getState() const = 0;
        virtual ~IPrintheadWiperSnapshot() = default;
    };

    // Keyed by text that only the element returns; name, order number, part number and serial
    // number are plain values and not the key. The liquid type and the supported liquid type share
    // one enum but are reported separately, so a client has to compare them itself.
    class ILiquidTankSnapshot {
    public:
        virtual OptionalEnum<IPrinterMaintenanceTypes::LiquidType> getLiquidType() const = 0;
        virtual OptionalEnum<IPrinterMaintenanceTypes::LiquidType> getSupportedLiquidType() const = 0;
        virtual std::string getName() const = 0;
        virtual bool getIsVisible() const = 0;
        virtual bool getIsPresent() const = 0;
        virtual OptionalEnum<ILiquidTank::LiquidTankState> getState() const = 0;
        virtual IPrinterMaintenanceTypes::LiquidTankStatus getStatus() const = 0;
        virtual std::string getOrderNumber() const = 0;
        virtual std::string getPartNumber() const = 0;
        virtual std::string getSerialNumber() const = 0;
        virtual Volume getCapacity() const = 0;
        virtual Volume getLevel() const = 0;
        virtual float getLevelPercentage() const = 0;
        virtual ITreeMaintenanceElement<ILiquidTankSnapshot, std::string>* getTreeElement() const = 0;
        virtual ~ILiquidTankSnapshot() = default;
    };

    // The element's key is an int32_t, while getIdentifier returns an optional enum of its own.
    // The two types are distinct, so one should not be used in place of the other without a known
    // mapping.
    class IWasteCollectorSnapshot {
    public:
        virtual bool getIsPresent() const = 0;
        virtual std::string getPartNumber() const = 0;
        virtual std::string getSerialNumber() const = 0;
        virtual std::string getManufacturer() const = 0;
        virtual std::string getSelectabilityNumber() const = 0;
        virtual uint32_t getInstallationDate() const = 0;
        virtual Volume getCapacity() const = 0;
        virtual double getLevelPercentage() const = 0;
        virtual double getRemainingCapacityPercentage() const = 0;
        virtual ITreeMaintenanceElement<IWasteCollectorSnapshot, int32_t>* getTreeElement() const = 0;
        // Despite its name this returns a WasteCollectorState, the kind of value that other
        // snapshots return from getState.
        virtual OptionalEnum<IPrinterMaintenanceTypes::WasteCollectorState> getStatus() const = 0;
        virtual OptionalEnum<IPrinterMaintenanceTypes::WasteCollectorIdentifier> getIdentifier() const = 0;
        virtual ~IWasteCollectorSnapshot() = default;
    };

    // The one kind without a presence getter, so clients cannot ask a kit whether it is fitted.
    // Its integer getId has the same type as the element's key, while getPMKId and getServiceId
    // are separate texts.
    class IPreventiveKitSnapshot {
    public:
        virtual int32_t getId() const = 0;
        virtual std::string getPartNumber() const = 0;
        virtual std::string getDescription() const = 0;
        virtual PMK_Status getStatuses() const = 0;
        virtual double getPercentageConsumed() const = 0;
        virtual std::string getPMKId() const = 0;
        virtual std::string getServiceId() const = 0;
        virtual ITreeMaintenanceElement<IPreventiveKitSnapshot, int32_t>* getTreeElement() const = 0;
        virtual ~IPreventiveKitSnapshot() = default;
    };

    using ICartridgeElement = ITreeMaintenanceElement<ICartridgeSnapshot, std::string>;
    using ICondensateCollectorElement = ITreeMaintenanceElement<ICondensateCollectorSnapshot, std::string>;
    using IAirflowsKitElement = ITreeMaintenanceElement<IAirflowsKitSnapshot, std::string>;
    using IFilterElement = ITreeMaintenanceElement<IFilterSnapshot, std::string>;
    using IPrintheadWiperElement =
        ITreeMaintenanceElement<IPrintheadWiperSnapshot, IPrintheadWiperSnapshot::Key>;
    using ILiquidTankElement = ITreeMaintenanceElement<ILiquidTankSnapshot, std::string>;
    using IWasteCollectorElement = ITreeMaintenanceElement<IWasteCollectorSnapshot, int32_t>;
    using IPreventiveKitElement = ITreeMaintenanceElement<IPreventiveKitSnapshot, int32_t>;

    // Virtual, so an implementation deleted through this interface runs its own destructor.
    virtual ~IPrinterMaintenanceStatus() = default;
    // Each replaces the caller's list with the printer's elements of one kind,
    // in order of addition.
    virtual void getPrintheadWipers(std::vector<IPrintheadWiperElement*>& elements) = 0;
    // The vector's element type is specific to the kind, so a client that lists several kinds
    // needs one vector for each.
    virtual void getWasteCollectors(std::vector<IWasteCollectorElement*>& elements) = 0;
    virtual void getPreventiveKits(std::vector<IPreventiveKitElement*>& elements) = 0;
    virtual void getLiquidTanks(std::vector<ILiquidTankElement*>& elements) = 0;
    virtual void getCartridges(std::vector<ICartridgeElement*>& elements) = 0;
    virtual void getFilters(std::vector<IFilterElement*>& elements) = 0;
    virtual void getCondensateCollectors(std::vector<ICondensateCollectorElement*>& elements) = 0;
    // Earlier contents do not survive the call: a vector holding three pointers, passed in when
    // the printer has one kit, comes back with that one. The entries are plain pointers and carry
    // no snapshot reference; that is taken separately with getSnapshot.
    virtual void getAirflowsKits(std::vector<IAirflowsKitElement*>& elements) = 0;
};

}  // namespace Tolvane

#endif
