// Pieces shared by the tests of the exports: the handle of a REST printer,
// the client's top-level status of a connected printer, and the library's
// log lines kept for counting.
//
// Threads: the library calls the log callback on any thread; the rest runs
// on the test's thread.
#ifndef ZVTL_TESTS_SRC_CLIENTTESTSUPPORT_H
#define ZVTL_TESTS_SRC_CLIENTTESTSUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/RecordingCallback.h"
#include "tests/src/PrinterHandles.h"
#include "zvtlhost/IDeviceStatusVrel.h"
#include "zvtlhost/PrinterVrelHandle.h"

// A handle for the REST printer at address (port 443, every tree, 100 ms
// polling); user and password must outlive it.
inline PrinterVrelHandle restPrinterHandle(const std::string& address, const std::string& user,
                                           const std::string& password, uint64_t timeoutUs = 2000000) {
    PrinterVrelHandle h = handleFor(address);
    h.connection.timeout = timeoutUs;
    h.connection.treeMask = 0x1;
    h.connection.useTls = true;
    h.connection.user = user.c_str();
    h.connection.password = password.c_str();
    return h;
}

// The most relevant status of the printer of handle, as the client reads it.
inline int32_t clientStatusOf(PrinterVrelHandle& handle) {
    IDeviceStatusVrel::IStatusSnapshot* snapshot = handle.deviceStatus->getSnapshot();
    const int32_t status = snapshot->getStatusOverview()->getMostRelevantStatus();
    handle.deviceStatus->deleteSnapshot(snapshot);
    return status;
}

// The lines of log callback N (RecordingCallback<N>), kept until cleared.
template <int N>
class KeptLog {
public:
    static void callback(int level, const char* line) { RecordingCallback<N>::callback(level, line); }

    void clear() {
        RecordingCallback<N>::take();
        lines_.clear();
    }
    // How many lines received so far hold fragment.
    size_t count(const std::string& fragment) {
        for (const auto& line : RecordingCallback<N>::take()) {
            lines_.push_back(line.second);
        }
        size_t n = 0;
        for (const std::string& line : lines_) {
            n += line.find(fragment) != std::string::npos;
        }
        return n;
    }

private:
    std::vector<std::string> lines_;
};

#endif
