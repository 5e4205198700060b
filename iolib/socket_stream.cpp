/*
 * Moves bytes over a socket under a time limit and creates the TCP or UDP stream that callers use.
 * read_ and write_ hand a non-blocking call to transfer, which polls, tries the call and polls
 * again until it succeeds, fails or runs out of time. The derived classes supply the rest, while
 * the peer's address is kept here.
 */
#include "iolib/socket_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "iolib/clock.h"
#include "iolib/connection_socket_stream.h"
#include "iolib/datagram_socket_stream.h"
#include "platform/PollWait.h"

namespace iolib {
namespace impl {

namespace {

// Waits for the descriptor within what is left of the deadline.
bool wouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// Waits until the socket is ready and moves bytes with a non-blocking call,
// waiting again when the call finds nothing to do, until the timeout runs out.
template <class Move>
HRESULT transfer(int fd, bool writing, uint32_t timeout, uint32_t* moved, Move move) {
    const bool unlimited = timeout == PollWait::forever;
    const uint64_t deadline = make_deadline(timeout);
    for (;;) {
        // Worked out anew each round, so repeated wake-ups share one time limit instead of
        // restarting it.
        const uint32_t left = unlimited ? PollWait::forever : remaining_time(deadline);
        const PollWait::Result ready = writing ? PollWait::writable(fd, left) : PollWait::readable(fd, left);
        if (ready == PollWait::Result::timedOut) {
            return E_TIMEDOUT;
        }
        if (ready != PollWait::Result::ready) {
            return E_FAIL;
        }
        const ssize_t count = move();
        // A count of 0 is a success only for a write, as sending an empty buffer returns 0.
        if (count > 0 || (count == 0 && writing)) {
            *moved = static_cast<uint32_t>(count);
            return S_OK;
        }
        if (count == 0) {
            return E_ABORT;  // the peer closed
        }
        // Readiness may be gone by the time of the call, or a signal may interrupt it; both lead
        // to another wait.
        if (!wouldBlock(errno)) {
            return E_FAIL;
        }
    }
}

}  // namespace

socket_stream::socket_stream(const void* socket_address, uint32_t length) {
    const uint32_t kept = std::min<uint32_t>(length, sizeof(peer_));
    std::memcpy(peer_, socket_address, kept);
    peer_length_ = static_cast<int32_t>(kept);
}

socket_stream::~socket_stream() {
    // The derived part is already destroyed here, so virtual calls reach this class's versions and
    // not an override further down.
    close(true, 0);
}

HRESULT socket_stream::close_(bool /*force*/, uint32_t /*timeout*/) {
    return ::close(handle()) == 0 ? S_OK : E_FAIL;
}

void socket_stream::interrupt_() {
    ::shutdown(handle(), SHUT_RDWR);
}

// Returns after the first send that succeeds, so *written may be less than length and the rest is
// left to the caller. On failure *written is not set.
HRESULT socket_stream::write_(const void* buffer, uint32_t length, uint32_t* written, uint32_t timeout) {
    const int fd = handle();
    return transfer(fd, true, timeout, written,
                    [&] { return ::send(fd, buffer, length, MSG_NOSIGNAL | MSG_DONTWAIT); });
}

HRESULT socket_stream::read_(void* buffer, uint32_t length, uint32_t* read, uint32_t timeout) {
    const int fd = handle();
    return transfer(fd, false, timeout, read, [&] { return ::recv(fd, buffer, length, MSG_DONTWAIT); });
}

HRESULT socket_stream::ioctl_(uint32_t /*code*/, const void* /*in*/, uint32_t /*in_length*/, void* /*out*/,
                              uint32_t /*out_length*/, uint32_t* /*returned*/, uint32_t /*timeout*/) {
    return E_UNEXPECTED;
}

}  // namespace impl

stream* create_socket_stream(const void* socket_address, uint32_t length, bool datagram) {
    // Checked before construction because the constructor copies from the address unconditionally
    // and would cut a longer one to the size of peer_.
    if (socket_address == nullptr || length == 0 || length > sockaddr_buffer_size) {
        return nullptr;
    }
    impl::socket_stream* made = nullptr;
    if (datagram) {
        made = new impl::datagram_socket_stream(socket_address, length);
    } else {
        made = new impl::connection_socket_stream(socket_address, length);
    }
    // A new object has count 0; this reference belongs to the caller, who should adopt it, as
    // adding another would leave one too many.
    made->addref();
    return made;
}

}  // namespace iolib
