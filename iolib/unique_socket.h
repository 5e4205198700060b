// Owns one socket descriptor and closes it unless it was handed on.
//
// Threads: one owner at a time.
#ifndef ZVTL_IOLIB_UNIQUE_SOCKET_H
#define ZVTL_IOLIB_UNIQUE_SOCKET_H

#include <unistd.h>

#include "iolib/hresult.h"

namespace iolib {

class unique_socket {
public:
    explicit unique_socket(SOCKET fd) : fd_(fd) {}
    unique_socket(const unique_socket&) = delete;
    unique_socket& operator=(const unique_socket&) = delete;
    ~unique_socket() {
        if (fd_ != INVALID_SOCKET) {
            ::close(fd_);
        }
    }

    SOCKET get() const { return fd_; }
    SOCKET release() {
        const SOCKET fd = fd_;
        fd_ = INVALID_SOCKET;
        return fd;
    }

private:
    SOCKET fd_;
};

}  // namespace iolib

#endif
