// Fills the nine interface pointers of a client's handle from a root
// printer, in the handle's field order; a null root leaves the handle as it
// was, and the client's connection record is never written.
//
// Threads: the caller's; the handle is the client's and is written once.
#ifndef ZVTL_VRELKIT_PRINTERVREL_ROOT_FILLHANDLE_H
#define ZVTL_VRELKIT_PRINTERVREL_ROOT_FILLHANDLE_H

#include "zvtlhost/PrinterVrelHandle.h"

namespace Tolvane {

class PrinterVrelImpl;

void fillHandle(PrinterVrelHandle& handle, PrinterVrelImpl* root);

}  // namespace Tolvane

#endif
