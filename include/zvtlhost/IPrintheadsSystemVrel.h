// The printer's printheads: the printhead slots of the carriage, each with a
// snapshot of its state and, inside that, a snapshot of the printhead in it.
//
//   std::vector<IPrintheadsSystemVrel::IPrintheadSlot*> slots;
//   handle.printheadsSystem->getPrintheadSlots(slots);
//   for (auto* slot : slots) {
//       auto* s = slot->getSnapshot();              // a new object per call
//       auto* head = s->getPrintheadSnapshot();     // null without a printhead
//       if (head != nullptr) {
//           uint64_t bits = head->getStatus();
//           s->deletePrintheadSnapshot(head);
//       }
//       slot->deleteSnapshot(s);
//   }
//
// A snapshot from getSnapshot or getPrintheadSnapshot is given back with
// deleteSnapshot or deletePrintheadSnapshot; one passed to a subscriber is
// valid during the callback only and is not given back. The slot list is
// built once, at the end of the first poll that reads the printer's
// printheads (empty until then); slots listed later are not added. Slots
// live until the printer's last disconnect.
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
#ifndef ZVTLHOST_IPRINTHEADSSYSTEMVREL_H
#define ZVTLHOST_IPRINTHEADSSYSTEMVREL_H

#include <cstdint>
#include <string>
#include <vector>

#include "zvtlhost/IInkSystemStatusVrel.h"

// -1 unknown, 0 to 5 the printer's health grades.
using TLH_PRINTHEAD_HEALTH_STATUS = int32_t;

class IPrintheadsSystemVrel {
public:
    class IPrintheadSlot;
    class IPrintheadSnapshot;

    class IPrintheadSlotSnapshot {
    public:
        virtual IPrintheadSlot* getPrintheadSlot() = 0;
        virtual bool getSlotFlag() = 0;
        virtual void getPosition(double* x, double* y) = 0;
        // Replaces the list.
        virtual void getColors(std::vector<std::string>& colors) = 0;
        // Appends one colour value per colour name, -1 for a name the library
        // does not know.
        virtual void getColorsEnumerator(std::vector<TLH_INK_COLOR>& colors) = 0;
        virtual uint64_t getSlotStatus() = 0;
        // Replaces the list.
        virtual void getAgents(std::vector<std::string>& agents) = 0;
        // A new object over the printhead in the slot, or null.
        virtual IPrintheadSnapshot* getPrintheadSnapshot() = 0;
        // Null does nothing.
        virtual void deletePrintheadSnapshot(IPrintheadSnapshot* snapshot) = 0;
        virtual ~IPrintheadSlotSnapshot() = default;
    };

    // The texts stay valid while the snapshot lives.
    class IPrintheadSnapshot {
    public:
        virtual IPrintheadSlot* getPrintheadSlot() = 0;
        virtual const std::string& getUUID() = 0;
        virtual const std::string& getState() = 0;
        virtual uint64_t getStatus() = 0;
        virtual uint64_t getDetailedStatus() = 0;
        virtual uint64_t getUserReportedStatus() = 0;
        virtual const std::string& getSeverity() = 0;
        virtual const std::string& getPartNumber() = 0;
        virtual const std::string& getSerialNumber() = 0;
        virtual const std::string& getOrderNumber() = 0;
        // Picolitres.
        virtual int64_t getInkConsumption() = 0;
        virtual uint32_t getInstallDate() = 0;
        virtual uint32_t getUsageTime() = 0;
        virtual uint32_t getMaxRecoveryLevel() = 0;
        virtual uint32_t getLastErrorCode() = 0;
        virtual uint32_t getLastErrorTimeStamp() = 0;
        virtual uint32_t getPaperJams() = 0;
        virtual bool getNonZvInkUsed() = 0;
        virtual bool getExpiredInkUsed() = 0;
        virtual uint32_t getWarrantyExpDate() = 0;
        virtual bool getInWarranty() = 0;
        virtual uint32_t getExpirationDate() = 0;
        virtual const std::string& getManufacturer() = 0;
        virtual uint32_t getManufacturingDate() = 0;
        virtual uint32_t getNominalLife() = 0;
        virtual uint32_t getHealthGaugeLevel() = 0;
        virtual TLH_PRINTHEAD_HEALTH_STATUS getHealthStatus() = 0;
        virtual ~IPrintheadSnapshot() = default;
    };

    class IPrintheadSlot {
    public:
        class IPrintheadStatusSubscriber {
        public:
            virtual ~IPrintheadStatusSubscriber() = default;
            virtual void onStatusChange(IPrintheadSlotSnapshot* snapshot) = 0;
        };

        virtual uint32_t getId() = 0;
        // A new object per call; null when the slot has no reading.
        virtual IPrintheadSlotSnapshot* getSnapshot() = 0;
        // Null does nothing.
        virtual void deleteSnapshot(IPrintheadSlotSnapshot* snapshot) = 0;
        // False for a null subscriber.
        virtual bool subscribe(IPrintheadStatusSubscriber* subscriber) = 0;
        // Removes the subscriber's oldest entry; returns it, or null when it
        // had none.
        virtual IPrintheadStatusSubscriber* unsubscribe(IPrintheadStatusSubscriber* subscriber) = 0;
        virtual ~IPrintheadSlot() = default;
    };

    virtual ~IPrintheadsSystemVrel() = default;
    // Replaces the list with the printer's slots, in printer order.
    virtual void getPrintheadSlots(std::vector<IPrintheadSlot*>& slots) = 0;
    // The first slot with that id, or null.
    virtual IPrintheadSlot* findPrintheadSlot(uint32_t id) = 0;
};

#endif
