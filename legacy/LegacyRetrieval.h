// The back-end of one legacy printer, read over SNMP only: it identifies the
// printer once by its model name, reads the device status at every poll (the
// reachability test), reports losing and regaining the printer, and hands the
// identification, the input devices and the most relevant status to the
// abridged model inside update passes, so that the model notifies once per
// pass. It owns the printer's session, its polling thread and its
// input-device reader.
//
//   legacyRetrieval retrieval(address, timeout, treeMask, true);
//   PrinterAbridged printer(address, &retrieval);   // setters, initialUpdate
//   retrieval.start();                               // or readOnce()
//   ...
//   retrieval.stop();                                // joins the thread
//
// Threads: the creating client thread constructs it, receives the setters,
// runs initialUpdate and start or readOnce; the polling thread runs update
// and everything it calls; the disconnecting client thread runs stop and the
// destructor. A disconnect made from a subscriber callback runs stop on the
// polling thread and defers the destruction with runAfterPolling; one made
// from another printer's callback runs requestStop there and leaves stop and
// the destruction to the registry's finisher.
// connected_ is atomic (a test or an owner may look while it polls). There
// is no lock: readOnce runs only on a retrieval that is not polled,
// and stop joins the thread before destruction. The polling time is the
// thread's own, guarded there.
#ifndef ZVTL_LEGACY_LEGACYRETRIEVAL_H
#define ZVTL_LEGACY_LEGACYRETRIEVAL_H

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "legacy/IPrinterAbridgedUpdater.h"
#include "legacy/SNMPInputDevices.h"
#include "legacy/SNMPSession.h"
#include "updaterThread/IPollUpdater.h"
#include "updaterThread/UpdaterThread.h"
#include "zvtlhost/AbridgedPrinterStatus.h"
#include "zvtlhost/OptionalEnum.h"

namespace LegacyHost {

// Splits text at every blank (0x20): adjacent blanks give an empty word, a
// trailing blank an empty last word, the empty text one empty word. Returns
// the number of words.
int32_t splitBySpace(const std::string& text, std::vector<std::string>& words);

class legacyRetrieval : public Tolvane::IPrinterAbridgedUpdater, public Tolvane::IPollUpdater {
public:
    // Tree mask bits (the client's choice of what is read).
    static constexpr uint32_t kIdentification = 0x1;
    static constexpr uint32_t kInputDevices = 0x2 | 0x4 | 0x8;
    static constexpr uint32_t kDeviceStatus = 0x10;

    // timeout in microseconds per SNMP try. subscribed tells whether the
    // creator brought a subscriber; it changes nothing here. Sends nothing.
    legacyRetrieval(const std::string& address, uint64_t timeout, uint32_t treeMask, bool subscribed);
    // Call stop first: the polling thread must have ended.
    ~legacyRetrieval() override;
    legacyRetrieval(const legacyRetrieval&) = delete;
    legacyRetrieval& operator=(const legacyRetrieval&) = delete;

    void setInputDeviceSetter(Tolvane::IInputDeviceAbridgedSetter* setter) override;
    void setIdentificationSetter(Tolvane::IIdentificationAbridgedSetter* setter) override;
    void setDeviceStatusSetter(Tolvane::IDeviceStatusAbridgedSetter* setter) override;
    void setUpdaterEventsSetter(Tolvane::IUpdaterEventsSetter* setter) override;
    // Identifies the printer and, when that succeeded now, reads its status.
    void initialUpdate() override;

    uint32_t getPollingTime() override;
    void setPollingTime(uint32_t milliseconds) override;
    // One poll; false only for the poll that loses the printer.
    bool update(bool firstUpdate) override;
    bool isRunning() override { return true; }
    bool isLastUpdateComplete() override { return false; }
    // Starts the polling thread (asserts first when a setter is missing).
    // The thread's result: false, also after a successful start.
    bool start() override;
    // Ends and joins the polling thread; on that thread itself it only sets
    // the end signal.
    void stop() override;
    // Sets the end signal without waiting (no poll starts afterwards); stop
    // still follows, on a thread that may wait.
    void requestStop() { thread_.requestEnd(); }
    // A full pass found the printer reachable.
    bool isConnected() override { return connected_; }

    // The one read of a printer that is not polled: the device status and,
    // when the printer answered it, the enabled areas, without an update
    // pass (no subscriber is called). Client thread, never while polled.
    void readOnce();
    void updateIdentification();
    void updateDeviceStatus();

    bool onPollingThread() const { return thread_.isWorkerThread(); }
    // Runs action once the polling loop has returned (at once off the
    // polling thread): for an owner that ends the retrieval from a poll.
    void runAfterPolling(std::function<void()> action) { thread_.runAfterLoop(std::move(action)); }

    bool isIdentified() const { return identified_; }
    bool hasInputDeviceReader() const { return inputDevices_ != nullptr; }
    bool areInputDevicesInitialised() const { return inputDevicesInitialised_; }

private:
    bool identify();
    void checkDeviceStatus();
    // Reads the status into the last-status fields; true when reachable.
    bool readStatus();
    // Initialises a reader that exists but never was, for a reachable printer.
    void initialiseInputDevices();
    // The areas of a full pass, inside its update pass.
    void fullPass();
    // The areas the mask names but the identification; whole adds it and
    // reads the input devices as on a first read.
    void readTrees(bool whole);
    void onConnectionLost();
    void onConnectionRecovered();
    bool wantsInputDevices() const { return (treeMask_ & kInputDevices) != 0; }
    void assertion(const std::string& message) const;

    const std::string address_;
    const uint64_t timeout_;
    Tolvane::UpdaterThread thread_;
    Tolvane::IIdentificationAbridgedSetter* identificationSetter_ = nullptr;
    Tolvane::IInputDeviceAbridgedSetter* inputDeviceSetter_ = nullptr;
    Tolvane::IDeviceStatusAbridgedSetter* deviceStatusSetter_ = nullptr;
    Tolvane::IUpdaterEventsSetter* updaterEventsSetter_ = nullptr;
    bool firstPollDone_ = false;
    std::unique_ptr<SNMPSession> session_;
    std::unique_ptr<SNMPInputDevices> inputDevices_;
    bool connectionLost_ = true;
    bool identified_ = false;
    bool inputDevicesInitialised_ = false;
    const uint32_t treeMask_;
    OptionalEnum<AbridgedPrinterStatus> lastStatus_{true, AbridgedPrinterStatusNoAnswer};
    uint32_t uncertain_ = 0;
    bool withoutWidth_ = false;
    std::atomic<bool> connected_{false};
    // start was called and stop not yet.
    bool polling_ = false;
};

}  // namespace LegacyHost

#endif
