// Hands a printer model to a back-end: the back-end receives the model's
// setters through its IPrinterUpdater and serves the model's on-demand
// requests through the getters. Implemented by the printer and by the
// client layer's root, which forwards to its printer.
#ifndef ZVTL_PRINTER_PRINTERSETTER_H
#define ZVTL_PRINTER_PRINTERSETTER_H

#include "printer/root/IPrinterUpdater.h"
#include "printer/root/PrinterGetters.h"

namespace Tolvane {

class PrinterSetter {
public:
    virtual void setUpdater(IPrinterUpdater* updater, const PrinterGetters& getters) = 0;
    virtual ~PrinterSetter() = default;
};

}  // namespace Tolvane

#endif
