/*
 * Forwards a status to the retrieval while holding the mutex, so detach waits for a running call
 * and later statuses are dropped.
 */
#include "rlx/ConnectionStatusSubscription.h"

#include "rlx/RlxRetrieval.h"

namespace Tolvane {

void ConnectionStatusSubscription::onConnectionStatusChange(
    quarn::ws::rlx::trevisk::RlxClient::ConnectionStatus status) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (retrieval_ != nullptr) {
        retrieval_->onConnectionStatusChange(status);
    }
}

void ConnectionStatusSubscription::detach() {
    std::lock_guard<std::mutex> guard(mutex_);
    retrieval_ = nullptr;
}

}  // namespace Tolvane
