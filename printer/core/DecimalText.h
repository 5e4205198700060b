// Decimal numbers reported by a printer as text. A text that is not a
// number must not end a poll: it reads as 0.0 and leaves an error line.
#ifndef ZVTL_PRINTER_DECIMALTEXT_H
#define ZVTL_PRINTER_DECIMALTEXT_H

#include <string>

// The standard text-to-double conversion of text. When it rejects the text
// (no number, or out of range) logs "Error: " + context + ". Invalid decimal
// value for " + field + ": \"" + text + "\"" for printerName at level 3 (the
// text's control characters written as "\xNN") and returns 0.0.
double parseDecimalText(const std::string& text, const std::string& context, const std::string& field,
                        const std::string& printerName);

#endif
