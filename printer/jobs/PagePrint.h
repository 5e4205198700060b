// A printed page: it creates the four print-page records and makes page
// snapshots.
//
// Threads: as Page; built by its job under the job lock.
#ifndef ZVTL_PRINTER_PAGEPRINT_H
#define ZVTL_PRINTER_PAGEPRINT_H

#include <cstdint>
#include <string>

#include "printer/jobs/Page.h"

namespace Tolvane {

class PagePrint : public Page {
public:
    PagePrint(Job* job, uint32_t pageId, BaseVersioning* base, const std::string& loggerName);
    ~PagePrint() override;

    PageSnapshot* createSnapshot(IJob2DSnapshot* jobSnapshot) override;
};

}  // namespace Tolvane

#endif
