// The exported discovery functions.
#include "legacy/DiscoveryLargeFormat.h"
#include "zvtlhost/Discovery.h"

// Forwards to the shared DiscoveryLargeFormat instance, the one cancelDiscoverPrintersVrel also
// uses, which is why a cancel needs no handle. The result is whatever discover returns.
bool discoverPrintersVrel(const std::vector<std::string>& modelFilter, uint64_t queryTimeOut,
                          uint64_t discoveryTimeOut, IDiscovery::IDiscoveryListener* listener) {
    return DiscoveryLargeFormat::getInstance()->discover(modelFilter, queryTimeOut, discoveryTimeOut,
                                                         listener);
}

bool cancelDiscoverPrintersVrel() {
    return DiscoveryLargeFormat::getInstance()->cancel();
}
