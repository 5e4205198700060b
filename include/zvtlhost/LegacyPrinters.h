// Monitoring printers that only answer SNMP, and releasing any printer by its
// address alone.
//
//   struct LegacyWatcher : IPrinterAbridged::IPrinterAbridgedSubscriber {
//       using Inputs = std::vector<IPrinterAbridged::IInputDeviceAbridged*>;
//       void onPrinterAbridgedChange(uint32_t, IIdentificationAbridged*, Inputs&,
//                                    const OptionalEnum<AbridgedPrinterStatus>&) override {}
//       void onIdentificationChange(IIdentificationAbridged*) override {}
//       void onInputDevicesChange(Inputs&) override {}
//       void onMostRelevantStatusChange(const OptionalEnum<AbridgedPrinterStatus>& status) override {
//           std::printf("status %d\n", static_cast<int>(status.value));
//       }
//   } mySubscriber;
//   PrinterAbridgedHandle handle;
//   Distance unit;
//   if (printerAbridgedCreate("192.0.2.7", 250000, handle, PrinterAbridgedTreeAll, &mySubscriber, &unit)) {
//       OptionalEnum<AbridgedPrinterStatus> status = handle.deviceStatus->getMostRelevantStatus();
//       // ... later, before mySubscriber goes:
//       printerAbridgedDisconnect("192.0.2.7", &mySubscriber);
//   }
//
// Threads: any client thread may call these functions, also several at once;
// a subscriber callback may call them too. A create for a printer that is
// not connected yet sends SNMP requests on the caller's thread, each taking
// up to twice the time-out when the printer is silent; creates and
// disconnects of the same address wait for it. The last disconnect of a
// polled printer ends and joins its polling thread; made inside a callback
// of the library, it never waits for a printer's thread: from that printer's
// own subscriber callback it only ends the polling, and the printer is freed
// when the callback has returned; from any other callback (another
// printer's), no poll starts once the call has returned, and a library
// thread finishes it. terminateZvtlhost waits until these are finished.
//
// Freeing a subscriber: once printerAbridgedDisconnect has returned on a
// thread that is not inside a callback of the library, the subscriber it
// named is never called again (the call waits for a callback to it under way
// on the polling thread), and the client may free it, also while other
// clients keep the printer. From inside a callback the call does not wait:
// a callback under way on another printer's polling thread may still reach
// the subscriber.
//
// C++ interface: the client must be built with the same C++ standard library
// ABI as the library.
#ifndef ZVTLHOST_LEGACYPRINTERS_H
#define ZVTLHOST_LEGACYPRINTERS_H

#include <cstdint>
#include <string>

#include "zvtlhost/Distance.h"
#include "zvtlhost/Export.h"
#include "zvtlhost/IDeviceStatusAbridged.h"
#include "zvtlhost/IIdentificationAbridged.h"
#include "zvtlhost/IMediaSystemStatusAbridged.h"
#include "zvtlhost/IPrinterAbridged.h"

// What the library reads of a legacy printer (the tree mask).
enum PrinterAbridgedTree : uint32_t {
    PrinterAbridgedTreeIdentification = 0x1,
    PrinterAbridgedTreeInputDevicesType0 = 0x2,
    PrinterAbridgedTreeInputDevicesType1 = 0x4,
    PrinterAbridgedTreeInputDevicesType2 = 0x8,
    PrinterAbridgedTreeDeviceStatus = 0x10,
    PrinterAbridgedTreeAll = 0x1F,
};

// Owned by the client; printerAbridgedCreate fills it. The three interfaces
// belong to the library and stay valid until the printer's last disconnect.
struct PrinterAbridgedHandle {
    std::string address;
    IIdentificationAbridged* identification = nullptr;
    IMediaSystemStatusAbridged* mediaSystem = nullptr;
    Tolvane::IDeviceStatusAbridged* deviceStatus = nullptr;
};

// Connects the printer at address (one printer object per address, shared
// by every client) and fills handle. timeout: microseconds per SNMP try.
// With a subscriber (and its change unit, which must then be given) the
// printer is polled from now on and the subscriber is called on its polling
// thread; without one a new printer is read once, before the call returns.
// False, with an error line, only for a subscriber without a unit. A printer
// that does not answer still counts as connected.
ZVTL_API bool printerAbridgedCreate(const std::string& address, uint64_t timeout,
                                    PrinterAbridgedHandle& handle, uint32_t treeMask,
                                    IPrinterAbridged::IPrinterAbridgedSubscriber* subscriber,
                                    const Distance* unit);

// Releases one connection of the printer at address and unsubscribes the
// subscriber (may be null); the last one destroys the printer. False when
// no printer is connected at address. Off every callback it returns once no
// callback to the subscriber runs.
ZVTL_API bool printerAbridgedDisconnect(const std::string& address,
                                        IPrinterAbridged::IPrinterAbridgedSubscriber* subscriber);

// Releases one connection of a web-service or REST printer by its address,
// registered under port 443 or 8080 (printerDisconnectVrel knows the ports
// of a handle). Addresses beginning with "fake://" or "sim://" name test
// printers, of which this library has none: false.
ZVTL_API bool printerDisconnect(const std::string& url);

#endif
