// Text forms of IPv4 and IPv6 socket addresses.
//
//   IPv4: "a.b.c.d", with a port that is not 0 "a.b.c.d:p".
//   IPv6: as inet_ntop writes it, plus "%<scope id>" when the scope id is not
//         0; with a port that is not 0 "[v6%z]:p".
//
// Parsing takes the same forms (and "[v6%z]" without a port); a zone is a
// decimal scope id, never an interface name. Stateless; any thread.
#ifndef ZVTL_PLATFORM_ADDRESSTEXT_H
#define ZVTL_PLATFORM_ADDRESSTEXT_H

#include <netinet/in.h>

#include <string>

class AddressText {
public:
    // False (out zeroed) when the text is not one of the forms above.
    static bool parse4(const char* text, sockaddr_in& out);
    static bool parse6(const char* text, sockaddr_in6& out);

    static std::string format4(const sockaddr_in& address);
    static std::string format6(const sockaddr_in6& address);
};

#endif
