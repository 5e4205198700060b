// One discovery pass as a counted object that owns the chain of its devices.
// Its devices count on it: a reference to any device keeps the pass alive.
// fetch_more produces further devices when the chain is used up; advance
// appends them and steps along the chain.
//
// Threads: the thread that made the enumerator.
#ifndef ZVTL_IOLIB_BASIC_ENUMERATION_H
#define ZVTL_IOLIB_BASIC_ENUMERATION_H

#include <cstdint>

#include "iolib/hresult.h"
#include "iolib/refcount.h"

namespace iolib {
namespace impl {

class netdevice_enumerated;

class basic_enumeration : public object<refcount> {
public:
    ~basic_enumeration() override;

    virtual HRESULT start() = 0;
    // The head of a chain of new devices, or null.
    virtual netdevice_enumerated* fetch_more();

    uint32_t timeout() const { return timeout_; }
    void set_timeout(uint32_t timeout_us) { timeout_ = timeout_us; }

    // The first device, fetching more when the chain is empty; null when none come.
    netdevice_enumerated* first();
    // The device after current, fetching more at the end of the chain.
    netdevice_enumerated* advance(netdevice_enumerated* current);

protected:
    explicit basic_enumeration(uint32_t timeout_us) : timeout_(timeout_us) {}
    // Takes over a chain made by this enumeration.
    void append(netdevice_enumerated* head);

private:
    uint32_t timeout_;
    netdevice_enumerated* first_ = nullptr;  // owned, with the rest of the chain
    netdevice_enumerated* last_ = nullptr;
};

}  // namespace impl
}  // namespace iolib

#endif
