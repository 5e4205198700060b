// The client settings of one REST printer: where it is, how long a transfer
// may take and the credentials of its token requests.
//
// Threads: a plain record; the client that owns one guards it with its lock.
#ifndef ZVTL_RLX_RLXPRINTERSETTINGS_H
#define ZVTL_RLX_RLXPRINTERSETTINGS_H

#include <cstdint>
#include <string>

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

struct RlxPrinterSettings {
    // Host name or IP address, without scheme or port.
    std::string printerAddress;
    int32_t port = 443;
    // True selects "https://", false "http://" (which the client refuses).
    bool secure = true;
    // Per transfer, in milliseconds; 0 means none.
    uint64_t timeoutMs = 0;
    std::string userName;
    std::string password;
};

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn

#endif
