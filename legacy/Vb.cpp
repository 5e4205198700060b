/*
 * Stores one value in the field that fits its syntax and renders it as text on request. The syntax
 * tag decides which field is read, and each setter resets the other fields, so a reused binding
 * shows nothing of its former value.
 */
#include "legacy/Vb.h"

#include <cctype>
#include <cstring>

namespace Snmp_pp {

namespace {

// isprint needs a value in the unsigned char range, hence the cast. An empty range counts as
// printable.
bool printableRange(const std::string& bytes, size_t from) {
    for (size_t i = from; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (!std::isprint(c) && c != '\r' && c != '\n') {
            return false;
        }
    }
    return true;
}

}  // namespace

bool Vb::get_value(int32_t& value) const {
    if (syntax_ != sNMP_SYNTAX_INT32) {
        return false;
    }
    value = integer_;
    return true;
}

std::string Vb::hexRendering(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            text += ' ';
        }
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // The high half-byte comes first: 0x4F gives "4F".
        text += digits[c >> 4];
        text += digits[c & 0x0F];
    }
    return text;
}

std::string Vb::get_printable_value() const {
    switch (syntax_) {
        case sNMP_SYNTAX_NONE:
            return std::string();
        case sNMP_SYNTAX_INT32:
            return std::to_string(integer_);
        case sNMP_SYNTAX_OCTETS:
            return printableRange(bytes_, 0) ? bytes_ : hexRendering(bytes_);
        default:
            return printable_;
    }
}

void Vb::set_integer(int32_t value) {
    syntax_ = sNMP_SYNTAX_INT32;
    integer_ = value;
    bytes_.clear();
    printable_.clear();
}

void Vb::set_octets(const std::string& bytes) {
    syntax_ = sNMP_SYNTAX_OCTETS;
    integer_ = 0;
    bytes_ = bytes;
    printable_.clear();
}

void Vb::set_other(uint8_t syntax, const std::string& printable) {
    syntax_ = syntax;
    integer_ = 0;
    bytes_.clear();
    printable_ = printable;
}

// The bytes 01 05 41 42 give "AB", as the first two are skipped. The bytes 01 02 FF are not
// printable from the third on and give "01 02 FF", with the first two included.
std::string Vb::valueText() const {
    if (!has_value()) {
        return std::string();
    }
    if (syntax_ != sNMP_SYNTAX_OCTETS) {
        return get_printable_value();
    }
    if (bytes_.size() <= 2) {
        return std::string();
    }
    return printableRange(bytes_, 2) ? bytes_.substr(2) : hexRendering(bytes_);
}

bool Vb::copyOctets(char* buffer, size_t& length) const {
    if (syntax_ != sNMP_SYNTAX_OCTETS) {
        return false;
    }
    // One place is kept for the zero byte: of 2000 bytes, 1023 are copied. length leaves out that
    // zero, and it is the reliable size when the value itself contains zero bytes.
    length = bytes_.size() < kOctetBufferSize ? bytes_.size() : kOctetBufferSize - 1;
    std::memcpy(buffer, bytes_.data(), length);
    buffer[length] = '\0';
    return true;
}

}  // namespace Snmp_pp
