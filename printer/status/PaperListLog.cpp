/*
 * Writes a paper or a paper category as a brace-enclosed block of log records, with nested blocks
 * for properties and localizations. Both dumps return on a dropped block or a null pointer before
 * they take the log lock, so those paths have nothing to flush.
 */
#include "printer/status/PaperListLog.h"

#include <sstream>

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/core/LogLines.h"

namespace {

const char* const kTag = "(Paper )";

std::ostream& line(const std::string& printerName) {
    return createLogRecord(kLogDetail, printerName) << kTag << formatPrinterColumn(printerName);
}

// The caller must hold the log lock, since these records join its open block. An empty collection
// leaves just the two brace lines.
void localizationLines(const IPaperListStatus::Localizations& localizations, const std::string& printerName) {
    line(printerName) << "\tLocalizations = {";
    for (const auto& localization : localizations) {
        line(printerName) << "\t\t" << escapeControlCharacters(localization.first) << " "
                          << escapeControlCharacters(localization.second);
    }
    line(printerName) << "\t}";
}

}  // namespace

void dumpPaper(const IPaperListStatus::IPaper* paper, const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    if (paper == nullptr) {
        return;
    }
    lockLog();
    line(printerName) << escapeControlCharacters(paper->getId()) << " {";
    line(printerName) << "\tcategory: " << escapeControlCharacters(paper->getCategory());
    line(printerName) << "\tdonor:    " << escapeControlCharacters(paper->getDonor());
    line(printerName) << "\trevision: " << paper->getRevision();
    line(printerName) << "\tisVisible: " << (paper->isVisible() ? "true" : "false");
    line(printerName) << "\tProperties = {";
    for (const auto& property : paper->getProperties()) {
        // logPropertyLine runs with the log lock released, so the records so far are flushed first
        // and the lock is taken again for the next ones. With two properties the lock is taken and
        // flushed three times in all, and records of other threads may land between the lines.
        flushLogRecords();
        logPropertyLine(property.first, property.second.value, "\t\t", LOG_CATEGORY_PAPER, printerName);
        lockLog();
    }
    line(printerName) << "\t}";
    localizationLines(paper->getLocalizations(), printerName);
    line(printerName) << "}";
    flushLogRecords();
}

void dumpPaperCategory(const IPaperListStatus::ICategory* category, const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    if (category == nullptr) {
        return;
    }
    lockLog();
    line(printerName) << escapeControlCharacters(category->getId()) << " {";
    line(printerName) << "\torder:    " << category->getOrder();
    localizationLines(category->getLocalizations(), printerName);
    line(printerName) << "}";
    flushLogRecords();
}
