/*
 * Formats numbers through a bounded stack buffer and times through the C library's calendar
 * functions, giving empty text when a conversion fails.
 */
#include "printer/core/ValueText.h"

#include <cstdio>
#include <ctime>

namespace {

constexpr size_t kNumberBufferSize = 512;

template <class T>
std::string formatNumber(const char* format, T n) {
    char buffer[kNumberBufferSize];
    const int written = std::snprintf(buffer, sizeof buffer, format, n);
    return written < 0 ? std::string() : std::string(buffer);
}

}  // namespace

std::string intToString(int32_t n) {
    return formatNumber("%d", n);
}

std::string uintToString(uint32_t n) {
    return formatNumber("%u", n);
}

std::string concatInt(const std::string& s, int32_t n) {
    return s + intToString(n);
}

std::string formatUtcTime(int64_t t) {
    const time_t seconds = static_cast<time_t>(t);
    // The round trip catches a time_t narrower than 64 bits, where the cast would yield a
    // different date.
    if (static_cast<int64_t>(seconds) != t) {
        return std::string();
    }
    struct tm calendar {};
    if (gmtime_r(&seconds, &calendar) == nullptr) {
        return std::string();
    }
    // Room for a year far beyond four digits.
    char buffer[64];
    // strftime returns 0 when the text does not fit and leaves the buffer unspecified, so the
    // length decides what is copied.
    const size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &calendar);
    return std::string(buffer, length);
}
