/*
 * Converts text between UTF-16 and UTF-8 and percent-escapes bytes for URLs, with no state kept
 * between calls. to_utf8 makes two passes: the first checks the surrogates and adds up the exact
 * size, the second writes into a string sized once and relies on those checks. to_utf16 and
 * url_escape build a local string and hand it over in their last step, so neither a false result
 * nor a thrown error leaves half a text in out.
 */
#include "iolib/text.h"

#include <cstring>
#include <stdexcept>

namespace iolib {

namespace {

bool isHigh(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLow(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

[[noreturn]] void notUtf8() {
    throw std::logic_error("not a UTF-8 string");
}

}  // namespace

bool to_utf8(const char16_t* text, int32_t count, std::string& out) {
    if (text == nullptr) {
        return false;
    }
    size_t length = 0;
    // Any negative count, not just -1, means a NUL-terminated text. With a count of 0 or more, a
    // NUL inside the range is converted like any other unit.
    if (count < 0) {
        while (text[length] != 0) {
            ++length;
        }
    } else {
        length = static_cast<size_t>(count);
    }
    if (length > 0 && text[0] == 0xFEFF) {
        ++text;
        --length;
    } else if (length > 0 && text[0] == 0xFFFE) {
        return false;
    }

    size_t size = 0;
    for (size_t i = 0; i < length; ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            size += 1;
        } else if (unit < 0x800) {
            size += 2;
        } else if (isHigh(unit)) {
            // A high surrogate needs a low one right behind it. Testing the length first keeps the
            // look-ahead inside a counted text, and the second pass reads text[i + 1] without a
            // test because of this check.
            if (i + 1 >= length || !isLow(text[i + 1])) {
                return false;
            }
            ++i;
            size += 4;
        } else if (isLow(unit)) {
            return false;
        } else {
            size += 3;
        }
    }

    out.resize(size);
    char* p = &out[0];
    for (size_t i = 0; i < length; ++i) {
        char32_t code = text[i];
        if (isHigh(text[i])) {
            // Example: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written below
            // as F0 9F 98 80.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (code < 0x80) {
            *p++ = static_cast<char>(code);
        } else if (code < 0x800) {
            *p++ = static_cast<char>(0xC0 | (code >> 6));
            *p++ = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *p++ = static_cast<char>(0xE0 | (code >> 12));
            *p++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *p++ = static_cast<char>(0xF0 | (code >> 18));
            *p++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return true;
}

bool to_utf16(const char* text, std::u16string& out) {
    if (text == nullptr) {
        return false;
    }
    std::u16string decoded;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        const unsigned char lead = *p++;
        char32_t code = 0;
        int continuations = 0;
        if (lead < 0x80) {
            code = lead;
        } else if (lead < 0xC0 || lead >= 0xF8) {
            // 0x80 to 0xBF can only continue a sequence, and 0xF8 and above would announce one
            // longer than four bytes.
            notUtf8();
        } else if (lead < 0xE0) {
            code = lead & 0x1F;
            continuations = 1;
        } else if (lead < 0xF0) {
            code = lead & 0x0F;
            continuations = 2;
        } else {
            code = lead & 0x07;
            continuations = 3;
        }
        for (int k = 0; k < continuations; ++k) {
            const unsigned char next = *p;
            if (next < 0x80 || next > 0xBF) {
                notUtf8();  // also the terminating NUL of a cut sequence
            }
            // Each continuation adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
            code = (code << 6) | (next & 0x3F);
            ++p;
        }
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        if (code < 0x10000) {
            decoded.push_back(static_cast<char16_t>(code));
        } else {
            // The reverse of the sum in to_utf8: 0x1F600 leaves 0xF600, whose upper bits 0x3D give
            // 0xD83D and whose low ten bits 0x200 give 0xDE00.
            code -= 0x10000;
            decoded.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            decoded.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        }
    }
    out += decoded;
    return true;
}

bool url_escape(const char* text, std::string& out) {
    if (text == nullptr) {
        return false;
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        const unsigned char byte = *p;
        // The percent sign is escaped too, so text that is already escaped gets escaped again:
        // "%20" becomes "%2520".
        if (byte >= 33 && byte <= 126 && std::strchr("\"%<>\\^`{|}", byte) == nullptr) {
            escaped.push_back(static_cast<char>(byte));
        } else {
            escaped.push_back('%');
            escaped.push_back(kHex[byte >> 4]);
            escaped.push_back(kHex[byte & 0x0F]);
        }
    }
    out.swap(escaped);
    return true;
}

}  // namespace iolib
