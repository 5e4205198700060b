/*
 * Brings loosely written UUID text into one spelling, so that identifiers can be compared as plain
 * strings. normalizeUuidText cuts the text into five groups, readHexGroup turns each into a
 * number, and formatUuidFields prints them at fixed width. TLUuid keeps only the resulting text
 * and compares it with the other side's toString.
 */
#include "printer/core/TLUuid.h"

#include <cinttypes>
#include <cstdio>
#include <limits>

#include "platform/HexDigit.h"

namespace {

// The hexadecimal number at the start of text[begin, end); 0 when it does not
// start with a digit or does not fit in 64 bits.
uint64_t readHexGroup(const std::string& text, size_t begin, size_t end) {
    uint64_t value = 0;
    for (size_t i = begin; i < end; ++i) {
        const int digit = HexDigit::value(text[i]);
        if (digit < 0) {
            break;
        }
        // A value above this bound would lose its top digit in the shift. Leading zeros never
        // trigger it, however many there are.
        if (value > (std::numeric_limits<uint64_t>::max() >> 4)) {
            return 0;
        }
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    return value;
}

const uint64_t kLow48Bits = (uint64_t{1} << 48) - 1;

}  // namespace

std::string normalizeUuidText(const std::string& text) {
    if (text.empty() || text == "{") {
        return std::string();
    }
    const bool closingBrace = text.back() == '}';
    size_t pos = text[0] == '{' ? 1 : 0;
    uint64_t groups[5] = {0, 0, 0, 0, 0};
    for (uint64_t& group : groups) {
        // The previous group stopped on its hyphen, which is skipped here. At the end of the text
        // the remaining groups read as 0.
        if (pos < text.size() && text[pos] == '-') {
            ++pos;
        }
        size_t end = text.find('-', pos);
        if (end == std::string::npos) {
            end = closingBrace ? text.size() - 1 : text.size();
        }
        if (end < pos) {
            end = pos;
        }
        group = readHexGroup(text, pos, end);
        pos = end;
    }
    // The casts keep the low bits of an overlong group: a first group "123456789" becomes
    // 23456789. "{1-2}" gives "00000001-0002-0000-0000-000000000000".
    return formatUuidFields(static_cast<uint32_t>(groups[0]), static_cast<uint16_t>(groups[1]),
                            static_cast<uint16_t>(groups[2]), static_cast<uint16_t>(groups[3]), groups[4]);
}

std::string formatUuidFields(uint32_t d1, uint16_t d2, uint16_t d3, uint16_t d4, uint64_t d5) {
    // "%012" sets only a minimum width, so the mask is what holds the last group to 12 digits.
    d5 &= kLow48Bits;
    if (d1 == 0 && d2 == 0 && d3 == 0 && d4 == 0 && d5 == 0) {
        return std::string();
    }
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%08" PRIX32 "-%04X-%04X-%04X-%012" PRIX64, d1, unsigned{d2},
                  unsigned{d3}, unsigned{d4}, d5);
    return buffer;
}

namespace Tolvane {

TLUuid::TLUuid() : text_(normalizeUuidText(std::string())) {}

TLUuid::TLUuid(const std::string& text) : text_(normalizeUuidText(text)) {}

TLUuid::TLUuid(const Uuid& other) : text_(other.toString()) {}

std::string TLUuid::toString() const {
    return text_;
}

bool TLUuid::isEmpty() const {
    return text_.empty();
}

bool TLUuid::operator!=(const Uuid& other) const {
    return !(*this == other);
}

bool TLUuid::operator==(const Uuid& other) const {
    return text_ == other.toString();
}

Uuid* TLUuid::clone() const {
    return new TLUuid(*this);
}

// In an ordered map the greatest text comes first and the nil UUID, being empty, last.
bool TLUuid::operator<(const Uuid& other) const {
    // std::string compares bytes as unsigned char, shorter prefix first.
    return other.toString() < text_;
}

}  // namespace Tolvane
