// Reads one discovered resource of a printer through its client: a GET of
// the link's base URL plus its href, with the client's token handling.
// An href that is not a plain path on the printer is never requested.
//
// Threads: get may be called from any thread; each call runs getTask as an
// asynchronous task. The handler lock guards the link. The destructor waits
// for the handler's running tasks; the client must outlive the handler.
#ifndef ZVTL_RLX_RESOURCEHANDLERPRINTER_H
#define ZVTL_RLX_RESOURCEHANDLERPRINTER_H

#include <future>
#include <mutex>
#include <string>

#include "rlx/ResourceLink.h"
#include "rlx/RlxClient.h"
#include "rlx/RlxTaskTracker.h"

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

class RlxClientPrinter;

class ResourceHandlerPrinter : public RlxClient::ResourceHandler {
public:
    ResourceHandlerPrinter(ResourceLink link, RlxClientPrinter* client);
    ~ResourceHandlerPrinter() override;

    ResourceHandlerPrinter(const ResourceHandlerPrinter&) = delete;
    ResourceHandlerPrinter& operator=(const ResourceHandlerPrinter&) = delete;

    std::future<OperationResponse> get(const OperationRequest* request) override;
    // Not offered by this handler: no request is sent, the futures are empty.
    std::future<OperationResponse> post(OperationRequest request) override;
    std::future<OperationResponse> put(OperationRequest request) override;
    std::future<OperationResponse> patch(OperationRequest request) override;
    std::future<OperationResponse> remove(OperationRequest request) override;
    int32_t setOption(int32_t option, int32_t value) override;
    bool setEnabled(bool enabled) override;
    std::future<OperationResponse> upload(OperationRequest request, std::string content) override;

    // The GET itself, on the calling thread. A link without a usable href
    // gives status 404 and no body.
    OperationResponse getTask(const OperationRequest* request);

private:
    std::recursive_mutex mutex_;
    RlxClientPrinter* client_;
    ResourceLink link_;  // guarded by mutex_
    RlxTaskTracker tasks_;
};

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn

#endif
