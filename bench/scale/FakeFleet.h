// The many-address fakes a scale case runs against: one range of loopback
// addresses 127.1.0.1 onwards, one certificate for the whole range, and a
// few fake processes that each serve a contiguous share of it. Reads back
// the fakes' per-address counters.
//
//   FakeFleet fleet;
//   fleet.makeCertificates(1000);
//   fleet.start(FakeFleet::printerProgram(), {}, script, 1000, 4);
//   FakeFleet::Counters c = fleet.counters();   // SIGUSR1, then the files
//
// The range is taken under one exclusive lock file (the one the tests that
// use these addresses take), held from construction to destruction, so two
// runs never share it. The fakes are direct children and are always waited
// for; they leave by themselves when this process ends.
//
// Threads: one thread (the benchmark's).
#ifndef ZVTL_BENCH_SCALE_FAKEFLEET_H
#define ZVTL_BENCH_SCALE_FAKEFLEET_H

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class FakeFleet {
public:
    struct Change {
        double scheduled = 0;  // CLOCK_MONOTONIC seconds
        double served = -1;    // -1: not served yet
    };
    struct AddressCounters {
        uint64_t requests = 0;
        uint64_t connections = 0;
        uint64_t fullHandshakes = 0;
        uint64_t resumedHandshakes = 0;
        uint64_t openConnections = 0;
        std::vector<Change> changes;
    };
    struct Counters {
        bool read = false;  // every process wrote its file
        std::map<std::string, AddressCounters> addresses;
        double serviceP99Ms = 0;  // the worst process's
        double serviceMaxMs = 0;
    };

    FakeFleet();
    ~FakeFleet();
    FakeFleet(const FakeFleet&) = delete;
    FakeFleet& operator=(const FakeFleet&) = delete;

    // Empty when the range's lock or the folder could not be had.
    const std::string& problem() const { return problem_; }
    const std::string& dir() const { return dir_; }

    // Address i of the range (0-based): 127.1.0.1 + i.
    static std::string address(size_t i);
    static std::string printerProgram();
    static std::string restProgram();

    // The test CA (ca.pem) and one certificate for the first n addresses.
    bool makeCertificates(size_t n);
    std::string caFile() const { return dir_ + "/ca.pem"; }

    // Starts `processes` copies of program, each on its share of the first n
    // addresses and with the script's text, and waits for every READY.
    bool start(const std::string& program, const std::vector<std::string>& extraArgs,
               const std::string& script, size_t n, size_t processes);
    void stop();

    Counters counters();

private:
    struct Process {
        pid_t pid = -1;
        std::string countersFile;
    };
    bool startOne(const std::vector<std::string>& args, Process& process);

    std::string problem_;
    std::string dir_;
    int lockFd_ = -1;
    std::vector<Process> processes_;
};

#endif
