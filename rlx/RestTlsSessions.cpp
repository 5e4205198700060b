#include "rlx/RestTlsSessions.h"

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

namespace {

// A share handle with the mutexes its lock callbacks take, one per kind of
// shared data.
struct Share {
    Share() = default;
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;
    ~Share() { curl_share_cleanup(handle); }

    CURLSH* handle = nullptr;
    std::mutex locks[CURL_LOCK_DATA_LAST];
};

void lockShare(CURL*, curl_lock_data data, curl_lock_access, void* share) {
    static_cast<Share*>(share)->locks[data].lock();
}

void unlockShare(CURL*, curl_lock_data data, void* share) {
    static_cast<Share*>(share)->locks[data].unlock();
}

std::shared_ptr<CURLSH> makeShare() {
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
    // The handle lives as long as the mutexes it locks: both go with the
    // last holder, after the last easy handle that used them.
    return std::shared_ptr<CURLSH>(share, share->handle);
}

}  // namespace

std::shared_ptr<CURLSH> RestTlsSessions::forTrust(const std::string& trustKey) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!share_ || trustKey_ != trustKey) {
        share_ = makeShare();
        trustKey_ = trustKey;
    }
    return share_;
}

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn
