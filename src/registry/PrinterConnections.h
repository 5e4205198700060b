// Connecting and disconnecting web-service and REST printers through the
// registry: the bodies of the printer exports and of disconnecting by
// address.
//
// Threads: any client thread, several at once, and callbacks of a printer
// (its updater thread included). A create never waits for the printer; a
// create that finds the printer still being built waits for the build. The
// last disconnect ends the printer's polling and joins its updater thread,
// except inside a library callback, which never waits for a printer's
// thread: on that printer's own updater thread the registry finisher joins
// it and frees the objects once its loop returned; on a job-model worker or
// a REST task thread the finisher does it all; on another printer's updater
// thread no poll starts once the call has returned, and the finisher does
// the rest.
#ifndef ZVTL_SRC_REGISTRY_PRINTERCONNECTIONS_H
#define ZVTL_SRC_REGISTRY_PRINTERCONNECTIONS_H

#include <cstdint>
#include <initializer_list>
#include <string>

#include "zvtlhost/PrinterVrelHandle.h"

namespace Tolvane {

class PrinterConnections {
public:
    static bool create(PrinterVrelHandle* handle);
    // The handle's ports, then 8080 and 443.
    static bool disconnect(PrinterVrelHandle* handle);
    // Ports 443 and 8080 only.
    static bool disconnectByAddress(const std::string& url);
    // New REST credentials for the printer registered under (url, port),
    // once its chooser has taken the REST back-end. A null text keeps the
    // one held.
    static bool updateRlxCredentials(const char* user, const char* password, const std::string& url,
                                     uint32_t port);

private:
    static bool release(const std::string& url, std::initializer_list<uint32_t> ports,
                        const std::string& notFoundLine);
};

}  // namespace Tolvane

#endif
