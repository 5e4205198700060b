/*
 * Points a client's handle at the root printer, which implements eight of the interfaces itself
 * and supplies a separate object for the alerts observer.
 */
#include "vrelkit/PrinterVrel/root/FillHandle.h"

#include "vrelkit/PrinterVrel/root/PrinterVrelImpl.h"

namespace Tolvane {

void fillHandle(PrinterVrelHandle& handle, PrinterVrelImpl* root) {
    if (root == nullptr) {
        return;
    }
    handle.identification = root;
    handle.deviceStatus = root;
    handle.alertsObserver = root->alertsObserver();
    handle.mediaSystem = root;
    handle.inkSystem = root;
    handle.printheadsSystem = root;
    handle.paperList = root;
    handle.jobQueueSystem = root;
    handle.maintenance = root;
}

}  // namespace Tolvane
