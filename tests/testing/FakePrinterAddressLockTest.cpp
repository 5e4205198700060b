// The fake printer's address lock as a printer started by hand
// (--standalone) takes it: the tests' own lock file of the address, refused
// when another process holds it, held while the printer runs. A printer that
// a lock holder starts itself (a test, scripts/demo.sh) takes none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FakePrinterProcess.h"
#include "support/NetworkNamespace.h"
#include "support/ScratchFolder.h"

namespace {

// A printer that listens nowhere: only its lock is seen.
const char kSilentScript[] = R"({"https": "off", "http": "off"})";

std::string lockFile(const std::string& address) {
    return FakePrinterProcess::lockDir() + "/" + address + ".lock";
}

// Whether this process can take the address's lock now; given back at once.
bool lockFree(const std::string& address) {
    const int fd = ::open(lockFile(address).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return taken;
}

// The command line of a standalone printer on address.
class StandalonePrinter {
public:
    StandalonePrinter() { std::ofstream(script()) << kSilentScript; }

    std::vector<std::string> args(const std::string& address) const {
        return {"python3",
                FakePrinterProcess::sourceDir() + "/fakeprinter.py",
                "--address",
                address,
                "--standalone",
                "--script",
                script(),
                "--log",
                folder_.path() + "/requests.log"};
    }

    // Runs it to its end (at most 30 s): its exit status and what it wrote.
    int run(const std::string& address, std::string& output) const {
        std::string command = "timeout 30";
        for (const std::string& arg : args(address)) {
            command += " '" + arg + "'";
        }
        FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
        if (pipe == nullptr) {
            return -1;
        }
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        const int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    std::string script() const { return folder_.path() + "/script.json"; }

    ScratchFolder folder_{"zvtl-standalone"};
};

// The lock folder is the tests', made by root: skipped without root, a
// failure under CI=true.
#define REQUIRE_ROOT()                                         \
    do {                                                       \
        if (::geteuid() != 0) {                                \
            if (NetworkNamespace::underCi()) {                 \
                FAIL() << "the tests' lock files need root";   \
            }                                                  \
            GTEST_SKIP() << "the tests' lock files need root"; \
        }                                                      \
    } while (false)

TEST(FakePrinterAddressLockTest, ThePrinterOfTheLockHolderRunsAndAStandalonePrinterThereIsRefused) {
    REQUIRE_ROOT();
    FakePrinterProcess held;  // this test holds the address's lock
    ASSERT_TRUE(held.usable());
    ASSERT_TRUE(held.start(kSilentScript)) << "the lock holder's own printer must start";
    held.stop();

    std::string output;
    EXPECT_EQ(StandalonePrinter().run(held.address(), output), 1);
    EXPECT_EQ(output.find("READY"), std::string::npos) << output;
    EXPECT_NE(output.find(lockFile(held.address())), std::string::npos) << output;
}

TEST(FakePrinterAddressLockTest, AStandalonePrinterHoldsItsAddressWhileItRuns) {
    REQUIRE_ROOT();
    StandalonePrinter standalone;
    ChildProcess printer;
    std::string address;
    // From the top of the range, away from the addresses the tests take
    // first; a test that takes the lock between the look and the start gets
    // the printer refused, and the next address is tried.
    for (int n = 253; n >= 2 && !printer.running(); --n) {
        address = "127.0.0." + std::to_string(n);
        if (lockFree(address) &&
            !printer.startUntil(standalone.args(address), "READY\n", std::chrono::seconds(30))) {
            printer.stop();
        }
    }
    ASSERT_TRUE(printer.running());
    EXPECT_FALSE(lockFree(address)) << address;
    printer.stop();
}

}  // namespace
