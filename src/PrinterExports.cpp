// The exported functions that connect, disconnect and wake web-service and
// REST printers, and update a REST printer's credentials.
#include "src/registry/PrinterConnections.h"
#include "src/registry/PrinterExitStop.h"
#include "src/registry/WakeupManager.h"
#include "zvtlhost/PrinterConnections.h"

bool printerCreateVrel(PrinterVrelHandle* handle) {
    // Armed before create can register a printer, because the stop at exit tears down printers
    // that a client left connected.
    Tolvane::PrinterExitStop::arm();
    return Tolvane::PrinterConnections::create(handle);
}

bool printerDisconnectVrel(PrinterVrelHandle* handle) {
    return Tolvane::PrinterConnections::disconnect(handle);
}

bool updateRlxCredentialsVrel(PrinterVrelHandle* handle) {
    // Checked here because the handle is read below; the other exports pass a null handle on to
    // PrinterConnections, which rejects it.
    if (handle == nullptr) {
        return false;
    }
    const ConnectionParameters& c = handle->connection;
    // Looks up by securePort, the key an entry has once the chooser has moved it there.
    return Tolvane::PrinterConnections::updateRlxCredentials(c.user, c.password, c.url, c.securePort);
}

bool wakeUpVrel(const std::string& url) {
    return Tolvane::WakeupManager::instance().wakeUp(url);
}

void cancelWakeUpRequestVrel(const std::string& url) {
    Tolvane::WakeupManager::instance().cancelWakeupRequest(url);
}
