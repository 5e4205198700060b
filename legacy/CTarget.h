// Where and how a request travels: the agent's address and port, the SNMP
// version, retries, the time-out per try in hundredths of a second and the
// read community. The community is a secret: nothing prints it.
//
// Threads: a value type, owned by one session.
#ifndef ZVTL_LEGACY_CTARGET_H
#define ZVTL_LEGACY_CTARGET_H

#include <cstdint>
#include <string>

#include "legacy/UdpAddress.h"

namespace Snmp_pp {

enum snmp_version : int32_t { version1 = 0 };

class CTarget {
public:
    explicit CTarget(const UdpAddress& address) : address_(address) {}

    const UdpAddress& get_address() const { return address_; }
    void set_version(snmp_version version) { version_ = version; }
    snmp_version get_version() const { return version_; }
    void set_retry(int32_t retries) { retries_ = retries; }
    int32_t get_retry() const { return retries_; }
    void set_timeout(uint64_t hundredths) { timeout_ = hundredths; }
    uint64_t get_timeout() const { return timeout_; }
    void set_readcommunity(const std::string& community) { readCommunity_ = community; }
    const std::string& get_readcommunity() const { return readCommunity_; }

private:
    UdpAddress address_;
    snmp_version version_ = version1;
    int32_t retries_ = 1;
    uint64_t timeout_ = 100;
    std::string readCommunity_;
};

}  // namespace Snmp_pp

#endif
