/*
 * Derives an address's text and URL from each other on first use and keeps them; a failed attempt
 * leaves the string empty, so the next call tries again. url() builds on text(), but text() reads
 * the stored url_ directly, which keeps the two from calling each other endlessly.
 */
#include "iolib/basic_address.h"

#include "iolib/address_family.h"
#include "iolib/text.h"

namespace iolib {
namespace impl {

const char* basic_address::text() {
    if (text_.empty()) {
        std::string made;
        if (make_text(family_, url_.c_str(), made)) {
            text_ = made;
        }
    }
    return text_.c_str();
}

const char* basic_address::url() {
    if (url_.empty()) {
        std::string made;
        if (make_url(family_, text(), made)) {
            url_ = made;
        }
    }
    return url_.c_str();
}

endpoint* basic_address::resolve(int32_t filter) {
    ref<endpoint> result;
    do_resolve(family_, text(), filter, result);
    return result.detach();
}

bool basic_address::make_url(int32_t family, const char* text, std::string& out) {
    if (text == nullptr || family < af_inet || family > af_varnok) {
        return false;
    }
    const char* scheme = "tcp";
    if (family == af_ethernet) {
        scheme = "eth";
    } else if (family == af_wsd_uuid) {
        scheme = "wsd";
    } else if (family == af_varnok) {
        scheme = "varnok";
    }
    std::string url = std::string(scheme) + "://";
    if (family == af_inet6 && text[0] != '[') {
        url += "[" + std::string(text) + "]";
    } else {
        url += text;
    }
    if (family == af_inet6 || family == af_hostname) {
        return url_escape(url.c_str(), out);
    }
    out = url;
    return true;
}

}  // namespace impl
}  // namespace iolib
