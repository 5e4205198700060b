// The printed page that a web-service print job creates; its logger is named
// "Page".
//
// Threads: as Page.
#ifndef ZVTL_PRINTER_PAGEPRINTIMPL_H
#define ZVTL_PRINTER_PAGEPRINTIMPL_H

#include <cstdint>

#include "printer/jobs/PagePrint.h"

namespace Tolvane {

class PagePrintImpl : public PagePrint {
public:
    PagePrintImpl(Job* job, uint32_t pageId, BaseVersioning* base)
        : PagePrint(job, pageId, base, std::string()) {}
};

}  // namespace Tolvane

#endif
