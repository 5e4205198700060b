/*
 * Converts decimal text with std::stod and turns its two rejection exceptions into one error line
 * and the result 0.0.
 */
#include "printer/core/DecimalText.h"

#include <stdexcept>

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"

double parseDecimalText(const std::string& text, const std::string& context, const std::string& field,
                        const std::string& printerName) {
    try {
        // Leading blanks are skipped and trailing text is ignored, so "12.5mm" reads as 12.5
        // without an error line.
        return std::stod(text);
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    logCore("Error: " + context + ". Invalid decimal value for " + field + ": \"" +
                escapeControlCharacters(text) + "\"",
            printerName, kLogError);
    return 0.0;
}
