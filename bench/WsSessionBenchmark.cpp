// The web-service transport against the fake printer on loopback: the
// Discovery GET through the session on a kept connection and, against a
// printer that closes after each reply, with a resumed TLS handshake, next to
// libcurl repeating the same GET on its kept connection; an idle poll of the
// retrieval (Discovery unchanged) against both printers; the heap a printer
// costs with a kept connection for every kind; and the parse of a large
// Discovery document through the generated binding next to a libxml2 parse
// of the same bytes. Time, CPU, and the handshakes and connections the
// printer counted, per request or poll.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <libxml/parser.h>
#include <malloc.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/transport/ConnectionCache.h"
#include "WS/transport/SoapBindings.h"
#include "WS/transport/SoapSession.h"
#include "WS/transport/SoapSessionHolder.h"
#include "printer/core/CoreLog.h"
#include "printer/core/RegistrySettings.h"
#include "printer/status/DeviceStatusImpl.h"
#include "stdsoap2.h"
#include "tests/support/FakePrinterProcess.h"

namespace {

// Picks which of the two fakes a run talks to, and so whether a repeated GET can find its earlier
// connection still open.
enum PrinterMode { Closing, KeepAlive };

// Two fake printers for all runs, one closing its connection after each
// reply, one keeping it; the settings store of this process trusts both
// test CAs.
struct BenchPrinters {
    FakePrinterProcess closing;
    FakePrinterProcess keepAlive;
    std::string caFile;
    bool ready = false;
};

// The lambda runs once, on the first call, and its result lives until the process exits. A failed
// start is not retried: ready stays false, this returns null on each later call too, and the
// benchmarks that need a printer skip themselves.
BenchPrinters* benchPrinters() {
    static std::unique_ptr<BenchPrinters> printers = [] {
        std::unique_ptr<BenchPrinters> p(new BenchPrinters());
        if (!p->closing.usable() || !p->keepAlive.usable()) {
            return p;
        }
        // The session's log lines would go to standard output: keep them out.
        CoreLogSink::setThreshold(kLogError + 1);
        // Set before registryKeyPath() and writeRegistryValue() are called below, so the variable
        // is in place when this function first touches the store. The last argument replaces a
        // value inherited from the caller's environment.
        setenv("ZVTLHOST_REGISTRY", (p->closing.dir() + "/registry").c_str(), 1);
        p->caFile = p->closing.dir() + "/both-ca.pem";
        {
            // The two PEM files are simply joined, since one bundle may hold several certificates.
            // The block closes the stream, so the file is complete on disk before its path is
            // stored and the printers are used.
            std::ofstream both(p->caFile);
            both << std::ifstream(p->closing.caFile()).rdbuf()
                 << std::ifstream(p->keepAlive.caFile()).rdbuf();
        }
        writeRegistryValue(registryKeyPath(), "CAFile", p->caFile);
        // The common tail of both scripts. It has no opening brace of its own: the last brace
        // closes the object that each start() call below opens with its "https" member.
        const std::string routes =
            R"("routes": {"GET /QMOWebServices/TL/Discovery.xml": [{"file": "discovery2.xml"}], )"
            R"("GET /QMOWebServices/TL/DeviceStatus.xml": [{"file": "devicestatus2.xml"}]}})";
        // The second printer is started only if the first one came up, and ready needs both, so a
        // run never compares against half a setup.
        p->ready =
            p->closing.start(R"({"https": "on", "http": "on", )" + routes) &&
            p->keepAlive.start(R"({"https": "on", "http": "on", "connection": "keep-alive", )" + routes);
        return p;
    }();
    return printers->ready ? printers.get() : nullptr;
}

// The returned pointer belongs to the static in benchPrinters(); callers must not delete it, and
// must check it for null before use.
FakePrinterProcess* benchPrinter(PrinterMode mode) {
    BenchPrinters* printers = benchPrinters();
    return printers == nullptr ? nullptr : mode == Closing ? &printers->closing : &printers->keepAlive;
}

const char* kNoPrinter = "the fake printer cannot run here (needs python3 and root for its ports)";

// What the printer counted during a run, per request (or poll).
class PrinterCounts {
public:
    // Takes the baseline, so construct it after the warm-up request; whatever the printer counted
    // earlier is subtracted in report().
    explicit PrinterCounts(FakePrinterProcess& printer)
        : printer_(printer),
          full_(printer.handshakes("full")),
          resumed_(printer.handshakes("resumed")),
          connections_(printer.connections("open")) {}

    // Call after the timing loop, when iterations() is the divisor for the whole run. If the
    // resumed count went from 3 to 203 over 200 iterations, the counter shows (203 - 3) / 200 = 1.
    void report(benchmark::State& state, const char* per) const {
        const double n = static_cast<double>(state.iterations());
        state.counters[std::string("full_handshakes_per_") + per] =
            static_cast<double>(printer_.handshakes("full") - full_) / n;
        state.counters[std::string("resumed_handshakes_per_") + per] =
            static_cast<double>(printer_.handshakes("resumed") - resumed_) / n;
        state.counters[std::string("connections_per_") + per] =
            static_cast<double>(printer_.connections("open") - connections_) / n;
    }

private:
    FakePrinterProcess& printer_;
    const size_t full_;
    const size_t resumed_;
    const size_t connections_;
};

// One untimed GET sets up the session, then the loop repeats the same GET. In KeepAlive mode the
// per-request handshake and connection counters show whether the connection was really reused; in
// Closing mode they show whether the handshakes were resumed or full.
void BM_DiscoveryGetThroughSession(benchmark::State& state, PrinterMode mode) {
    FakePrinterProcess* printer = benchPrinter(mode);
    if (printer == nullptr) {
        state.SkipWithError(kNoPrinter);
        return;
    }
    WebServiceHost::qmowsSession session(printer->address(), 5000000, 8080);
    // The first request's full handshake is not what is measured.
    int type = 0;
    session.getTree("/QMOWebServices/TL/Discovery.xml", type, "Discovery", nullptr, "flavor=brevan");
    session.cleanTreeContext();
    const PrinterCounts counts(*printer);
    const size_t handshakesBefore = printer->handshakes("ok");
    int failures = 0;
    for (auto _ : state) {
        int type = 0;
        // The tree is built and cleaned inside the timed loop, so both costs belong to the figure,
        // and each request starts from the same cleaned state as the first one after the warm-up.
        void* root =
            session.getTree("/QMOWebServices/TL/Discovery.xml", type, "Discovery", nullptr, "flavor=brevan");
        // Adds 1 for a null root and carries on. The counter is a total, not a rate; when it is
        // not zero, the timings include failed requests and should not be compared.
        failures += root == nullptr;
        benchmark::DoNotOptimize(root);
        session.cleanTreeContext();
    }
    const double requests = static_cast<double>(state.iterations());
    state.counters["handshakes_per_request"] =
        static_cast<double>(printer->handshakes("ok") - handshakesBefore) / requests;
    counts.report(state, "request");
    state.counters["failures"] = failures;
}
// Wall time is used because a request mostly waits on the socket, which CPU time would not show;
// it also decides how many iterations are run.
BENCHMARK_CAPTURE(BM_DiscoveryGetThroughSession, kept_connection, KeepAlive)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DiscoveryGetThroughSession, resumed_handshake, Closing)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// libcurl takes any return value other than the full byte count as a write error and aborts the
// transfer. Without a callback it would print the body to standard output.
size_t discardBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

// libcurl's easy handle repeating the same GET on its kept connection.
void BM_DiscoveryGetLibcurlKeptConnection(benchmark::State& state) {
    FakePrinterProcess* printer = benchPrinter(KeepAlive);
    if (printer == nullptr) {
        state.SkipWithError(kNoPrinter);
        return;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* curl = curl_easy_init();
    const std::string url =
        "https://" + printer->address() + "/QMOWebServices/TL/Discovery.xml?flavor=brevan";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // benchPrinters() cannot be null here, because benchPrinter() above has already returned a
    // printer from it.
    curl_easy_setopt(curl, CURLOPT_CAINFO, benchPrinters()->caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discardBody);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Warm-up: opens the connection and does the first handshake before the baseline is taken. The
    // easy handle keeps the connection for the transfers in the loop, so it must not be recreated
    // per iteration.
    curl_easy_perform(curl);
    const PrinterCounts counts(*printer);
    int failures = 0;
    for (auto _ : state) {
        long status = 0;
        // The status is checked separately because curl_easy_perform also returns CURLE_OK for an
        // HTTP error such as 404. The short circuit reads the status only after a transfer that
        // succeeded.
        failures += curl_easy_perform(curl) != CURLE_OK ||
                    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200;
    }
    counts.report(state, "request");
    state.counters["failures"] = failures;
    curl_easy_cleanup(curl);
}
BENCHMARK(BM_DiscoveryGetLibcurlKeptConnection)->UseRealTime()->Unit(benchmark::kMillisecond);

// An idle poll: the device status was read once, the Discovery stays the
// same, so each poll is the Discovery GET and the walk over its nodes.
void BM_IdlePollThroughRetrieval(benchmark::State& state, PrinterMode mode) {
    FakePrinterProcess* printer = benchPrinter(mode);
    if (printer == nullptr) {
        state.SkipWithError(kNoPrinter);
        return;
    }
    // Declared before the retrieval, so it is destroyed after it; the retrieval is given a pointer
    // to this object.
    Tolvane::DeviceStatusImpl deviceStatus("bench");
    WebServiceHost::qmowsRetrieval retrieval(printer->address(), 5000000, 8080, true);
    retrieval.applyTreeMask(WebServiceHost::qmowsRetrieval::MaskDeviceStatus);
    retrieval.setDeviceStatusSetter(&deviceStatus);
    // This poll must succeed, or the loop would not be measuring idle polls. It also bears the
    // cost of the first contact, which is why the counts are taken only after it.
    if (!retrieval.update(true)) {
        state.SkipWithError("the first poll did not read the device status");
        return;
    }
    const PrinterCounts counts(*printer);
    const size_t handshakesBefore = printer->handshakes("ok");
    int failures = 0;
    for (auto _ : state) {
        failures += !retrieval.update(false);
    }
    const double polls = static_cast<double>(state.iterations());
    state.counters["handshakes_per_poll"] =
        static_cast<double>(printer->handshakes("ok") - handshakesBefore) / polls;
    counts.report(state, "poll");
    state.counters["failures"] = failures;
}
BENCHMARK_CAPTURE(BM_IdlePollThroughRetrieval, kept_connection, KeepAlive)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IdlePollThroughRetrieval, resumed_handshake, Closing)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The heap of 100 printers' sessions, each with a kept connection for the
// polling trees and for every on-demand kind.
void BM_HeapPerPrinterWithKeptConnections(benchmark::State& state) {
    FakePrinterProcess* printer = benchPrinter(KeepAlive);
    if (printer == nullptr) {
        state.SkipWithError(kNoPrinter);
        return;
    }
    using WebServiceHost::qmowsSession;
    const int kPrinters = 100;
    const qmowsSession::HolderKind kinds[] = {qmowsSession::PaperListHolder, qmowsSession::CategoriesHolder,
                                              qmowsSession::JobQueuesHolder, qmowsSession::JobsHolder,
                                              qmowsSession::AlertsHolder};
    for (auto _ : state) {
        // uordblks covers blocks in use inside the malloc arenas and hblkhd the large ones that
        // malloc maps separately; both are needed for the total.
        const size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
        std::vector<std::unique_ptr<qmowsSession>> sessions;
        size_t kept = 0;
        int failures = 0;
        for (int i = 0; i < kPrinters; ++i) {
            sessions.emplace_back(new qmowsSession(printer->address(), 5000000, 8080));
            qmowsSession& session = *sessions.back();
            int type = 0;
            failures += session.getTree("/QMOWebServices/TL/Discovery.xml", type, "Discovery", nullptr,
                                        "flavor=brevan") == nullptr;
            session.cleanTreeContext();
            // Each kind fetches the same Discovery document, so the kinds differ only in the
            // holder they go through. The holder's session is released after each fetch, before
            // the kept connections are counted.
            for (qmowsSession::HolderKind kind : kinds) {
                failures += session.getHolderTree(kind, "/QMOWebServices/TL/Discovery.xml", type,
                                                  "Discovery") == nullptr;
                session.holder(kind).releaseSession();
            }
            // With one connection for the polling trees and one for each of the five kinds, a
            // session would add 6, so 100 sessions give 600 and the counter reads 600 / 100 = 6.
            kept += session.connections().keptConnections();
        }
        // Read while the vector still owns the sessions; after the end of the iteration their
        // memory would already be freed.
        const size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
        state.counters["heap_bytes_per_printer"] = static_cast<double>(after - before) / kPrinters;
        state.counters["kept_connections_per_printer"] = static_cast<double>(kept) / kPrinters;
        state.counters["failures"] = failures;
    }
}
// One iteration already builds all the sessions, and the counters are assigned rather than summed,
// so further iterations would only overwrite them.
BENCHMARK(BM_HeapPerPrinterWithKeptConnections)->Iterations(1)->Unit(benchmark::kMillisecond);

// A second-generation Discovery document with `trees` tree nodes.
std::string largeDiscovery(int trees) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tlws:Discovery xmlns:tlws=\"urn:zvtlhost:qmows:v2\">"
        "<tlws:SchemaVersion><tlws:Major>2</tlws:Major><tlws:Minor>7</tlws:Minor></tlws:SchemaVersion>"
        "<tlws:PowerState><tlws:PowerMode>Online</tlws:PowerMode></tlws:PowerState><tlws:Trees>";
    for (int i = 0; i < trees; ++i) {
        const std::string n = std::to_string(i);
        text += "<tlws:Tree><tlws:Name>Tree" + n + "</tlws:Name><tlws:URI>/QMOWebServices/TL/Tree" + n +
                ".xml</tlws:URI><tlws:RootNode>Tree" + n + "</tlws:RootNode><tlws:ModificationNumber>" + n +
                "</tlws:ModificationNumber></tlws:Tree>";
    }
    return text + "</tlws:Trees></tlws:Discovery>";
}

// Built once and shared, so both parsers read identical bytes. A node takes about 200 bytes, which
// makes the document roughly 2 MB. Both benchmarks fetch it before their loop, so building it is
// not timed.
const std::string& benchDocument() {
    static const std::string document = largeDiscovery(10000);
    return document;
}

void BM_ParseDiscoveryGeneratedBinding(benchmark::State& state) {
    const std::string& document = benchDocument();
    // One context serves the whole run, so setting it up is not part of the parse time.
    SoapSession context(5000000);
    for (auto _ : state) {
        int type = 0;
        void* root = SoapBindings::readRoot(context.soap(), 2, document.data(), document.size(), type);
        if (root == nullptr) {
            // SkipWithError does not leave a range-for loop by itself, hence the break.
            state.SkipWithError("the binding did not parse the document");
            break;
        }
        benchmark::DoNotOptimize(root);
        // The order matters in gSOAP: soap_destroy deletes the C++ objects the context manages,
        // then soap_end frees its remaining data. Root is invalid afterwards. Without both calls,
        // each iteration would add another document to the context.
        soap_destroy(context.soap());
        soap_end(context.soap());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document.size()));
}
BENCHMARK(BM_ParseDiscoveryGeneratedBinding)->Unit(benchmark::kMillisecond);

void BM_ParseDiscoveryLibxml2(benchmark::State& state) {
    const std::string& document = benchDocument();
    for (auto _ : state) {
        // The name only labels the document in messages and is not opened. The cast to int is fine
        // for about 2 MB, but a document over INT_MAX bytes would not fit.
        xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "discovery.xml",
                                      nullptr, XML_PARSE_NONET);
        if (doc == nullptr) {
            state.SkipWithError("libxml2 did not parse the document");
            break;
        }
        benchmark::DoNotOptimize(doc);
        // Freed inside the loop, so the release is timed here just as it is for the generated
        // binding.
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document.size()));
}
BENCHMARK(BM_ParseDiscoveryLibxml2)->Unit(benchmark::kMillisecond);

}  // namespace
