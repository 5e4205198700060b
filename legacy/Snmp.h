// The SNMP channel of one session: one net-snmp single-session handle, opened
// on the first request for the target it is given, used for get requests of
// version 1. net-snmp's library is started once per process, without
// configuration files, MIB files or persistent state.
//
// Threads: one thread at a time per object (net-snmp's single-session API is
// safe only that way); different objects may be used on different threads.
#ifndef ZVTL_LEGACY_SNMP_H
#define ZVTL_LEGACY_SNMP_H

#include <cstdint>
#include <string>

#include "legacy/CTarget.h"
#include "legacy/Pdu.h"

namespace Snmp_pp {

// Results of a request: 0, a negative error of ours, or the positive error
// status of the agent's answer.
enum : int32_t {
    SNMP_CLASS_SUCCESS = 0,
    SNMP_CLASS_ERROR = -1,
    SNMP_CLASS_RESOURCE_UNAVAIL = -2,
    SNMP_CLASS_INTERNAL_ERROR = -3,
    SNMP_CLASS_TIMEOUT = -5,
    SNMP_CLASS_INVALID_ADDRESS = -18,
};

class Snmp {
public:
    // status is 0 on success; ipv6 selects the family the channel is for.
    Snmp(int32_t& status, bool ipv6);
    ~Snmp();
    Snmp(const Snmp&) = delete;
    Snmp& operator=(const Snmp&) = delete;

    // Sends the bindings of pdu as one get request and waits for the answer
    // (target's time-out per try, 1 + retries tries). On success pdu holds the
    // answer's bindings; otherwise its error index is set (0 unless the agent
    // named one).
    int32_t get(Pdu& pdu, const CTarget& target);

    static std::string error_msg(int32_t status);
    bool is_ipv6() const { return ipv6_; }

    // The binding an answer with this identifier and value would give: the
    // value (BER type, content bytes) goes through net-snmp's own setter, as
    // the library's parser stores it, then through the copy get makes. For
    // the readers' value forms without an agent.
    static Vb binding(const Oid& id, uint8_t type, const std::string& value);

private:
    bool open(const CTarget& target);

    void* session_ = nullptr;
    bool ipv6_;
};

}  // namespace Snmp_pp

#endif
