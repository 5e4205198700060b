/*
 * A single test, escapes, decides for both the search and the rewriting, so the two cannot
 * disagree about a character. The output holds no character that the same mode would escape, so a
 * second pass changes nothing.
 */
#include "printer/core/ControlEscape.h"

namespace {

bool escapes(std::string_view text, size_t at, ControlEscape mode) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c >= 0x20 && c != 0x7F) {
        return false;
    }
    // The position matters: of the two line ends in "a\n\n" the first is escaped and the last
    // kept.
    if (mode == ControlEscape::Line && (c == '\t' || (c == '\n' && at + 1 == text.size()))) {
        return false;
    }
    return true;
}

}  // namespace

size_t findControlCharacter(std::string_view text, ControlEscape mode) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (escapes(text, i, mode)) {
            return i;
        }
    }
    return std::string::npos;
}

std::string escapeControlCharacters(std::string_view text, ControlEscape mode) {
    static const char kHex[] = "0123456789ABCDEF";
    size_t next = findControlCharacter(text, mode);
    if (next == std::string::npos) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size() + 8);
    out.append(text.substr(0, next));
    for (size_t i = next; i < text.size(); ++i) {
        if (!escapes(text, i, mode)) {
            out.push_back(text[i]);
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out.append("\\x");
        // High digit first: 0x1B gives 1, then B.
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0x0F]);
    }
    return out;
}
