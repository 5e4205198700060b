// The example client against the fake printer: a status, an ink and an
// alert line while it runs, then a clean exit.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/src/PrinterScripts.h"
#include "ws/support/WsRetrievalTestSupport.h"

namespace {

using MonitorExampleTest = FakePrinterTest;

TEST_F(MonitorExampleTest, PrintsStatusInkAndAlertLinesAndExitsCleanly) {
    // From the sixth poll on the status changes and an alert is raised.
    const auto tree = [](int mod) {
        return discovery2(
            {{"DeviceStatus", "/ds", mod}, {"InkSystem", "/ink", 1}, {"Alerts", "/A", mod + 2}});
    };
    std::vector<std::string> discoveries(5, tree(1));
    discoveries.push_back(tree(2));
    const std::string ink = oneLineFixture("inksystem2.xml");
    startPrinter(
        script(bodies(kDiscoveryRoute, discoveries) + "," +
               bodies("GET /ds", {deviceStatusDocument("Awake"), deviceStatusDocument("WithAlerts")}) + "," +
               bodies("GET /ink", {ink}) + "," +
               route("GET /A/RegisteredAlerts", R"({"file": "registeredalerts2.xml"})") + "," +
               route("GET /A/ActiveAlerts", R"({"file": "activealerts2.xml"})") + "," +
               route(kWakePost, R"({"status": 200, "body": ""})")));
    const std::string command = std::string(ZVTL_MONITOR) + " " + address() + " --poll-ms 200 --seconds 4";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, out) != nullptr) {
        text += buffer;
    }
    const int status = pclose(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(text.find("status: Awake severity 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("status: WithAlerts severity 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ink slot 20: 25%\n"), std::string::npos) << text;
    EXPECT_NE(text.find("alert raised: "), std::string::npos) << text;
}

}  // namespace
