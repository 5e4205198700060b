// A counted byte stream with time limits: a TCP connection or a connected UDP
// socket (socket_stream.h). Times are microseconds; results are HRESULTs
// (hresult.h): E_ABORT when the peer closed, E_TIMEDOUT when a limit ran out,
// E_ACCESSDENIED when the side an operation needs is in use.
//
// Threads: one thread may send while another receives. A second concurrent
// user of one side, and open, close, ioctl or dump while a side is in use,
// are refused; close with force goes on regardless.
#ifndef ZVTL_IOLIB_STREAM_H
#define ZVTL_IOLIB_STREAM_H

#include <cstdint>
#include <streambuf>

#include "iolib/hresult.h"
#include "iolib/refcount.h"

namespace iolib {

class stream : public refcount {
public:
    // S_OK while open, E_FAIL otherwise.
    virtual HRESULT is_open() = 0;
    virtual HRESULT open(uint32_t timeout) = 0;
    virtual HRESULT close(bool force, uint32_t timeout) = 0;
    // sent and received may be null.
    virtual HRESULT send(const void* buffer, uint32_t length, uint32_t* sent, uint32_t timeout) = 0;
    virtual HRESULT recv(void* buffer, uint32_t length, uint32_t* received, uint32_t timeout) = 0;
    virtual HRESULT flush() = 0;
    virtual HRESULT ioctl(uint32_t code, const void* in, uint32_t in_length, void* out, uint32_t out_length,
                          uint32_t* returned, uint32_t timeout) = 0;
    // Copies of the traffic into two stream buffers; null switches a copy off.
    virtual HRESULT dump(std::streambuf* sent_copy, std::streambuf* received_copy) = 0;

protected:
    ~stream() = default;
};

}  // namespace iolib

#endif
