// The process's one discovery: discover starts a detached thread that repeats
// passes of the network enumerator until the discovery time-out or cancel,
// a pass no sooner than the query time-out after the one before.
// Each device is given an address (host name, else IPv4, else IPv6), kept
// when its model begins with one of the filter's prefixes, checked with an
// SNMP device-status read sent to the address its answer came from, and
// handed to the listener unless this discovery has accepted it already.
// Every step is logged under "(Discov)" and the discovery ends with one
// summary line. Once onDiscoveryFinished is called the discovery has ended:
// a discover from that call, or from any thread after it, starts a new one.
//
// Threads: discover and cancel run on client threads. The running flag and
// the end signal are atomic; the parameters are written only by the discover
// that claimed the flag, before it starts the thread. The thread alone
// touches the accepted records, the counters and all I/O library objects,
// and calls the listener outside every lock; it lets go of the running flag
// just before onDiscoveryFinished and then touches only the thread count,
// which the destructor waits on. cancel signals an eventfd that the thread's
// waits watch, so a wait ends at once.
#ifndef ZVTL_LEGACY_DISCOVERYLARGEFORMAT_H
#define ZVTL_LEGACY_DISCOVERYLARGEFORMAT_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "iolib/address_texts.h"
#include "iolib/device.h"
#include "zvtlhost/Discovery.h"

// true when at least one entry is a prefix of the model.
bool matchesModelFilter(const char* model, const std::vector<std::string>& filter);

// logDiscov of the message with the count appended in decimal. The printer
// column is the address a printer's answer gave, so its control characters
// are escaped.
void logDiscovWithCount(const std::string& message, int32_t count, const std::string& printer, int level);

class DiscoveryLargeFormat {
public:
    static DiscoveryLargeFormat* getInstance();

    bool discover(const std::vector<std::string>& modelFilter, uint64_t queryTimeOut,
                  uint64_t discoveryTimeOut, IDiscovery::IDiscoveryListener* listener);
    bool cancel();

    // Ends a running discovery (its listener hears onDiscoveryFinished(false))
    // and waits up to 5 s for its thread to return from the listener.
    virtual ~DiscoveryLargeFormat();

private:
    // Printers with a host name are told apart by it; printers without one
    // are the same when they share an IPv4 or an IPv6 address (a printer's
    // SLP and WS-Discovery answers need not carry the same addresses).
    static bool samePrinter(const iolib::address_texts& a, const iolib::address_texts& b);

    DiscoveryLargeFormat();
    DiscoveryLargeFormat(const DiscoveryLargeFormat&) = delete;
    DiscoveryLargeFormat& operator=(const DiscoveryLargeFormat&) = delete;

    // The discovery thread: passes of the enumerator until the time-out or
    // the end signal, each device examined in turn, then the summary line and
    // onDiscoveryFinished.
    void run();
    struct RunCounters;
    // The per-device steps: an address, the model filter, then offer's
    // description, SNMP check and acceptance.
    void examine(iolib::device& device, RunCounters& count);
    void offer(iolib::device& device, const std::string& url, const std::string& model, const std::string& ip,
               RunCounters& count);
    static std::string deviceAddress(iolib::device& device);
    static std::string reportedField(const char* value, const char* label, const char* missing,
                                     const std::string& url, const std::string& model, int32_t total);
    // False once the end signal is set or the discovery time-out has passed.
    bool withinTime(std::chrono::steady_clock::time_point start) const;
    // Records the printer; false when this discovery has accepted it already.
    bool accept(const iolib::address_texts& record);
    // Waits up to the time for the end signal; true when it is set.
    bool waitForEnd(uint32_t milliseconds) const;
    // waitForEnd until the time point, at most until the discovery time-out
    // counted from start.
    void waitUntil(std::chrono::steady_clock::time_point until,
                   std::chrono::steady_clock::time_point start) const;

    std::vector<std::string> modelFilter_;
    IDiscovery::IDiscoveryListener* listener_ = nullptr;
    uint64_t queryTimeOut_ = 0;
    uint64_t discoveryTimeOut_ = 0;
    std::atomic<int32_t> running_{0};
    std::atomic<int32_t> endSignal_{0};
    // Discovery threads that have not yet returned from onDiscoveryFinished;
    // one may still be in it while the next discovery runs.
    std::atomic<int32_t> threads_{0};
    int wakeEvent_ = -1;  // eventfd, readable while the end signal is set
    std::vector<iolib::address_texts> accepted_;
};

#endif
