// The input devices a legacy reader has built, and the assignment of their
// input identifiers (Roll, Roll1 .. Roll6, Tray1, Tray2, ManualSheet, Rigid)
// from their types and presence.
//
// Threads: the reader's thread.
#ifndef ZVTL_LEGACY_INPUTDEVICEBASE_H
#define ZVTL_LEGACY_INPUTDEVICEBASE_H

#include <cstdint>
#include <memory>
#include <string>

#include "legacy/InputDeviceAbridgedImpl.h"

namespace LegacyHost {

class InputDeviceBase {
public:
    // Both status bits of a present device.
    static constexpr uint64_t kPresent = 0x400 | 0x800;

    InputDeviceBase() = default;
    virtual ~InputDeviceBase() = default;
    InputDeviceBase(const InputDeviceBase&) = delete;
    InputDeviceBase& operator=(const InputDeviceBase&) = delete;

    void assignInputIds();
    // Present devices of type roll.
    int32_t getRollCount() const;

    int32_t deviceCount() const { return deviceCount_; }
    const Tolvane::InputDeviceAbridgedImpl* devices() const { return devices_.get(); }

protected:
    int32_t deviceCount_ = 0;
    std::unique_ptr<Tolvane::InputDeviceAbridgedImpl[]> devices_;
    std::string printerName_;
};

}  // namespace LegacyHost

#endif
