// A formatted message owned as one NUL-terminated char array; the length
// leaves the NUL out. The discovery protocols keep their requests in it.
//
// Threads: one thread at a time per buffer.
#ifndef ZVTL_IOLIB_MESSAGE_BUFFER_H
#define ZVTL_IOLIB_MESSAGE_BUFFER_H

#include <cstdint>
#include <memory>

namespace iolib {

struct message_buffer {
    std::unique_ptr<char[]> bytes;
    uint32_t length = 0;

    // Replaces the bytes with the printf-formatted text. False, buffer
    // unchanged, for a null format or a text that cannot be measured.
    static bool format(message_buffer& buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
};

}  // namespace iolib

#endif
