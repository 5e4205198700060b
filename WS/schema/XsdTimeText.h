// Date-times and durations that the web-service documents carry as schema
// text (xsd:dateTime, xsd:duration), decoded into 64-bit numbers. Every
// reader of a date-time or a duration element decodes it here.
//
//   int64_t seconds = 0;
//   if (parseDateTimeText("2023-01-15T01:00:00+01:00", seconds)) { /* 1673740800 */ }
//
// Threads: any; no state.
#ifndef ZVTL_WS_XSDTIMETEXT_H
#define ZVTL_WS_XSDTIMETEXT_H

#include <cstdint>
#include <string>

namespace WebServiceHost {

// [-]YYYY-MM-DDThh:mm:ss[.f][Z|(+|-)hh:mm] as seconds since 1970-01-01 UTC;
// a text without a time zone is taken as UTC and fractions of a second are
// dropped. Leading and trailing XML white space is ignored. False (seconds
// unspecified) for any other text or a field out of its range (month 13,
// February 30, hour 25).
bool parseDateTimeText(const std::string& text, int64_t& seconds);

// [-]PnYnMnDTnHnMnS, each part optional but at least one present, with a
// fraction on the seconds only, as milliseconds (finer fractions are
// dropped). False for any other text or a value beyond 64 bits.
bool parseDurationText(const std::string& text, int64_t& milliseconds);

}  // namespace WebServiceHost

#endif
