// The client's handle of one connected printer: the client fills connection,
// printerCreateVrel fills the nine interface pointers before it returns. The
// objects behind the pointers belong to the library and live until the
// printer's last disconnect; do not use them after disconnecting. An
// interface whose tree the printer has not delivered yet answers as an empty
// model (no lists, empty texts, invalid values) until a poll reads that tree.
//
// C++ interface: the client must be built with the same C++ standard library
// ABI as the library. Threads: owned by the client. The library writes a
// handle only inside the client's own calls that fill it (printerCreateVrel);
// no thread of the library writes it afterwards, so the client may read it
// on any of its threads once the create has returned, and move or free it
// after any call that was given it has returned.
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
