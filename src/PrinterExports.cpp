// The exported functions that connect and disconnect web-service and REST
// printers.
#include "src/registry/PrinterConnections.h"
#include "zvtlhost/PrinterConnections.h"

bool printerCreateVrel(PrinterVrelHandle* handle) {
    return Tolvane::PrinterConnections::create(handle);
}

bool printerDisconnectVrel(PrinterVrelHandle* handle) {
    return Tolvane::PrinterConnections::disconnect(handle);
}

bool updateRlxCredentialsVrel(PrinterVrelHandle* handle) {
    if (handle == nullptr) {
        return false;
    }
    const ConnectionParameters& c = handle->connection;
    return Tolvane::PrinterConnections::updateRlxCredentials(c.user, c.password, c.url, c.securePort);
}
