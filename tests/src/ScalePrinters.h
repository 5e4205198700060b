// The scale tests' fixture: many printers of the many-address fake
// (testing/fakeprinter/scale.json), connected through the exports with a
// settings store that trusts the fake's test CA, and a device-status
// subscriber that records its callbacks.
#ifndef ZVTL_TESTS_SRC_SCALEPRINTERS_H
#define ZVTL_TESTS_SRC_SCALEPRINTERS_H

#include <gtest/gtest.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "printer/core/RegistrySettings.h"
#include "support/Eventually.h"
#include "support/ManyAddressFake.h"
#include "support/TempRegistry.h"
#include "zvtlhost/IDeviceStatusVrel.h"
#include "zvtlhost/IIdentificationVrel.h"
#include "zvtlhost/PrinterConnections.h"

namespace scale_test {

// Every tree the scale printer has but its settings: device status, media,
// identification, ink, maintenance, printheads.
constexpr uint64_t kScaleTrees = 0x2 | 0x4 | 0x8 | 0x10 | 0x400 | 0x800;

inline double monotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// scale.json with its timed routes changing every `every` seconds.
inline std::string scaleScript(double every) {
    std::ifstream in(FakePrinterProcess::sourceDir() + "/scale.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    const std::string from = "\"every\": 60";
    const std::string to = "\"every\": " + std::to_string(every);
    for (size_t at = script.find(from); at != std::string::npos; at = script.find(from, at + to.size())) {
        script.replace(at, from.size(), to);
    }
    return script;
}

// The first generation over plain HTTP only: a Discovery, an identification
// and a device status, never changing.
inline std::string generationOneScript() {
    return R"({"https": "off", "http": "on", "routes": {
        "GET /QMOWebServices/TL/Discovery.xml": [{"file": "scale/discovery1.xml"}],
        "GET /QMOWebServices/TL/Identification.xml": [{"file": "scale/identification1.xml"}],
        "GET /QMOWebServices/TL/DeviceStatus.xml": [{"file": "scale/devicestatus1.xml"}]}})";
}

// Records each device-status callback: when (CLOCK_MONOTONIC seconds) and
// the most relevant status it brought.
class StatusLog : public IDeviceStatusVrel::IDeviceStatusSubscriber {
public:
    struct Call {
        double at;
        int32_t status;
    };
    void onStatusChange(IDeviceStatusVrel::IStatusSnapshot* snapshot) override {
        const int32_t status = snapshot->getStatusOverview()->getMostRelevantStatus();
        std::lock_guard<std::mutex> guard(mutex_);
        calls_.push_back({monotonicSeconds(), status});
    }
    std::vector<Call> calls() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return calls_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

class ScalePrinterTest : public TempRegistry {
protected:
    void SetUp() override {
        TempRegistry::SetUp();
        ASSERT_TRUE(fake_.locked()) << "the 127.1.x.y range stayed in use by another process";
        ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "CAFile", fake_.caFile()));
    }
    void TearDown() override {
        for (size_t i = 0; i < handles_.size(); ++i) {
            disconnect(i);
        }
        fake_.stop();
        TempRegistry::TearDown();
    }

    // Connects printers first .. first+count-1 (web services, HTTPS on 443,
    // plain HTTP on 8080 second), polled every pollingMs, asking for the
    // trees of treeMask.
    void connect(size_t first, size_t count, uint32_t pollingMs, uint64_t treeMask = kScaleTrees) {
        if (handles_.size() < first + count) {
            handles_.resize(first + count);
        }
        for (size_t i = first; i < first + count; ++i) {
            auto handle = std::make_unique<PrinterVrelHandle>();
            handle->connection.url = ManyAddressFake::address(i);
            handle->connection.timeout = 3000000;
            handle->connection.pollingTime = pollingMs;
            handle->connection.treeMask = treeMask;
            handle->connection.fallbackPort = 8080;
            handle->connection.securePort = 443;
            handle->connection.skipWakeUp = true;
            ASSERT_TRUE(printerCreateVrel(handle.get())) << i;
            handles_[i] = std::move(handle);
        }
    }

    // True once every printer of first .. first+count-1 has read its
    // identification (its first walk is done).
    bool identified(size_t first, size_t count, std::chrono::seconds timeout = std::chrono::seconds(30)) {
        return eventually(
            [&] {
                for (size_t i = first; i < first + count; ++i) {
                    if (handles_[i]->identification->getModelName().empty()) {
                        return false;
                    }
                }
                return true;
            },
            timeout);
    }

    // Disconnects printer i; last, when given, gets its handle as the
    // disconnect left it.
    bool disconnect(size_t i, PrinterVrelHandle* last = nullptr) {
        if (!handles_[i]) {
            return false;
        }
        const bool found = printerDisconnectVrel(handles_[i].get());
        if (last != nullptr) {
            *last = *handles_[i];
        }
        handles_[i].reset();
        return found;
    }

    PrinterVrelHandle& handle(size_t i) { return *handles_[i]; }

    ManyAddressFake fake_;
    // Each printer's handle, at a stable address while it is connected.
    std::vector<std::unique_ptr<PrinterVrelHandle>> handles_;
};

}  // namespace scale_test

#endif
