// The printer's maintenance parts: airflow kits, maintenance cartridges,
// condensate collectors, filters, liquid tanks, preventive kits, waste
// collectors and printhead wipers.
//
//   std::vector<IPrinterMaintenanceStatusVrel::IFilter*> filters;
//   handle.maintenance->getFilters(filters);
//   for (auto* filter : filters) {
//       auto* s = filter->getSnapshot();            // a new object per call
//       if (s != nullptr) {                         // null without a reading
//           double level = s->getLevelPercentage();
//           filter->deleteSnapshot(s);
//       }
//   }
//
// Every kind has the same element operations: getId, subscribe,
// unsubscribe, getSnapshot (a new snapshot per call, with a reference of its
// own, null without a reading) and deleteSnapshot (gives it back and
// destroys it). A snapshot passed to a subscriber is valid during the
// callback only. Volumes are signed picolitres. Elements appear as the
// printer reports them and live until the printer's last disconnect.
// Threads: any client thread; subscribers are called on the printer's
// polling thread. A C++ interface: clients build with the same compiler and
// standard library as the library.
//
// Freeing a subscriber: once unsubscribe has returned on a thread that is
// not inside a callback of the library, no callback reaches that subscriber
// again (unsubscribe waits for a call to it under way on another thread), and
// the client may free it. Inside a callback unsubscribe does not wait, so a
// call under way on another thread may still reach the subscriber; an
// unsubscribe of it made later off every callback waits for that call too.
#ifndef ZVTLHOST_IPRINTERMAINTENANCESTATUSVREL_H
#define ZVTLHOST_IPRINTERMAINTENANCESTATUSVREL_H

#include <cstdint>
#include <string>
#include <vector>

class IPrinterMaintenanceStatusVrel {
public:
    // The operations every element kind shares; Snapshot is the kind's
    // snapshot interface, Key its identifier's type.
    template <class Snapshot, class Key>
    class IElement {
    public:
        class IStatusSubscriber {
        public:
            virtual ~IStatusSubscriber() = default;
            virtual void onStatusChange(Snapshot* snapshot) = 0;
        };

        virtual Key getId() = 0;
        virtual bool subscribe(IStatusSubscriber* subscriber) = 0;
        virtual bool unsubscribe(IStatusSubscriber* subscriber) = 0;
        virtual Snapshot* getSnapshot() = 0;
        virtual void deleteSnapshot(Snapshot* snapshot) = 0;
        virtual ~IElement() = default;
    };

    class IAirflowsKitSnapshot;
    class ICartridgeSnapshot;
    class ICondensateCollectorSnapshot;
    class IFilterSnapshot;
    class ILiquidTankSnapshot;
    class IPreventiveKitSnapshot;
    class IWasteCollectorSnapshot;
    class IPrintheadWiperSnapshot;

    using IAirflowsKit = IElement<IAirflowsKitSnapshot, std::string>;
    using ICartridge = IElement<ICartridgeSnapshot, std::string>;
    using ICondensateCollector = IElement<ICondensateCollectorSnapshot, std::string>;
    using IFilter = IElement<IFilterSnapshot, std::string>;
    using ILiquidTank = IElement<ILiquidTankSnapshot, std::string>;
    using IPreventiveKit = IElement<IPreventiveKitSnapshot, int32_t>;
    using IWasteCollector = IElement<IWasteCollectorSnapshot, int32_t>;
    // Identifier: 0 unknown, 1 to 4 wipers 0 to 3.
    using IPrintheadWiper = IElement<IPrintheadWiperSnapshot, int32_t>;

    class IAirflowsKitSnapshot {
    public:
        virtual std::string getId() = 0;
        virtual bool getIsPresent() = 0;
        virtual std::string getManufacturer() = 0;
        virtual std::string getPartNumber() = 0;
        virtual double getLevelPercentage() = 0;
        virtual double getRemainingCapacityPercentage() = 0;
        virtual std::string getSelectabilityNumber() = 0;
        virtual int32_t getInstallationDate() = 0;
        // 0 unknown, 1 ready, 2 almost end of life, 3 end of life, 4 not
        // installed, 5 bad status.
        virtual int32_t getState() = 0;
        virtual IAirflowsKit* getAirflowsKit() = 0;
        virtual ~IAirflowsKitSnapshot() = default;
    };

    class ICartridgeSnapshot {
    public:
        virtual std::string getId() = 0;
        virtual bool getIsPresent() = 0;
        // 0 unknown, 1 ready, 2 almost full, 3 full, 4 error.
        virtual int32_t getState() = 0;
        // One flag: 2 ready, 4 almost full, 8 full, 16 badly inserted,
        // 32 unchecked; 1 when unknown.
        virtual uint64_t getStatus() = 0;
        virtual double getWebLevelPercentage() = 0;
        virtual double getSpittoonLevelPercentage() = 0;
        virtual double getLevelPercentage() = 0;
        virtual ICartridge* getCartridge() = 0;
        virtual ~ICartridgeSnapshot() = default;
    };

    class ICondensateCollectorSnapshot {
    public:
        virtual std::string getId() = 0;
        virtual bool getIsPresent() = 0;
        // 0 unknown, 1 ready, 2 almost full, 3 full, 4 error.
        virtual int32_t getState() = 0;
        virtual int64_t getLevel() = 0;
        virtual int64_t getTotalCapacity() = 0;
        virtual ICondensateCollector* getCondensateCollector() = 0;
        virtual double getUsagePercentage() = 0;
        virtual ~ICondensateCollectorSnapshot() = default;
    };

    class IFilterSnapshot {
    public:
        virtual std::string getId() = 0;
        virtual std::string getName() = 0;
        virtual bool getIsPresent() = 0;
        virtual bool getCanBeCleaned() = 0;
        // 0 unknown, 1 ok, 2 full, 3 error.
        virtual int32_t getState() = 0;
        // 0 unknown, 1 badly inserted, 2 almost full.
        virtual int32_t getStatus() = 0;
        virtual std::string getPartNumber() = 0;
        virtual std::string getSerialNumber() = 0;
        virtual std::string getManufacturer() = 0;
        virtual std::string getSelectabilityNumber() = 0;
        virtual int64_t getInstallationDate() = 0;
        virtual double getLevelPercentage() = 0;
        virtual int64_t getUsageTime() = 0;
        virtual IFilter* getFilter() = 0;
        virtual ~IFilterSnapshot() = default;
    };

    class ILiquidTankSnapshot {
    public:
        // 0 unknown, 1 water, 2 distilled water.
        virtual int32_t getLiquidType() = 0;
        virtual int32_t getSupportedLiquidType() = 0;
        virtual std::string getName() = 0;
        virtual bool getIsVisible() = 0;
        virtual bool getIsPresent() = 0;
        // 0 unknown, 1 ok, 2 very low, 3 empty, 4 error, 5 not present.
        virtual int32_t getState() = 0;
        // Bits 0 to 3: unknown, badly inserted, leakage, hardware error.
        virtual uint64_t getStatus() = 0;
        virtual std::string getOrderNumber() = 0;
        virtual std::string getPartNumber() = 0;
        virtual std::string getSerialNumber() = 0;
        virtual int64_t getCapacity() = 0;
        virtual int64_t getLevel() = 0;
        virtual double getLevelPercentage() = 0;
        virtual ILiquidTank* getLiquidTank() = 0;
        virtual ~ILiquidTankSnapshot() = default;
    };

    class IPreventiveKitSnapshot {
    public:
        virtual int32_t getId() = 0;
        virtual std::string getPartNumber() = 0;
        virtual std::string getDescription() = 0;
        // Bits 0 to 3: unknown, ok, almost exhausted, exhausted.
        virtual uint64_t getStatus() = 0;
        virtual double getPercentageConsumed() = 0;
        virtual std::string getPmkId() = 0;
        virtual std::string getServiceId() = 0;
        virtual IPreventiveKit* getPreventiveKit() = 0;
        virtual ~IPreventiveKitSnapshot() = default;
    };

    class IWasteCollectorSnapshot {
    public:
        virtual bool getIsPresent() = 0;
        virtual std::string getPartNumber() = 0;
        virtual std::string getSerialNumber() = 0;
        virtual std::string getManufacturer() = 0;
        virtual std::string getSelectabilityNumber() = 0;
        virtual int32_t getInstallationDate() = 0;
        virtual int64_t getCapacity() = 0;
        virtual double getLevelPercentage() = 0;
        virtual double getRemainingCapacityPercentage() = 0;
        virtual IWasteCollector* getWasteCollector() = 0;
        // 0 unknown, 1 ready, 2 almost full, 3 full, 4 new, 5 badly inserted,
        // 6 unchecked.
        virtual int32_t getStatus() = 0;
        // 0 unknown, 1 to 4 waste collectors 0 to 3.
        virtual int32_t getIdentifier() = 0;
        virtual ~IWasteCollectorSnapshot() = default;
    };

    class IPrintheadWiperSnapshot {
    public:
        virtual std::string getManufacturer() = 0;
        virtual std::string getPartNumber() = 0;
        // Bits 0 to 9: unknown, working, unchecked, new, badly inserted, not
        // installed, almost empty, empty, unknown to the printer, bad status.
        virtual uint64_t getStatus() = 0;
        virtual double getPercentage() = 0;
        virtual IPrintheadWiper* getPrintheadWiper() = 0;
        virtual std::string getSerialNumber() = 0;
        virtual std::string getSelectability() = 0;
        virtual uint32_t getInstallationDate() = 0;
        virtual bool getPresent() = 0;
        virtual float getRemainingCapacity() = 0;
        // Microns.
        virtual float getTotalLength() = 0;
        // 0 unknown, 1 ready, 2 almost empty, 3 empty, 4 not installed, 5 bad status.
        virtual int32_t getState() = 0;
        virtual ~IPrintheadWiperSnapshot() = default;
    };

    virtual void getPrintheadWipers(std::vector<IPrintheadWiper*>& wipers) = 0;
    virtual void getWasteCollectors(std::vector<IWasteCollector*>& collectors) = 0;
    virtual void getLiquidTanks(std::vector<ILiquidTank*>& tanks) = 0;
    virtual void getCartridges(std::vector<ICartridge*>& cartridges) = 0;
    virtual void getPreventiveKits(std::vector<IPreventiveKit*>& kits) = 0;
    virtual void getFilters(std::vector<IFilter*>& filters) = 0;
    virtual void getCondensateCollectors(std::vector<ICondensateCollector*>& collectors) = 0;
    virtual void getAirflowsKits(std::vector<IAirflowsKit*>& kits) = 0;

protected:
    ~IPrinterMaintenanceStatusVrel() = default;
};

#endif
