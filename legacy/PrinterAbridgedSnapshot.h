// The one picture of an abridged printer: identification, input devices and
// most relevant status, with the mask of what the current polling pass
// changed. The printer writes it in place; it is never replaced.
//
// Threads: the update* and mask operations run on the back-end's thread with
// the owner's snapshot mutex held. Client-facing getters take that mutex
// themselves and return copies, so they may run on any thread.
#ifndef ZVTL_LEGACY_PRINTERABRIDGEDSNAPSHOT_H
#define ZVTL_LEGACY_PRINTERABRIDGEDSNAPSHOT_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "legacy/IPrinterAbridgedOwner.h"
#include "legacy/InputDeviceAbridgedImpl.h"
#include "printer/core/SnapshotRefCount.h"
#include "zvtlhost/IIdentificationAbridged.h"
#include "zvtlhost/IPrinterAbridged.h"

namespace Tolvane {

class PrinterAbridgedSnapshot : public IPrinterAbridged::IPrinterAbridgedSnapshot,
                                public SnapshotRefCount,
                                public IIdentificationAbridged {
public:
    explicit PrinterAbridgedSnapshot(IPrinterAbridgedOwner* owner);
    PrinterAbridgedSnapshot(const PrinterAbridgedSnapshot&) = delete;
    PrinterAbridgedSnapshot& operator=(const PrinterAbridgedSnapshot&) = delete;

    IIdentificationAbridged* getIdentification() override { return this; }
    OptionalEnum<AbridgedPrinterStatus> getMostRelevantStatus() override;
    void getInputDevices(std::vector<IPrinterAbridged::IInputDeviceAbridged*>& out) override;

    std::string getModelName() override;
    std::string getIdentificationText1() override;
    std::string getIdentificationText2() override;
    bool getMachineWidth(Length& out) override;
    std::string getIdentificationText3() override;

    // The caller holds the owner's snapshot mutex; each returns whether the
    // snapshot changed.
    bool updateIdentification(IIdentificationAbridged& source);
    bool updateMostRelevantStatus(bool valid, int32_t status, uint32_t uncertain);
    bool updateInputDevices(const InputDeviceAbridgedImpl* devices, int32_t count);

    uint32_t changeMask() const;
    void clearChangeMask();

private:
    std::recursive_mutex& mutex() const { return owner_->snapshotMutex(); }
    void takeDevices(const InputDeviceAbridgedImpl* devices, int32_t count);

    IPrinterAbridgedOwner* owner_;
    std::unique_ptr<InputDeviceAbridgedImpl[]> inputDevices_;
    // Arrays replaced by an update of another length. Clients may still hold
    // pointers into them, so they live as long as the snapshot.
    std::vector<std::unique_ptr<InputDeviceAbridgedImpl[]>> retiredDevices_;
    int32_t inputDeviceCount_ = 0;
    OptionalEnum<AbridgedPrinterStatus> mostRelevantStatus_{true, AbridgedPrinterStatusNothingRead};
    uint32_t changeMask_ = 0;
    std::string modelName_;
    std::string text1_;
    std::string text2_;
    std::string text3_;
    bool machineWidthValid_ = false;
    Length machineWidth_{0.0, 0.0};
};

}  // namespace Tolvane

#endif
