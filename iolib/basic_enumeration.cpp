/*
 * Owns a linked chain of devices and extends it on demand: first and advance call fetch_more only
 * when the chain is empty or used up. The base fetch_more yields nothing, which ends the walk.
 */
#include "iolib/basic_enumeration.h"

#include "iolib/netdevice_enumerated.h"

namespace iolib {
namespace impl {

basic_enumeration::~basic_enumeration() {
    // One by one, so that a long chain never deepens the stack.
    while (first_ != nullptr) {
        netdevice_enumerated* next = first_->next;
        delete first_;
        first_ = next;
    }
}

netdevice_enumerated* basic_enumeration::fetch_more() {
    return nullptr;
}

void basic_enumeration::append(netdevice_enumerated* head) {
    if (head == nullptr) {
        return;
    }
    if (last_ == nullptr) {
        first_ = head;
    } else {
        last_->next = head;
    }
    // A fetched chain may hold several devices, so last_ moves on to its real end; otherwise the
    // next append would overwrite a link and lose devices.
    last_ = head;
    while (last_->next != nullptr) {
        last_ = last_->next;
    }
}

netdevice_enumerated* basic_enumeration::first() {
    if (first_ == nullptr) {
        append(fetch_more());
    }
    return first_;
}

netdevice_enumerated* basic_enumeration::advance(netdevice_enumerated* current) {
    if (current == nullptr) {
        return nullptr;
    }
    if (current->next == nullptr) {
        append(fetch_more());
    }
    return current->next;
}

}  // namespace impl
}  // namespace iolib
