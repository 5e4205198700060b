// The exported legacy-printer functions, and disconnecting by address, which
// routes test-printer schemes away from the printer registry.
#include <string>

#include "legacy/LegacyPrinterRegistry.h"
#include "src/registry/PrinterConnections.h"
#include "src/registry/PrinterExitStop.h"
#include "zvtlhost/LegacyPrinters.h"

namespace {

const std::string kFakeScheme = "fake://";
const std::string kSimulatedScheme = "sim://";

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Fake and simulated printers: nothing in the library creates them, so none
// is ever found.
bool fakeDisconnectPrinter(const std::string& /*address*/) {
    return false;
}

// The registry's printers, by address alone: ports 443 and 8080.
bool wsDisconnect(const std::string& url) {
    return Tolvane::PrinterConnections::disconnectByAddress(url);
}

bool disconnectByUrl(const std::string& url) {
    if (startsWith(url, kFakeScheme)) {
        return fakeDisconnectPrinter(url.substr(kFakeScheme.size()));
    }
    if (startsWith(url, kSimulatedScheme)) {
        return fakeDisconnectPrinter(url.substr(kSimulatedScheme.size()));
    }
    return wsDisconnect(url);
}

}  // namespace

bool printerAbridgedCreate(const std::string& address, uint64_t timeout, PrinterAbridgedHandle& handle,
                           uint32_t treeMask, IPrinterAbridged::IPrinterAbridgedSubscriber* subscriber,
                           const Distance* unit) {
    Tolvane::PrinterExitStop::arm();
    return LegacyHost::LegacyPrinterRegistry::instance().create(address, timeout, handle, treeMask,
                                                                subscriber, unit);
}

bool printerAbridgedDisconnect(const std::string& address,
                               IPrinterAbridged::IPrinterAbridgedSubscriber* subscriber) {
    return LegacyHost::LegacyPrinterRegistry::instance().disconnect(address, subscriber);
}

bool printerDisconnect(const std::string& url) {
    return disconnectByUrl(url);
}
