// The printheads as clients see them: printhead slots (positions in the
// carriage), each with a reference-counted slot snapshot that owns a snapshot
// of the printhead in it, and a status subscriber list.
//
// Threads: getters, getSnapshot/deleteSnapshot and subscribe run on client
// threads; subscribers are called on the thread that wrote the change (the
// printer's updater thread) and give each slot snapshot they receive back
// with the slot's deleteSnapshot.
#ifndef ZVTL_PRINTER_IPRINTHEADSSYSTEM_H
#define ZVTL_PRINTER_IPRINTHEADSSYSTEM_H

#include <cstdint>
#include <string>
#include <vector>

#include "printer/core/OptionalEnum.h"
#include "printer/ink/PrintheadTypes.h"

class IPrintheadsSystem {
public:
    class IPrintheadSlot;

    class IPrintheadSnapshot {
    public:
        virtual IPrintheadSlot* getSlot() const = 0;
        virtual std::string getUuid() const = 0;
        virtual std::string getState() const = 0;
        virtual PrintheadStatusSet getStatus() const = 0;
        virtual PrintheadDetailedStatusSet getDetailedStatus() const = 0;
        virtual PrintheadUserReportedStatusSet getUserReportedStatus() const = 0;
        virtual std::string getSeverity() const = 0;
        virtual std::string getPartNumber() const = 0;
        virtual std::string getSerialNumber() const = 0;
        virtual std::string getOrderNumber() const = 0;
        // Picolitres.
        virtual int64_t getInkConsumption() const = 0;
        virtual uint32_t getInstallDate() const = 0;
        virtual uint32_t getUsageTime() const = 0;
        virtual uint32_t getMaxRecoveryLevel() const = 0;
        virtual uint32_t getLastErrorCode() const = 0;
        virtual uint32_t getLastErrorTimeStamp() const = 0;
        virtual uint32_t getPaperJams() const = 0;
        virtual bool getNonZvInkUsed() const = 0;
        virtual bool getExpiredInkUsed() const = 0;
        virtual uint32_t getWarrantyExpDate() const = 0;
        virtual bool getInWarranty() const = 0;
        virtual uint32_t getExpirationDate() const = 0;
        virtual std::string getManufacturer() const = 0;
        virtual uint32_t getManufacturingDate() const = 0;
        virtual uint32_t getNominalLife() const = 0;
        virtual uint32_t getHealthGaugeLevel() const = 0;
        virtual OptionalEnum<PrintheadHealthStatus> getHealthStatus() const = 0;
        virtual ~IPrintheadSnapshot() = default;
    };

    class IPrintheadSlotSnapshot {
    public:
        virtual IPrintheadSlot* getSlot() const = 0;
        virtual bool getPresent() const = 0;
        virtual void getPosition(double& x, double& y) const = 0;
        virtual std::vector<std::string> getColors() const = 0;
        virtual PrintheadSlotStatusSet getSlotStatus() const = 0;
        virtual std::vector<std::string> getAgents() const = 0;
        // One more reference on the printhead snapshot; give it back with
        // deletePrintheadSnapshot of this slot snapshot.
        virtual IPrintheadSnapshot* getPrintheadSnapshot() = 0;
        virtual void deletePrintheadSnapshot(IPrintheadSnapshot* snapshot) = 0;
        virtual ~IPrintheadSlotSnapshot() = default;
    };

    class IPrintheadSlot {
    public:
        class IPrintheadStatusSubscriber {
        public:
            virtual ~IPrintheadStatusSubscriber() = default;
            virtual void onStatusChange(IPrintheadSlotSnapshot* snapshot) = 0;
        };

        virtual uint32_t getId() const = 0;
        virtual IPrintheadSlotSnapshot* getSnapshot() = 0;
        virtual void deleteSnapshot(IPrintheadSlotSnapshot* snapshot) = 0;
        virtual bool subscribe(IPrintheadStatusSubscriber* subscriber) = 0;
        virtual IPrintheadStatusSubscriber* unsubscribe(IPrintheadStatusSubscriber* subscriber) = 0;
        virtual ~IPrintheadSlot() = default;
    };

    virtual ~IPrintheadsSystem() = default;
    // Replaces the caller's list with the printer's printhead slots, in order
    // of addition; no reference is added.
    virtual void getPrintheadSlots(std::vector<IPrintheadSlot*>& slots) = 0;
    // The first printhead slot with that id, or null.
    virtual IPrintheadSlot* findPrintheadSlot(uint32_t id) = 0;
};

#endif
