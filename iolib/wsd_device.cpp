/*
 * Logs the text asked for, a null one as empty, and fails without touching result or texts.
 */
#include "iolib/wsd_device.h"

#include "iolib/log.h"

namespace iolib {
namespace core {

bool find_wsd_device(const char* text, wsd_device_address& /*result*/, std::list<std::string>* /*texts*/) {
    log(2, "discovery", "cannot search for %s device '%s': %s", "wsd", text != nullptr ? text : "",
        "wsd not supported");
    return false;
}

}  // namespace core
}  // namespace iolib
