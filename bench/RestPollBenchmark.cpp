// The REST back-end against the fake REST printer on loopback: one poll of an
// unchanged printer (six resource GETs, each on a new connection) next to
// plain libcurl making the same six GETs on new easy handles the way a
// client without a shared trust store or session does (the CA file loaded
// and a full handshake made per request). Each with the test CA, and with a
// bundle of the system's certificates plus the test CA as the CA file (the
// cost of libcurl's system bundle, which alone could not verify the fake);
// and plain libcurl handed a store loaded once and a share of TLS sessions,
// the floor of a new connection with a resumed session.
// Process CPU: the retrieval runs a thread per request; the fake runs in a
// process of its own.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "printer/core/CoreLog.h"
#include "printer/core/RegistrySettings.h"
#include "printer/root/Printer.h"
#include "rlx/RlxRetrieval.h"
#include "tests/support/FakePrinterProcess.h"
#include "vrelkit/Connection/ConnectionSettings.h"

namespace {

constexpr int kPort = 8443;
const char* const kPaths[] = {"/rlx/system/v1/identity",
                              "/rlx/system/v1/configuration",
                              "/rlx/jobTicket/v1/configurationDefaults",
                              "/rlx/supply/v1/suppliesPublic",
                              "/rlx/supply/v1/suppliesPrivate",
                              "/rlx/media/v1/configuration"};
const char* const kFiles[] = {"identity.json",       "configuration.json",   "configurationDefaults.json",
                              "suppliesPublic.json", "suppliesPrivate.json", "mediaConfiguration.json"};

enum Trust { TestCa, SystemBundle };

struct RestPrinter {
    FakePrinterProcess process;
    std::string testCa;
    std::string systemBundle;  // the system's certificates, then the test CA
    bool ready = false;
};

RestPrinter* restPrinter() {
    static std::unique_ptr<RestPrinter> printer = [] {
        std::unique_ptr<RestPrinter> p(new RestPrinter());
        if (!p->process.usable()) {
            return p;
        }
        CoreLogSink::setThreshold(kLogError + 1);
        if (getenv("ZVTLHOST_REGISTRY") == nullptr) {
            setenv("ZVTLHOST_REGISTRY", (p->process.dir() + "/registry").c_str(), 1);
        }
        p->testCa = p->process.caFile();
        p->systemBundle = p->process.dir() + "/system-and-test-ca.pem";
        {
            std::ofstream bundle(p->systemBundle);
            bundle << std::ifstream("/etc/ssl/certs/ca-certificates.crt").rdbuf()
                   << std::ifstream(p->testCa).rdbuf();
        }
        std::string open, routes;
        for (size_t i = 0; i < 6; ++i) {
            open += std::string(i == 0 ? "" : ", ") + "\"" + kPaths[i] + "\"";
            routes += std::string(i == 0 ? "" : ", ") + "\"GET " + kPaths[i] + "\": [{\"file\": \"" +
                      kFiles[i] + "\"}]";
        }
        const std::string script =
            R"({"user": "operator", "password": "pw", "open": ["/rlx/servicesDiscovery", )" + open +
            "], \"routes\": {" + routes + "}}";
        const std::string program = std::string(ZVTL_SOURCE_DIR) + "/testing/fakerest/fakerest.py";
        p->ready = p->process.startProgram(program, {"--port", std::to_string(kPort)}, script);
        return p;
    }();
    return printer->ready ? printer.get() : nullptr;
}

const char* kNoPrinter = "the fake REST printer cannot run here (needs python3)";

// Sets "CAFile" for one run and puts the earlier value back.
class CaFileForRun {
public:
    explicit CaFileForRun(const std::string& file) : before_(readRegistryValue(registryKeyPath(), "CAFile")) {
        writeRegistryValue(registryKeyPath(), "CAFile", file);
    }
    ~CaFileForRun() { writeRegistryValue(registryKeyPath(), "CAFile", before_); }

private:
    const std::string before_;
};

void countsPerIteration(benchmark::State& state, const FakePrinterProcess& printer, size_t full,
                        size_t resumed, size_t connections) {
    const double n = static_cast<double>(state.iterations());
    state.counters["full_handshakes"] = static_cast<double>(printer.handshakes("full") - full) / n;
    state.counters["resumed_handshakes"] = static_cast<double>(printer.handshakes("resumed") - resumed) / n;
    state.counters["connections"] = static_cast<double>(printer.connections("open") - connections) / n;
}

const std::string& caFileOf(const RestPrinter& printer, Trust trust) {
    return trust == TestCa ? printer.testCa : printer.systemBundle;
}

void BM_RestPollUnchanged(benchmark::State& state, Trust trust) {
    RestPrinter* printer = restPrinter();
    if (printer == nullptr) {
        state.SkipWithError(kNoPrinter);
        return;
    }
    const CaFileForRun caFile(caFileOf(*printer, trust));
    ConnectionSettings settings(printer->process.address());
    settings.securePort = kPort;
    settings.timeout = 5000000;
    settings.resourceMask = RLX_RESOURCE_ALL;
    settings.user = "operator";
    settings.password = "pw";
    Tolvane::RlxRetrieval rest(settings);
    Tolvane::Printer model("P", &rest, rest.getGetters());
    if (!rest.start() || !rest.update(true)) {
        state.SkipWithError("the first poll failed");
        return;
    }
    const size_t full = printer->process.handshakes("full");
    const size_t resumed = printer->process.handshakes("resumed");
    const size_t connections = printer->process.connections("open");
    int failures = 0;
    for (auto _ : state) {
        failures += !rest.update(false);
    }
    countsPerIteration(state, printer->process, full, resumed, connections);
    state.counters["failures"] = failures;
    rest.stop();
}
BENCHMARK_CAPTURE(BM_RestPollUnchanged, TestCa, TestCa)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RestPollUnchanged, SystemBundle, SystemBundle)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

size_t discardBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

CURLcode useStore(CURL*, void* sslContext, void* store) {
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), static_cast<X509_STORE*>(store));
    return CURLE_OK;
}

enum Reuse { NothingShared, StoreAndSessionsShared };

// The six GETs, each on a new easy handle: one that loads the CA file itself,
// or one handed a store loaded once and a share of TLS sessions.
void BM_RestSixGetsLibcurlNewConnections(benchmark::State& state, Trust trust, Reuse reuse) {
    RestPrinter* printer = restPrinter();
    if (printer == nullptr) {
        state.SkipWithError(kNoPrinter);
        return;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const std::string base = "https://" + printer->process.address() + ":" + std::to_string(kPort);
    const std::string& caFile = caFileOf(*printer, trust);
    const size_t full = printer->process.handshakes("full");
    const size_t resumed = printer->process.handshakes("resumed");
    const size_t connections = printer->process.connections("open");
    X509_STORE* store = X509_STORE_new();
    X509_STORE_load_file(store, caFile.c_str());
    CURLSH* share = curl_share_init();
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    int failures = 0;
    for (auto _ : state) {
        for (const char* path : kPaths) {
            CURL* curl = curl_easy_init();
            const std::string url = base + path;
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            if (reuse == NothingShared) {
                curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
            } else {
                curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
                curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
                curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &useStore);
                curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, static_cast<void*>(store));
                curl_easy_setopt(curl, CURLOPT_SHARE, share);
            }
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discardBody);
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            long status = 0;
            failures += curl_easy_perform(curl) != CURLE_OK ||
                        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200;
            curl_easy_cleanup(curl);
        }
    }
    countsPerIteration(state, printer->process, full, resumed, connections);
    state.counters["failures"] = failures;
    curl_share_cleanup(share);
    X509_STORE_free(store);
}
BENCHMARK_CAPTURE(BM_RestSixGetsLibcurlNewConnections, TestCa, TestCa, NothingShared)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RestSixGetsLibcurlNewConnections, SystemBundle, SystemBundle, NothingShared)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RestSixGetsLibcurlNewConnections, TestCaStoreAndSessionsShared, TestCa,
                  StoreAndSessionsShared)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
