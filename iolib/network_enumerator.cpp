/*
 * Runs one enumeration pass at a time and forwards calls to it; first gives null until start has
 * been called. A changed time-out goes both to the current pass and, through timeout_, to later
 * ones.
 */
#include "iolib/network_enumerator.h"

#include "iolib/netdevice_enumerated.h"

namespace iolib {
namespace impl {

uint32_t network_enumerator::set_timeout(uint32_t timeout_us) {
    timeout_ = timeout_us;
    if (current_) {
        current_->set_timeout(timeout_us);
    }
    return timeout_us;
}

HRESULT network_enumerator::start() {
    current_ = ref<network_enumeration>(new network_enumeration(timeout_, cancel_event_));
    return current_->start();
}

device* network_enumerator::first() {
    return current_ ? current_->first() : nullptr;
}

}  // namespace impl

enumerator* create_network_enumerator() {
    auto* made = new impl::network_enumerator();
    made->addref();
    return made;
}

}  // namespace iolib
