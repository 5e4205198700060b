/*
 * Drops reports that are too verbose or have no sink, and passes the others with their arguments
 * unformatted to the sink.
 */
#include "iolib/log.h"

namespace iolib {

int32_t log_level = 3;
log_sink_function log_sink = nullptr;

void log(int32_t level, const char* category, const char* format, ...) {
    const log_sink_function sink = log_sink;
    // With log_level 3, a level 3 report passes and a level 4 one stops here.
    if (sink == nullptr || level > log_level) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    sink(level, category, format, arguments);
    va_end(arguments);
}

}  // namespace iolib
