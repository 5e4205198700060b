#include "rlx/RestTlsSessions.h"

#include <atomic>

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

// A share handle with the mutexes its lock callbacks take, one per kind of
// shared data.
struct RestTlsSessions::Share {
    Share() = default;
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;
    ~Share() { curl_share_cleanup(handle); }

    CURLSH* handle = nullptr;
    std::mutex locks[CURL_LOCK_DATA_LAST];
    // Set while a request holds the share; set under the sessions' mutex.
    std::atomic<bool> leased{false};
};

void RestTlsSessions::lockShare(CURL*, curl_lock_data data, curl_lock_access, void* share) {
    static_cast<Share*>(share)->locks[data].lock();
}

void RestTlsSessions::unlockShare(CURL*, curl_lock_data data, void* share) {
    static_cast<Share*>(share)->locks[data].unlock();
}

std::shared_ptr<RestTlsSessions::Share> RestTlsSessions::makeShare() {
    auto share = std::make_shared<Share>();
    share->handle = curl_share_init();
    if (share->handle == nullptr) {
        return nullptr;
    }
    if (curl_share_setopt(share->handle, CURLSHOPT_LOCKFUNC, &lockShare) != CURLSHE_OK ||
        curl_share_setopt(share->handle, CURLSHOPT_UNLOCKFUNC, &unlockShare) != CURLSHE_OK ||
        curl_share_setopt(share->handle, CURLSHOPT_USERDATA, static_cast<void*>(share.get())) != CURLSHE_OK ||
        curl_share_setopt(share->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) != CURLSHE_OK) {
        return nullptr;
    }
    return share;
}

std::shared_ptr<CURLSH> RestTlsSessions::forTrust(const std::string& trustKey) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!share_ || trustKey_ != trustKey) {
        share_ = makeShare();
        trustKey_ = trustKey;
    }
    if (!share_ || share_->leased.load()) {
        return nullptr;
    }
    share_->leased.store(true);
    // The lease keeps the share (and the mutexes its handle locks) alive and
    // gives it back when the request lets go of it.
    std::shared_ptr<Share> share = share_;
    return std::shared_ptr<CURLSH>(share->handle, [share](CURLSH*) { share->leased.store(false); });
}

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn
