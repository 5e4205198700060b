// Connecting web-service and REST printers and hearing their changes.
//
//   struct StatusWatcher : IDeviceStatusVrel::IDeviceStatusSubscriber {
//       void onStatusChange(IDeviceStatusVrel::IStatusSnapshot* s) override {
//           std::printf("status %d\n", static_cast<int>(s->getStatusOverview()->getMostRelevantStatus()));
//       }
//   } mySubscriber;
//   PrinterVrelHandle handle;
//   handle.connection.url = "192.0.2.7";            // the rest: the library's defaults
//   printerCreateVrel(&handle);                     // no wait: the first poll comes 5 s later
//   handle.deviceStatus->subscribe(&mySubscriber);  // told of the status the first poll reads
//   // ...
//   handle.deviceStatus->unsubscribe(&mySubscriber);
//   printerDisconnectVrel(&handle);
//
// A printer that several connections share exists once: later connections
// get the same interfaces, and their other parameters are ignored. A
// create's handle stays valid until that connection is disconnected. The
// create fills all nine interface pointers before it returns, and no thread
// of the library writes the handle afterwards. An interface whose tree the
// printer has not delivered yet answers as an empty model until a poll
// reads that tree; the lists of the ink system, the printheads and the
// media system are built at the end of the first poll that reads their
// tree.
//
// First poll: the printer's polling thread waits one polling period
// (connection.pollingTime, 5000 ms by default; none for 0) before each
// poll, the first one included, so the first poll starts that long after
// the create that built the printer. Until it has reached the printer (or
// found it silent) the device status reads PrinterStatusNotInitialized; a
// client waits for that status to change, or for isAllTreesRead() of the
// status overview (web-service printers), before it relies on the model.
//
// Threads: any client thread may call these functions, also several at
// once, and so may the printer's subscriber callbacks. A create does not wait
// for the printer. The last disconnect of a printer ends its polling and
// joins its polling thread. Made inside a callback of the library it never
// waits for a printer's thread: made from that printer's own callback, the
// printer is freed once the callback has returned; made from any other
// callback (a job-model callback, a device-status callback a REST printer
// makes on its connection's request thread, another printer's callback), a
// library thread finishes it (from another printer's callback, no poll of
// the printer starts once the call has returned). terminateZvtlhost waits
// until every such disconnect is finished and its threads have ended (it
// starts none itself).
// wakeUpVrel blocks its caller
// for up to 60 s. When a subscriber may be freed after its unsubscribe is
// said in the header of the interface it subscribed to.
//
// C++ interface: the client must be built with the same C++ standard library
// ABI as the library.
#ifndef ZVTLHOST_PRINTERCONNECTIONS_H
#define ZVTLHOST_PRINTERCONNECTIONS_H

#include <string>

#include "zvtlhost/Export.h"
#include "zvtlhost/PrinterVrelHandle.h"

// Connects the printer of handle->connection and fills the handle's
// interface pointers. False for a null handle or an empty address. A
// printer that does not answer is still connected (and reported
// unreachable).
ZVTL_API bool printerCreateVrel(PrinterVrelHandle* handle);

// Releases the connection of handle; the last one destroys the printer.
// False when no connected printer matches the handle's address and ports.
ZVTL_API bool printerDisconnectVrel(PrinterVrelHandle* handle);

// Gives the REST printer of handle (its url and securePort) the handle's
// user and password for its next token requests. False, with an error line,
// while the printer is not connected over REST. No line shows a password.
ZVTL_API bool updateRlxCredentialsVrel(PrinterVrelHandle* handle);

// Wakes the sleeping printer at url through its web services (no connection
// needed) and blocks until it is awake (true), the request is cancelled or
// 60 s have passed (false). An awake printer gives true at once; an address
// where no printer answers gives false, with a warning line. A second call
// for the same address meanwhile waits for the first request and returns
// its result.
ZVTL_API bool wakeUpVrel(const std::string& url);

// Ends a pending wakeUpVrel of url (its callers get false); nothing when
// none is pending. Call it from another thread.
ZVTL_API void cancelWakeUpRequestVrel(const std::string& url);

#endif
