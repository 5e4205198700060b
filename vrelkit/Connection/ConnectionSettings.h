// The library's own copy of a client's connection parameters, in the form the
// back-ends and the client-layer root receive them: the HTTPS port before the
// HTTP port, REST credentials as strings, and the tree mask renumbered into
// the REST back-end's resource mask.
//
//   ConnectionSettings settings("");
//   toConnectionSettings(handle.getConnectionParameters(), settings);
//
// Threads: a plain value; each holder keeps its own copy. The password is a
// secret: it is never logged.
#ifndef ZVTL_VRELKIT_CONNECTION_CONNECTIONSETTINGS_H
#define ZVTL_VRELKIT_CONNECTION_CONNECTIONSETTINGS_H

#include <cstdint>
#include <string>

#include "zvtlhost/ConnectionParameters.h"

// Bits of resourceMask, as the REST back-end reads them.
enum : uint64_t {
    RLX_RESOURCE_ALL = 0x1,
    RLX_RESOURCE_DEVICE_STATUS = 0x2,  // not read by the REST back-end
    RLX_RESOURCE_IDENTITY = 0x4,
    RLX_RESOURCE_SUPPLIES = 0x8,
    RLX_RESOURCE_PRINTHEADS = 0x10,
    RLX_RESOURCE_MEDIA_CONFIGURATION = 0x20,
};

struct ConnectionSettings {
    explicit ConnectionSettings(std::string address) : url(std::move(address)) {}

    std::string url;
    uint64_t timeout = 10000000;  // microseconds
    uint32_t pollingTime = 5000;  // milliseconds
    uint32_t securePort = 443;
    uint32_t fallbackPort = 8080;
    uint64_t resourceMask = 0;
    bool useTls = true;
    std::string user;
    std::string password;
};

// Copies the client's parameters into settings. A null user or password
// keeps the value settings already holds; the resource mask is rebuilt from
// the low 32 bits of the tree mask.
void toConnectionSettings(const ConnectionParameters& parameters, ConnectionSettings& settings);

// The REST resource mask of a tree mask.
uint64_t resourceMaskOf(uint64_t treeMask);

#endif
