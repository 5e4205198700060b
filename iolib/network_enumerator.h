// The enumerator the discovery driver holds: it keeps the time-out and the
// cancel event and starts a new network_enumeration on each start; the
// previous pass goes with its last reference (a held device keeps it).
//
// Threads: the thread that made it.
#ifndef ZVTL_IOLIB_NETWORK_ENUMERATOR_H
#define ZVTL_IOLIB_NETWORK_ENUMERATOR_H

#include "iolib/enumerator.h"
#include "iolib/network_enumeration.h"

namespace iolib {
namespace impl {

class network_enumerator : public object<enumerator> {
public:
    network_enumerator() = default;
    ~network_enumerator() override = default;

    uint32_t get_timeout() override { return timeout_; }
    uint32_t set_timeout(uint32_t timeout_us) override;
    HRESULT start() override;
    device* first() override;
    void set_cancel_event(int event_fd) override { cancel_event_ = event_fd; }
    bool responses_dropped() override { return current_ && current_->responses_dropped(); }

    network_enumeration* current() const { return current_.get(); }

private:
    uint32_t timeout_ = 1000000;
    int cancel_event_ = -1;
    ref<network_enumeration> current_;
};

}  // namespace impl
}  // namespace iolib

#endif
