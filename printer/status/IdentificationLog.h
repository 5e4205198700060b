// The identification's change-log block, written by the identification
// itself and by the client layer's diagnostic dump. Runs on the caller's
// thread under the log lock and reads the identification through its getters.
#ifndef ZVTL_PRINTER_IDENTIFICATIONLOG_H
#define ZVTL_PRINTER_IDENTIFICATIONLOG_H

#include <string>

#include "printer/status/IIdentification.h"

// "(Ident )" block: optional header, version, the labelled texts, machine
// width and every feature dictionary.
void dumpIdentification(const IIdentification* identification, bool withHeader,
                        const std::string& printerName);

#endif
