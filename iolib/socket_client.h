// The base of every I/O library object that uses sockets. One process-wide
// count of living socket users: the first user starts the socket library, the
// last one cleans it up, and a later user starts it again. On Linux starting
// and cleaning up do nothing; the starts and clean-ups are counted so that
// the pairing can be checked.
//
// Threads: the count is a plain integer; socket users are made and destroyed
// by one thread at a time.
#ifndef ZVTL_IOLIB_SOCKET_CLIENT_H
#define ZVTL_IOLIB_SOCKET_CLIENT_H

#include <cstdint>

namespace iolib {
namespace core {

class socket_client {
public:
    socket_client();
    socket_client(const socket_client&) = delete;
    socket_client& operator=(const socket_client&) = delete;
    ~socket_client();

    static int32_t users();
    static uint32_t starts();
    static uint32_t cleanups();
};

}  // namespace core
}  // namespace iolib

#endif
