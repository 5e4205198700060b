// The common part of every endpoint: its count and a reference on its
// address, which the endpoint keeps alive.
//
// Threads: one thread at a time per endpoint.
#ifndef ZVTL_IOLIB_BASIC_ENDPOINT_H
#define ZVTL_IOLIB_BASIC_ENDPOINT_H

#include "iolib/address.h"
#include "iolib/endpoint.h"

namespace iolib {
namespace impl {

class basic_endpoint : public object<endpoint> {
public:
    iolib::address* address() override;

protected:
    explicit basic_endpoint(iolib::address* address) : address_(address) {}

private:
    ref<iolib::address> address_;
};

}  // namespace impl
}  // namespace iolib

#endif
