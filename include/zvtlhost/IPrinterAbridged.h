// A printer monitored over SNMP, and the subscriber through which a client
// learns of its changes.
//
// Subscribers run on the printer's polling thread, once per polling pass that
// changed something, outside every lock of the library: a callback may call
// any getter. The pointers and the vector a callback receives are valid for
// the call; the device pointers in it stay valid as long as the printer is
// connected. A subscriber is subscribed and unsubscribed through
// printerAbridgedCreate and printerAbridgedDisconnect, which say when it may
// be freed. A C++ interface: clients build with the same compiler and
// standard library as the library.
#ifndef ZVTLHOST_IPRINTERABRIDGED_H
#define ZVTLHOST_IPRINTERABRIDGED_H

#include <cstdint>
#include <vector>

#include "zvtlhost/AbridgedPrinterStatus.h"
#include "zvtlhost/IIdentificationAbridged.h"
#include "zvtlhost/IMediaSystemStatusAbridged.h"
#include "zvtlhost/OptionalEnum.h"

class IPrinterAbridged {
public:
    using IInputDeviceAbridged = IMediaSystemStatusAbridged::IInputDeviceAbridged;

    // The printer's one picture; clients meet it only inside a notification.
    class IPrinterAbridgedSnapshot {
    public:
        virtual IIdentificationAbridged* getIdentification() = 0;
        virtual OptionalEnum<AbridgedPrinterStatus> getMostRelevantStatus() = 0;
        // Clears out, then appends the devices in printer order.
        virtual void getInputDevices(std::vector<IInputDeviceAbridged*>& out) = 0;
        virtual ~IPrinterAbridgedSnapshot() = default;
    };

    // Implemented by the client. A pass that changed two or three areas calls
    // only onPrinterAbridgedChange, with the AbridgedChangeMask bits; a pass
    // that changed one area calls that area's callback.
    class IPrinterAbridgedSubscriber {
    public:
        virtual void onPrinterAbridgedChange(
            uint32_t changeMask, IIdentificationAbridged* identification,
            std::vector<IInputDeviceAbridged*>& inputDevices,
            const OptionalEnum<AbridgedPrinterStatus>& mostRelevantStatus) = 0;
        virtual void onIdentificationChange(IIdentificationAbridged* identification) = 0;
        virtual void onInputDevicesChange(std::vector<IInputDeviceAbridged*>& inputDevices) = 0;
        virtual void onMostRelevantStatusChange(
            const OptionalEnum<AbridgedPrinterStatus>& mostRelevantStatus) = 0;

    protected:
        ~IPrinterAbridgedSubscriber() = default;
    };

    virtual ~IPrinterAbridged() = default;
};

#endif
