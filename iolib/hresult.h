// The result codes and socket handle type that the I/O library reports in.
// Results are HRESULT values: 0 success, negative failure.
#ifndef ZVTL_IOLIB_HRESULT_H
#define ZVTL_IOLIB_HRESULT_H

#include <cstdint>

namespace iolib {

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);  // the peer closed the connection
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);  // a busy stream side
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_TIMEDOUT = static_cast<HRESULT>(0x8007274Cu);  // a time limit ran out

// A socket is a descriptor opened with SOCK_CLOEXEC.
using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;

}  // namespace iolib

#endif
