// A client that returns from main with printers still connected and polled
// (a web-service, a REST and a legacy printer): the process exits at once and
// with status 0; a sanitizer report at exit would make it fail.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rlx/RlxTestSupport.h"
#include "tests/legacy/PolledAgentFixture.h"
#include "ws/support/WsTestSupport.h"

namespace {

struct ExitRun {
    bool exited = false;  // within the time limit
    int status = -1;      // as waitpid gives it
    std::string output;
};

// Runs the exit helper with arguments; a helper still running after a
// minute (a hang: it exits within a second or so) is killed.
ExitRun runExitHelper(const std::vector<std::string>& arguments) {
    ExitRun run;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return run;
    }
    std::vector<char*> argv = {const_cast<char*>(ZVTL_PRINTER_EXIT_HELPER)};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buffer[256];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            run.output.append(buffer, static_cast<size_t>(n));
        }
    }
    close(out[0]);
    pid_t done = 0;
    while ((done = waitpid(child, &run.status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        usleep(5000);
    }
    run.exited = done == child;
    if (!run.exited) {
        kill(child, SIGKILL);
        waitpid(child, &run.status, 0);
    }
    return run;
}

void expectCleanExit(const ExitRun& run, const std::string& address) {
    ASSERT_TRUE(run.exited) << "the client did not exit; output: " << run.output;
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status << "\n" << run.output;
    EXPECT_NE(run.output.find("polled " + address + "\n"), std::string::npos) << run.output;
}

using WsPrinterExitTest = FakePrinterTest;

TEST_F(WsPrinterExitTest, ReturningFromMainWithAWebServicePrinterConnectedExitsCleanly) {
    const std::string demo = FakePrinterProcess::sourceDir() + "/demo";
    std::ifstream file(demo + "/script.json");
    std::stringstream script;
    script << file.rdbuf();
    ASSERT_TRUE(printer_.startProgram(FakePrinterProcess::sourceDir() + "/fakeprinter.py",
                                      {"--fixtures", demo}, script.str()));
    expectCleanExit(runExitHelper({"vrel", address()}), address());
}

class RestPrinterExitTest : public rlxtest::FakeRestTest {};

TEST_F(RestPrinterExitTest, ReturningFromMainWithARestPrinterConnectedExitsCleanly) {
    startRest(rlxtest::routes(), "server", 443);
    setenv("ZVTL_EXIT_USER", user_.c_str(), 1);
    setenv("ZVTL_EXIT_PASSWORD", password_.c_str(), 1);
    const ExitRun run = runExitHelper({"vrel", printer_.address()});
    unsetenv("ZVTL_EXIT_USER");
    unsetenv("ZVTL_EXIT_PASSWORD");
    expectCleanExit(run, printer_.address());
}

class LegacyPrinterExitTest : public legacy_test::PolledAgentTest {};

TEST_F(LegacyPrinterExitTest, ReturningFromMainWithALegacyPrinterPolledExitsCleanly) {
    startAgent(legacy_test::printerTable("xxZV Neva 500"));
    expectCleanExit(runExitHelper({"legacy", address()}), address());
}

}  // namespace
