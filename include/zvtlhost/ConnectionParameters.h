// The client's description of one printer connection: where the printer is,
// how long a request may take, how often to poll, which status trees to read,
// the ports and the REST credentials. Part of PrinterVrelHandle.
//
// C++ interface: the client must be built with the same C++ standard library
// ABI as the library. Threads: a plain record, owned by the client.
#ifndef ZVTLHOST_CONNECTIONPARAMETERS_H
#define ZVTLHOST_CONNECTIONPARAMETERS_H

#include <cstdint>
#include <string>

struct ConnectionParameters {
    // Host name or IP address; the library adds scheme and port.
    std::string url;
    // Time-out of every request, in microseconds.
    uint64_t timeout = 0;
    // Polling period, in milliseconds.
    uint32_t pollingTime = 0;
    // The status trees to read; only the low 32 bits are looked at, and 0
    // reads none. 0x1 every tree below, 0x2 device status, 0x4 media system,
    // 0x8 identification, 0x10 ink system, 0x20 paper list, 0x40 job queues,
    // 0x80 alerts, 0x200 signed identification, 0x400 maintenance,
    // 0x800 printheads; 0x100 selects nothing.
    uint64_t treeMask = 0;
    // Plain HTTP port: the web services' fall-back port.
    uint32_t fallbackPort = 0;
    // Port of the REST protocol.
    uint32_t securePort = 0;
    // REST over HTTPS when true, over plain HTTP when false.
    bool useTls = false;
    // REST credentials; null keeps the library's default (empty). The texts
    // are read during the call that takes the record; the library keeps
    // copies and never logs the password.
    const char* user = nullptr;
    const char* password = nullptr;
    // When true, a sleeping printer is not woken on first contact.
    bool skipWakeUp = false;
};

#endif
