// The web-service transport against the fake printer on loopback: one
// Discovery GET through the session and one idle poll of the retrieval
// (Discovery unchanged; time, CPU and the TLS handshakes the printer counted
// per request), and the parse of a large Discovery document
// through the generated binding next to a libxml2 parse of the same bytes.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "WS/SoapBindings.h"
#include "WS/SoapSession.h"
#include "WS/WSRetrieval.h"
#include "WS/WSSession.h"
#include "printer/core/CoreLog.h"
#include "printer/core/RegistrySettings.h"
#include "printer/status/DeviceStatusImpl.h"
#include "stdsoap2.h"
#include "tests/support/FakePrinterProcess.h"

namespace {

// One fake printer for all runs; the settings store of this process trusts
// its test CA.
FakePrinterProcess* sharedPrinter() {
    static std::unique_ptr<FakePrinterProcess> printer = [] {
        std::unique_ptr<FakePrinterProcess> p(new FakePrinterProcess());
        if (!p->usable()) {
            return std::unique_ptr<FakePrinterProcess>();
        }
        // The session's log lines would go to standard output: keep them out.
        CoreLogSink::setThreshold(LOG_ERROR + 1);
        setenv("ZVTLHOST_REGISTRY", (p->dir() + "/registry").c_str(), 1);
        writeRegistryValue(registryKeyPath(), "CAFile", p->caFile());
        const std::string script =
            R"({"https": "on", "http": "on", "routes": {"GET /QMOWebServices/TL/Discovery.xml": [{"file": "discovery2.xml"}], )"
            R"("GET /QMOWebServices/TL/DeviceStatus.xml": [{"file": "devicestatus2.xml"}]}})";
        if (!p->start(script)) {
            return std::unique_ptr<FakePrinterProcess>();
        }
        return p;
    }();
    return printer.get();
}

void BM_DiscoveryGetThroughSession(benchmark::State& state) {
    FakePrinterProcess* printer = sharedPrinter();
    if (printer == nullptr) {
        state.SkipWithError("the fake printer cannot run here (needs python3 and root for its ports)");
        return;
    }
    WebServiceHost::qmowsSession session(printer->address(), 5000000, 8080);
    const size_t handshakesBefore = printer->handshakes("ok");
    int failures = 0;
    for (auto _ : state) {
        int type = 0;
        void* root =
            session.getTree("/QMOWebServices/TL/Discovery.xml", type, "Discovery", nullptr, "flavor=brevan");
        failures += root == nullptr;
        benchmark::DoNotOptimize(root);
        session.cleanTreeContext();
    }
    const double requests = static_cast<double>(state.iterations());
    state.counters["handshakes_per_request"] =
        static_cast<double>(printer->handshakes("ok") - handshakesBefore) / requests;
    state.counters["failures"] = failures;
}
BENCHMARK(BM_DiscoveryGetThroughSession)->UseRealTime()->Unit(benchmark::kMillisecond);

// An idle poll: the device status was read once, the Discovery stays the
// same, so each poll is the Discovery GET and the walk over its nodes.
void BM_IdlePollThroughRetrieval(benchmark::State& state) {
    FakePrinterProcess* printer = sharedPrinter();
    if (printer == nullptr) {
        state.SkipWithError("the fake printer cannot run here (needs python3 and root for its ports)");
        return;
    }
    Tolvane::DeviceStatusImpl deviceStatus("bench");
    WebServiceHost::qmowsRetrieval retrieval(printer->address(), 5000000, 8080, true);
    retrieval.applyTreeMask(WebServiceHost::qmowsRetrieval::MaskDeviceStatus);
    retrieval.setDeviceStatusSetter(&deviceStatus);
    if (!retrieval.update(true)) {
        state.SkipWithError("the first poll did not read the device status");
        return;
    }
    const size_t handshakesBefore = printer->handshakes("ok");
    int failures = 0;
    for (auto _ : state) {
        failures += !retrieval.update(false);
    }
    const double polls = static_cast<double>(state.iterations());
    state.counters["handshakes_per_poll"] =
        static_cast<double>(printer->handshakes("ok") - handshakesBefore) / polls;
    state.counters["failures"] = failures;
}
BENCHMARK(BM_IdlePollThroughRetrieval)->UseRealTime()->Unit(benchmark::kMillisecond);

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

const std::string& benchDocument() {
    static const std::string document = largeDiscovery(10000);
    return document;
}

void BM_ParseDiscoveryGeneratedBinding(benchmark::State& state) {
    const std::string& document = benchDocument();
    SoapSession context(5000000);
    for (auto _ : state) {
        int type = 0;
        void* root = SoapBindings::readRoot(context.soap(), 2, document.data(), document.size(), type);
        if (root == nullptr) {
            state.SkipWithError("the binding did not parse the document");
            break;
        }
        benchmark::DoNotOptimize(root);
        soap_destroy(context.soap());
        soap_end(context.soap());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document.size()));
}
BENCHMARK(BM_ParseDiscoveryGeneratedBinding)->Unit(benchmark::kMillisecond);

void BM_ParseDiscoveryLibxml2(benchmark::State& state) {
    const std::string& document = benchDocument();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "discovery.xml",
                                      nullptr, XML_PARSE_NONET);
        if (doc == nullptr) {
            state.SkipWithError("libxml2 did not parse the document");
            break;
        }
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document.size()));
}
BENCHMARK(BM_ParseDiscoveryLibxml2)->Unit(benchmark::kMillisecond);

}  // namespace
