#include "iolib/firewall.h"

namespace iolib {
namespace core {

firewall* create_firewall() {
    return nullptr;
}

}  // namespace core
}  // namespace iolib
