/*
 * Formats a text in two runs of vsnprintf, the first to measure it and the second to write it into
 * an array of exactly that size.
 */
#include "iolib/message_buffer.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <utility>

namespace iolib {

bool message_buffer::format(message_buffer& buffer, const char* format, ...) {
    if (format == nullptr) {
        return false;
    }
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    // Measuring uses up its argument list, so it gets a copy and the original is left for the
    // writing run.
    va_copy(measuring, arguments);
    const int needed = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (needed < 0) {
        va_end(arguments);
        return false;
    }
    const auto length = static_cast<uint32_t>(needed);
    auto bytes = std::make_unique<char[]>(length + 1);
    const int written = std::vsnprintf(bytes.get(), length + 1, format, arguments);
    va_end(arguments);
    // The old bytes are released only after the writing run, so an argument may point into them.
    buffer.bytes = std::move(bytes);
    buffer.length = length;
    return written >= 0 && static_cast<uint32_t>(written) == length;
}

}  // namespace iolib
