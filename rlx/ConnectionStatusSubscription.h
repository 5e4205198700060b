// Hands the REST client's connection status to the retrieval that
// registered it: Connected makes the printer Awake, NotConnected
// Unreachable. The client keeps a weak reference; the retrieval detaches the
// subscription before it goes, so a late call reaches nobody.
//
// Threads: onConnectionStatusChange runs on the client's connect task; the
// mutex orders it with detach, which runs on the retrieval's thread.
#ifndef ZVTL_RLX_CONNECTIONSTATUSSUBSCRIPTION_H
#define ZVTL_RLX_CONNECTIONSTATUSSUBSCRIPTION_H

#include <mutex>

#include "rlx/RlxClient.h"

namespace Tolvane {

class RlxRetrieval;

class ConnectionStatusSubscription : public quarn::ws::rlx::trevisk::RlxClient::IConnectionStatusListener {
public:
    explicit ConnectionStatusSubscription(RlxRetrieval* retrieval) : retrieval_(retrieval) {}

    void onConnectionStatusChange(quarn::ws::rlx::trevisk::RlxClient::ConnectionStatus status) override;
    // No call reaches the retrieval after this returns.
    void detach();

private:
    std::mutex mutex_;
    RlxRetrieval* retrieval_;  // guarded by mutex_; not owned
};

}  // namespace Tolvane

#endif
