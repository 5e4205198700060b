// The I/O library's log hook. A report reaches log_sink only when its level
// (1 most severe to 4 most verbose) is at most log_level and a sink is set;
// otherwise it is dropped without being formatted. The product sets neither,
// so it drops every report; tests install a sink to read them.
//
// Categories: "address", "endpoint", "common", "firewall", "discovery",
// "stream".
//
// Threads: any thread may report; the threshold and the sink are set before
// any I/O library object is used and only read afterwards.
#ifndef ZVTL_IOLIB_LOG_H
#define ZVTL_IOLIB_LOG_H

#include <cstdarg>
#include <cstdint>

namespace iolib {

using log_sink_function = void (*)(int32_t level, const char* category, const char* format,
                                   va_list arguments);

extern int32_t log_level;           // 3 at start
extern log_sink_function log_sink;  // null at start

void log(int32_t level, const char* category, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace iolib

#endif
