/*
 * Walks the cardinal name and the full name side by side, one cursor in each, and collects the
 * text each "%s" covers. For example, "tray_%s/%s" against "tray_2/low" appends "2" and "low" and
 * returns 2.
 */
#include "printer/status/AlertNameMatcher.h"

#include <cstddef>

namespace Tolvane {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isPartChar(char c) {
    return c != '_' && c != '/';
}

}  // namespace

int AlertNameMatcher::match(const std::string& cardinalName, const std::string& fullName,
                            std::vector<std::string>& parts) {
    int stored = 0;
    // Running out of input is reported as -1 only before the first part.
    auto endOfInput = [&stored] { return stored == 0 ? -1 : stored; };
    size_t in = 0;
    size_t p = 0;
    while (p < cardinalName.size()) {
        char c = cardinalName[p];
        if (c == '%' && p + 1 < cardinalName.size() && cardinalName[p + 1] == 's') {
            // Tested before the empty-run check because the results differ: "a_%s" returns -1
            // against "a_" but 0 against "a_/".
            if (in == fullName.size()) {
                return endOfInput();
            }
            size_t start = in;
            while (in < fullName.size() && isPartChar(fullName[in])) {
                ++in;
            }
            if (in == start) {
                return stored;
            }
            parts.push_back(fullName.substr(start, in - start));
            ++stored;
            p += 2;
        } else if (isBlank(c)) {
            // Both runs are skipped whole and the second may be empty, so "a b" also accepts "ab".
            while (p < cardinalName.size() && isBlank(cardinalName[p])) {
                ++p;
            }
            while (in < fullName.size() && isBlank(fullName[in])) {
                ++in;
            }
        } else {
            if (in == fullName.size()) {
                return endOfInput();
            }
            if (fullName[in] != c) {
                return stored;
            }
            ++in;
            ++p;
        }
    }
    // Text left over in fullName is no mismatch: "x%s" against "x1/y" returns 1.
    return stored;
}

}  // namespace Tolvane
