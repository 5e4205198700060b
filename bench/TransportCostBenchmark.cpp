// What the web-service transport costs against the fake printer on loopback,
// in process CPU (every thread of this process, the session's and libcurl's
// alike; the printer is a process of its own):
// - an unchanged poll of a keep-alive printer through the retrieval (the
//   Discovery reply known, not parsed), the same Discovery GET through the
//   session parsed each time, and libcurl repeating the GET on its kept
//   connection;
// - the GET on a new connection each time with a resumed TLS session,
//   through the session and through libcurl with connection reuse forbidden;
// - first contact: a new session whose polling context and five on-demand
//   kinds read the Discovery one after the other or all at once, with the
//   full and resumed handshakes the printer counted per printer.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <stdlib.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/transport/SoapSessionHolder.h"
#include "printer/core/CoreLog.h"
#include "printer/core/RegistrySettings.h"
#include "printer/status/DeviceStatusImpl.h"
#include "tests/support/FakePrinterProcess.h"

namespace {

using WebServiceHost::qmowsSession;

enum Mode { Closing, KeepAlive };

const char kDiscoveryPath[] = "/QMOWebServices/TL/Discovery.xml";

// A closing and a keep-alive printer for all rows. The settings store
// trusts their CA next to whatever another set of rows trusts already.
struct Printers {
    FakePrinterProcess closing;
    FakePrinterProcess keepAlive;
    std::string caFile;
    bool ready = false;
};

Printers* printers() {
    static std::unique_ptr<Printers> p = [] {
        std::unique_ptr<Printers> made(new Printers());
        if (!made->closing.usable() || !made->keepAlive.usable()) {
            return made;
        }
        CoreLogSink::setThreshold(kLogError + 1);
        if (getenv("ZVTLHOST_REGISTRY") == nullptr) {
            setenv("ZVTLHOST_REGISTRY", (made->closing.dir() + "/registry").c_str(), 1);
        }
        const std::string before = readRegistryValue(registryKeyPath(), "CAFile");
        made->caFile = made->closing.dir() + "/transport-ca.pem";
        {
            std::ofstream all(made->caFile);
            all << std::ifstream(made->closing.caFile()).rdbuf()
                << std::ifstream(made->keepAlive.caFile()).rdbuf();
            if (!before.empty()) {
                all << std::ifstream(before).rdbuf();
            }
        }
        writeRegistryValue(registryKeyPath(), "CAFile", made->caFile);
        const std::string routes =
            R"("routes": {"GET /QMOWebServices/TL/Discovery.xml": [{"file": "discovery2.xml"}], )"
            R"("GET /QMOWebServices/TL/DeviceStatus.xml": [{"file": "devicestatus2.xml"}]}})";
        made->ready =
            made->closing.start(R"({"https": "on", "http": "on", )" + routes) &&
            made->keepAlive.start(R"({"https": "on", "http": "on", "connection": "keep-alive", )" + routes);
        return made;
    }();
    return p->ready ? p.get() : nullptr;
}

FakePrinterProcess* printer(Mode mode) {
    Printers* all = printers();
    return all == nullptr ? nullptr : mode == Closing ? &all->closing : &all->keepAlive;
}

const char* kNoPrinter = "the fake printer cannot run here (needs python3 and root for its ports)";

// The printer's counts over a run, per iteration.
class Counts {
public:
    explicit Counts(FakePrinterProcess& p)
        : p_(p),
          full_(p.handshakes("full")),
          resumed_(p.handshakes("resumed")),
          opened_(p.connections("open")) {}
    void report(benchmark::State& state, const std::string& per, double n) const {
        state.counters["full_handshakes_per_" + per] = static_cast<double>(p_.handshakes("full") - full_) / n;
        state.counters["resumed_handshakes_per_" + per] =
            static_cast<double>(p_.handshakes("resumed") - resumed_) / n;
        state.counters["connections_per_" + per] = static_cast<double>(p_.connections("open") - opened_) / n;
    }

private:
    FakePrinterProcess& p_;
    const size_t full_;
    const size_t resumed_;
    const size_t opened_;
};

// An unchanged poll of a keep-alive printer: the Discovery GET on the kept
// connection, its reply known, and the walk over its nodes.
void BM_TransportUnchangedPoll(benchmark::State& state) {
    FakePrinterProcess* p = printer(KeepAlive);
    if (p == nullptr) {
        state.SkipWithError(kNoPrinter);
        return;
    }
    Tolvane::DeviceStatusImpl deviceStatus("bench");
    WebServiceHost::qmowsRetrieval retrieval(p->address(), 5000000, 8080, true);
    retrieval.applyTreeMask(WebServiceHost::qmowsRetrieval::MaskDeviceStatus);
    retrieval.setDeviceStatusSetter(&deviceStatus);
    if (!retrieval.update(true) || !retrieval.update(false)) {
        state.SkipWithError("the first polls did not read the device status");
        return;
    }
    const unsigned int knownBefore = retrieval.session().unchangedReplies();
    const Counts counts(*p);
    int failures = 0;
    for (auto _ : state) {
        failures += !retrieval.update(false);
    }
    const double n = static_cast<double>(state.iterations());
    counts.report(state, "poll", n);
    state.counters["known_replies_per_poll"] = (retrieval.session().unchangedReplies() - knownBefore) / n;
    state.counters["failures"] = failures;
}
BENCHMARK(BM_TransportUnchangedPoll)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same Discovery GET through the session, parsed every time.
void BM_TransportDiscoveryGetParsed(benchmark::State& state, Mode mode) {
    FakePrinterProcess* p = printer(mode);
    if (p == nullptr) {
        state.SkipWithError(kNoPrinter);
        return;
    }
    qmowsSession session(p->address(), 5000000, 8080);
    int type = 0;
    session.getTree(kDiscoveryPath, type, "Discovery", nullptr, "flavor=brevan");
    session.cleanTreeContext();
    const Counts counts(*p);
    int failures = 0;
    for (auto _ : state) {
        failures += session.getTree(kDiscoveryPath, type, "Discovery", nullptr, "flavor=brevan") == nullptr;
        session.cleanTreeContext();
    }
    counts.report(state, "request", static_cast<double>(state.iterations()));
    state.counters["failures"] = failures;
}
BENCHMARK_CAPTURE(BM_TransportDiscoveryGetParsed, kept_connection, KeepAlive)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TransportDiscoveryGetParsed, resumed_session, Closing)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

struct CurlFree {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

std::unique_ptr<CURL, CurlFree> discoveryHandle(FakePrinterProcess& p) {
    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    const std::string url = "https://" + p.address() + kDiscoveryPath + "?flavor=brevan";
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_CAINFO, printers()->caFile.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    return curl;
}

bool performed(CURL* curl) {
    long status = 0;
    return curl_easy_perform(curl) == CURLE_OK &&
           curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
}

// libcurl repeating the GET on its kept connection, or on a new connection
// each time (reuse forbidden) resuming the TLS session its handle keeps; the
// handle keeps its CA store cached either way.
void BM_TransportLibcurl(benchmark::State& state, Mode mode) {
    FakePrinterProcess* p = printer(mode);
    if (p == nullptr) {
        state.SkipWithError(kNoPrinter);
        return;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    auto curl = discoveryHandle(*p);
    curl_easy_setopt(curl.get(), CURLOPT_FORBID_REUSE, mode == Closing ? 1L : 0L);
    performed(curl.get());
    const Counts counts(*p);
    int failures = 0;
    for (auto _ : state) {
        failures += !performed(curl.get());
    }
    counts.report(state, "request", static_cast<double>(state.iterations()));
    state.counters["failures"] = failures;
}
BENCHMARK_CAPTURE(BM_TransportLibcurl, kept_connection, KeepAlive)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TransportLibcurl, resumed_session, Closing)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// First contact: a new session reads the Discovery through its polling
// context and each on-demand kind, one after the other or all at once.
void BM_TransportFirstContact(benchmark::State& state, bool atOnce) {
    FakePrinterProcess* p = printer(KeepAlive);
    if (p == nullptr) {
        state.SkipWithError(kNoPrinter);
        return;
    }
    const qmowsSession::HolderKind kinds[] = {qmowsSession::PaperListHolder, qmowsSession::CategoriesHolder,
                                              qmowsSession::JobQueuesHolder, qmowsSession::JobsHolder,
                                              qmowsSession::AlertsHolder};
    const int readers = 1 + static_cast<int>(sizeof kinds / sizeof kinds[0]);
    const Counts counts(*p);
    std::atomic<int> failures{0};
    for (auto _ : state) {
        qmowsSession session(p->address(), 5000000, 8080);
        auto read = [&](int i) {
            int type = 0;
            if (i == 0) {
                failures +=
                    session.getTree(kDiscoveryPath, type, "Discovery", nullptr, "flavor=brevan") == nullptr;
                session.cleanTreeContext();
            } else {
                failures += session.getHolderTree(kinds[i - 1], kDiscoveryPath, type, "Discovery") == nullptr;
                session.holder(kinds[i - 1]).releaseSession();
            }
        };
        if (atOnce) {
            std::vector<std::thread> threads;
            for (int i = 0; i < readers; ++i) {
                threads.emplace_back(read, i);
            }
            for (std::thread& t : threads) {
                t.join();
            }
        } else {
            for (int i = 0; i < readers; ++i) {
                read(i);
            }
        }
    }
    counts.report(state, "printer", static_cast<double>(state.iterations()));
    state.counters["failures"] = failures.load();
}
BENCHMARK_CAPTURE(BM_TransportFirstContact, one_after_the_other, false)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransportFirstContact, all_at_once, true)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
