/*
 * Carries a client's connection parameters over into the library's settings value; the tree mask
 * is the one field translated, bit by bit through a table, instead of copied.
 */
#include "vrelkit/Connection/ConnectionSettings.h"

namespace {

struct ResourceBit {
    uint32_t treeBit;
    uint64_t resourceBit;
};

// Tree bits missing from this table add nothing: 0x814 gives 0x8 | 0x20 | 0x10 = 0x38, while 0x40
// alone gives 0.
const ResourceBit kResourceBits[] = {
    {0x1, RLX_RESOURCE_ALL},       {0x2, RLX_RESOURCE_DEVICE_STATUS},       {0x8, RLX_RESOURCE_IDENTITY},
    {0x10, RLX_RESOURCE_SUPPLIES}, {0x4, RLX_RESOURCE_MEDIA_CONFIGURATION}, {0x800, RLX_RESOURCE_PRINTHEADS},
};

}  // namespace

uint64_t resourceMaskOf(uint64_t treeMask) {
    const auto low = static_cast<uint32_t>(treeMask);
    uint64_t mask = 0;
    for (const ResourceBit& bit : kResourceBits) {
        if ((low & bit.treeBit) != 0) {
            mask |= bit.resourceBit;
        }
    }
    return mask;
}

void toConnectionSettings(const ConnectionParameters& parameters, ConnectionSettings& settings) {
    settings.url = parameters.url;
    settings.timeout = parameters.timeout;
    settings.pollingTime = parameters.pollingTime;
    settings.fallbackPort = parameters.fallbackPort;
    settings.securePort = parameters.securePort;
    settings.useTls = parameters.useTls;
    // Assigning a null char pointer to a std::string is undefined, hence the test here and for the
    // password.
    if (parameters.user != nullptr) {
        settings.user = parameters.user;
    }
    if (parameters.password != nullptr) {
        settings.password = parameters.password;
    }
    settings.resourceMask = resourceMaskOf(parameters.treeMask);
}
