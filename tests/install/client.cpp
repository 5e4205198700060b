// A client of the installed package: starts the library, writes one report
// line through the dump log and checks what its callback received.
#include <zvtlhost/Diagnostics.h>
#include <zvtlhost/LegacyPrinters.h>
#include <zvtlhost/Lifetime.h>
#include <zvtlhost/PrinterVrelHandle.h>

#include <cstdio>
#include <string>

namespace {

std::string received;
int receivedLevel = -1;

void onLogLine(int level, const char* line) {
    if (std::string(line).find("hello") != std::string::npos) {
        received = line;
        receivedLevel = level;
    }
}

}  // namespace

int main() {
    if (!initZvtlhost(&onLogLine)) {
        std::fprintf(stderr, "initZvtlhost failed\n");
        return 1;
    }
    TLBpub_showMediaInputItem("hello", "P1");
    const std::string expected = "(P1) (InDev )(P1)" + std::string(17, ' ') + "hello";
    if (received != expected || receivedLevel != 0) {
        std::fprintf(stderr, "callback received level %d, line \"%s\"\n", receivedLevel, received.c_str());
        return 1;
    }
    PrinterVrelHandle handle;
    handle.connection.url = "printer.local";
    if (handle.getConnectionParameters().url != "printer.local" || handle.identification != nullptr) {
        std::fprintf(stderr, "unexpected handle\n");
        return 1;
    }
    PrinterAbridgedHandle abridged;
    if (printerDisconnect("fake://P") || printerAbridgedDisconnect("192.0.2.1", nullptr) ||
        abridged.deviceStatus != nullptr) {
        std::fprintf(stderr, "unexpected legacy printer\n");
        return 1;
    }
    if (!terminateZvtlhost()) {
        std::fprintf(stderr, "terminateZvtlhost failed\n");
        return 1;
    }
    std::puts("C++ client: ok");
    return 0;
}
