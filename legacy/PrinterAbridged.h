// The abridged model of a printer that is only read over SNMP: four
// identification texts and the machine width, the input devices with their
// media, and one most relevant status, in one snapshot that the back-end
// writes through the setter interfaces. Subscribers hear once per polling
// pass what changed:
//
//   PrinterAbridged printer(address, &retrieval);   // hands its setters over
//   printer.subscriberList().subscribe(&client, Distance());
//   // back-end: beginUpdate(); setMostRelevantStatus(...); endUpdate();
//
// Threads: setters and beginUpdate/endUpdate on the back-end's thread (the
// polling thread, or the client's during a one-shot read). Client getters on
// any thread. Every setter and getter holds the snapshot mutex while it
// touches the snapshot or the printer's own identification; subscribers are
// called outside every lock, on the thread that calls endUpdate. The
// subscriber list's unsubscribe, off every callback, waits for a call under
// way to the subscriber, after which it is never called again.
#ifndef ZVTL_LEGACY_PRINTERABRIDGED_H
#define ZVTL_LEGACY_PRINTERABRIDGED_H

#include <cstdint>
#include <string>
#include <vector>

#include "legacy/IPrinterAbridgedOwner.h"
#include "legacy/IPrinterAbridgedUpdater.h"
#include "legacy/PrinterAbridgedSnapshot.h"
#include "printer/core/SnapshotManager.h"
#include "printer/core/WaitingSubscriptionSystem.h"
#include "zvtlhost/IDeviceStatusAbridged.h"
#include "zvtlhost/IIdentificationAbridged.h"
#include "zvtlhost/IMediaSystemStatusAbridged.h"

namespace Tolvane {

class PrinterAbridged : public IIdentificationAbridged,
                        public IMediaSystemStatusAbridged,
                        public IDeviceStatusAbridged,
                        public IIdentificationAbridgedSetter,
                        public IDeviceStatusAbridgedSetter,
                        public IInputDeviceAbridgedSetter,
                        public IUpdaterEventsSetter,
                        public SnapshotManager<IPrinterAbridged::IPrinterAbridgedSnapshot,
                                               PrinterAbridgedSnapshot, IPrinterAbridgedOwner> {
public:
    // Calls the single-area callback of a one-area change, else
    // onPrinterAbridgedChange. The change unit is kept and never filters.
    class PrinterAbridgedSubscriberImpl
        : public WaitingSubscriptionSystem<IPrinterAbridged::IPrinterAbridgedSubscriber,
                                           PrinterAbridgedSnapshot> {
    protected:
        void notifyOne(IPrinterAbridged::IPrinterAbridgedSubscriber* subscriber,
                       PrinterAbridgedSnapshot* snapshot) override;
    };

    // Hands the setters to updater (may be null) and calls its initialUpdate.
    PrinterAbridged(const std::string& address, IPrinterAbridgedUpdater* updater);
    ~PrinterAbridged() override = default;
    PrinterAbridged(const PrinterAbridged&) = delete;
    PrinterAbridged& operator=(const PrinterAbridged&) = delete;

    std::string getModelName() override;
    std::string getIdentificationText1() override;
    std::string getIdentificationText2() override;
    bool getMachineWidth(Length& out) override;
    std::string getIdentificationText3() override;

    void getInputDevicesAbridged(
        std::vector<IMediaSystemStatusAbridged::IInputDeviceAbridged*>& out) override;
    OptionalEnum<AbridgedPrinterStatus> getMostRelevantStatus() override;

    bool setIdentification(const char* modelName, const char* text1, const char* text2, const char* text3,
                           const Length* machineWidth) override;
    bool setMostRelevantStatus(bool valid, int32_t status, uint32_t uncertain) override;
    bool setInputDevices(const InputDeviceAbridgedImpl* devices, int32_t count) override;
    void beginUpdate() override;
    void endUpdate() override;

    std::recursive_mutex& snapshotMutex() const override { return holder().mutex(); }
    PrinterAbridgedSubscriberImpl& subscriberList() { return subscribers_; }
    const std::string& printerName() const { return printerName_; }

private:
    void notifySubscribers();

    PrinterAbridgedSubscriberImpl subscribers_;
    // The printer's own identification; guarded by the snapshot mutex.
    std::string modelName_;
    std::string text1_;
    std::string text2_;
    std::string text3_;
    Length machineWidth_{0.0, 0.0};
    const std::string printerName_;
    bool changed_ = false;  // back-end thread only
    bool machineWidthValid_ = false;
};

}  // namespace Tolvane

#endif
