// A client that returns from main while printers are still connected and
// polled: the library must let the process exit cleanly. Arguments: pairs
// of a kind and an address: "vrel <address>" for a web-service or REST
// printer, polled without pause so that its thread is busy at exit (the
// credentials, if any, in ZVTL_EXIT_USER and ZVTL_EXIT_PASSWORD), and
// "legacy <address>" for a legacy printer, polled for a subscriber. Prints
// "polled <address>" once a printer has been read, then returns from main
// some polls later without disconnecting any.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "zvtlhost/Distance.h"
#include "zvtlhost/IDeviceStatusVrel.h"
#include "zvtlhost/LegacyPrinters.h"
#include "zvtlhost/PrinterConnections.h"

namespace {

// Never destroyed: the library may still call it while the process exits.
class QuietSubscriber : public IPrinterAbridged::IPrinterAbridgedSubscriber {
public:
    void onPrinterAbridgedChange(uint32_t, IIdentificationAbridged*,
                                 std::vector<IPrinterAbridged::IInputDeviceAbridged*>&,
                                 const OptionalEnum<AbridgedPrinterStatus>&) override {}
    void onIdentificationChange(IIdentificationAbridged*) override {}
    void onInputDevicesChange(std::vector<IPrinterAbridged::IInputDeviceAbridged*>&) override {}
    void onMostRelevantStatusChange(const OptionalEnum<AbridgedPrinterStatus>&) override {}
};
QuietSubscriber* const subscriber = new QuietSubscriber();
Distance* const unit = new Distance();

// The handles of the printers left connected, still reachable at exit.
constexpr size_t kMaxPrinters = 8;
PrinterVrelHandle* vrelHandles[kMaxPrinters];
PrinterAbridgedHandle* legacyHandles[kMaxPrinters];
size_t connected = 0;

const char* environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// True once the printer's status was read (within a few seconds).
bool waitForStatus(IDeviceStatusVrel* status) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        IDeviceStatusVrel::IStatusSnapshot* snapshot = status->getSnapshot();
        const int32_t value = snapshot != nullptr ? snapshot->getStatusOverview()->getMostRelevantStatus()
                                                  : IDeviceStatusVrel::PrinterStatusUnknownByTLH;
        const bool read = value != IDeviceStatusVrel::PrinterStatusUnknownByTLH &&
                          value != IDeviceStatusVrel::PrinterStatusNotInitialized;
        if (snapshot != nullptr) {
            status->deleteSnapshot(snapshot);
        }
        if (read) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool connectVrel(const char* address) {
    PrinterVrelHandle* handle = vrelHandles[connected++] = new PrinterVrelHandle();
    handle->connection.url = address;
    handle->connection.timeout = 2000000;
    handle->connection.pollingTime = 0;
    handle->connection.treeMask = 0x1;
    handle->connection.skipWakeUp = true;
    handle->connection.user = environmentText("ZVTL_EXIT_USER");
    handle->connection.password = environmentText("ZVTL_EXIT_PASSWORD");
    return printerCreateVrel(handle) && handle->deviceStatus != nullptr &&
           waitForStatus(handle->deviceStatus);
}

bool connectLegacy(const char* address) {
    PrinterAbridgedHandle* handle = legacyHandles[connected++] = new PrinterAbridgedHandle();
    return printerAbridgedCreate(address, 250000, *handle, PrinterAbridgedTreeAll, subscriber, unit);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc && connected < kMaxPrinters; i += 2) {
        const bool legacy = std::strcmp(argv[i], "legacy") == 0;
        if (!(legacy ? connectLegacy(argv[i + 1]) : connectVrel(argv[i + 1]))) {
            std::printf("cannot connect %s\n", argv[i + 1]);
            return 2;
        }
        std::printf("polled %s\n", argv[i + 1]);
        std::fflush(stdout);
    }
    // Some polls more, then out without a disconnect.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return 0;
}
