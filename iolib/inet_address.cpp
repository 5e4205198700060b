/*
 * Makes addresses from text or from socket addresses and resolves them to endpoints. The
 * create_address functions check the family and store the binary form, from which make_text later
 * derives the text; a host name is the exception and is kept as text until do_resolve looks it up.
 * do_resolve then wraps either this address or a newly found IPv4 or IPv6 one in an inet_endpoint.
 * Host names go through getaddrinfo, WSD identifiers through find_wsd_device.
 */
#include "iolib/inet_address.h"

#include <netdb.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>

#include "iolib/inet_endpoint.h"
#include "iolib/log.h"
#include "iolib/sockaddr_text.h"
#include "iolib/wsd_device.h"

namespace iolib {

namespace {

// The socket-address family code of an address family, 0 for none.
int32_t sockaddr_code(int32_t family) {
    // A host name has no socket-address form, so af_hostname also ends at 0; create_address must
    // handle it before it calls this.
    switch (family) {
        case af_inet:
            return AF_INET;
        case af_inet6:
            return AF_INET6;
        case af_ethernet:
            return sockaddr_ethernet;
        case af_wsd_uuid:
            return sockaddr_wsd_uuid;
        case af_varnok:
            return sockaddr_varnok;
        default:
            return 0;
    }
}

struct resolved_host {
    sockaddr_storage address{};
    socklen_t length = 0;
};

// getaddrinfo for IPv4, then for IPv6. A list without a usable entry still
// counts as success, with length 0.
bool resolve_host(const char* text, int32_t filter, resolved_host& out) {
    // IPv6 is asked only if the IPv4 lookup fails, so a host with both kinds of address resolves
    // to its IPv4 one.
    for (const int family : {AF_INET, AF_INET6}) {
        addrinfo hints{};
        hints.ai_family = family;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* raw = nullptr;
        if (::getaddrinfo(text, nullptr, &hints, &raw) != 0 || raw == nullptr) {
            if (raw != nullptr) {
                ::freeaddrinfo(raw);
            }
            continue;
        }
        // Frees the whole list on leaving the loop body, which covers the return below; raw is
        // only borrowed from here on.
        std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(raw, ::freeaddrinfo);
        for (const addrinfo* entry = raw; entry != nullptr; entry = entry->ai_next) {
            // The size test keeps the copy inside sockaddr_storage. The first entry that passes
            // wins, and a filter of 0 admits either family.
            if (entry->ai_socktype <= SOCK_DGRAM && (filter == 0 || entry->ai_family == filter) &&
                entry->ai_addr != nullptr && entry->ai_addrlen <= sizeof(out.address)) {
                std::memcpy(&out.address, entry->ai_addr, entry->ai_addrlen);
                out.length = entry->ai_addrlen;
                break;
            }
        }
        return true;
    }
    return false;
}

// A new address on a resolved socket address (count 0), or null for a family
// other than IPv4 and IPv6.
impl::inet_address* resolved_address(const sockaddr_storage& address, socklen_t length) {
    if (length > 0 && address.ss_family == AF_INET) {
        return new impl::inet_address(af_inet, &address, sizeof(sockaddr_in));
    }
    if (length > 0 && address.ss_family == AF_INET6) {
        return new impl::inet_address(af_inet6, &address, sizeof(sockaddr_in6));
    }
    return nullptr;
}

}  // namespace

namespace impl {

// Null becomes an empty text here, because a std::string must not be built from a null pointer.
inet_address::inet_address(int32_t family, const char* text)
    : basic_address(family, text != nullptr ? text : "") {}

// The text starts empty, since make_text can build it from the stored bytes. A length beyond
// storage_ is cut to its size, and a null address copies nothing.
inet_address::inet_address(int32_t family, const void* socket_address, uint32_t length)
    : basic_address(family, std::string()) {
    if (socket_address != nullptr) {
        std::memcpy(storage_, socket_address, std::min<uint32_t>(length, sizeof(storage_)));
    }
}

// A host name is refused because its text cannot be derived from a socket address. For the other
// families the result is copied into out before the local buffer goes away.
bool inet_address::make_text(int32_t family, const char* /*url*/, std::string& out) {
    if (family != af_inet && family != af_inet6 && family != af_ethernet && family != af_wsd_uuid &&
        family != af_varnok) {
        return false;
    }
    char buffer[sockaddr_text_size];
    const char* text = format_sockaddr(socket_address(), buffer);
    if (text == nullptr) {
        return false;
    }
    out = text;
    return true;
}

HRESULT inet_address::do_resolve(int32_t family, const char* text, int32_t /*filter*/, ref<endpoint>& out) {
    switch (family) {
        case af_inet:
        // A numeric address needs no lookup, so the endpoint refers to this very object.
        case af_inet6:
            out = ref<endpoint>(new inet_endpoint(this));
            return S_OK;
        case af_hostname: {
            resolved_host host;
            if (!resolve_host(text, 0, host)) {
                log(3, "address", "cannot resolve '%s' \"%s\"", family_name(family), text);
                return E_FAIL;
            }
            inet_address* target = resolved_address(host.address, host.length);
            // When the lookup succeeded without a usable entry, length is 0 and target is null;
            // the endpoint then keeps this host name address instead of a numeric one.
            out = ref<endpoint>(new inet_endpoint(target != nullptr ? target : this));
            return S_OK;
        }
        case af_ethernet:
        case af_varnok:
            log(1, "address", "not implemented '%s' %s resolution", family_name(family), "inet");
            return E_NOTIMPL;
        case af_wsd_uuid: {
            core::wsd_device_address found;
            // Declared beside found so that it lives to the end of the case, past the last use of
            // the pointers in found.
            std::list<std::string> texts;
            if (!core::find_wsd_device(text, found, &texts)) {
                log(3, "address", "cannot resolve '%s' \"%s\"", family_name(family), text);
                return E_FAIL;
            }
            // IPv4 is preferred when the device reported both. For example, with ipv4 null the
            // IPv6 text is parsed as AF_INET6 and a failure is logged under af_inet6.
            const bool v4 = found.ipv4 != nullptr;
            const int32_t resolvedFamily = v4 ? af_inet : af_inet6;
            const char* resolvedText = v4 ? found.ipv4 : found.ipv6;
            sockaddr_storage parsed{};
            const int32_t length =
                parse_sockaddr(v4 ? AF_INET : AF_INET6, resolvedText, &parsed, sizeof(parsed));
            if (length <= 0) {
                log(3, "address", "cannot identify resolved '%s' \"%s\" from '%s' \"%s\"",
                    family_name(resolvedFamily), resolvedText != nullptr ? resolvedText : "",
                    family_name(family), text);
                return E_FAIL;
            }
            out = ref<endpoint>(new inet_endpoint(resolved_address(parsed, static_cast<socklen_t>(length))));
            return S_OK;
        }
        default:
            return E_UNEXPECTED;
    }
}

}  // namespace impl

address* create_address(int32_t family, const char* text) {
    const core::socket_client user;
    // No lookup happens here, so an unknown host name still yields an address and fails only in
    // do_resolve.
    if (family == af_hostname) {
        return new impl::inet_address(af_hostname, text);
    }
    const int32_t code = sockaddr_code(family);
    if (code == 0) {
        log(2, "address", "unsupported %s address type '%s(%d)'", "inet", family_name(family), family);
        return nullptr;
    }
    unsigned char buffer[sockaddr_buffer_size];
    const int32_t length = parse_sockaddr(code, text, buffer, sizeof(buffer));
    // Zero and negative lengths both mean that the text did not parse. A positive one is the
    // number of bytes to store, so the conversion to unsigned below loses nothing.
    if (length <= 0) {
        log(2, "address", "unrecognized %s address '%s(%d)' \"%s\"", "inet", family_name(family), family,
            text != nullptr ? text : "");
        return nullptr;
    }
    return new impl::inet_address(family, buffer, static_cast<uint32_t>(length));
}

address* create_address(const sockaddr* socket_address) {
    if (socket_address == nullptr) {
        return nullptr;
    }
    // The family is copied out as two bytes, which works for the library's own codes as well as
    // the system's and needs no aligned pointer.
    uint16_t code = 0;
    std::memcpy(&code, socket_address, sizeof(code));
    // The caller passes no length, so the family decides how many bytes are read: AF_INET takes a
    // whole sockaddr_in, AF_INET6 a whole sockaddr_in6. The memory behind the pointer must be at
    // least that large.
    switch (code) {
        case AF_INET:
            return new impl::inet_address(af_inet, socket_address, sizeof(sockaddr_in));
        case AF_INET6:
            return new impl::inet_address(af_inet6, socket_address, sizeof(sockaddr_in6));
        case sockaddr_ethernet:
            return new impl::inet_address(af_ethernet, socket_address, hardware_sockaddr_length);
        case sockaddr_varnok:
            return new impl::inet_address(af_varnok, socket_address, hardware_sockaddr_length);
        case sockaddr_wsd_uuid:
            return new impl::inet_address(af_wsd_uuid, socket_address, wsd_uuid_sockaddr_length);
        default:
            log(2, "address", "unsupported inet sockaddr af '%d'", code);
            return nullptr;
    }
}

}  // namespace iolib
