// The back-end's way into the abridged printer's input devices.
#ifndef ZVTL_LEGACY_IINPUTDEVICEABRIDGEDSETTER_H
#define ZVTL_LEGACY_IINPUTDEVICEABRIDGEDSETTER_H

#include <cstdint>

namespace Tolvane {

class InputDeviceAbridgedImpl;

class IInputDeviceAbridgedSetter {
public:
    // count consecutive devices. Returns whether the model changed.
    virtual bool setInputDevices(const InputDeviceAbridgedImpl* devices, int32_t count) = 0;

protected:
    ~IInputDeviceAbridgedSetter() = default;
};

}  // namespace Tolvane

#endif
