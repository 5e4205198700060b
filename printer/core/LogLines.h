// The shared line writers of the change-log blocks. Each takes the log lock
// itself, writes one level-1 record and flushes; a block writer that holds
// the lock ends its section with flushLogRecords before calling one.
#ifndef ZVTL_PRINTER_LOGLINES_H
#define ZVTL_PRINTER_LOGLINES_H

#include <cstdint>
#include <string>

#include "printer/core/Versatype.h"

// Category numbers with which callers choose a line's tag.
enum LogCategory : int {
    LOG_CATEGORY_IDENT = 0,
    LOG_CATEGORY_INDEV = 1,
    LOG_CATEGORY_OUTDEV = 2,
    LOG_CATEGORY_INK = 3,
    LOG_CATEGORY_PAPER = 4,
    LOG_CATEGORY_JOBQUE = 5,
    LOG_CATEGORY_PH = 6,
};

// The tag of a category number; "(Core  )" for any number above highest.
const char* logCategoryTag(int category, int highest = LOG_CATEGORY_PH);

// tag + printer column + indent + name + " = " + the value's text. Knows the
// categories 0 to 4 only.
void logPropertyLine(const std::string& name, const Versatype& value, const char* indent, int category,
                     const std::string& printerName);

// tag + printer column + indent + label + the low 32 bits of bits as "0"/"1",
// bit 31 first.
void logStatusLineByCategory(const char* label, int category, uint64_t bits, const std::string& printerName,
                             const char* indent);

// The low 32 bits as 32 characters "0" and "1", bit 31 first.
std::string formatBits32(uint64_t bits);

#endif
