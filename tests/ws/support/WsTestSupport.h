// Shared fixture of the web-service tests: a fake printer on an address of
// its own, a settings store that trusts its test CA, and the log capture.
#ifndef ZVTL_TESTS_WS_WSTESTSUPPORT_H
#define ZVTL_TESTS_WS_WSTESTSUPPORT_H

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "printer/core/RegistrySettings.h"
#include "support/FakePrinterProcess.h"
#include "support/LogCapture.h"
#include "support/TempRegistry.h"

class FakePrinterTest : public TempRegistry {
protected:
    void SetUp() override {
        TempRegistry::SetUp();
        ASSERT_TRUE(printer_.usable()) << "no loopback address or test certificates";
        ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "CAFile", printer_.caFile()));
    }
    void TearDown() override {
        printer_.stop();
        TempRegistry::TearDown();
    }

    // Starts the printer with the given JSON script.
    void startPrinter(const std::string& script, const std::string& cert = "server") {
        ASSERT_TRUE(printer_.start(script, cert)) << script;
    }

    // The core lines whose text contains fragment.
    static std::vector<LogCapture::Line> linesWith(const std::vector<LogCapture::Line>& lines,
                                                   const std::string& fragment) {
        std::vector<LogCapture::Line> out;
        for (const auto& line : lines) {
            if (line.second.find(fragment) != std::string::npos) {
                out.push_back(line);
            }
        }
        return out;
    }

    const std::string& address() const { return printer_.address(); }

    // The printer records a refused handshake on its own thread, possibly
    // after the client has given up: wait (bounded) until it has.
    bool waitForHandshakes(const std::string& outcome, size_t n) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (printer_.handshakes(outcome) < n && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return printer_.handshakes(outcome) == n;
    }

    FakePrinterProcess printer_;
};

// A route with one step.
inline std::string route(const std::string& key, const std::string& step) {
    return "\"" + key + "\": [" + step + "]";
}

inline std::string script(const std::string& routes, const std::string& https = "on",
                          const std::string& http = "on") {
    return "{\"https\": \"" + https + "\", \"http\": \"" + http + "\", \"routes\": {" + routes + "}}";
}

constexpr const char* kDiscoveryPath = "/QMOWebServices/TL/Discovery.xml";
constexpr const char* kDiscoveryRoute = "GET /QMOWebServices/TL/Discovery.xml";

#endif
