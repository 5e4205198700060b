/*
 * Supplies the print-specific parts of a page: the constructor creates the four records on top of
 * the finished Page base, and createSnapshot copies them later.
 */
#include "printer/jobs/PagePrint.h"

#include "printer/jobs/PageSnapshot.h"
#include "printer/jobs/records/IPage2DPrintAccounting.h"
#include "printer/jobs/records/IPage2DPrintProgress.h"
#include "printer/jobs/records/IPage2DPrintSettings.h"
#include "printer/jobs/records/IPage2DPrintStatus.h"

namespace Tolvane {

PagePrint::PagePrint(Job* job, uint32_t pageId, BaseVersioning* base, const std::string& loggerName)
    : Page(job, pageId, base, loggerName) {
    logger()->log(kLevelInformation, "PagePrint::PagePrint(%s)", getName().c_str());
    // The records take this page as their parent and its name, both ready because the Page
    // constructor has already run.
    IPage2DSettings* settings = new IPage2DPrintSettings(*this, getName());
    IPage2DStatus* status = new IPage2DPrintStatus(*this, getName());
    IPage2DProgress* progress = new IPage2DPrintProgress(*this, getName());
    IPage2DAccounting* accounting = new IPage2DPrintAccounting(*this, getName());
    // Ownership passes to the page here, in the parameter order of setRecords.
    setRecords(settings, status, progress, accounting);
}

PagePrint::~PagePrint() {
    logger()->log(kLevelInformation, "PagePrint::~PagePrint(%s)", getName().c_str());
}

PageSnapshot* PagePrint::createSnapshot(IJob2DSnapshot* jobSnapshot) {
    return new PageSnapshot(*this, jobSnapshot);
}

}  // namespace Tolvane
