// The back-end's side of the paper list: it reads papers, categories and the
// import status from the printer, and posts paper presets, when a client
// asks. The paper-list element forwards its requests here unchanged.
//
// Threads: called on client threads; the back-end does its own locking.
#ifndef ZVTL_PRINTER_IPAPERLISTGETTER_H
#define ZVTL_PRINTER_IPAPERLISTGETTER_H

#include <cstdint>

#include "printer/status/IPaperListStatus.h"

namespace Tolvane {

class IPaperListGetter {
public:
    // Appends the printer's papers (one request for all locales of the
    // filter); leaves the list unchanged when the printer returns none.
    virtual void getPaperList(IPaperListStatus::PaperList& papers,
                              const IPaperListStatus::LocaleFilter& locales) = 0;
    virtual void getCategoryList(IPaperListStatus::CategoryList& categories) = 0;
    // Posts preset unless an import is in progress; importStatus receives
    // the last status read.
    virtual bool doImportPaperPreset(const char* preset, int32_t& importStatus) = 0;
    virtual bool checkImportStatus(int32_t& importStatus) = 0;

protected:
    ~IPaperListGetter() = default;
};

}  // namespace Tolvane

#endif
