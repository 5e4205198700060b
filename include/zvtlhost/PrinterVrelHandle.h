// The client's handle of one connected printer: the client fills connection,
// the library fills the nine interface pointers when it connects the printer.
// The objects behind the pointers belong to the library and live until the
// printer's last disconnect; do not use them after disconnecting.
//
// C++ interface: the client must be built with the same C++ standard library
// ABI as the library. Threads: owned by the client; the client that creates
// a printer keeps its handle at the same address until it disconnects, since
// the library may clear pointers of trees the printer did not deliver.
#ifndef ZVTLHOST_PRINTERVRELHANDLE_H
#define ZVTLHOST_PRINTERVRELHANDLE_H

#include "zvtlhost/ConnectionParameters.h"

class IIdentificationVrel;
class IDeviceStatusVrel;
class IAlertsManagerObserverVrel;
class IMediaSystemStatusVrel;
class IInkSystemStatusVrel;
class IPrintheadsSystemVrel;
class IPaperListStatusVrel;
class IJobQueueSystemStatusVrel;
class IPrinterMaintenanceStatusVrel;

struct PrinterVrelHandle {
    IIdentificationVrel* identification = nullptr;
    IDeviceStatusVrel* deviceStatus = nullptr;
    IAlertsManagerObserverVrel* alertsObserver = nullptr;
    IMediaSystemStatusVrel* mediaSystem = nullptr;
    IInkSystemStatusVrel* inkSystem = nullptr;
    IPrintheadsSystemVrel* printheadsSystem = nullptr;
    IPaperListStatusVrel* paperList = nullptr;
    IJobQueueSystemStatusVrel* jobQueueSystem = nullptr;
    IPrinterMaintenanceStatusVrel* maintenance = nullptr;
    // Written by the client only.
    ConnectionParameters connection;

    ConnectionParameters getConnectionParameters() const { return connection; }
};

#endif
