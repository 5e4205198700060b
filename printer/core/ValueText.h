// Numbers and times as text, for log lines and requests.
#ifndef ZVTL_PRINTER_VALUETEXT_H
#define ZVTL_PRINTER_VALUETEXT_H

#include <cstdint>
#include <string>

std::string intToString(int32_t n);
std::string uintToString(uint32_t n);
// s followed by n in decimal, as in concatInt(" and port ", 8080).
std::string concatInt(const std::string& s, int32_t n);
// Seconds since 1970-01-01 UTC as "2019-03-05T14:07:09Z"; empty when the
// platform cannot convert the time.
std::string formatUtcTime(int64_t t);

#endif
