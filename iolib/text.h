// Text services of the I/O library: UTF-16 (char16_t) to UTF-8 and back, and
// URL escaping.
//
// Threads: any thread.
#ifndef ZVTL_IOLIB_TEXT_H
#define ZVTL_IOLIB_TEXT_H

#include <cstdint>
#include <string>

namespace iolib {

// count -1: the text ends at its NUL. A leading byte-order mark 0xFEFF is
// skipped, a leading 0xFFFE gives false, so does a lone or cut surrogate.
// out is replaced on success and untouched otherwise.
bool to_utf8(const char16_t* text, int32_t count, std::string& out);

// Appends the decoded text to out. Throws std::logic_error("not a UTF-8
// string") on a malformed sequence; false, out untouched, for an encoded
// surrogate or a code point above U+10FFFF. Overlong forms are accepted.
bool to_utf16(const char* text, std::u16string& out);

// Bytes 33 to 126 stay, except  " % < > \ ^ ` { | } ; every other byte becomes
// %XX (upper-case hexadecimal). out is replaced; false only for a null text.
bool url_escape(const char* text, std::string& out);

}  // namespace iolib

#endif
