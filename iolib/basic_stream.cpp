/*
 * Runs the operations of a descriptor-based stream over hooks that a derived stream overrides,
 * such as open_, read_ and write_. Two flags guard the sending and the receiving side, so one
 * thread may send while another receives, but a second user of a side is turned away at once
 * instead of waiting. open, close, ioctl and dump need both sides; only a forced close goes on
 * without them. open_ settles the chunk sizes and whether data is a byte stream or separate
 * messages, and send and recv follow that.
 */
#include "iolib/basic_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "iolib/clock.h"
#include "iolib/log.h"

namespace iolib {
namespace impl {

namespace {

// How long a forced close waits for an operation of another thread to end.
constexpr uint32_t kForcedCloseWait = 1000000;

}  // namespace

// One side of the stream, held for a scope.
class basic_stream::side {
public:
    side() = default;
    explicit side(std::atomic<bool>& flag) { take(flag); }
    side(const side&) = delete;
    side& operator=(const side&) = delete;
    ~side() {
        if (flag_ != nullptr) {
            flag_->store(false, std::memory_order_release);
        }
    }

    // Never blocks. The acquire here pairs with the release in the destructor, so a new holder
    // sees what the previous one wrote. A side that was not taken leaves the flag alone when it
    // goes out of scope.
    bool take(std::atomic<bool>& flag) {
        if (!flag.exchange(true, std::memory_order_acq_rel)) {
            flag_ = &flag;
        }
        return taken();
    }
    bool taken() const { return flag_ != nullptr; }

private:
    std::atomic<bool>* flag_ = nullptr;
};

basic_stream::~basic_stream() {
    close(true, 0);
}

HRESULT basic_stream::busy(const char* operation) {
    log(3, "stream", "sentry is busy(%s)", operation);
    return E_ACCESSDENIED;
}

HRESULT basic_stream::is_open() {
    return handle() != -1 ? S_OK : E_FAIL;
}

HRESULT basic_stream::open(uint32_t timeout) {
    side sending;
    side receiving;
    if (!sending.take(send_sentry_) || !receiving.take(receive_sentry_)) {
        return busy("open");
    }
    if (handle() != -1) {
        return E_UNEXPECTED;
    }
    // Defaults for open_ to change: the largest 32-bit size puts no limit on a piece, and chunked_
    // true means a byte stream that may be split and joined freely.
    send_chunk_ = 0xFFFFFFFFu;
    receive_chunk_ = 0xFFFFFFFFu;
    chunked_ = true;
    return open_(timeout, &send_chunk_, &receive_chunk_, &chunked_);
}

HRESULT basic_stream::close(bool force, uint32_t timeout) {
    side sending;
    side receiving;
    const bool both = sending.take(send_sentry_) && receiving.take(receive_sentry_);
    if (!both && !force) {
        return busy("close");
    }
    if (!both) {
        // Another thread is inside an operation. Wake it and let it go before
        // the handle closes, so that it never works on a descriptor number the
        // process may already have reused; if it holds on, close all the same.
        if (handle() != -1) {
            interrupt_();
        }
        const uint64_t deadline = make_deadline(kForcedCloseWait);
        while (!(sending.taken() || sending.take(send_sentry_)) ||
               !(receiving.taken() || receiving.take(receive_sentry_))) {
            if (remaining_time(deadline) == 0) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    HRESULT result = E_UNEXPECTED;
    if (handle() != -1) {
        result = close_(force, timeout);
        // A failed unforced close keeps the handle, so the caller can try again; a forced one
        // gives it up whatever close_ returned.
        if (result >= 0 || force) {
            set_handle(-1);
        }
    }
    if (sent_copy_ != nullptr) {
        sent_copy_->pubsync();
    }
    return result;
}

HRESULT basic_stream::send(const void* buffer, uint32_t length, uint32_t* sent, uint32_t timeout) {
    const side sending(send_sentry_);
    if (!sending.taken()) {
        return busy("send");
    }
    if (handle() == -1) {
        return E_UNEXPECTED;
    }
    if (length == 0) {
        return S_OK;
    }
    // A message must go out in a single write, so one that is too long is refused before anything
    // is sent. A byte stream is cut up instead: with a send_chunk_ of 1000, 2500 bytes are offered
    // as 1000, 1000 and 500 if each write takes its whole piece.
    if (!chunked_ && length > send_chunk_) {
        return E_FAIL;  // more than the largest message
    }
    if (buffer == nullptr) {
        return E_INVALIDARG;
    }
    uint32_t counter = 0;
    uint32_t* total = sent != nullptr ? sent : &counter;
    *total = 0;
    const uint64_t deadline = make_deadline(timeout);
    const auto* bytes = static_cast<const char*>(buffer);
    bool first = true;
    while (length > 0) {
        // The first write gets the caller's timeout unchanged, later ones only what is left until
        // the deadline, so many small writes cannot add up to a multiple of it.
        const uint32_t wait = first ? timeout : remaining_time(deadline);
        first = false;
        uint32_t written = 0;
        const HRESULT result = write_(bytes, std::min(length, send_chunk_), &written, wait);
        // A timeout after part of the data went out counts as success, so the caller must compare
        // sent with length. Other errors are returned as they are, with sent holding the bytes
        // written before them.
        if (result == E_TIMEDOUT) {
            return *total > 0 ? S_OK : E_TIMEDOUT;
        }
        if (result < 0) {
            return result;
        }
        *total += written;
        if (sent_copy_ != nullptr) {
            sent_copy_->sputn(bytes, written);
        }
        bytes += written;
        length -= written;
    }
    return S_OK;
}

HRESULT basic_stream::recv(void* buffer, uint32_t length, uint32_t* received, uint32_t timeout) {
    const side receiving(receive_sentry_);
    if (!receiving.taken()) {
        return busy("recv");
    }
    if (handle() == -1) {
        return E_UNEXPECTED;
    }
    if (length == 0) {
        return S_OK;
    }
    if (buffer == nullptr) {
        return E_INVALIDARG;
    }
    uint32_t counter = 0;
    uint32_t* total = received != nullptr ? received : &counter;
    *total = 0;
    auto* bytes = static_cast<char*>(buffer);
    bool first = true;
    while (length > 0) {
        uint32_t read = 0;
        // Only the first read waits; later ones use a timeout of 0 to collect what is already
        // there. For a length of 100 with 40 bytes at hand, the first read takes 40, the second
        // times out, and recv returns S_OK with received at 40.
        const HRESULT result = read_(bytes, std::min(length, receive_chunk_), &read, first ? timeout : 0);
        first = false;
        if ((result == E_TIMEDOUT || result == E_ABORT) && *total > 0) {
            break;
        }
        if (result < 0) {
            return result;
        }
        *total += read;
        if (received_copy_ != nullptr) {
            received_copy_->sputn(bytes, read);
        }
        // One message for each call: reading on would join the next message to this one.
        if (!chunked_) {
            break;
        }
        bytes += read;
        length -= read;
    }
    if (received_copy_ != nullptr) {
        received_copy_->pubsync();
    }
    return S_OK;
}

HRESULT basic_stream::flush() {
    const int fd = handle();
    if (fd == -1) {
        return E_FAIL;
    }
    if (sent_copy_ != nullptr) {
        sent_copy_->pubsync();
    }
    // Sockets and pipes hold nothing to sync: the kernel sends what it has.
    return ::fsync(fd) == 0 || errno == EINVAL ? S_OK : E_FAIL;
}

HRESULT basic_stream::ioctl(uint32_t code, const void* in, uint32_t in_length, void* out, uint32_t out_length,
                            uint32_t* returned, uint32_t timeout) {
    side sending;
    side receiving;
    if (!sending.take(send_sentry_) || !receiving.take(receive_sentry_)) {
        return busy("ioctl");
    }
    if (handle() == -1) {
        return E_UNEXPECTED;
    }
    if ((in_length != 0 && in == nullptr) || (out_length != 0 && out == nullptr)) {
        return E_INVALIDARG;
    }
    return ioctl_(code, in, in_length, out, out_length, returned, timeout);
}

// Holding both sides keeps the pointers from changing under a running send or recv. Null ends the
// copying. A later close, the destructor's included, still syncs the sent copy, so that buffer
// must outlive the stream or be replaced first.
HRESULT basic_stream::dump(std::streambuf* sent_copy, std::streambuf* received_copy) {
    side sending;
    side receiving;
    if (!sending.take(send_sentry_) || !receiving.take(receive_sentry_)) {
        return busy("dump");
    }
    sent_copy_ = sent_copy;
    received_copy_ = received_copy;
    return S_OK;
}

HRESULT basic_stream::close_(bool /*force*/, uint32_t /*timeout*/) {
    return ::close(handle()) == 0 ? S_OK : E_FAIL;
}

// Without an override nothing wakes the other thread, and a forced close just waits for it until
// its deadline.
void basic_stream::interrupt_() {}

HRESULT basic_stream::write_(const void* /*buffer*/, uint32_t /*length*/, uint32_t* /*written*/,
                             uint32_t /*timeout*/) {
    return E_NOTIMPL;
}

HRESULT basic_stream::read_(void* /*buffer*/, uint32_t /*length*/, uint32_t* /*read*/, uint32_t /*timeout*/) {
    return E_NOTIMPL;
}

HRESULT basic_stream::ioctl_(uint32_t /*code*/, const void* /*in*/, uint32_t /*in_length*/, void* /*out*/,
                             uint32_t /*out_length*/, uint32_t* /*returned*/, uint32_t /*timeout*/) {
    return E_NOTIMPL;
}

}  // namespace impl
}  // namespace iolib
