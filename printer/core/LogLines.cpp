/*
 * Builds change-log lines and hands each to the core log as one record between lockLog and
 * flushLogRecords. Both writers return before locking when the level would be dropped, so no text
 * is formatted for nothing.
 */
#include "printer/core/LogLines.h"

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/core/Versatype.h"

const char* logCategoryTag(int category, int highest) {
    static const char* const kTags[] = {"(Ident )", "(InDev )", "(OutDev)", "(Ink   )",
                                        "(Paper )", "(JobQue)", "(PH    )"};
    // The last test keeps the index inside kTags even if a caller passes a highest above
    // LOG_CATEGORY_PH.
    if (category < 0 || category > highest || category > LOG_CATEGORY_PH) {
        return "(Core  )";
    }
    return kTags[category];
}

std::string formatBits32(uint64_t bits) {
    std::string text(32, '0');
    for (int bit = 0; bit < 32; ++bit) {
        if ((bits >> bit) & 1u) {
            // Bit 0 goes into the last character: bits = 5 gives 29 zeros, then "101".
            text[31 - bit] = '1';
        }
    }
    return text;
}

void logPropertyLine(const std::string& name, const Versatype& value, const char* indent, int category,
                     const std::string& printerName) {
    if (logDrops(kLogDetail)) {
        return;
    }
    // The lock is taken only after the level check, because the early return has no flush to
    // release it.
    lockLog();
    createLogRecord(kLogDetail, printerName)
        << logCategoryTag(category, LOG_CATEGORY_PAPER) << formatPrinterColumn(printerName)
        << (indent ? indent : "") << escapeControlCharacters(name) << " = "
        << escapeControlCharacters(value.toString());
    flushLogRecords();
}

void logStatusLineByCategory(const char* label, int category, uint64_t bits, const std::string& printerName,
                             const char* indent) {
    if (logDrops(kLogDetail)) {
        return;
    }
    lockLog();
    createLogRecord(kLogDetail, printerName)
        << logCategoryTag(category) << formatPrinterColumn(printerName) << (indent ? indent : "")
        << (label ? label : "") << formatBits32(bits);
    flushLogRecords();
}
