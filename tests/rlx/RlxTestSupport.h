// Shared fixture of the REST client's tests: the fake REST printer
// (testing/fakerest/fakerest.py) on a loopback address of its own, a settings
// store that trusts its test CA, and the client's messages captured.
//
// After every test no captured message may hold the password or a token.
#ifndef ZVTL_TESTS_RLX_RLXTESTSUPPORT_H
#define ZVTL_TESTS_RLX_RLXTESTSUPPORT_H

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "printer/core/RegistrySettings.h"
#include "rlx/RlxClientPrinter.h"
#include "rlx/RlxMessages.h"
#include "rlx/RlxPrinterSettings.h"
#include "support/CaptureCopy.h"
#include "support/Eventually.h"
#include "support/FakePrinterProcess.h"
#include "support/TempRegistry.h"
#include "support/TestSecrets.h"

namespace rlxtest {

using namespace quarn::ws::rlx::trevisk;
using Request = FakePrinterProcess::Request;

constexpr int kPort = 8443;
constexpr const char* kUser = testsecrets::kUser;
constexpr const char* kPassword = testsecrets::kPassword;

// text as a JSON string literal, quotes included.
inline std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// A discovery document with one service "svc" announcing rel "r" at href.
inline std::string oneLinkDiscovery(const std::string& href) {
    return R"({"services": [{"serviceGun": "svc", "links": [{"rel": "r", "href": )" + jsonString(href) +
           "}]}]}";
}

// The resources' paths in fixtures/servicesDiscovery.json.
namespace paths {
inline const std::string kIdentityPath = "/rlx/system/v1/identity";
inline const std::string kConfigurationPath = "/rlx/system/v1/configuration";
inline const std::string kDefaultsPath = "/rlx/jobTicket/v1/configurationDefaults";
inline const std::string kPublicPath = "/rlx/supply/v1/suppliesPublic";
inline const std::string kPrivatePath = "/rlx/supply/v1/suppliesPrivate";
inline const std::string kMediaPath = "/rlx/media/v1/configuration";

}  // namespace paths

// The script's routes of the six resources to the fixtures
// (testing/fakerest/fixtures/); more replaces some of them (path, steps).
inline std::string routes(const std::map<std::string, std::string>& more = {}) {
    std::map<std::string, std::string> all = {
        {paths::kIdentityPath, R"([{"file": "identity.json"}])"},
        {paths::kConfigurationPath, R"([{"file": "configuration.json"}])"},
        {paths::kDefaultsPath, R"([{"file": "configurationDefaults.json"}])"},
        {paths::kPublicPath, R"([{"file": "suppliesPublic.json"}])"},
        {paths::kPrivatePath, R"([{"file": "suppliesPrivate.json"}])"},
        {paths::kMediaPath, R"([{"file": "mediaConfiguration.json"}])"},
    };
    for (const auto& route : more) {
        all[route.first] = route.second;
    }
    std::string out = R"("routes": {)";
    for (const auto& route : all) {
        out += (out.back() == '{' ? "\"GET " : ", \"GET ") + route.first + "\": " + route.second;
    }
    return out + "}";
}

class FakeRestTest : public TempRegistry {
protected:
    void SetUp() override {
        TempRegistry::SetUp();
        ASSERT_TRUE(printer_.usable()) << "no loopback address or test certificates";
        ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "CAFile", printer_.caFile()));
        RlxMessages::setSink([this](const std::string& line) {
            CaptureCopy::append("rest", line);
            std::lock_guard<std::mutex> guard(mutex_);
            messages_.push_back(line);
        });
    }
    void TearDown() override {
        printer_.stop();
        RlxMessages::setSink(nullptr);
        for (const std::string& line : messages()) {
            EXPECT_EQ(line.find(password_), std::string::npos) << line;
            EXPECT_EQ(line.find(testsecrets::kTokenPrefix), std::string::npos) << line;
        }
        TempRegistry::TearDown();
    }

    // Starts the fake with a JSON script ("user" and "password" are added).
    void startRest(const std::string& scriptBody, const std::string& cert = "server", int port = kPort) {
        const std::string program =
            (std::filesystem::path(ZVTL_SOURCE_DIR) / "testing" / "fakerest" / "fakerest.py").string();
        const std::string script = "{\"user\": " + jsonString(user_) +
                                   ", \"password\": " + jsonString(password_) +
                                   (scriptBody.empty() ? "" : ", " + scriptBody) + "}";
        ASSERT_TRUE(printer_.startProgram(program, {"--port", std::to_string(port)}, script, cert)) << script;
    }

    std::unique_ptr<RlxPrinterSettings> settings(uint64_t timeoutMs = 5000) const {
        auto s = std::make_unique<RlxPrinterSettings>();
        s->printerAddress = printer_.address();
        s->port = kPort;
        s->timeoutMs = timeoutMs;
        s->userName = user_;
        s->password = password_;
        return s;
    }
    std::unique_ptr<RlxClientPrinter> makeClient(uint64_t timeoutMs = 5000) const {
        return std::make_unique<RlxClientPrinter>(settings(timeoutMs));
    }

    std::string baseUrl() const { return "https://" + printer_.address() + ":" + std::to_string(kPort); }

    // The requests the fake received for method and path.
    std::vector<Request> requestsTo(const std::string& method, const std::string& path) const {
        std::vector<Request> out;
        for (const Request& r : printer_.requests()) {
            if (r.method == method && r.path == path) {
                out.push_back(r);
            }
        }
        return out;
    }
    size_t count(const std::string& method, const std::string& path) const {
        return requestsTo(method, path).size();
    }

    // True once the fake has received a request for path.
    bool eventuallyRequested(const std::string& path) const {
        return eventually([&] {
            for (const Request& r : printer_.requests()) {
                if (r.path == path) {
                    return true;
                }
            }
            return false;
        });
    }

    std::vector<std::string> messages() {
        std::lock_guard<std::mutex> guard(mutex_);
        return messages_;
    }
    bool hasMessage(const std::string& fragment) {
        for (const std::string& line : messages()) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    FakePrinterProcess printer_;
    std::string user_ = kUser;
    std::string password_ = kPassword;

private:
    std::mutex mutex_;  // guards messages_: tasks write, the test reads
    std::vector<std::string> messages_;
};

}  // namespace rlxtest

#endif
