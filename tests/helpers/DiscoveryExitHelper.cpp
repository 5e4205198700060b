// A client that returns from main while its discovery runs: the library must
// end the discovery, tell the listener, and let the process exit. Prints
// "finished <byTimeOut>" from the listener and "started" once the discovery
// runs. Run it inside a network namespace made by the test.
#include <chrono>
#include <cstdio>
#include <thread>

#include "zvtlhost/Discovery.h"

namespace {

class PrintingListener : public IDiscovery::IDiscoveryListener {
public:
    void onPrinterDiscovered(IDiscovery::IDiscoveredPrinter*) override {}
    // It takes its time: the process must still wait for it to return.
    void onDiscoveryFinished(bool byTimeOut) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::printf("finished %d\n", byTimeOut ? 1 : 0);
        std::fflush(stdout);
    }
};

PrintingListener listener;

}  // namespace

int main() {
    if (!discoverPrintersVrel({"ZV"}, 10000000, 0, &listener)) {
        return 2;
    }
    std::printf("started\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return 0;
}
