// The client's description of one printer connection: where the printer is,
// how long a request may take, how often to poll, which status trees to read,
// the ports and the REST credentials. Part of PrinterVrelHandle.
//
// Every member starts at the library's own connection default (10 s
// requests, a poll every 5000 ms, every status tree, ports 8080 and 443, REST
// over HTTPS), so a record with only url set connects a printer as it
// should. A value the client sets is taken as it stands, 0 included: a
// pollingTime of 0 polls without pause, a treeMask of 0 reads no tree.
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
    uint64_t timeout = 10000000;
    // Polling period, in milliseconds; it replaces the PollingTime setting.
    uint32_t pollingTime = 5000;
    // The status trees to read; only the low 32 bits are looked at, and 0
    // reads none. 0x1 every tree below, 0x2 device status, 0x4 media system,
    // 0x8 identification, 0x10 ink system, 0x20 paper list, 0x40 job queues,
    // 0x80 alerts, 0x200 signed identification, 0x400 maintenance,
    // 0x800 printheads; 0x100 selects nothing.
    uint64_t treeMask = 0x1;
    // Plain HTTP port: the web services' fall-back port.
    uint32_t fallbackPort = 8080;
    // Port of the REST protocol.
    uint32_t securePort = 443;
    // REST over HTTPS when true, over plain HTTP when false.
    bool useTls = true;
    // REST credentials; null keeps the library's default (empty). The texts
    // are read during the call that takes the record; the library keeps
    // copies and never logs the password.
    const char* user = nullptr;
    const char* password = nullptr;
    // When true, a sleeping printer is not woken on first contact.
    bool skipWakeUp = false;
};

#endif
