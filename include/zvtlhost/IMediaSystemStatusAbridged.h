// The input devices of a printer monitored over SNMP.
//
// The device pointers a client receives stay valid as long as the printer is
// connected, also after the printer reports a different number of devices.
// Threads: any client thread, and subscribers on the polling thread; every
// getter reads under the printer's snapshot lock and returns a copy. A C++
// interface: clients build with the same compiler and standard library as the
// library.
#ifndef ZVTLHOST_IMEDIASYSTEMSTATUSABRIDGED_H
#define ZVTLHOST_IMEDIASYSTEMSTATUSABRIDGED_H

#include <cstdint>
#include <string>
#include <vector>

#include "zvtlhost/IMediaSystemTypes.h"
#include "zvtlhost/Length.h"
#include "zvtlhost/OptionalEnum.h"

class IMediaSystemStatusAbridged {
public:
    // Type values: 0 roll, 1 tray, 2 manual sheet feed.
    enum InputDeviceAbridgedType : int32_t {
        InputDeviceAbridgedRoll = 0,
        InputDeviceAbridgedTray = 1,
        InputDeviceAbridgedManualSheet = 2,
    };

    class IInputDeviceAbridged {
    public:
        virtual ~IInputDeviceAbridged() = default;
        virtual OptionalEnum<IMediaSystemTypes::InputId> getInputId() const = 0;
        virtual OptionalEnum<InputDeviceAbridgedType> getType() const = 0;
        // 0x400 and 0x800 together: the device is present.
        virtual uint64_t getStatus() const = 0;
        virtual std::string getIdentifier() const = 0;
        virtual std::string getMediaName() const = 0;
        virtual Length getMediaWidth() const = 0;
        virtual Length getMediaHeight() const = 0;
    };

    virtual ~IMediaSystemStatusAbridged() = default;
    // Clears out, then appends the current devices in printer order.
    virtual void getInputDevicesAbridged(std::vector<IInputDeviceAbridged*>& out) = 0;
};

#endif
