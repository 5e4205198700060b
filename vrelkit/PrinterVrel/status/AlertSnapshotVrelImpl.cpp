/*
 * Reads the core alert's severity at each call and converts it for the client.
 */
#include "vrelkit/PrinterVrel/status/AlertSnapshotVrelImpl.h"

#include "vrelkit/PrinterVrel/status/StatusConverter.h"

namespace Tolvane {

int32_t AlertSnapshotVrelImpl::getSeverity() {
    return TLHconverter::fromTLToVrel(coreSnapshot()->getSeverity());
}

}  // namespace Tolvane
