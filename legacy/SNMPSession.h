// The SNMP channel to one legacy printer: its address, the net-snmp channel
// and the target (port, community, version 1, 1 retry, time-out). Built once
// per printer by its retrieval, or briefly by discovery's reachability check.
//
//   LegacyHost::SNMPSession session("192.0.2.7", 250000);   // µs
//   Snmp_pp::Pdu pdu(vbs, 1);
//   int status = session.get(pdu);
//
// The community is read from the settings ("CommunityName"); it never appears
// in a log line.
//
// Threads: no lock; one thread at a time (the owner's).
#ifndef ZVTL_LEGACY_SNMPSESSION_H
#define ZVTL_LEGACY_SNMPSESSION_H

#include <cstdint>
#include <memory>
#include <string>

#include "legacy/CTarget.h"
#include "legacy/Pdu.h"
#include "legacy/Snmp.h"

namespace LegacyHost {

class SNMPSession {
public:
    // The conventional read-only community of a delivered agent.
    static constexpr const char* kDefaultCommunity = "public";

    // timeout in microseconds per try. Always completes; problems are logged.
    SNMPSession(const std::string& address, uint64_t timeout);
    virtual ~SNMPSession();
    SNMPSession(const SNMPSession&) = delete;
    SNMPSession& operator=(const SNMPSession&) = delete;

    std::string getAddress() const { return address_; }
    uint64_t getTimeout() const { return timeout_; }
    int32_t getCreationStatus() const { return creationStatus_; }
    const Snmp_pp::CTarget& getTarget() const { return *target_; }

    // One get request to the target; the result of Snmp_pp::Snmp::get. A
    // subclass may answer in place of the agent (fuzz targets).
    virtual int32_t get(Snmp_pp::Pdu& pdu);

private:
    static std::string chooseCommunity(const std::string& address);

    std::string address_;
    uint64_t timeout_;
    int32_t creationStatus_ = 0;
    std::unique_ptr<Snmp_pp::Snmp> snmp_;
    std::unique_ptr<Snmp_pp::CTarget> target_;
};

}  // namespace LegacyHost

#endif
