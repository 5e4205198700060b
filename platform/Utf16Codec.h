// Strict conversion between UTF-8 and 16-bit text limited to the Basic
// Multilingual Plane: every character is exactly one 16-bit unit. Malformed
// UTF-8 (truncated or overlong sequences, encoded surrogates, stray bytes),
// characters beyond U+FFFF and any surrogate unit are refused, so a text that
// converts one way always converts back unchanged. Stateless; any thread.
#ifndef ZVTL_PLATFORM_UTF16CODEC_H
#define ZVTL_PLATFORM_UTF16CODEC_H

#include <string>

class Utf16Codec {
public:
    // False (out cleared) when utf8 is not valid BMP-only UTF-8.
    static bool fromUtf8(const std::string& utf8, std::u16string& out);
    // False (out cleared) when text holds a surrogate unit.
    static bool toUtf8(const std::u16string& text, std::string& out);
};

#endif
