/*
 * Runs the process-wide large-format discovery against simulated printers in separate network
 * namespaces, and checks what reaches the listener, the log and the network. A typical test
 * creates a DiscoveryNetwork, lets startPeers launch the responder and the SNMP agent on the
 * peer's side, and starts the discovery inside the client's namespace. The discovery works on its
 * own thread and calls the listener from there, so the results are gathered under a mutex and read
 * after waitFinished. As one instance serves all tests, a run has to end before another can start.
 * discover takes microseconds, the listener's waits take milliseconds.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "legacy/DiscoveryLargeFormat.h"
#include "legacy/SNMPDeviceStatus.h"
#include "legacy/SNMPSession.h"
#include "support/DiscoveryNetwork.h"
#include "support/DiscoveryPrinters.h"
#include "support/DiscoveryResponder.h"
#include "support/Eventually.h"
#include "support/HighDescriptors.h"
#include "support/IolibLogCapture.h"
#include "support/LogCapture.h"
#include "support/NamespaceSnmpAgent.h"
#include "support/PrinterTextLines.h"
#include "tests/legacy/PolledAgentFixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Reported {
    std::string url, model, serial, fw, ip;
    bool operator==(const Reported& o) const {
        return url == o.url && model == o.model && serial == o.serial && fw == o.fw && ip == o.ip;
    }
};

// GoogleTest finds this operator through the type's namespace and prints the five texts when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Reported& r) {
    return out << "(" << r.url << ", " << r.model << ", " << r.serial << ", " << r.fw << ", " << r.ip << ")";
}

// The callbacks arrive on the discovery's thread while the test's thread waits or reads, so the
// lists are reached only under mutex_. Texts are copied out of the printer object during the
// callback.
class RecordingListener : public IDiscovery::IDiscoveryListener {
public:
    void onPrinterDiscovered(IDiscovery::IDiscoveredPrinter* p) override {
        std::lock_guard<std::mutex> guard(mutex_);
        printers_.push_back({p->getUrl(), p->getModel(), p->getSerial(), p->getFw(), p->getIp()});
    }
    void onDiscoveryFinished(bool byTimeOut) override {
        if (discoverFromFinish_) {
            {
                // The inner scope gives the mutex back before discover is called, so the other
                // thread can still use the listener during that call.
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait_for(lock, std::chrono::seconds(5), [&] { return !held_; });
            }
            // The follow-up run gets no listener, otherwise its own finish would be recorded here
            // and start yet another one.
            discoverResult_ = DiscoveryLargeFormat::getInstance()->discover({}, 1000, 1000, nullptr);
        }
        // The finish is recorded last, so whoever sees it through waitFinished also sees the final
        // discoverResult_.
        std::lock_guard<std::mutex> guard(mutex_);
        finished_.push_back(byTimeOut);
        changed_.notify_all();
    }
    // The first onDiscoveryFinished's argument; fails the test when none comes in time.
    bool waitFinished(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        // False is also what a cancelled discovery reports, so the added failure is what tells a
        // missing callback from a cancel. The predicate covers a finish that came before the wait
        // began.
        if (!changed_.wait_for(lock, limit, [&] { return !finished_.empty(); })) {
            ADD_FAILURE() << "the discovery did not finish within " << limit.count() << " ms";
            return false;
        }
        return finished_.front();
    }
    std::vector<Reported> printers() {
        std::lock_guard<std::mutex> guard(mutex_);
        return printers_;
    }
    // While held, a discover from onDiscoveryFinished waits (5 s at most).
    void hold(bool on) {
        std::lock_guard<std::mutex> guard(mutex_);
        held_ = on;
        changed_.notify_all();
    }
    size_t finishedCount() {
        std::lock_guard<std::mutex> guard(mutex_);
        return finished_.size();
    }

    // These two are used without the mutex: a test sets the first before it starts the discovery
    // and reads the second only after waitFinished has returned.
    bool discoverFromFinish_ = false;
    bool discoverResult_ = true;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    std::vector<Reported> printers_;
    std::vector<bool> finished_;
};

// The printer column is formatted even for an empty name, because the expected text has to match
// the whole start of a logged line.
std::string discovLine(const std::string& message, const std::string& printer = std::string()) {
    return "(Discov)" + formatPrinterColumn(printer) + message;
}

// Whether a captured line holds the whole "(Discov)" line (the counted ones
// carry their count after it).
bool hasLine(LogCapture& log, const std::string& message) {
    return log.contains(discovLine(message));
}

// A UDP socket bound in the calling thread's namespace; it keeps that
// namespace after the thread has left.
int recordingSocket(int family, const std::string& address, uint16_t port) {
    const int fd = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &in.sin_addr);
    // A failure is recorded but the descriptor is returned all the same, so it can be -1 when no
    // socket could be made.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof(in)) != 0) {
        ADD_FAILURE() << "cannot listen on " << address << ":" << port;
    }
    return fd;
}

bool receivedAnything(int fd) {
    // A time-out of 0 looks once and does not wait, so the answer is meaningful only after the
    // traffic in question has ended. The datagram is left in the queue.
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

const std::vector<std::string> kPrefixZv = {"ZV"};

class DiscoveryDriverTest : public ::testing::Test {
protected:
    void SetUp() override { ZVTL_REQUIRE_NETNS(); }

    // Starts the peer's printers and its agent, and waits for the agent.
    void startPeers(DiscoveryNetwork& net, const std::string& printerList,
                    const std::vector<std::string>& udp4, const std::vector<std::string>& udp6,
                    const std::string& waitAt) {
        // The new responder is constructed before the assignment destroys the old one. A second
        // call in the same network therefore needs both pointers reset first, or old and new would
        // compete for the ports.
        responder_ =
            std::make_unique<DiscoveryResponder>(net.peer.name(), DiscoveryNetwork::peerDevice, printerList);
        ASSERT_TRUE(responder_->ok());
        agent_ = std::make_unique<NamespaceSnmpAgent>(net.peer.name(), udp4, udp6);
        ASSERT_TRUE(agent_->started());
        bool answered = false;
        // The question is put from the client's side, over the path the discovery will use.
        // Without this wait a slow agent start would look like an unreachable printer.
        net.client.run([&] { answered = NamespaceSnmpAgent::answers(waitAt); });
        ASSERT_TRUE(answered) << "the SNMP agent did not answer at " << waitAt;
    }

    // One discovery from the client's namespace, to its end.
    bool discover(DiscoveryNetwork& net, const std::vector<std::string>& filter, uint64_t queryTimeOut,
                  uint64_t discoveryTimeOut, RecordingListener& listener) {
        bool started = false;
        // On Linux a new thread inherits the network namespace of the thread that creates it. The
        // start must therefore happen inside client.run, while the waiting can be done outside.
        net.client.run([&] {
            started = DiscoveryLargeFormat::getInstance()->discover(filter, queryTimeOut, discoveryTimeOut,
                                                                    &listener);
        });
        EXPECT_TRUE(started);
        // The limit is the discovery's own time-out plus three seconds: 1500000 microseconds
        // become 1500 ms, so the wait ends after 4.5 s at the latest. The result is true only for
        // a run that started and ended by time-out.
        return started && listener.waitFinished(std::chrono::milliseconds(discoveryTimeOut / 1000) + 3s);
    }

    // As fixture members these outlast the local network of a test body and are released when the
    // fixture is destroyed or the next startPeers replaces them.
    std::unique_ptr<DiscoveryResponder> responder_;
    std::unique_ptr<NamespaceSnmpAgent> agent_;
};

TEST_F(DiscoveryDriverTest, PrintersAreReportedOnceWithTheirAddressAndTheSummaryEndsTheDiscovery) {
    DiscoveryNetwork net;
    ASSERT_TRUE(net.ok());
    startPeers(
        net,
        printers({slpPrinter("192.0.2.2",
                             "(x-zv-hn=plotter1),(x-zv-ip=192.0.2.2),(x-zv-p1=MFG:ZV;MDL:ZV-1;SN:S1;FW:F1;)"),
                  wsdPrinter("fd00:db8::2",
                             "<z:IPv6Address>fd00:db8::2</z:IPv6Address>"
                             "<p:DeviceId>MDL:ZV-2;FW:F2;</p:DeviceId>")}),
        {"192.0.2.2:161"}, {"[fd00:db8::2]:161"}, "192.0.2.2");
    // The reported IPv6 address ends in the client's interface index; with index 2 it reads
    // fd00:db8::2%2. An index has meaning only within its namespace, so it is looked up there.
    unsigned index = 0;
    net.client.run([&] { index = if_nametoindex(DiscoveryNetwork::clientDevice); });
    LogCapture log;
    RecordingListener listener;
    // A run of 1.5 s leaves room for about five queries of 300 ms, so both printers answer
    // repeatedly and have to be recognised as known.
    ASSERT_TRUE(discover(net, kPrefixZv, 300000, 1500000, listener));

    const std::string ipv6 = "fd00:db8::2%" + std::to_string(index);
    std::map<std::string, Reported> byModel;
    for (const Reported& r : listener.printers()) {
        // emplace refuses a key it already holds, which turns a second report of a model into a
        // failure.
        EXPECT_TRUE(byModel.emplace(r.model, r).second) << "reported twice: " << r;
    }
    ASSERT_EQ(byModel.size(), 2u);
    EXPECT_EQ(byModel["ZV-1"], (Reported{"plotter1", "ZV-1", "S1", "F1", "192.0.2.2"}));
    // The answer has neither a host name nor an IPv4 address, so the URL is the IPv6 address and
    // the ip text is empty. The missing SN field reads "unavailable".
    EXPECT_EQ(byModel["ZV-2"], (Reported{ipv6, "ZV-2", "unavailable", "F2", ""}));
    EXPECT_EQ(listener.finishedCount(), 1u);

    const std::vector<std::string> lines = log.texts();
    // How many repeats occur depends on timing, so they are counted in the log and the summary is
    // checked against that count. With 6 repeats, the total has to be 8 with 2 accepted.
    size_t duplicates = 0;
    bool indented4 = false;
    bool indented6 = false;
    std::string summary;
    for (const std::string& line : lines) {
        duplicates += line.find("Printer already accepted!!!(") != std::string::npos;
        indented4 = indented4 || line == discovLine("    Device not found by hostname!!! Searching by IPV4");
        indented6 = indented6 ||
                    line == discovLine("    Device not found by hostname neither IPV4!!! Searching by IPV6");
        if (line.find("run<- Discovery by ") != std::string::npos) {
            summary = line;
        }
    }
    EXPECT_TRUE(indented4 && indented6);
    EXPECT_GE(duplicates, 1u) << "later passes find the printers again";
    const std::string d = std::to_string(duplicates);
    // The match covers the whole line, so the spacing around the counters is part of what is
    // checked.
    EXPECT_EQ(summary, discovLine("run<- Discovery by time out total = " + std::to_string(2 + duplicates) +
                                  " accepted = 2 already added = " + d +
                                  "filtered out = 0 snmp error  = 0 already added = " + d));
    bool found = false;
    for (const std::string& line : lines) {
        found = found ||
                line.find("Accepted!!!(ZV-2)Printer is reachable by SNMP. Adding it!!!") != std::string::npos;
    }
    EXPECT_TRUE(found);
}

// Every socket of the discovery above select's range: both protocols' answers
// and the reachability checks still come through, and the sockets and the
// discovery's thread are gone once it has finished.
TEST_F(DiscoveryDriverTest, PrintersAreFoundWithEveryDescriptorAbove1023) {
    DiscoveryNetwork net;
    ASSERT_TRUE(net.ok());
    startPeers(net,
               printers({slpPrinter("192.0.2.2", "(x-zv-hn=plotter1),(x-zv-p1=MDL:ZV-1;)"),
                         wsdPrinter("fd00:db8::2", "<p:DeviceId>MDL:ZV-2;</p:DeviceId>")}),
               {"192.0.2.2:161"}, {"[fd00:db8::2]:161"}, "192.0.2.2");
    // With the lower numbers taken, new descriptors lie at 1024 and above, where an fd_set of the
    // usual size has no bit for them.
    HighDescriptors filler;
    ASSERT_TRUE(filler.enough());
    // The discovery keeps one eventfd for the process's life, from its first use.
    (void)DiscoveryLargeFormat::getInstance();
    // Both baselines are taken once the peers, the filler and the instance exist, so any later
    // difference comes from the discovery itself.
    const size_t threads = legacy_test::settledThreadCount();
    const std::set<int> descriptors = HighDescriptors::open();
    RecordingListener listener;
    ASSERT_TRUE(discover(net, kPrefixZv, 300000, 1000000, listener));
    std::set<std::string> models;
    for (const Reported& r : listener.printers()) {
        models.insert(r.model);
    }
    EXPECT_EQ(models, (std::set<std::string>{"ZV-1", "ZV-2"}));
    // The thread still has work to do after it has called onDiscoveryFinished, so its end and the
    // closed sockets are waited for, not checked at once.
    EXPECT_TRUE(eventually(
        [&] { return legacy_test::threadCount() == threads && HighDescriptors::open() == descriptors; }));
}

TEST_F(DiscoveryDriverTest, AFilterKeepsTheModelsOneOfItsEntriesIsAPrefixOf) {
    DiscoveryNetwork net;
    ASSERT_TRUE(net.ok());
    startPeers(net,
               printers({slpPrinter("192.0.2.2", "(x-zv-hn=plotter1),(x-zv-p1=MDL:ZV-1;)"),
                         slpPrinter("192.0.2.2", "(x-zv-hn=other),(x-zv-p1=MDL:XY-9;)")}),
               {"192.0.2.2:161"}, {}, "192.0.2.2");
    struct Case {
        std::vector<std::string> filter;
        std::set<std::string> kept;
    };
    // No entry and an empty entry are opposites: an empty list lets no model through, while "" is
    // a prefix of each model and keeps both.
    const std::vector<Case> cases = {
        {{}, {}},
        {{""}, {"ZV-1", "XY-9"}},
        {{"XY", "ZV-1"}, {"ZV-1", "XY-9"}},
        {{"ZV-2"}, {}},       // differs from ZV-1 in its last character only
        {{"XY-"}, {"XY-9"}},  // a strict prefix
        {{"ZV-1X"}, {}},      // ZV-1 is a strict prefix of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.empty() ? "no entry" : "\"" + c.filter[0] + "\"");
        LogCapture log;
        RecordingListener listener;
        ASSERT_TRUE(discover(net, c.filter, 300000, 2000000, listener));
        std::set<std::string> reported;
        for (const Reported& r : listener.printers()) {
            reported.insert(r.model);
        }
        EXPECT_EQ(reported, c.kept);
        // Checks the other direction as well: a dropped model has to leave its own line and a kept
        // one must not. For the filter "ZV-2" both models are expected in the log.
        for (const char* model : {"ZV-1", "XY-9"}) {
            EXPECT_EQ(log.contains("Filtered out!!!(" + std::string(model) + ")"), c.kept.count(model) == 0)
                << model;
        }
    }
}

// The model and the host name of a discovery answer reach the discovery
// lines (messages and printer column) with their control characters written
// as "\xNN", and the listener as they came.
TEST_F(DiscoveryDriverTest, ControlCharactersOfTheAnswersTextsAreEscapedInTheLog) {
    // The attributes feed the printer's answer. reported is compared with the raw text the
    // listener got, and fragment with the escaped text of the log.
    struct Row {
        const char* field;
        std::string attributes;
        Reported reported;
        std::string fragment;  // of a line, as logged
    };
    const std::vector<Row> rows = {
        {"model",
         "(x-zv-hn=plotter1),(x-zv-p1=MDL:ZV" + kPrinterText + ";)",
         {"plotter1", "ZV" + kPrinterText, "unavailable", "unavailable", ""},
         "Accepted!!!(ZV" + kLoggedText + ")"},
        {"host name",
         "(x-zv-hn=" + kPrinterText + "),(x-zv-p1=MDL:ZV-1;)",
         {kPrinterText, "ZV-1", "unavailable", "unavailable", ""},
         formatPrinterColumn(kLoggedText) + "Accepted!!!(ZV-1)"},
    };
    // Every row gets a network and peers of its own, so exactly one printer can answer and the
    // size check below holds.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        DiscoveryNetwork net;
        ASSERT_TRUE(net.ok());
        startPeers(net, printers({slpPrinter("192.0.2.2", row.attributes)}), {"192.0.2.2:161"}, {},
                   "192.0.2.2");
        LogCapture log;
        RecordingListener listener;
        ASSERT_TRUE(discover(net, {"ZV"}, 300000, 1000000, listener));
        ASSERT_EQ(listener.printers().size(), 1u);
        EXPECT_EQ(listener.printers()[0], row.reported);
        EXPECT_TRUE(log.contains(row.fragment));
        expectPrinterTextEscaped(log.texts(), row.field);
    }
}

// A pass that drops answers for want of room says so in the client's log
// once; a pass with room says nothing. The empty filter keeps the flood from
// the reachability check.
TEST_F(DiscoveryDriverTest, APassThatDropsAnswersSaysSoInTheClientsLog) {
    const std::string drop = discovLine("more than 1024 responses in one pass; further ones are dropped");
    struct Case {
        int count;
        size_t lines;
    };
    // 3000 answers exceed the room of 1024 and must give exactly one line, however many are
    // dropped; 200 fit and give none.
    for (const Case& c : {Case{3000, 1}, Case{200, 0}}) {
        SCOPED_TRACE(c.count);
        DiscoveryNetwork net;
        ASSERT_TRUE(net.ok());
        // The flood answers the first request only. At 4000 a second, about 1200 answers fall
        // within one query time-out of 300 ms, which is already more than 1024.
        const std::string flood =
            R"("passes": [1], "flood": {"count": )" + std::to_string(c.count) + R"(, "per_second": 4000})";
        startPeers(net, printers({slpPrinter("192.0.2.2", "(x-zv-p1=MDL:ZV-1;)", flood)}), {"192.0.2.2:161"},
                   {}, "192.0.2.2");
        LogCapture log;
        RecordingListener listener;
        ASSERT_TRUE(discover(net, {}, 300000, 1500000, listener));
        EXPECT_EQ(log.count(drop), c.lines);
    }
}

// Answers that the protocol's reader rejects neither end a pass nor make the
// discovery send more requests: each request is answered with garbage,
// garbage before a printer that answers only the first request, or a flood
// of garbage; a flood of good answers beyond a pass's room ends that pass,
// and the next request still waits for the query time-out. Each client
// address sends at most one request of each kind per query time-out; the
// printer is found in the pass it answered; a rejected answer costs at most
// one report of the I/O library and no line of the client's log.
TEST_F(DiscoveryDriverTest, RejectedAnswersNeitherEndAPassNorAddRequests) {
    const std::string slpGarbage = slpPrinter("192.0.2.2", "(x-zv-p1=MDL:ZV-9;)", R"("error": 5)");
    const std::string wsdGarbage = R"({"protocol": "wsd", "source": "fd00:db8::2", "template": "garbage"})";
    // Gives the flood member of a printer's JSON description. paced(3, 20) stands for three
    // answers about 50 ms apart, slow enough to spread over part of a pass.
    const auto paced = [](int count, int perSecond) {
        return R"("flood": {"count": )" + std::to_string(count) + R"(, "per_second": )" +
               std::to_string(perSecond) + "}";
    };
    struct Case {
        const char* name;
        std::vector<std::string> printers;
        const char* rejected;      // whose answers are rejected: "slp", "wsd" or null
        size_t rejectedPerAnswer;  // rejected answers sent per request answered
        const char* found;         // the model found, or null
        bool quiet;                // the client's log holds only the discovery's own lines
    };
    // Two garbage entries mean two rejected answers to each request, and a flood of three means
    // three; rejectedPerAnswer has to follow when a row changes. The rows marked not quiet may log
    // further lines, so their line count is left unchecked.
    const std::vector<Case> cases = {
        {"SLP garbage answering each request", {slpGarbage, slpGarbage}, "slp", 2, nullptr, true},
        {"WS-Discovery garbage answering each request", {wsdGarbage, wsdGarbage}, "wsd", 2, nullptr, true},
        {"SLP garbage before the printer's one answer",
         {slpPrinter("192.0.2.2", "(x-zv-p1=MDL:ZV-9;)", R"("error": 5, )" + paced(3, 20)),
          slpPrinter("192.0.2.2", "(x-zv-p1=MDL:ZV-1;)", R"("passes": [1])")},
         "slp",
         3,
         "ZV-1",
         false},
        {"WS-Discovery garbage before the printer's one answer",
         {R"({"protocol": "wsd", "source": "fd00:db8::2", "template": "garbage", )" + paced(3, 20) + "}",
          wsdPrinter("fd00:db8::2", "<p:DeviceId>MDL:ZV-2;</p:DeviceId>", R"("passes": [1])")},
         "wsd",
         3,
         "ZV-2",
         false},
        {"a flood of SLP garbage answering each request",
         {slpPrinter("192.0.2.2", "(x-zv-p1=MDL:ZV-9;)", R"("error": 5, )" + paced(200, 20000))},
         "slp",
         200,
         nullptr,
         true},
        {"a flood of good SLP answers beyond a pass's room",
         {slpPrinter("192.0.2.2", "(x-zv-p1=MDL:XY-1;)", paced(1100, 20000))},
         nullptr,
         0,
         nullptr,
         false},
    };
    constexpr uint64_t kQueryUs = 1000000;
    constexpr uint64_t kDiscoveryUs = 3000000;
    // 3000000 / 1000000 allows at most 3 requests of one kind from one client address. If a
    // rejected answer started a new pass early, the count would go past it.
    constexpr size_t kBound = kDiscoveryUs / kQueryUs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiscoveryNetwork net;
        ASSERT_TRUE(net.ok());
        startPeers(net, printers(c.printers), {"192.0.2.2:161"}, {"[fd00:db8::2]:161"}, "192.0.2.2");
        IolibLogCapture reports(3);
        LogCapture log;
        RecordingListener listener;
        ASSERT_TRUE(discover(net, kPrefixZv, kQueryUs, kDiscoveryUs, listener));

        // Per client address and kind of request (WS-Discovery sends a Probe
        // and a ProbeRequest).
        std::map<std::string, size_t> sent;
        size_t answered = 0;
        for (const auto& request : responder_->requests()) {
            const bool legacy = request.bytes.find("<disc:ProbeRequest ") != std::string::npos;
            // The key joins protocol, source address and kind, so the Probe and the ProbeRequest
            // of one pass are not added up against the same bound.
            ++sent[request.protocol + " " + request.source + (legacy ? " legacy" : "")];
            // Legacy requests are left out, so the upper bound on reports below rests on the
            // Probes, or on the SLP requests, alone.
            answered += c.rejected != nullptr && request.protocol == c.rejected && !legacy;
        }
        EXPECT_FALSE(sent.empty());
        for (const auto& kind : sent) {
            EXPECT_LE(kind.second, kBound) << kind.first;
        }
        // A list keeps repeats where a set would hide them, so a printer reported twice fails the
        // comparison.
        std::vector<std::string> models;
        for (const Reported& r : listener.printers()) {
            models.push_back(r.model);
        }
        EXPECT_EQ(models,
                  c.found != nullptr ? std::vector<std::string>{c.found} : std::vector<std::string>{});
        if (c.rejected != nullptr) {
            const std::string rejected = c.rejected == std::string("slp")
                                             ? "unexpected SLP response - error"
                                             : "unexpected WSD response - invalid";
            EXPECT_GE(reports.count(rejected), 1u) << "the garbage reached the client";
            // With 3 requests answered and 2 rejected answers to each, at most 6 reports are
            // allowed. This catches a reader that reports one bad answer more than once.
            EXPECT_LE(reports.count(rejected), answered * c.rejectedPerAnswer);
        }
        const std::vector<std::string> lines = log.texts();
        if (c.quiet) {
            // The discover and run lines, two a pass and the summary.
            EXPECT_LE(lines.size(), 2 + 2 * kBound + 1);
        }
    }
}

// Records without a host name are one printer when they share an address:
// a printer's SLP answer names its IPv4 address only, its WS-Discovery
// answer both.
TEST_F(DiscoveryDriverTest, PrintersWithoutAHostNameAreOneWhenTheyShareAnAddress) {
    DiscoveryNetwork::Options options;
    // The second address lets one peer play two printers at different addresses; the agent listens
    // on both, so reachability does not decide the result.
    options.peerAddresses.push_back("192.0.2.3/24");
    DiscoveryNetwork net(options);
    ASSERT_TRUE(net.ok());
    struct Case {
        const char* name;
        std::vector<std::string> printers;
        std::vector<std::string> models;  // as reported, sorted
    };
    const std::vector<Case> cases = {
        {"SLP with IPv4, WS-Discovery with IPv4 and IPv6 of the same printer",
         {slpPrinter("192.0.2.2", "(x-zv-ip=192.0.2.2),(x-zv-p1=MDL:ZV-1;SN:S1;)"),
          wsdPrinter("fd00:db8::2",
                     "<z:IPv4Address>192.0.2.2</z:IPv4Address><z:IPv6Address>fd00:db8::2</z:IPv6Address>"
                     "<p:DeviceId>MDL:ZV-1;SN:S1;</p:DeviceId>")},
         {"ZV-1"}},
        {"two printers at different addresses",
         {slpPrinter("192.0.2.2", "(x-zv-ip=192.0.2.2),(x-zv-p1=MDL:ZV-1;)"),
          slpPrinter("192.0.2.3", "(x-zv-ip=192.0.2.3),(x-zv-p1=MDL:ZV-2;)")},
         {"ZV-1", "ZV-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder_.reset();  // the last case's peers let go of their ports first
        agent_.reset();
        startPeers(net, printers(c.printers), {"192.0.2.2:161", "192.0.2.3:161"}, {"[fd00:db8::2]:161"},
                   "192.0.2.2");
        RecordingListener listener;
        ASSERT_TRUE(discover(net, kPrefixZv, 300000, 1500000, listener));
        std::vector<std::string> models;
        for (const Reported& r : listener.printers()) {
            models.push_back(r.model);
        }
        // The order of the answers is not fixed, so the models are sorted; a printer reported
        // twice would still stand out as an extra entry.
        std::sort(models.begin(), models.end());
        EXPECT_EQ(models, c.models);
    }
}

TEST_F(DiscoveryDriverTest, TheReachabilityCheckGoesOnlyToTheSender) {
    DiscoveryNetwork::Options options;
    options.peerAddresses.push_back("192.0.2.3/24");
    DiscoveryNetwork net(options);
    ASSERT_TRUE(net.ok());
    // Both sockets only listen. Each one is opened inside the namespace whose traffic it has to
    // see, and keeps what arrives until the checks after the discovery.
    int named = -1;
    int loopback = -1;
    net.peer.run([&] { named = recordingSocket(AF_INET, "192.0.2.3", 161); });
    net.client.run([&] { loopback = recordingSocket(AF_INET, "127.0.0.1", 1099); });
    startPeers(net,
               printers({slpPrinter("192.0.2.2", "(x-zv-ip=192.0.2.20),(x-zv-p1=MDL:ZV-6;)"),
                         slpPrinter("192.0.2.2", "(x-zv-ip=192.0.2.21),(x-zv-p1=MDL:ZV-7;)"),
                         slpPrinter("192.0.2.2", "(x-zv-hn=192.0.2.3),(x-zv-p1=MDL:ZV-4;)"),
                         slpPrinter("192.0.2.2", "(x-zv-hn=127.0.0.1),(x-zv-p1=MDL:ZV-5;)")}),
               {"192.0.2.2:161"}, {}, "192.0.2.2");
    LogCapture log;
    RecordingListener listener;
    ASSERT_TRUE(discover(net, kPrefixZv, 300000, 1500000, listener));

    std::map<std::string, std::string> urls;
    for (const Reported& r : listener.printers()) {
        urls[r.model] = r.url;
    }
    EXPECT_EQ(
        urls,
        (std::map<std::string, std::string>{
            {"ZV-4", "192.0.2.3"}, {"ZV-5", "127.0.0.1"}, {"ZV-6", "192.0.2.2"}, {"ZV-7", "192.0.2.2"}}));
    EXPECT_FALSE(receivedAnything(named)) << "a check went to the host name of the answer";
    EXPECT_FALSE(receivedAnything(loopback)) << "a check went to the client's own loopback";
    close(named);
    close(loopback);
}

TEST_F(DiscoveryDriverTest, AnAgentAtTheNamedHostDoesNotMakeTheSenderReachable) {
    DiscoveryNetwork::Options options;
    options.peerAddresses.push_back("192.0.2.3/24");
    DiscoveryNetwork net(options);
    ASSERT_TRUE(net.ok());
    startPeers(
        net,
        printers({slpPrinter("192.0.2.2", "(x-zv-hn=192.0.2.3),(x-zv-ip=192.0.2.3),(x-zv-p1=MDL:ZV-3;)")}),
        {"192.0.2.3:161"}, {}, "192.0.2.3");
    LogCapture log;
    RecordingListener listener;
    ASSERT_TRUE(discover(net, kPrefixZv, 300000, 400000, listener));
    EXPECT_TRUE(listener.printers().empty());
    // The log line shows the address that the answer named, in its text and in the printer column,
    // although that host does have an agent.
    EXPECT_TRUE(log.contains(discovLine(
        "Printer is not reachable by SNMP(ZV-3), IP : 192.0.2.3. It will not be added!!!!!!1", "192.0.2.3")));
}

TEST_F(DiscoveryDriverTest, CancelEndsTheDiscoveryAtOnceAndOnlyOneRunsAtATime) {
    DiscoveryNetwork net;
    ASSERT_TRUE(net.ok());
    DiscoveryLargeFormat* discovery = DiscoveryLargeFormat::getInstance();
    LogCapture log;
    RecordingListener listener;
    listener.discoverFromFinish_ = true;
    // The rediscovery waits until both cancels are in, so the second one
    // meets the first one's end signal.
    listener.hold(true);
    bool started = false;
    bool second = true;
    net.client.run([&] {
        // The query time-out of 10 s keeps the thread waiting for answers, so the early end seen
        // below has to come from cancel.
        started = discovery->discover(kPrefixZv, 10000000, 0, &listener);
        // The first run is still active, so this call must be refused and must leave that run as
        // it is.
        second = discovery->discover(kPrefixZv, 1000, 1000, nullptr);
    });
    ASSERT_TRUE(started);
    EXPECT_FALSE(second);
    EXPECT_TRUE(hasLine(log, ("Discovery::discover - Thread already running!")));
    std::this_thread::sleep_for(200ms);  // inside the 10 s wait for answers

    const auto cancelled = Clock::now();
    EXPECT_TRUE(discovery->cancel());
    EXPECT_TRUE(discovery->cancel());
    listener.hold(false);
    // Here false is the expected value: the discovery ended by cancel, not by time-out.
    EXPECT_FALSE(listener.waitFinished(1000ms));
    // One second is far below the 10 s query time-out, so the wait for answers must have been
    // interrupted.
    EXPECT_LT(Clock::now() - cancelled, 1000ms);
    EXPECT_TRUE(listener.discoverResult_) << "a discover from onDiscoveryFinished starts a new discovery";
    EXPECT_TRUE(hasLine(log, ("Discovery::cancel - end signal was 0(that is expected)")));
    // Under load the thread can end between the two cancels; the second one
    // then finds it gone rather than meeting its end signal.
    EXPECT_TRUE(hasLine(log, ("Discovery::cancel - WARNING end signal was not 0!!!!!!!!")) ||
                hasLine(log, ("Discovery::cancel - Thread is not running!")));
    EXPECT_TRUE(log.contains("run<- Discovery by cancel total = 0"));

    // Accepted again as soon as the thread has let go.
    bool again = false;
    const auto deadline = Clock::now() + 1s;
    // The run started from onDiscoveryFinished may still be active, so a refusal is expected at
    // first and the call is repeated every 10 ms for up to a second.
    while (!again && Clock::now() < deadline) {
        net.client.run([&] { again = discovery->discover(kPrefixZv, 1000, 0, nullptr); });
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(again);
    discovery->cancel();
    const auto idleBy = Clock::now() + 2s;
    while (Clock::now() < idleBy &&
           !log.contains("Discovery by cancel total = 0 accepted = 0 already added = 0filtered")) {
        std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(50ms);
    // Cancelling with nothing running still returns true; only the log tells that there was no
    // thread.
    EXPECT_TRUE(discovery->cancel());
    EXPECT_TRUE(hasLine(log, ("Discovery::cancel - Thread is not running!")));
}

// Once onDiscoveryFinished is called a new discovery starts: from inside
// that call, and from another thread while the call still runs (the
// listener lingers after it has told the caller).
class RestartingListener : public IDiscovery::IDiscoveryListener {
public:
    RestartingListener(int restarts, std::chrono::milliseconds linger)
        : restartsLeft_(restarts), linger_(linger) {}
    void onPrinterDiscovered(IDiscovery::IDiscoveredPrinter*) override {}
    void onDiscoveryFinished(bool) override {
        // Copied before the count goes up, because from then on the waiting test may continue and
        // let the listener go; the sleep at the end touches no member.
        const std::chrono::milliseconds linger = linger_;
        {
            // The mutex is held across discover, so the next run's finish waits here until this
            // callback has done its counting. That works only because the callback comes on
            // another thread; from inside discover it would lock the same mutex twice.
            std::lock_guard<std::mutex> guard(mutex_);
            ++finished_;
            if (restartsLeft_ > 0) {
                --restartsLeft_;
                refused_ += !DiscoveryLargeFormat::getInstance()->discover(kPrefixZv, 1000, 1000, this);
            }
            changed_.notify_all();
        }
        std::this_thread::sleep_for(linger);
    }
    // Waits until count discoveries have finished; false after the limit.
    bool waitFinished(int count, std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The count only grows, so a finish that came before the wait is not missed.
        return changed_.wait_for(lock, limit, [&] { return finished_ >= count; });
    }
    int refused() {
        std::lock_guard<std::mutex> guard(mutex_);
        return refused_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int restartsLeft_;
    const std::chrono::milliseconds linger_;
    int finished_ = 0;
    int refused_ = 0;
};

TEST_F(DiscoveryDriverTest, ADiscoveryStartsAgainOnceTheLastOneCalledOnDiscoveryFinished) {
    DiscoveryNetwork net;
    ASSERT_TRUE(net.ok());
    DiscoveryLargeFormat* discovery = DiscoveryLargeFormat::getInstance();
    constexpr int kRestarts = 50;
    constexpr auto kLinger = 20ms;

    RestartingListener fromCallback(kRestarts, 0ms);
    bool started = false;
    net.client.run([&] { started = discovery->discover(kPrefixZv, 1000, 1000, &fromCallback); });
    ASSERT_TRUE(started);
    // The first run plus 50 restarts make 51 finishes; a refused restart would break the chain and
    // let this wait run out.
    EXPECT_TRUE(fromCallback.waitFinished(kRestarts + 1, 10s));
    EXPECT_EQ(fromCallback.refused(), 0);

    // This listener restarts nothing but stays in its callback for 20 ms after waking the caller,
    // so the caller's next discover meets a callback that has not returned yet.
    RestartingListener fromCaller(0, kLinger);
    int refused = 0;
    net.client.run([&] {
        for (int n = 1; n <= kRestarts + 1; ++n) {
            refused += !discovery->discover(kPrefixZv, 1000, 1000, &fromCaller);
            // n is the running total, not the number since the last wait, so each round waits for
            // its own discovery. The return on failure leaves only the lambda.
            if (!fromCaller.waitFinished(n, 3s)) {
                ADD_FAILURE() << "discovery " << n << " did not finish";
                return;
            }
        }
    });
    EXPECT_EQ(refused, 0);
    std::this_thread::sleep_for(2 * kLinger);  // the last call returns before the listener goes
}

TEST_F(DiscoveryDriverTest, OnlyTheLow32BitsOfTheQueryTimeOutCount) {
    DiscoveryNetwork net;
    ASSERT_TRUE(net.ok());
    RecordingListener listener;
    const auto begin = Clock::now();
    // 2^32 microseconds are about 72 minutes. Cut to 32 bits the value is 300000, so a query waits
    // 300 ms and the run ends near its 1 s time-out, within the 2 s allowed.
    ASSERT_TRUE(discover(net, kPrefixZv, (uint64_t{1} << 32) + 300000, 1000000, listener));
    EXPECT_LT(Clock::now() - begin, 2000ms);
}

TEST_F(DiscoveryDriverTest, WithoutAUsableInterfaceTheThreadWaitsInsteadOfSpinning) {
    // A namespace of its own takes the place of the DiscoveryNetwork pair, so there is no peer to
    // reach.
    NetworkNamespace alone("dn");
    RecordingListener listener;
    rusage before{};
    // RUSAGE_SELF adds up all threads of the process, so the discovery's thread is included
    // although the test's thread takes the reading.
    getrusage(RUSAGE_SELF, &before);
    bool started = false;
    alone.run([&] {
        started = DiscoveryLargeFormat::getInstance()->discover(kPrefixZv, 300000, 1000000, &listener);
    });
    ASSERT_TRUE(started);
    EXPECT_TRUE(listener.waitFinished(3000ms));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // User and system time are added in microseconds, so that a thread spinning inside system
    // calls is caught as well.
    const auto cpu = [](const rusage& u) {
        return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000L + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
    };
    // The limit is 100 ms of processor time for a run of about one second; a thread that polled
    // without waiting would use close to the whole second.
    EXPECT_LT(cpu(after) - cpu(before), 100000L);
}

}  // namespace
