// Splits an alert's full name into the parts that the "%s" placeholders of
// its cardinal name stand for, as a formatted scan would with "%[^_/]" in
// their place, but without ever using printer-supplied text as a format.
#ifndef ZVTL_PRINTER_ALERTNAMEMATCHER_H
#define ZVTL_PRINTER_ALERTNAMEMATCHER_H

#include <string>
#include <vector>

namespace Tolvane {

class AlertNameMatcher {
public:
    // Only "%s" is a placeholder: it takes a run of at least one character
    // other than '_' and '/'. Every other byte of cardinalName, '%' included,
    // must appear literally, except that whitespace matches any amount of
    // whitespace. Matching stops at the first mismatch. Returns the number of
    // parts appended to parts, or -1 when fullName ends before the first
    // part was taken.
    static int match(const std::string& cardinalName, const std::string& fullName,
                     std::vector<std::string>& parts);
};

}  // namespace Tolvane

#endif
