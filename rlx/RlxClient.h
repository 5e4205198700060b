// A connection to one printer's REST data-model service: connect reads the
// services discovery, resource handlers read the resources it announced.
// Connection-status listeners hear of every change of the status.
//
//   auto client = RlxClientFactory::create(std::move(settings));
//   client->addConnectionStatusListener(listener);
//   if (client->connect().get() == RlxClient::ConnectionStatus::Connected) {
//       auto handler = client->getResourceHandler(key);
//       RlxClient::ResourceHandler::OperationResponse r = handler->get(nullptr).get();
//   }
//
// Threads: every operation may be called from any thread; implementations say
// what they lock. Listeners are called on the connect task's thread.
#ifndef ZVTL_RLX_RLXCLIENT_H
#define ZVTL_RLX_RLXCLIENT_H

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rlx/RlxPrinterSettings.h"

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

class RlxClient {
public:
    enum class ConnectionStatus : int32_t { Connected = 0, NotConnected = 1 };

    // What the discovery announced, in document order. A result handed out is
    // never changed afterwards; a later discovery replaces it.
    struct DiscoveryResult {
        std::vector<std::string> serviceNames;
        // (resource key, href)
        std::vector<std::pair<std::string, std::string>> resources;
    };

    class IConnectionStatusListener {
    public:
        virtual void onConnectionStatusChange(ConnectionStatus status) = 0;
        virtual ~IConnectionStatusListener() = default;
    };

    // Reads one discovered resource.
    class ResourceHandler {
    public:
        struct OperationRequest {
            std::string url;
        };
        struct OperationResponse {
            // The last code read, 404 when none was.
            int32_t httpStatusCode = 404;
            std::string body;
        };

        // GET of the resource; request may be null and adds nothing to it.
        virtual std::future<OperationResponse> get(const OperationRequest* request) = 0;
        // Further requests that the library does not make; a handler may
        // answer them with an empty future.
        virtual std::future<OperationResponse> post(OperationRequest request) = 0;
        virtual std::future<OperationResponse> put(OperationRequest request) = 0;
        virtual std::future<OperationResponse> patch(OperationRequest request) = 0;
        virtual std::future<OperationResponse> remove(OperationRequest request) = 0;
        virtual int32_t setOption(int32_t option, int32_t value) = 0;
        virtual bool setEnabled(bool enabled) = 0;
        virtual std::future<OperationResponse> upload(OperationRequest request, std::string content) = 0;
        virtual ~ResourceHandler() = default;
    };

    // Starts the connect task; the future gives the status it reached.
    virtual std::future<ConnectionStatus> connect() = 0;
    // Aborts every transfer, now and later, for good. Returns the previous
    // running state.
    virtual bool cancel() = 0;
    virtual ConnectionStatus getConnectionStatus() = 0;
    virtual void addConnectionStatusListener(std::weak_ptr<IConnectionStatusListener> listener) = 0;
    // Takes effect for the next request; the token, the status and the
    // recorded links stay.
    virtual void setPrinterSettings(std::unique_ptr<RlxPrinterSettings> settings) = 0;
    virtual std::shared_ptr<const DiscoveryResult> getDiscoveryResult() = 0;
    // Kept for the interface's slot order; this library has no use for it.
    virtual std::shared_ptr<void> getExtension() = 0;
    // A handler for the first recorded link with exactly this key; null when
    // there is none.
    virtual std::unique_ptr<ResourceHandler> getResourceHandler(const std::string& resourceKey) = 0;
    virtual ~RlxClient() = default;
};

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn

#endif
