/*
 * Maps a family code to its constant's name through a table indexed by code plus one, since
 * af_invalid is -1: af_inet, code 2, reads entry 3.
 */
#include "iolib/address_family.h"

namespace iolib {

const char* family_name(int32_t family) {
    static const char* const kNames[] = {
        "af_invalid",   "af_any",         "af_file",     "af_inet",       "af_inet6",
        "af_hostname",  "af_ethernet",    "af_wsd_uuid", "af_varnok",     "af_localqueue",
        "af_localport", "af_remotequeue", "af_deviceid", "af_usb_device",
    };
    if (family < af_invalid || family > af_usb_device) {
        return "af_<unknown>";
    }
    return kNames[family + 1];
}

}  // namespace iolib
