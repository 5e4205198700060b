/*
 * Ties one printer address to a channel and a target while constructing, so that get only hands
 * both to the channel. The address is resolved here once; a text that does not resolve is logged
 * and construction goes on, and a later get reports it through its result. The community comes
 * from the settings, which are filled with the default when they hold none.
 */
#include "legacy/SNMPSession.h"

#include "printer/core/CoreLog.h"
#include "printer/core/RegistrySettings.h"

namespace LegacyHost {

namespace {

const uint16_t kAgentPort = 161;
// The one address text that is reached on the alternative port.
const char* const kAlternativePortAddress = "127.0.0.1";
const uint16_t kAlternativePort = 1099;
const uint64_t kMicrosecondsPerHundredth = 10000;

}  // namespace

SNMPSession::SNMPSession(const std::string& address, uint64_t timeout)
    : address_(address), timeout_(timeout) {
    Snmp_pp::UdpAddress udp(address_);
    if (!udp.valid()) {
        logSNMP("Invalid Address or DNS Name!!! " + address_, address_, kLogWarning);
    }
    snmp_ = std::make_unique<Snmp_pp::Snmp>(creationStatus_, udp.is_ipv6());
    if (creationStatus_ != Snmp_pp::SNMP_CLASS_SUCCESS) {
        logSNMP("SNMP Session Create Fail" + Snmp_pp::Snmp::error_msg(creationStatus_), address_,
                kLogWarning);
    }
    // A quotient of 0 would end every try at once: wait at least a hundredth.
    uint64_t hundredths = timeout_ / kMicrosecondsPerHundredth;
    // 250000 µs give 25 hundredths; 9999 µs divide to 0 and are raised to 1.
    if (hundredths == 0) {
        hundredths = 1;
    }
    // The text is compared as given, so "localhost" keeps port 161. The port must be set before
    // the target is built from udp.
    udp.set_port(address_ == kAlternativePortAddress ? kAlternativePort : kAgentPort);
    const std::string community = chooseCommunity(address_);
    target_ = std::make_unique<Snmp_pp::CTarget>(udp);
    target_->set_version(Snmp_pp::version1);
    target_->set_retry(1);
    target_->set_timeout(hundredths);
    target_->set_readcommunity(community);
}

SNMPSession::~SNMPSession() {
    target_.reset();
    snmp_.reset();
}

// A stored name wins. Otherwise the default is written back for later sessions, and is returned
// even when that write fails.
std::string SNMPSession::chooseCommunity(const std::string& address) {
    const std::string stored = readRegistryValue(registryKeyPath(), "CommunityName");
    if (!stored.empty()) {
        return stored;
    }
    if (!writeRegistryValue(registryKeyPath(), "CommunityName", kDefaultCommunity)) {
        logSNMP("Unable to Set Registry Key SNMP Community Name", address, kLogWarning);
    }
    return kDefaultCommunity;
}

int32_t SNMPSession::get(Snmp_pp::Pdu& pdu) {
    return snmp_->get(pdu, *target_);
}

}  // namespace LegacyHost
