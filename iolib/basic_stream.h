// The common part of every stream: the sentries that guard its two sides,
// the chunk loops of send and recv over write_ and read_, and the copies of
// the traffic. Subclasses open and close the handle and move the bytes.
//
// Sentries: send holds the send side, recv the receive side; open, close,
// ioctl and dump hold both (send side first). A side is taken by an atomic
// exchange; a taken side refuses with E_ACCESSDENIED and the report
// "sentry is busy(<operation>)", except for close with force, which goes on:
// it interrupts the operation of the other thread and waits (up to a second)
// for it to end before the handle is closed.
//
// Threads: one sender and one receiver at a time. The handle is atomic so that
// a forced close may run while the other side is in use; chunk sizes and copy
// targets change only under both sides.
#ifndef ZVTL_IOLIB_BASIC_STREAM_H
#define ZVTL_IOLIB_BASIC_STREAM_H

#include <atomic>

#include "iolib/stream.h"

namespace iolib {
namespace impl {

class basic_stream : public object<stream> {
public:
    HRESULT is_open() override;
    HRESULT open(uint32_t timeout) override;
    HRESULT close(bool force, uint32_t timeout) override;
    HRESULT send(const void* buffer, uint32_t length, uint32_t* sent, uint32_t timeout) override;
    HRESULT recv(void* buffer, uint32_t length, uint32_t* received, uint32_t timeout) override;
    HRESULT flush() override;
    HRESULT ioctl(uint32_t code, const void* in, uint32_t in_length, void* out, uint32_t out_length,
                  uint32_t* returned, uint32_t timeout) override;
    HRESULT dump(std::streambuf* sent_copy, std::streambuf* received_copy) override;

protected:
    basic_stream() = default;
    ~basic_stream() override;

    // Opens the handle (set_handle) and sets the chunk sizes; chunked false
    // makes one send one message and one recv read one message.
    virtual HRESULT open_(uint32_t timeout, uint32_t* send_chunk, uint32_t* receive_chunk, bool* chunked) = 0;
    // Closes the handle.
    virtual HRESULT close_(bool force, uint32_t timeout);
    // Makes an operation that waits on the handle in another thread end soon;
    // the handle stays open. The base has nothing to interrupt.
    virtual void interrupt_();
    // Move at most length bytes within the timeout; E_TIMEDOUT when it ran out.
    // The base has no handle I/O of its own: E_NOTIMPL.
    virtual HRESULT write_(const void* buffer, uint32_t length, uint32_t* written, uint32_t timeout);
    virtual HRESULT read_(void* buffer, uint32_t length, uint32_t* read, uint32_t timeout);
    virtual HRESULT ioctl_(uint32_t code, const void* in, uint32_t in_length, void* out, uint32_t out_length,
                           uint32_t* returned, uint32_t timeout);

    int handle() const { return handle_.load(std::memory_order_acquire); }
    void set_handle(int handle) { handle_.store(handle, std::memory_order_release); }

private:
    class side;

    HRESULT busy(const char* operation);

    std::atomic<int> handle_{-1};
    std::streambuf* sent_copy_ = nullptr;
    std::streambuf* received_copy_ = nullptr;
    uint32_t send_chunk_ = 0;
    uint32_t receive_chunk_ = 0;
    std::atomic<bool> receive_sentry_{false};
    std::atomic<bool> send_sentry_{false};
    bool chunked_ = false;
};

}  // namespace impl
}  // namespace iolib

#endif
