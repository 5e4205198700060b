// One resource that a printer's services discovery announced, as the client
// recorded it. The href is kept exactly as announced; whether it may be
// requested is decided when it is used.
//
// Threads: a plain record, copied into each resource handler.
#ifndef ZVTL_RLX_RESOURCELINK_H
#define ZVTL_RLX_RESOURCELINK_H

#include <cstdint>
#include <string>

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

struct ResourceLink {
    // The "serviceGun" of the announcing service.
    std::string serviceName;
    // serviceName + ".resource." + the link's "rel"; empty without a "rel".
    std::string resourceKey;
    // "href", else "hrefTemplate" unexpanded, else empty.
    std::string href;
    uint64_t timeoutMs = 100;
    // The client's base URL when the link was recorded.
    std::string baseUrl;
};

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn

#endif
