// A firewall that records what it is asked and answers as the test says; it
// never touches the host. For the discovery sockets and the enumeration.
#ifndef ZVTL_TESTS_SUPPORT_RECORDINGFIREWALL_H
#define ZVTL_TESTS_SUPPORT_RECORDINGFIREWALL_H

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <string>
#include <vector>

#include "iolib/firewall.h"

class RecordingFirewall : public iolib::core::basic_firewall {
public:
    struct PortCall {
        std::string name;
        bool reservedWasNull;
        sockaddr_storage address;
        int protocol;
        bool open;
    };

    bool enabled = true;
    bool unicastAnswer = true;  // what allow_unicast_replies returns
    bool portAnswer = true;     // what set_port_open returns

    std::vector<std::string> unicastCalls;  // rule names
    std::vector<PortCall> portCalls;
    int restores = 0;

    bool is_enabled() override { return enabled; }
    bool is_port_open(void*, const sockaddr*, int32_t, bool* open) override {
        *open = false;
        return true;
    }
    bool authorize_application(const char*, bool) override { return true; }
    bool allow_unicast_replies(const char* name, const sockaddr*, int32_t, bool) override {
        unicastCalls.push_back(name != nullptr ? name : "");
        return unicastAnswer;
    }
    bool set_port_open(const char* name, void* reserved, const sockaddr* address, int32_t protocol,
                       bool open) override {
        PortCall call{name != nullptr ? name : "", reserved == nullptr, {}, protocol, open};
        if (address != nullptr) {
            std::memcpy(&call.address, address,
                        address->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in));
        }
        portCalls.push_back(call);
        return portAnswer;
    }
    bool restore() override {
        ++restores;
        return true;
    }
};

#endif
