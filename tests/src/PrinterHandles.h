// The connection the export tests give a printer of the fakes.
#ifndef ZVTL_TESTS_SRC_PRINTERHANDLES_H
#define ZVTL_TESTS_SRC_PRINTERHANDLES_H

#include <string>

#include "zvtlhost/PrinterVrelHandle.h"

// A handle for the printer at url: 2 s requests, a 100 ms polling period, no
// wake-up, and every tree but the signed identification (which needs a
// signing key and has tests of its own): the identification is read in plain.
inline PrinterVrelHandle handleFor(const std::string& url) {
    PrinterVrelHandle handle;
    handle.connection.url = url;
    handle.connection.timeout = 2000000;
    handle.connection.pollingTime = 100;
    handle.connection.treeMask = 0x8FE;
    handle.connection.fallbackPort = 8080;
    handle.connection.securePort = 443;
    handle.connection.skipWakeUp = true;
    return handle;
}

#endif
