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
