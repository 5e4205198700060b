// The namespace names of the WS-Discovery messages: the published ones of the
// standards, and the maker's own three, which this library and its test
// responder share.
#ifndef ZVTL_IOLIB_WSD_NAMESPACES_H
#define ZVTL_IOLIB_WSD_NAMESPACES_H

namespace iolib {
namespace core {
namespace wsd_ns {

constexpr const char soap[] = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char addressing[] = "http://schemas.xmlsoap.org/ws/2004/08/addressing";
constexpr const char discovery[] = "http://schemas.xmlsoap.org/ws/2005/04/discovery";
constexpr const char devprof[] = "http://schemas.xmlsoap.org/ws/2006/02/devprof";
constexpr const char print[] = "http://schemas.microsoft.com/windows/2006/08/wdp/print";
constexpr const char to[] = "urn:schemas-xmlsoap-org:ws:2005:04:discovery";

// The maker's discovery schema, dictionary and PWG semantic model.
constexpr const char maker_discovery[] = "urn:zvtlhost:discovery:2006-09-19";
constexpr const char maker_dictionary[] = "urn:zvtlhost:dictionary:1.0";
constexpr const char maker_pwg[] = "urn:zvtlhost:pwg-semantic-model:1.0";

}  // namespace wsd_ns
}  // namespace core
}  // namespace iolib

#endif
