// Discovery of the maker's printers on the client's networks: SLP on IPv4 and
// WS-Discovery on IPv6, keeping printers whose model begins with one of the
// client's prefixes and that answer SNMP.
//
//   struct Listener : IDiscovery::IDiscoveryListener {
//       void onPrinterDiscovered(IDiscovery::IDiscoveredPrinter* printer) override {
//           std::printf("%s\n", printer->getUrl().c_str());
//       }
//       void onDiscoveryFinished(bool byTimeOut) override { (void)byTimeOut; }
//   };
//   static Listener listener;                       // outlives the discovery
//   discoverPrintersVrel({"ZV"}, 300000, 10000000, &listener);
//
// At most one discovery runs in the process. The listener's calls run on the
// discovery thread, outside every lock of the library: onPrinterDiscovered
// once per accepted printer, then onDiscoveryFinished once. The listener
// must stay alive until onDiscoveryFinished has returned.
//
// C++ interface: the client must be built with the same C++ standard library
// ABI as the library.
#ifndef ZVTLHOST_DISCOVERY_H
#define ZVTLHOST_DISCOVERY_H

#include <cstdint>
#include <string>
#include <vector>

#include "zvtlhost/Export.h"

namespace IDiscovery {

// One accepted printer. It belongs to the discovery thread and lives only
// during onPrinterDiscovered; copy what you need.
class IDiscoveredPrinter {
public:
    // The address the printer was found under: host name, IPv4 or IPv6 text.
    virtual const std::string& getUrl() const = 0;
    virtual const std::string& getModel() const = 0;
    // "unavailable" when the printer did not give it.
    virtual const std::string& getSerial() const = 0;
    virtual const std::string& getFw() const = 0;
    // The IPv4 text of the printer's answer; empty when it had none.
    virtual const std::string& getIp() const = 0;
    virtual ~IDiscoveredPrinter() = default;
};

class IDiscoveryListener {
public:
    virtual void onPrinterDiscovered(IDiscoveredPrinter* printer) = 0;
    // byTimeOut: true when the discovery ended by its time-out, false when
    // it was cancelled (also by the library's unloading).
    virtual void onDiscoveryFinished(bool byTimeOut) = 0;
    virtual ~IDiscoveryListener() = default;
};

}  // namespace IDiscovery

// Starts a discovery in the background and returns at once: true when it was
// started, false when one runs already (also when called from
// onPrinterDiscovered). Once onDiscoveryFinished is called the discovery has
// ended: a call from inside it, or from any thread after it, starts a new one.
// modelFilter: model prefixes to keep (an empty prefix keeps every model, an
// empty list none). queryTimeOut: microseconds to wait for answers in each
// pass (its low 32 bits are used). discoveryTimeOut: microseconds of the
// whole discovery, 0 for no limit (then only cancelDiscoverPrintersVrel ends
// it). The listener may be null. Threads: any client thread.
ZVTL_API bool discoverPrintersVrel(const std::vector<std::string>& modelFilter, uint64_t queryTimeOut,
                                   uint64_t discoveryTimeOut, IDiscovery::IDiscoveryListener* listener);

// Asks a running discovery to end; it ends at once, with
// onDiscoveryFinished(false). Does not wait. Always true.
// Threads: any client thread, also from inside a listener call.
ZVTL_API bool cancelDiscoverPrintersVrel();

#endif
