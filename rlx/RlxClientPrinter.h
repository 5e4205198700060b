// The REST client of one printer: reads the services discovery, records the
// announced resource links (each readable discovery replaces them; a failed
// one keeps the last), keeps the connection status and its listeners,
// and sends bearer-token GETs that renew the token after an answer 401
// (password grant, one token request at a time per client).
//
// Credentials only travel over HTTPS: with the secure flag cleared connect
// sends nothing and yields NotConnected.
//
// Threads: any thread. The client lock (recursive) guards the settings, the
// base URL, the status, the listeners, the links and the discovery result;
// the connect task holds it for its whole exchange and calls the listeners
// under it, on the task's thread. The access token and the token-request
// state are guarded by the token mutex, which is taken after the client lock
// when both are held, and never held across a transfer. Transfers run without
// either lock. The destructor waits for the connect tasks still running;
// handlers must be destroyed before their client.
#ifndef ZVTL_RLX_RLXCLIENTPRINTER_H
#define ZVTL_RLX_RLXCLIENTPRINTER_H

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rlx/CancellableRetrieval.h"
#include "rlx/HttpsProtocol.h"
#include "rlx/ProtocolRequest.h"
#include "rlx/ResourceLink.h"
#include "rlx/RlxClient.h"
#include "rlx/RlxPrinterSettings.h"
#include "rlx/RlxTaskTracker.h"

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

class RlxClientPrinter : public RlxClient, public CancellableRetrieval {
public:
    static constexpr const char* kTokenPath = "/rlx/oauth2/v1/token";
    static constexpr const char* kDiscoveryPath = "/rlx/servicesDiscovery";

    explicit RlxClientPrinter(std::unique_ptr<RlxPrinterSettings> settings);
    ~RlxClientPrinter() override;

    RlxClientPrinter(const RlxClientPrinter&) = delete;
    RlxClientPrinter& operator=(const RlxClientPrinter&) = delete;

    std::future<ConnectionStatus> connect() override;
    bool cancel() override;
    ConnectionStatus getConnectionStatus() override;
    void addConnectionStatusListener(std::weak_ptr<IConnectionStatusListener> listener) override;
    void setPrinterSettings(std::unique_ptr<RlxPrinterSettings> settings) override;
    std::shared_ptr<const DiscoveryResult> getDiscoveryResult() override;
    std::shared_ptr<void> getExtension() override;
    std::unique_ptr<ResourceHandler> getResourceHandler(const std::string& resourceKey) override;

    bool isRunning() const override;

    // GET with the current access token, at most three attempts: after each
    // answer 401 a new token is requested and, when one came, the request is
    // sent again. The request carries the last status code and body.
    bool get(ProtocolRequest& request);
    // Password-grant token request; true when a token was stored, or when
    // another thread's request ended while this one waited.
    bool requestNewAccessToken();
    // Waits for another thread's token request, at most twice the settings
    // time-out (without bound when that is 0); false after the time-out.
    bool waitForAccessToken();
    // Ends the token request in progress and wakes every waiter.
    void finishTokenRequest();

    // A token reply's access token, or an empty token and the message that
    // says why the body gives none (no JSON, no usable token text).
    struct TokenReply {
        std::string token;
        const char* failure = nullptr;
    };
    static TokenReply readTokenReply(const std::string& body);
    // Reads a services discovery body: a readable one replaces the links and
    // the discovery result of the last connect; otherwise they stay (logged).
    // Called by the connect task; takes the client's lock.
    void parseDiscovery(const std::string& body);

private:
    ConnectionStatus connectTask();
    void setConnectionStatus(ConnectionStatus status);
    void buildBaseUrl();

    const std::string tokenPath_ = kTokenPath;
    const std::string discoveryPath_ = kDiscoveryPath;

    std::atomic<bool> running_{true};
    HttpsProtocol protocol_;

    std::recursive_mutex mutex_;
    std::unique_ptr<RlxPrinterSettings> settings_;
    ConnectionStatus status_ = ConnectionStatus::NotConnected;
    std::shared_ptr<const DiscoveryResult> discoveryResult_;
    std::vector<std::weak_ptr<IConnectionStatusListener>> listeners_;
    std::string baseUrl_;
    std::vector<ResourceLink> links_;

    std::mutex tokenMutex_;
    std::condition_variable tokenFinished_;
    std::string accessToken_;                   // guarded by tokenMutex_
    std::atomic<bool> tokenInProgress_{false};  // set and cleared under tokenMutex_

    RlxTaskTracker tasks_;
};

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn

#endif
