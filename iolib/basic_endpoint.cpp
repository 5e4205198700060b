#include "iolib/basic_endpoint.h"

namespace iolib {
namespace impl {

iolib::address* basic_endpoint::address() {
    return ref<iolib::address>(address_).detach();
}

}  // namespace impl
}  // namespace iolib
