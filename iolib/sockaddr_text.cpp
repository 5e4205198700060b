/*
 * Converts between text and the socket address layouts, choosing the layout by family code.
 * parse_sockaddr clears the caller's buffer and then fills it only once the text has parsed, with
 * parse_hardware_address doing the hardware layouts. format_sockaddr goes the other way: it reads
 * the code from the first two bytes and writes into the caller's array. Neither direction keeps
 * any state between calls.
 */
#include "iolib/sockaddr_text.h"

#include <netinet/in.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "iolib/address_family.h"
#include "iolib/log.h"
#include "platform/AddressText.h"
#include "platform/HexDigit.h"
#include "platform/UuidText.h"

namespace iolib {

namespace {

// Copied bytewise, in host order, because the buffer is untyped and may not be aligned for a
// uint16_t.
void putCode(void* buffer, uint16_t code) {
    std::memcpy(buffer, &code, sizeof(code));
}

uint16_t codeOf(const sockaddr* address) {
    uint16_t code = 0;
    std::memcpy(&code, address, sizeof(code));
    return code;
}

// The longest text that fits is 64 characters plus the NUL. A longer one is refused, not cut, so a
// partial address is never returned.
bool copyText(const std::string& text, char (&buffer)[sockaddr_text_size]) {
    if (text.empty() || text.size() >= sockaddr_text_size) {
        return false;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

bool parse_hardware_address(const char* text, uint8_t* bytes) {
    if (text == nullptr || bytes == nullptr) {
        return false;
    }
    // Pairs are collected here first, so bytes stays untouched when the text turns out to be
    // invalid.
    uint8_t parsed[8] = {};
    int pairs = 0;
    const char* p = text;
    while (pairs < 8) {
        const int high = HexDigit::value(p[0]);
        // The second character is read only after a valid first one, which keeps the read from
        // passing the terminating NUL.
        const int low = high < 0 ? -1 : HexDigit::value(p[1]);
        if (low < 0) {
            return false;
        }
        parsed[pairs++] = static_cast<uint8_t>(high * 16 + low);
        p += 2;
        // The end is accepted only straight after a pair, and only after the sixth or eighth.
        // "00:11:22:33:44:55" gives 6 bytes; with a further ":" at the end the loop goes on to
        // look for a seventh pair and fails.
        if (*p == 0) {
            if (pairs != 6 && pairs != 8) {
                return false;
            }
            std::memcpy(bytes, parsed, static_cast<size_t>(pairs));
            return true;
        }
        if (*p == ':' || *p == '-') {
            ++p;
        }
    }
    // Reached when text is left over after eight pairs.
    return false;
}

int32_t parse_sockaddr(int32_t code, const char* text, void* buffer, uint32_t size) {
    // Tested before the buffer, so an empty text gives 0 even with a null buffer.
    if (text == nullptr || *text == 0) {
        return 0;
    }
    if (buffer == nullptr) {
        return -1;
    }
    std::memset(buffer, 0, size);
    auto* bytes = static_cast<uint8_t*>(buffer);
    switch (code) {
        case AF_INET: {
            sockaddr_in address{};
            if (size < sizeof(address) || !AddressText::parse4(text, address)) {
                return 0;
            }
            // Parsing into a local and copying afterwards leaves the buffer all zero on failure
            // and asks no alignment of it.
            std::memcpy(buffer, &address, sizeof(address));
            return sizeof(address);
        }
        case AF_INET6: {
            sockaddr_in6 address{};
            if (size < sizeof(address)) {
                return -1;
            }
            if (!AddressText::parse6(text, address)) {
                return 0;
            }
            std::memcpy(buffer, &address, sizeof(address));
            return sizeof(address);
        }
        case sockaddr_ethernet:
        case sockaddr_varnok:
            // The hardware bytes start at offset 2, behind the family code, which is written only
            // after they have parsed.
            if (size < hardware_sockaddr_length || !parse_hardware_address(text, bytes + 2)) {
                std::memset(buffer, 0, size);
                return 0;
            }
            putCode(buffer, static_cast<uint16_t>(code));
            return hardware_sockaddr_length;
        case sockaddr_wsd_uuid: {
            if (size < wsd_uuid_sockaddr_length) {
                return 0;
            }
            std::string uuid(text);
            if (uuid[0] == '{') {
                // An opening brace needs its closing one. The 38 characters of a braced UUID
                // become the 36 between the braces.
                if (uuid.size() < 2 || uuid.back() != '}') {
                    return 0;
                }
                uuid = uuid.substr(1, uuid.size() - 2);
            }
            unsigned char value[16];
            if (!UuidText::parse(uuid.c_str(), value)) {
                return 0;
            }
            putCode(buffer, sockaddr_wsd_uuid);
            std::memcpy(bytes + wsd_uuid_offset, value, sizeof(value));
            return wsd_uuid_sockaddr_length;
        }
        default:
            return 0;
    }
}

const char* format_sockaddr(const sockaddr* address, char (&buffer)[sockaddr_text_size]) {
    buffer[0] = 0;
    const uint16_t code = address != nullptr ? codeOf(address) : 0;
    bool done = false;
    if (address != nullptr) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(address);
        switch (code) {
            case AF_INET: {
                sockaddr_in in4{};
                // Reads a whole sockaddr_in, so the caller's memory must be that long for this
                // family; the other cases likewise read their full layout.
                std::memcpy(&in4, address, sizeof(in4));
                done = copyText(AddressText::format4(in4), buffer);
                break;
            }
            case AF_INET6: {
                sockaddr_in6 in6{};
                std::memcpy(&in6, address, sizeof(in6));
                done = copyText(AddressText::format6(in6), buffer);
                break;
            }
            case sockaddr_ethernet:
            case sockaddr_varnok:
                for (int i = 0; i < 6; ++i) {
                    // Size 3 is two digits and a NUL, which the next pair overwrites; the last NUL
                    // lands at index 12. Bytes 0x00 0x1B give "001B". Only six bytes are shown,
                    // even if eight were parsed.
                    std::snprintf(buffer + 2 * i, 3, "%02X", bytes[2 + i]);
                }
                done = true;
                break;
            case sockaddr_wsd_uuid: {
                unsigned char value[16];
                std::memcpy(value, bytes + wsd_uuid_offset, sizeof(value));
                done = copyText(UuidText::format(value), buffer);
                break;
            }
            default:
                break;
        }
    }
    if (!done) {
        log(2, "common", "unknown/invalid address - af -> '%d'", code);
        buffer[0] = 0;
        return nullptr;
    }
    return buffer;
}

}  // namespace iolib
