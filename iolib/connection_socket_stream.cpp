/*
 * Opens and closes the TCP handle that basic_stream holds. open_ works on a local descriptor: it
 * connects within the timeout, takes the chunk sizes from the kernel's buffers, sets the time
 * limits and publishes the handle last, so a failure at any step leaves the handle at -1. close_
 * shuts the connection down before it gives up the descriptor.
 */
#include "iolib/connection_socket_stream.h"

#include <netinet/in.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/PollWait.h"
#include "platform/UniqueFd.h"

namespace iolib {
namespace impl {

namespace {

HRESULT connect_within(int fd, const sockaddr* peer, socklen_t length, uint32_t timeout) {
    if (::connect(fd, peer, length) == 0) {
        return S_OK;
    }
    const int error = errno;
    if (error == EISCONN) {
        return S_OK;
    }
    if (error != EINPROGRESS && error != EWOULDBLOCK && error != EINTR) {
        return E_FAIL;
    }
    const PollWait::Result ready = PollWait::writable(fd, timeout);
    if (ready == PollWait::Result::timedOut) {
        return E_TIMEDOUT;
    }
    if (ready != PollWait::Result::ready) {
        return E_FAIL;
    }
    // A socket also turns writable when its connect has failed, so the peer address is asked for:
    // getpeername succeeds only on a connected socket.
    sockaddr_storage connected{};
    socklen_t connected_length = sizeof(connected);
    return ::getpeername(fd, reinterpret_cast<sockaddr*>(&connected), &connected_length) == 0 ? S_OK : E_FAIL;
}

}  // namespace

HRESULT connection_socket_stream::open_(uint32_t timeout, uint32_t* send_chunk, uint32_t* receive_chunk,
                                        bool* /*chunked*/) {
    set_handle(-1);
    UniqueFd fd(::socket(peer()->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP));
    if (fd.get() == -1) {
        return E_FAIL;
    }
    const HRESULT connected = connect_within(fd.get(), peer(), peer_length(), timeout);
    if (connected != S_OK) {
        return connected;
    }
    int size = 0;
    socklen_t size_length = sizeof(size);
    // A failed query or a size of 0 leaves the caller's chunk size as it was.
    if (::getsockopt(fd.get(), SOL_SOCKET, SO_SNDBUF, &size, &size_length) == 0 && size > 0) {
        *send_chunk = static_cast<uint32_t>(size);
    }
    size_length = sizeof(size);
    if (::getsockopt(fd.get(), SOL_SOCKET, SO_RCVBUF, &size, &size_length) == 0 && size > 0) {
        *receive_chunk = static_cast<uint32_t>(size);
    }
    // Split by way of whole milliseconds: 2345678 µs becomes 2345 ms, then 2 s and 345000 µs.
    const uint32_t milliseconds = timeout / 1000;
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(milliseconds / 1000);
    limit.tv_usec = static_cast<suseconds_t>((milliseconds % 1000) * 1000);
    if (::setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit)) != 0 ||
        ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit)) != 0) {
        return E_FAIL;
    }
    set_handle(fd.release());
    return S_OK;
}

HRESULT connection_socket_stream::close_(bool force, uint32_t timeout) {
    const int fd = handle();
    linger setting{};
    setting.l_onoff = force ? 1 : 0;
    // Rounds microseconds to whole seconds: 499999 gives 0 and 1500000 gives 2. With l_onoff set,
    // 0 makes close reset the connection.
    setting.l_linger = static_cast<int>((static_cast<uint64_t>(timeout) + 500000) / 1000000);
    bool done = ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &setting, sizeof(setting)) == 0;
    // The call stands before done so that it runs even if the option above failed; ::close below
    // is ordered likewise.
    done = ::shutdown(fd, force ? SHUT_RDWR : SHUT_WR) == 0 && done;
    if (!done && !force) {
        // The stream stays open; a forced close ends it.
        return E_FAIL;
    }
    done = ::close(fd) == 0 && done;
    return done ? S_OK : E_FAIL;
}

}  // namespace impl
}  // namespace iolib
