// Look-up of a WS-Discovery printer's address by its endpoint identifier.
// There is no device directory to ask on Linux, so every look-up fails with
// the report "cannot search for wsd device '<text>': wsd not supported".
//
// Threads: any thread.
#ifndef ZVTL_IOLIB_WSD_DEVICE_H
#define ZVTL_IOLIB_WSD_DEVICE_H

#include <list>
#include <string>

namespace iolib {
namespace core {

// Address texts of a device found; they point into the texts list.
struct wsd_device_address {
    const char* ipv4 = nullptr;
    const char* ipv6 = nullptr;
};

bool find_wsd_device(const char* text, wsd_device_address& result, std::list<std::string>* texts);

}  // namespace core
}  // namespace iolib

#endif
