/*
 * Both directions clear the caller's string first, build the text in a local one and swap it in at
 * the end, so a refused input leaves out empty and not half filled. Decoding goes sequence by
 * sequence: the lead byte fixes the length, then the continuation bytes, the lowest allowed value
 * and the surrogate range are checked. Encoding goes unit by unit and can fail only on a
 * surrogate.
 */
#include "platform/Utf16Codec.h"

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

bool isSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

}  // namespace

bool Utf16Codec::fromUtf8(const std::string& utf8, std::u16string& out) {
    out.clear();
    std::u16string result;
    result.reserve(utf8.size());
    const size_t size = utf8.size();
    size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            result.push_back(static_cast<char16_t>(lead));
            ++i;
            continue;
        }
        char32_t code = 0;
        size_t length = 0;
        // The smallest code that needs this length; a lower one is an overlong form. C1 81 decodes
        // to 0x41, below 0x80, and is refused.
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            length = 2;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            length = 3;
            minimum = 0x800;
        } else {
            // Four-byte sequences need two 16-bit units; everything else is
            // a stray continuation byte or not UTF-8 at all.
            return false;
        }
        // Keeps utf8[i + k] below inside the string; size - i cannot wrap, as i < size here.
        if (size - i < length) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(utf8[i + k]);
            if (!isContinuation(byte)) {
                return false;
            }
            // Six bits per byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
            code = (code << 6) | (byte & 0x3F);
        }
        if (code < minimum || isSurrogate(code)) {
            return false;
        }
        result.push_back(static_cast<char16_t>(code));
        i += length;
    }
    out.swap(result);
    return true;
}

bool Utf16Codec::toUtf8(const std::u16string& text, std::string& out) {
    out.clear();
    std::string result;
    result.reserve(text.size());
    for (const char16_t unit : text) {
        if (unit < 0x80) {
            result.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            result.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else if (isSurrogate(unit)) {
            return false;
        } else {
            result.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            result.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    out.swap(result);
    return true;
}
