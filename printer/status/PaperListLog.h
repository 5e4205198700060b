// The change-log blocks of the papers and paper categories that the back-end
// returns from a paper-list or category-list request. Each runs on the
// caller's thread under the log lock; dumpPaper releases it around each
// property line.
#ifndef ZVTL_PRINTER_PAPERLISTLOG_H
#define ZVTL_PRINTER_PAPERLISTLOG_H

#include <string>

#include "printer/status/IPaperListStatus.h"

// "(Paper )" block: id, category, donor, revision, visibility, properties
// and localisations.
void dumpPaper(const IPaperListStatus::IPaper* paper, const std::string& printerName);
// "(Paper )" block: id, order and localisations.
void dumpPaperCategory(const IPaperListStatus::ICategory* category, const std::string& printerName);

#endif
