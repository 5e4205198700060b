// The example client as a program: against the demo printer it prints each
// status, ink and alert change once, in order, then exits cleanly, also when
// the printer's ink system fails in the first poll; its discovery, in a
// network of the test's own, lists the printers its filter keeps, then the
// end.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/DiscoveryNetwork.h"
#include "support/DiscoveryPrinters.h"
#include "support/DiscoveryResponder.h"
#include "support/NamespaceSnmpAgent.h"
#include "ws/support/WsTestSupport.h"

namespace {

struct MonitorRun {
    int status = -1;  // as waitpid gives it
    std::vector<std::string> lines;
};

// Runs zvtl-monitor with arguments behind prefix (a command that runs it,
// or nothing) and collects its standard output.
MonitorRun runMonitor(const std::string& prefix, const std::string& arguments) {
    MonitorRun run;
    const std::string command = prefix + std::string(ZVTL_MONITOR) + " " + arguments;
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return run;
    }
    char buffer[512];
    while (fgets(buffer, sizeof buffer, out) != nullptr) {
        std::string line = buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        run.lines.push_back(line);
    }
    run.status = pclose(out);
    return run;
}

bool exitedCleanly(const MonitorRun& run) {
    return WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
}

using MonitorExampleTest = FakePrinterTest;

// The printer of scripts/demo.sh: one change per poll, from the third on.
TEST_F(MonitorExampleTest, FollowsTheDemoPrinterLineByLineAndExitsCleanly) {
    const std::string demo = FakePrinterProcess::sourceDir() + "/demo";
    std::ifstream file(demo + "/script.json");
    std::stringstream demoScript;
    demoScript << file.rdbuf();
    const std::vector<std::string> all = {
        "status: Awake severity 0", "ink slot 1: 80%",      "status: BusyWithActivities severity 0",
        "ink slot 1: 78%",          "alert raised: InkLow", "status: Awake severity 0",
        "alert cleared: InkLow",
    };
    const std::string inkRoute = R"("GET /QMOWebServices/TL/InkSystem.xml": [)";
    for (bool inkFailsFirst : {false, true}) {
        SCOPED_TRACE(inkFailsFirst ? "ink system unanswered in the first poll" : "the demo printer");
        std::string script = demoScript.str();
        if (inkFailsFirst) {
            const size_t at = script.find(inkRoute);
            ASSERT_NE(at, std::string::npos);
            script.insert(at + inkRoute.size(), R"({"status": 503}, )");
        }
        ASSERT_TRUE(printer_.startProgram(FakePrinterProcess::sourceDir() + "/fakeprinter.py",
                                          {"--fixtures", demo}, script));
        const MonitorRun run = runMonitor("", address() + " --poll-ms 500 --seconds 6");
        EXPECT_TRUE(exitedCleanly(run)) << run.status;
        if (!inkFailsFirst) {
            EXPECT_EQ(run.lines, all);
            continue;
        }
        // The slots come with the second poll: the monitor finds them at one
        // of its rounds, so its ink lines may come later among the others
        // and, that round late, begin at the lower level.
        std::vector<std::string> ink;
        std::vector<std::string> others;
        for (const std::string& line : run.lines) {
            (line.rfind("ink slot", 0) == 0 ? ink : others).push_back(line);
        }
        std::vector<std::string> allOthers;
        std::copy_if(all.begin(), all.end(), std::back_inserter(allOthers),
                     [](const std::string& line) { return line.rfind("ink slot", 0) != 0; });
        EXPECT_EQ(others, allOthers);
        ASSERT_FALSE(ink.empty());
        EXPECT_EQ(ink.back(), "ink slot 1: 78%");
        EXPECT_LE(ink.size(), 2u);
        EXPECT_EQ(ink.front(), ink.size() == 2 ? "ink slot 1: 80%" : "ink slot 1: 78%");
    }
}

TEST(MonitorDiscoveryTest, ListsThePrintersItsFilterKeepsThenTheEnd) {
    ZVTL_REQUIRE_NETNS();
    DiscoveryNetwork net;
    ASSERT_TRUE(net.ok());
    DiscoveryResponder responder(
        net.peer.name(), DiscoveryNetwork::peerDevice,
        printers(
            {slpPrinter("192.0.2.2", "(x-zv-hn=plotter1),(x-zv-ip=192.0.2.2),(x-zv-p1=MDL:ZV-1;SN:S1;)"),
             slpPrinter("192.0.2.2", "(x-zv-hn=scanner2),(x-zv-ip=192.0.2.2),(x-zv-p1=MDL:XY-9;SN:S2;)")}));
    ASSERT_TRUE(responder.ok());
    NamespaceSnmpAgent agent(net.peer.name(), {"192.0.2.2:161"}, {});
    ASSERT_TRUE(agent.started());
    bool answered = false;
    net.client.run([&] { answered = NamespaceSnmpAgent::answers("192.0.2.2"); });
    ASSERT_TRUE(answered);

    const struct {
        const char* arguments;
        std::vector<std::string> found;
    } cases[] = {
        {"--discover --filter ZV", {"found: plotter1 model ZV-1 serial S1"}},
        // No filter keeps every model.
        {"--discover", {"found: plotter1 model ZV-1 serial S1", "found: scanner2 model XY-9 serial S2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const MonitorRun run = runMonitor("ip netns exec " + net.client.name() + " ", c.arguments);
        EXPECT_TRUE(exitedCleanly(run)) << run.status;
        ASSERT_FALSE(run.lines.empty());
        EXPECT_EQ(run.lines.back(), "discovery finished");
        std::vector<std::string> found(run.lines.begin(), run.lines.end() - 1);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.found);
    }
}

}  // namespace
