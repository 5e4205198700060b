// One HTTP request for IProtocol, built by the caller and written back by the
// transport: the status code, the body, the raw header lines and the entity
// tag go to the places the caller points at. Pointers left null are not used.
//
// Threads: a request belongs to the thread that sends it.
#ifndef ZVTL_RLX_PROTOCOLREQUEST_H
#define ZVTL_RLX_PROTOCOLREQUEST_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

struct ProtocolRequest {
    ProtocolRequest(std::string requestUrl, std::string* bodySink, uint64_t timeoutMilliseconds)
        : url(std::move(requestUrl)), body(bodySink), timeoutMs(timeoutMilliseconds) {}

    // The full URL; after an answer 301 the redirect target (never followed).
    std::string url;
    // Cleared, then receives the response body.
    std::string* body = nullptr;
    // For the whole transfer; 0 means none.
    uint64_t timeoutMs = 0;
    // The last response code read; 404 until one is read.
    int32_t httpStatusCode = 404;
    // Sent as If-None-Match; receives the answer's entity tag on success.
    std::string* entityTag = nullptr;
    std::string* contentType = nullptr;
    // Cleared, then receives the raw response header lines.
    std::string* headers = nullptr;
    const std::string* postBody = nullptr;
    // Whole header lines such as "Content-Type: application/json".
    std::vector<std::string> extraHeaders;
    // Sent as "Authorization: Bearer " + token, also when the token is empty.
    const std::string* accessToken = nullptr;
};

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn

#endif
