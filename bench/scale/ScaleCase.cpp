/*
 * Runs one benchmark case from start to end and boils it down to named figures. `run()` starts the
 * peers, writes the settings file, creates the printers, waits for their first walks, measures a
 * window, matches the scheduled changes to the callbacks and disconnects everything. Differences
 * carry the result: process figures are held against a baseline read before the first printer
 * exists, and the fakes' counters are read at both ends of the window. A printer's index ties it
 * all together, because it picks the address, the handle, the subscriber and the counter entry
 * alike. The two log counters are shared with the log callback and never reset, so they too are
 * used as differences.
 */
#include "bench/scale/ScaleCase.h"

#include <grp.h>
#include <pwd.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "bench/scale/ProcessFigures.h"
#include "bench/scale/TimedSubscriber.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ManyAddressFake.h"
#include "zvtlhost/IDeviceStatusVrel.h"
#include "zvtlhost/LegacyPrinters.h"
#include "zvtlhost/PrinterConnections.h"

namespace {

using Clock = std::chrono::steady_clock;

// Atomic so that a logging thread can add while `run()` reads. They grow for the life of the
// process.
std::atomic<uint64_t> g_lines{0};
std::atomic<uint64_t> g_warnings{0};

// Used twice, as the port the REST fakes are started on and as `securePort` of the REST printers,
// and the two must agree.
constexpr uint32_t kRestPort = 8443;
constexpr size_t kFakeProcesses = 4;
// Per request of a web-service or REST printer, and per SNMP try.
constexpr uint64_t kTimeoutUs = 5000000;
constexpr uint64_t kSnmpTimeoutUs = 1000000;
// Stands in for a figure that could not be measured. It is below every upper limit, so a check
// such as `latencyMax <= limit` needs a separate test that there was something to measure.
constexpr double kMissing = -1;
// Every tree, the signed identification included: the fakes sign it with the
// key of their "SignatureKeyV1" setting.
constexpr uint64_t kTreeMask = 0x1;

// Seconds on the steady clock. `run()` compares these values directly with the subscribers'
// callback times and the fakes' scheduled change times, so all three have to stay on the same
// clock.
double now() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void sleepSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, seconds)));
}

// A file that cannot be opened gives an empty string, which `printerScript` then meets as a parse
// error.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const char* const kDiscoveryRoute = "GET /QMOWebServices/TL/Discovery.xml";

// The script every address plays: the repository's scale printer
// (testing/fakeprinter/scale.json) with the case's connection mode. Empty
// when the scale script cannot be read.
struct PrinterScript {
    // Text handed to the fakes, already serialized again with the connection mode in it.
    std::string text;
    double changeEvery = 0;  // seconds between two changes of one address
};
// Parses the script, replaces one member and writes it out again. The shape is checked down to the
// array of the discovery route first, since RapidJSON asserts when a missing member or a wrong
// type is accessed.
PrinterScript printerScript(bool keepAlive) {
    rapidjson::Document script;
    script.Parse(fileText(std::string(ZVTL_SOURCE_DIR) + "/testing/fakeprinter/scale.json").c_str());
    if (script.HasParseError() || !script.IsObject() || !script.HasMember("routes") ||
        !script["routes"].IsObject() || !script["routes"].HasMember(kDiscoveryRoute) ||
        !script["routes"][kDiscoveryRoute].IsArray()) {
        return PrinterScript{};
    }
    double changeEvery = 0;
    // The last step with a numeric "every" wins. Without one the result stays 0, and `run()` then
    // skips its wait for a full round of changes.
    for (const rapidjson::Value& step : script["routes"][kDiscoveryRoute].GetArray()) {
        if (step.IsObject() && step.HasMember("every") && step["every"].IsNumber()) {
            changeEvery = step["every"].GetDouble();
        }
    }
    rapidjson::Document::AllocatorType& allocator = script.GetAllocator();
    // Removed before it is added because RapidJSON's `AddMember` does not look for an existing
    // name and would leave the member in the object twice.
    script.RemoveMember("connection");
    script.AddMember("connection", rapidjson::Value(keepAlive ? "keep-alive" : "close", allocator),
                     allocator);
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    script.Accept(writer);
    return PrinterScript{text.GetString(), changeEvery};
}

// Runs parallel to `kRestFiles`: entry i is answered with file i. `restScript` loops over a
// literal 6, so a new path needs its file at the same position and a new bound.
const char* const kRestPaths[] = {"/rlx/system/v1/identity",
                                  "/rlx/system/v1/configuration",
                                  "/rlx/jobTicket/v1/configurationDefaults",
                                  "/rlx/supply/v1/suppliesPublic",
                                  "/rlx/supply/v1/suppliesPrivate",
                                  "/rlx/media/v1/configuration"};
const char* const kRestFiles[] = {"identity.json",       "configuration.json",   "configurationDefaults.json",
                                  "suppliesPublic.json", "suppliesPrivate.json", "mediaConfiguration.json"};

// Builds the JSON by hand in one pass over both tables. Each "open" entry carries a leading comma
// because the list already starts with a fixed path, while the first route must not have one. For
// i = 0 the route is `"GET /rlx/system/v1/identity": [{"file": "identity.json"}]`. The login has
// to match the one `Printers::create` sets.
std::string restScript() {
    std::string open, routes;
    for (size_t i = 0; i < 6; ++i) {
        open += std::string(", \"") + kRestPaths[i] + "\"";
        routes += std::string(i == 0 ? "" : ", ") + "\"GET " + kRestPaths[i] + "\": [{\"file\": \"" +
                  kRestFiles[i] + "\"}]";
    }
    return R"({"user": "operator", "password": "pw", "open": ["/rlx/servicesDiscovery")" + open +
           "], \"routes\": {" + routes + "}}";
}

// A value as a line of the settings file holds it: backslash, tab and line
// ends escaped.
std::string settingsValue(const std::string& value) {
    // One pass from input to a separate output, so an added backslash is not escaped a second
    // time. A value of `a\b` followed by a tab becomes `a\\b\t`, with the tab as two visible
    // characters.
    std::string out;
    for (char c : value) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The settings file of ZVTLHOST_REGISTRY: the case's polling time (which
// legacy printers take from it), CA file and the key the signed
// identification is checked with.
bool writeSettings(uint32_t periodMs, const std::string& caFile, const std::string& signatureKey) {
    // The path comes from the environment, and without it nothing is written. The file is
    // truncated, so settings of an earlier case in the same process do not survive.
    const char* path = std::getenv("ZVTLHOST_REGISTRY");
    if (path == nullptr) {
        return false;
    }
    std::ofstream out(path, std::ios::trunc);
    // Each line is key, tab, name, tab, value. The C++ literal yields `SOFTWARE\\ZV\\` in the
    // file, the doubled backslashes being the same escaping that `settingsValue` applies. The
    // number needs no escaping.
    out << "SOFTWARE\\\\ZV\\\\\tPollingTime\t" << periodMs << "\n"
        << "SOFTWARE\\\\ZV\\\\\tCAFile\t" << settingsValue(caFile) << "\n"
        << "SOFTWARE\\\\ZV\\\\\tSignatureKeyV1\t" << settingsValue(signatureKey) << "\n";
    return static_cast<bool>(out);
}

// A legacy printer with one roll, the same table on every address.
struct SnmpLine {
    // All three are text because they go unchanged into a line `oid|type|value`. The type is the
    // SNMP tag number, 2 for an integer and 4 for an octet string.
    std::string oid, type, value;
};
std::vector<SnmpLine> legacyTable() {
    const std::string p = "1.3.6.1.4.1.32473.1.";
    // Prefix of the roll's own entries, so `input + ".17.0"` ends in `1.4.1.3.3.1.17.0`.
    const std::string input = p + "1.4.1.3.3.1";
    std::vector<SnmpLine> t = {{"1.3.6.1.2.1.25.3.2.1.5.1", "2", "2"},
                               {p + "1.1.3.2.0", "4", "xxZV Neva 500"},
                               {p + "1.1.3.1.0", "4", "xxZV-1234"},
                               {p + "1.1.3.3.0", "4", "xxABC"},
                               {p + "1.1.3.6.0", "4", "xxv1.2"},
                               {p + "1.1.1.41.0", "2", "4"},
                               {input + ".17.0", "2", "2"},
                               {input + ".20.0", "4", "xxInput 1"},
                               {input + ".4.0", "4", "ABpaper"},
                               {input + ".10.0", "2", "720"},
                               {input + ".11.0", "2", "1440"},
                               {input + ".16.0", "2", "0"},
                               {"1.3.6.1.2.1.43.8.2.1.11.1.1", "2", "0"}};
    // Splits an OID into numbers, for the comparison below. `std::stoull` throws on an arc that is
    // not a number, so entries of the table must be plain dotted digits.
    auto arcs = [](const std::string& oid) {
        std::vector<uint64_t> out;
        std::istringstream in(oid);
        std::string arc;
        while (std::getline(in, arc, '.')) {
            out.push_back(std::stoull(arc));
        }
        return out;
    };
    // snmpsim expects its records in OID order, which is numeric by arc. Sorted as text, `.10.0`
    // would come before `.4.0`; as numbers, 4 comes before 10. New entries can therefore be added
    // to the table in any order.
    std::sort(t.begin(), t.end(),
              [&](const SnmpLine& a, const SnmpLine& b) { return arcs(a.oid) < arcs(b.oid); });
    return t;
}

// One snmpsimd with an endpoint on port 161 of each of the first n
// addresses; true once the first and the last answer.
bool startSnmpAgent(ChildProcess& agent, const std::string& dir, size_t n) {
    std::error_code ignored;
    std::filesystem::create_directories(dir + "/data", ignored);
    std::filesystem::create_directories(dir + "/cache", ignored);
    {
        // The community of a request selects the data file by name, so `public` here has to match
        // `-c public` in the probe below. The inner block closes the stream, which flushes the
        // records before the agent is started.
        std::ofstream out(dir + "/data/public.snmprec");
        for (const SnmpLine& line : legacyTable()) {
            out << line.oid << '|' << line.type << '|' << line.value << '\n';
        }
    }
    // The agent drops to nobody: the data must be readable, the cache its own.
    std::filesystem::permissions(std::filesystem::path(dir).parent_path(), std::filesystem::perms(0755),
                                 ignored);
    // Another user needs search permission on each folder along the path, so opening the data
    // folder alone would not be enough.
    std::filesystem::permissions(dir, std::filesystem::perms(0755), ignored);
    std::filesystem::permissions(dir + "/data", std::filesystem::perms(0755), ignored);
    std::filesystem::permissions(dir + "/data/public.snmprec", std::filesystem::perms(0644), ignored);
    std::vector<std::string> args = {"snmpsimd", "--data-dir=" + dir + "/data",
                                     "--cache-dir=" + dir + "/cache", "--logging-method=null"};
    // Only root can hand the process over to another user. The cache is given to that user before
    // the start, because the agent writes there after it has switched. If the user or the group
    // does not exist, the function gives up before starting anything.
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        const group* nogroup = ::getgrnam("nogroup");
        if (nobody == nullptr || nogroup == nullptr ||
            ::chown((dir + "/cache").c_str(), nobody->pw_uid, nogroup->gr_gid) != 0) {
            return false;
        }
        args.push_back("--process-user=nobody");
        args.push_back("--process-group=nogroup");
    }
    for (size_t i = 0; i < n; ++i) {
        args.push_back("--agent-udpv4-endpoint=" + ManyAddressFake::address(i) + ":161");
    }
    if (!agent.startQuiet(args)) {
        return false;
    }
    // Probes both ends of the address range instead of all n. Needs n of at least 1, since `n - 1`
    // is unsigned.
    for (size_t i : {size_t{0}, n - 1}) {
        const std::string probe = "snmpget -v1 -c public -t 0.5 -r 0 " + ManyAddressFake::address(i) +
                                  " 1.3.6.1.2.1.25.3.2.1.5.1 >/dev/null 2>&1";
        // Each of the two addresses gets its own 60 seconds. The loop has no sleep, as an
        // unanswered `snmpget` waits its half second itself. An agent that has exited ends the
        // wait early.
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (std::system(probe.c_str()) != 0) {
            if (Clock::now() > deadline || agent.exited()) {
                return false;
            }
        }
    }
    return true;
}

// Nearest-rank percentile, so the result is a value that really occurred and not an interpolation.
// Takes a copy because it sorts. p must be above 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return kMissing;
    }
    std::sort(values.begin(), values.end());
    // With 5 values and p = 0.50, 2.5 rounds up to 3 and gives index 2, the middle one. With 50
    // values and p = 0.99, 49.5 rounds up to 50 and gives index 49, the largest. With few values
    // the p99 is thus the maximum.
    const size_t at = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(at, values.size() - 1)];
}

// Sums over all addresses, except `maxFull`, which is the highest count of a single address. The
// zero defaults matter: a legacy case keeps them for its teardown check.
struct FleetTotals {
    uint64_t requests = 0, connections = 0, full = 0, resumed = 0, open = 0, maxFull = 0;
};

FleetTotals totalsOf(const ManyAddressFake::Counters& c) {
    FleetTotals t;
    for (const auto& entry : c.addresses) {
        const ManyAddressFake::AddressCounters& a = entry.second;
        t.requests += a.requests;
        t.connections += a.connections;
        t.full += a.fullHandshakes;
        t.resumed += a.resumedHandshakes;
        t.open += a.openConnections;
        t.maxFull = std::max<uint64_t>(t.maxFull, a.fullHandshakes);
    }
    return t;
}

// The printers of a case, whichever kind: create, first walk, disconnect.
class Printers {
public:
    // The vectors get their final size here and must not grow later, because `create` hands out
    // pointers to their elements.
    Printers(const ScaleCase::Spec& spec)
        : spec_(spec), vrel_(spec.printers), abridged_(spec.printers), subscribers_(spec.printers) {}

    // Returns true once the printer exists and its subscriber is attached; `run()` adds up these
    // results.
    bool create(size_t i) {
        const std::string address = ManyAddressFake::address(i);
        if (spec_.kind == ScaleCase::Kind::Legacy) {
            // Set before the call, so `disconnect` has the address even for a printer whose
            // creation failed.
            abridged_[i].address = address;
            return printerAbridgedCreate(address, kSnmpTimeoutUs, abridged_[i], PrinterAbridgedTreeAll,
                                         &subscribers_[i], &unit_);
        }
        // The connection is filled in before `printerCreateVrel` gets the handle, which is the
        // only argument that carries it.
        ConnectionParameters& c = vrel_[i].connection;
        c.url = address;
        c.timeout = kTimeoutUs;
        c.pollingTime = spec_.periodMs;
        c.treeMask = kTreeMask;
        c.fallbackPort = 8080;
        c.securePort = spec_.kind == ScaleCase::Kind::Rest ? kRestPort : 443;
        c.useTls = true;
        if (spec_.kind == ScaleCase::Kind::Rest) {
            c.user = "operator";
            c.password = "pw";
        }
        if (!printerCreateVrel(&vrel_[i])) {
            return false;
        }
        // A handle without `deviceStatus` counts as not created, since nothing could be heard from
        // it.
        return vrel_[i].deviceStatus != nullptr && vrel_[i].deviceStatus->subscribe(&subscribers_[i]);
    }

    // Web-service printers: every tree read once; REST printers: connected
    // (Awake); legacy printers: the first pass reached the subscriber.
    bool firstWalkDone(size_t i) {
        if (spec_.kind == ScaleCase::Kind::Legacy) {
            return subscribers_[i].calls() > 0;
        }
        // No status or no snapshot means "not yet", and the caller asks again on its next round.
        IDeviceStatusVrel* status = vrel_[i].deviceStatus;
        IDeviceStatusVrel::IStatusSnapshot* snapshot = status != nullptr ? status->getSnapshot() : nullptr;
        if (snapshot == nullptr) {
            return false;
        }
        IDeviceStatusVrel::IStatusSnapshot::IStatusOverview* overview = snapshot->getStatusOverview();
        const bool done = spec_.kind == ScaleCase::Kind::WebServices
                              ? overview->isAllTreesRead()
                              : overview->getMostRelevantStatus() == IDeviceStatusVrel::PrinterStatusAwake;
        // The overview was obtained from the snapshot, so `done` is worked out before the snapshot
        // is given back. Each snapshot fetched here is returned on this path, which matters
        // because the function is polled about every 50 ms per waiting printer.
        status->deleteSnapshot(snapshot);
        return done;
    }

    // May be called for a printer whose `create` failed. Unsubscribing goes through the handle's
    // `deviceStatus`, so it has to come before the handle is disconnected.
    bool disconnect(size_t i) {
        if (spec_.kind == ScaleCase::Kind::Legacy) {
            return printerAbridgedDisconnect(abridged_[i].address, &subscribers_[i]);
        }
        if (vrel_[i].deviceStatus != nullptr) {
            vrel_[i].deviceStatus->unsubscribe(&subscribers_[i]);
        }
        return printerDisconnectVrel(&vrel_[i]);
    }

    const TimedSubscriber& subscriber(size_t i) const { return subscribers_[i]; }

private:
    // A reference, so the `ScaleCase` that owns the spec must outlive this object.
    const ScaleCase::Spec& spec_;
    // One object shared by all legacy creations, which each receive its address.
    Distance unit_;
    std::vector<PrinterVrelHandle> vrel_;
    std::vector<PrinterAbridgedHandle> abridged_;
    std::vector<TimedSubscriber> subscribers_;
};

}  // namespace

// A line of level 2 or more adds to both counters, so warnings are part of the line total. Relaxed
// order is enough, since no other data is published through the counters.
void ScaleCase::countLine(int level, const char*) {
    g_lines.fetch_add(1, std::memory_order_relaxed);
    if (level >= 2) {
        g_warnings.fetch_add(1, std::memory_order_relaxed);
    }
}

ScaleCase::Result ScaleCase::run() {
    Result result;
    // Figures keep the order in which they are added. Truth values passed in become 1 or 0.
    auto figure = [&result](const std::string& name, double value) {
        result.figures.emplace_back(name, value);
    };
    const size_t n = spec_.printers;
    const double period = spec_.periodMs / 1000.0;
    const double printers = static_cast<double>(n);
    figure("printers", printers);
    figure("period_ms", spec_.periodMs);

    // The peers.
    ManyAddressFake fleet;
    // Declared after `fleet`, whose folder holds the agent's data, so on an early return it is
    // destroyed first.
    ChildProcess snmpAgent;
    double changeEvery = 0;
    // Checked for legacy cases too, because the SNMP endpoints use the same addresses and the same
    // folder.
    if (!fleet.locked() || fleet.dir().empty()) {
        result.problem = "the 127.1 range stayed in use by another process, or no temporary folder";
        return result;
    }
    if (spec_.kind == Kind::Legacy) {
        if (!startSnmpAgent(snmpAgent, fleet.dir() + "/snmp", n)) {
            result.problem = "snmpsimd did not answer on every address";
            return result;
        }
    } else {
        const bool rest = spec_.kind == Kind::Rest;
        // A REST case keeps the default `changeEvery` of 0, so it does not wait for changes before
        // the window.
        const PrinterScript printer = rest ? PrinterScript{} : printerScript(spec_.keepAlive);
        const std::string script = rest ? restScript() : printer.text;
        changeEvery = printer.changeEvery;
        const std::vector<std::string> extra =
            rest ? std::vector<std::string>{"--port", std::to_string(kRestPort)} : std::vector<std::string>{};
        const std::string program =
            rest ? std::string(ZVTL_SOURCE_DIR) + "/testing/fakerest/fakerest.py" : "";
        // The empty test comes first, so an unreadable scale script never reaches `start`. Both
        // failures share one message.
        if (script.empty() || !fleet.start(n, kFakeProcesses, script, "", extra, program)) {
            result.problem = "the fakes did not start";
            return result;
        }
    }
    // Taken once the fakes run, as the origin for the wait before the steady window.
    const Clock::time_point fakesReady = Clock::now();
    std::string caFile = fleet.caFile();
    if (spec_.systemBundle) {
        caFile = fleet.dir() + "/system-and-test-ca.pem";
        // The test CA is appended to the system's bundle, so the fakes' certificates can still be
        // verified. The stream closes at the end of this block, before the path goes into the
        // settings.
        std::ofstream bundle(caFile);
        bundle << std::ifstream("/etc/ssl/certs/ca-certificates.crt").rdbuf()
               << std::ifstream(fleet.caFile()).rdbuf();
    }
    if (!writeSettings(spec_.periodMs, caFile, fleet.signatureKey())) {
        result.problem = "ZVTLHOST_REGISTRY is not set or not writable";
        return result;
    }

    // Connecting.
    const ProcessFigures baseline = ProcessFigures::read();
    // Created after the baseline was read, so the handles and subscribers count towards the heap
    // per printer. Held by pointer so that it can be destroyed before the fakes are stopped.
    auto fleetPrinters = std::make_unique<Printers>(spec_);
    Printers& p = *fleetPrinters;
    const Clock::time_point start = Clock::now();
    size_t created = 0;
    for (size_t i = 0; i < n; ++i) {
        // Printer i is due at `start + period * i / n`: with 1000 printers and 5 s, number 200
        // comes at 1.0 s. The times are absolute, so a slow creation does not push back all later
        // ones; those already due follow at once.
        if (!spec_.allAtOnce) {
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(period * i / printers)));
        }
        created += p.create(i);
    }
    const double createSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    figure("created", static_cast<double>(created));
    figure("create_s", createSeconds);

    // Marks who is done, so each printer counts once and finished ones are not asked again.
    // `lastWalk` is measured from the first creation, and is only as fine as the 50 ms pause
    // between rounds.
    std::vector<bool> walked(n, false);
    size_t walks = 0;
    double lastWalk = 0;
    const auto walkDeadline =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(4 * period + 60));
    // For a period of 5 s the deadline is 4 * 5 + 60 = 80 s. Passing it does not end the case: the
    // window is still measured, and the result reports the case as not completed.
    while (walks < n && Clock::now() < walkDeadline) {
        for (size_t i = 0; i < n; ++i) {
            if (!walked[i] && p.firstWalkDone(i)) {
                walked[i] = true;
                ++walks;
                lastWalk = std::chrono::duration<double>(Clock::now() - start).count();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const bool allWalked = walks == n;
    figure("first_walks_done", static_cast<double>(walks));
    figure("first_walk_all_s", allWalked ? lastWalk : kMissing);

    // The steady window. An address's changes come every changeEvery
    // seconds from its fake's start, staggered by up to that much: from one
    // period of them after the start on, a window of that length holds one
    // change of every address.
    if (spec_.everyPrinterChanges && changeEvery > 0) {
        // Returns at once if connecting has already taken that long. The half second is a margin
        // on top of the round.
        std::this_thread::sleep_until(fakesReady + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(changeEvery + 0.5)));
    }
    const ProcessFigures before = ProcessFigures::read();
    // Two spans are kept. `measured` covers the time between the two process readings, fetching
    // the fakes' counters included, and divides CPU, switches and log lines. `window` is the sleep
    // alone and decides which changes count.
    const double measuredFrom = now();
    const uint64_t linesBefore = g_lines.load();
    const uint64_t warningsBefore = g_warnings.load();
    const ManyAddressFake::Counters atSteady = fleet.counters();
    const double windowStart = now();
    sleepSeconds(spec_.windowSeconds);
    const double windowEnd = now();
    const ProcessFigures after = ProcessFigures::read();
    const double measured = now() - measuredFrom;
    const uint64_t linesAfter = g_lines.load();
    const uint64_t warningsAfter = g_warnings.load();
    // Read after the closing process figures, so its own cost is not charged to the printers.
    const ProcessFigures::Stacks stacks = ProcessFigures::threadStacks();
    const ManyAddressFake::Counters atEnd = fleet.counters();
    const double window = windowEnd - windowStart;
    const double minutes = window / 60.0;

    // Percent of one core per 100 printers. With 1000 printers, 3 s of CPU in 60 s is 5 percent,
    // divided by 10 gives 0.5.
    const double cpu = (after.cpuSeconds - before.cpuSeconds) / measured * 100.0 / (printers / 100.0);
    // Subtracted as doubles, so a reading below the baseline comes out negative.
    const double heapPerPrinterKb =
        (static_cast<double>(after.heapBytes) - baseline.heapBytes) / printers / 1024;
    const double rssPerPrinterKb =
        (static_cast<double>(after.rssBytes) - baseline.rssBytes) / printers / 1024;
    // Growth is related to what the printers hold, not to the whole heap. With 10 MB at the
    // baseline, 110 MB before and 111 MB after the window, it is 1 / 100, or 1 percent.
    const double printerHeap = static_cast<double>(before.heapBytes) - baseline.heapBytes;
    const double heapGrowth =
        printerHeap > 0 ? (static_cast<double>(after.heapBytes) - before.heapBytes) / printerHeap * 100
                        : kMissing;
    const double fdsPerPrinter = (static_cast<double>(after.descriptors) - baseline.descriptors) / printers;
    figure("cpu_pct_core_per_100", cpu);
    figure("heap_kb_per_printer", heapPerPrinterKb);
    figure("rss_kb_per_printer", rssPerPrinterKb);
    figure("heap_growth_window_pct", heapGrowth);
    figure("threads_baseline", static_cast<double>(baseline.threads));
    figure("threads_steady", static_cast<double>(after.threads));
    figure("fds_baseline", static_cast<double>(baseline.descriptors));
    figure("fds_steady", static_cast<double>(after.descriptors));
    figure("fds_per_printer", fdsPerPrinter);
    figure("stack_rss_kb_per_thread",
           stacks.count > 0 ? static_cast<double>(stacks.residentBytes) / stacks.count / 1024 : kMissing);
    figure("context_switches_per_s", (after.contextSwitches - before.contextSwitches) / measured);
    figure("wakeups_per_s", (after.voluntarySwitches - before.voluntarySwitches) / measured);
    figure("log_lines_per_printer_min", (linesAfter - linesBefore) / printers / (measured / 60));
    figure("log_warnings_per_printer_min", (warningsAfter - warningsBefore) / printers / (measured / 60));

    // The fakes' view of the window (web-service and REST printers).
    const bool counted = atSteady.read && atEnd.read;
    // The counters run on from the fakes' start. `t0` therefore describes first contact up to the
    // window, and `t1` minus `t0` the window itself.
    const FleetTotals t0 = totalsOf(atSteady);
    const FleetTotals t1 = totalsOf(atEnd);
    auto perPrinterMinute = [&](uint64_t a, uint64_t b) {
        return counted ? static_cast<double>(b - a) / printers / minutes : kMissing;
    };
    figure("requests_per_printer_min", perPrinterMinute(t0.requests, t1.requests));
    figure("connections_per_printer_min", perPrinterMinute(t0.connections, t1.connections));
    figure("full_handshakes_per_printer_min", perPrinterMinute(t0.full, t1.full));
    figure("resumed_handshakes_per_printer_min", perPrinterMinute(t0.resumed, t1.resumed));
    figure("first_contact_full_handshakes_max", counted ? static_cast<double>(t0.maxFull) : kMissing);
    figure("first_contact_full_handshakes_per_printer", counted ? t0.full / printers : kMissing);
    figure("fake_service_p99_ms", counted ? atEnd.serviceP99Ms : kMissing);
    // Slow fakes would add their own delay to the latencies, so the figures are marked valid only
    // while the p99 service time is under 10 ms. The figure below has three values: 1, 0, or -1
    // when the counters could not be read.
    const bool fakeValid = counted && atEnd.serviceP99Ms < 10.0;
    figure("fake_valid", counted ? fakeValid : kMissing);

    // The window's changes, each with the callbacks up to the next change;
    // late callbacks still count.
    sleepSeconds(period + 1.5);
    // Read again after the pause, so the list also holds changes later than the window. They bound
    // the callbacks of the window's last change; without one, `observedUntil` does.
    const ManyAddressFake::Counters afterWindow = fleet.counters();
    const double observedUntil = now();
    std::vector<double> latencies;
    size_t changes = 0, missed = 0, callbacks = 0;
    // If the counters could not be read, no change is counted and the latency figures come out as
    // -1.
    for (size_t i = 0; i < n && afterWindow.read; ++i) {
        auto found = afterWindow.addresses.find(ManyAddressFake::address(i));
        if (found == afterWindow.addresses.end()) {
            continue;
        }
        const std::vector<double> times = p.subscriber(i).times();
        const std::vector<ManyAddressFake::Change>& list = found->second.changes;
        // Gives each change the callbacks from its scheduled time up to the next change. With
        // changes at 10.0 and 20.0 and callbacks at 11.2, 12.0 and 20.8, the first change gets two
        // callbacks and a latency of 1200 ms. Both searches need the callback times in ascending
        // order.
        for (size_t c = 0; c < list.size(); ++c) {
            const double scheduled = list[c].scheduled;
            if (scheduled < windowStart || scheduled > windowEnd) {
                continue;
            }
            ++changes;
            const double next = c + 1 < list.size() ? list[c + 1].scheduled : observedUntil;
            auto heard = std::lower_bound(times.begin(), times.end(), scheduled);
            // An iterator that hides the process figures of the same name inside this loop.
            const auto before = std::lower_bound(heard, times.end(), next);
            callbacks += static_cast<size_t>(before - heard);
            // A missed change adds no latency, so the percentiles describe the heard changes and
            // must be read together with `changes_missed`.
            if (heard == before) {
                ++missed;
            } else {
                latencies.push_back((*heard - scheduled) * 1000);
            }
        }
    }
    const double latencyMax =
        latencies.empty() ? kMissing : *std::max_element(latencies.begin(), latencies.end());
    figure("changes", static_cast<double>(changes));
    figure("changes_missed", static_cast<double>(missed));
    figure("callbacks_per_change", changes > 0 ? static_cast<double>(callbacks) / changes : kMissing);
    figure("latency_p50_ms", percentile(latencies, 0.50));
    figure("latency_p99_ms", percentile(latencies, 0.99));
    figure("latency_max_ms", latencyMax);

    // Disconnecting.
    const Clock::time_point disconnectStart = Clock::now();
    // Goes over all n, including printers that were not created.
    size_t disconnected = 0;
    for (size_t i = 0; i < n; ++i) {
        disconnected += p.disconnect(i);
    }
    const double disconnectSeconds = std::chrono::duration<double>(Clock::now() - disconnectStart).count();
    ProcessFigures gone = ProcessFigures::read();
    const auto settleDeadline = Clock::now() + std::chrono::seconds(10);
    // Threads and descriptors may disappear a little after the calls return, so they get up to 10
    // s to fall back. Fewer than at the baseline is fine as well.
    while ((gone.threads > baseline.threads || gone.descriptors > baseline.descriptors) &&
           Clock::now() < settleDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gone = ProcessFigures::read();
    }
    // Stays all zero for a legacy case, which lets `left.open == 0` hold in the teardown check.
    FleetTotals left;
    if (spec_.kind != Kind::Legacy) {
        const auto closeDeadline = Clock::now() + std::chrono::seconds(10);
        do {
            left = totalsOf(fleet.counters());
        } while (left.open > 0 && Clock::now() < closeDeadline);
    }
    figure("disconnected", static_cast<double>(disconnected));
    figure("disconnect_all_s", disconnectSeconds);
    figure("threads_after", static_cast<double>(gone.threads));
    figure("fds_after", static_cast<double>(gone.descriptors));
    figure("fake_open_connections_after",
           spec_.kind != Kind::Legacy ? static_cast<double>(left.open) : kMissing);
    // The printers' memory goes before their peers are stopped, and after the last use of the
    // subscribers' times.
    fleetPrinters.reset();
    fleet.stop();
    snmpAgent.stop();

    // `completed` and `tornDown` are judged independently, but the text names just the first that
    // failed. Missing a target changes neither of them.
    result.completed = created == n && allWalked;
    result.tornDown = disconnected == n && gone.threads <= baseline.threads &&
                      gone.descriptors <= baseline.descriptors && left.open == 0;
    if (!result.completed) {
        result.problem = std::to_string(created) + " of " + std::to_string(n) + " created, " +
                         std::to_string(walks) + " first walks done";
    } else if (!result.tornDown) {
        result.problem = "after disconnecting: " + std::to_string(gone.threads) + " threads (" +
                         std::to_string(baseline.threads) + " before), " + std::to_string(gone.descriptors) +
                         " descriptors (" + std::to_string(baseline.descriptors) + " before), " +
                         std::to_string(left.open) + " connections open at the fakes";
    }

    if (spec_.targets) {
        // The limits apply to this process as a whole: with 1000 printers up to 1016 threads are
        // allowed, those of the baseline included.
        const bool cpuOk = cpu < 1.0;
        const bool rssOk = rssPerPrinterKb < 512;
        const bool threadsOk = after.threads <= n + 16;
        const bool fdsOk = fdsPerPrinter <= 2;
        // `counted` is required because unread counters would leave `maxFull` at 0 and pass. The
        // limit asks for at most one full handshake per address before the window.
        const bool walkOk = allWalked && lastWalk <= 20 && counted && t0.maxFull <= 1;
        // One period plus a second: 6000 ms at a period of 5000 ms. `changes > 0` keeps a window
        // without changes from passing with a latency of -1.
        const bool latencyOk = changes > 0 && missed == 0 && latencyMax <= (period + 1) * 1000;
        // The same guard as above: without any printer heap the growth is -1, which is below 1.
        const bool heapOk = printerHeap > 0 && heapGrowth < 1;
        figure("target_cpu", cpuOk);
        figure("target_rss", rssOk);
        figure("target_threads", threadsOk);
        figure("target_fds", fdsOk);
        figure("target_first_walk", walkOk);
        figure("target_latency", latencyOk);
        figure("target_heap_growth", heapOk);
        figure("targets_met",
               cpuOk && rssOk && threadsOk && fdsOk && walkOk && latencyOk && heapOk && fakeValid);
    }
    return result;
}
