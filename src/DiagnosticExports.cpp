// The exported one-line reporters of the dump log.
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"
#include "zvtlhost/Diagnostics.h"

void TLBpub_showMediaInputItem(const std::string& text, const std::string& printer) {
    showMediaInputItem(text, printer, 0);
}

void TLBpub_showMediaOutputItem(const std::string& text, const std::string& printer) {
    showMediaOutputItem(text, printer);
}
