/*
 * Runs Python fake servers as child processes over a range of loopback addresses and collects what
 * they counted. The constructor takes the range's lock and makes a temporary folder; if either
 * fails it sets problem_, and makeCertificates and start then refuse to work. makeCertificates
 * must come before start, which hands the certificate and key in that folder to each child.
 * startOne forks a child and waits for its READY, counters signals the children and merges the
 * JSON files they write, and stop ends them and empties processes_.
 */
#include "bench/scale/FakeFleet.h"

#include <fcntl.h>
#include <poll.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

const char* const kLockFile = "/tmp/zvtl-fakeprinter-locks/127.1.0.0-16.lock";

// The file's identity: a rename over it gives a new inode.
struct FileStamp {
    ino_t inode = 0;
    int64_t modified = 0;
    bool operator!=(const FileStamp& other) const {
        return inode != other.inode || modified != other.modified;
    }
};

// A missing file gives the zero stamp, so its first appearance counts as a change. Nanoseconds are
// included so that two writes within one second still differ.
FileStamp stampOf(const std::string& path) {
    struct stat s {};
    if (::stat(path.c_str(), &s) != 0) {
        return FileStamp{};
    }
    return FileStamp{s.st_ino, static_cast<int64_t>(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec};
}

// Reads through a double, so 3 and 3.0 are both accepted. A missing member or one that is not a
// number gives 0.
uint64_t unsignedOf(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsNumber() ? static_cast<uint64_t>(it->value.GetDouble())
                                                            : 0;
}

double doubleOf(const rapidjson::Value& object, const char* name, double otherwise) {
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsNumber() ? it->value.GetDouble() : otherwise;
}

// Adds one process's file to the figures already in into. False means the file was missing, not
// valid JSON or without an "addresses" object; into is then left as it was.
bool readCounters(const std::string& path, FakeFleet::Counters& into) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("addresses") ||
        !doc["addresses"].IsObject()) {
        return false;
    }
    for (const auto& entry : doc["addresses"].GetObject()) {
        FakeFleet::AddressCounters c;
        const rapidjson::Value& a = entry.value;
        c.requests = unsignedOf(a, "requests");
        c.connections = unsignedOf(a, "connections");
        c.fullHandshakes = unsignedOf(a, "full_handshakes");
        c.resumedHandshakes = unsignedOf(a, "resumed_handshakes");
        c.openConnections = unsignedOf(a, "open_connections");
        auto changes = a.FindMember("changes");
        if (changes != a.MemberEnd() && changes->value.IsArray()) {
            for (const auto& change : changes->value.GetArray()) {
                if (change.IsObject()) {
                    // A change without a numeric "served" gets -1, which marks it as not served
                    // yet.
                    c.changes.push_back(
                        FakeFleet::Change{doubleOf(change, "scheduled", 0), doubleOf(change, "served", -1)});
                }
            }
        }
        // Assigning by address loses nothing when files are merged, because start() gives each
        // process a separate share of the addresses.
        into.addresses[entry.name.GetString()] = std::move(c);
    }
    auto service = doc.FindMember("service_ms");
    if (service != doc.MemberEnd() && service->value.IsObject()) {
        // Percentiles of separate processes cannot be added up, so the largest is kept: p99 values
        // of 4 and 9 ms give 9, which is not the p99 of the whole fleet.
        into.serviceP99Ms = std::max(into.serviceP99Ms, doubleOf(service->value, "p99", 0));
        into.serviceMaxMs = std::max(into.serviceMaxMs, doubleOf(service->value, "max", 0));
    }
    return true;
}

}  // namespace

FakeFleet::FakeFleet() {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(kLockFile).parent_path(), error);
    // O_CLOEXEC matters here: a flock belongs to the open file description that forked children
    // share, so a fake that kept the descriptor could hold the lock after this object is gone.
    lockFd_ = ::open(kLockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Waits without a time limit while another run holds the range.
    if (lockFd_ < 0 || ::flock(lockFd_, LOCK_EX) != 0) {
        problem_ = std::string("cannot lock ") + kLockFile;
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "zvtl-scale-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real folder name. On failure
    // dir_ stays empty and the destructor removes nothing.
    if (::mkdtemp(&pattern[0]) == nullptr) {
        problem_ = "cannot make a temporary folder";
        return;
    }
    dir_ = pattern;
}

// The order matters: the children are gone before their folder is removed, and the lock is
// released last, so the next holder does not meet fakes still bound to the addresses.
FakeFleet::~FakeFleet() {
    stop();
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_);
    }
}

std::string FakeFleet::address(size_t i) {
    const uint32_t host = (127u << 24) + (1u << 16) + 1u + static_cast<uint32_t>(i);
    return std::to_string(host >> 24) + "." + std::to_string((host >> 16) & 0xFF) + "." +
           std::to_string((host >> 8) & 0xFF) + "." + std::to_string(host & 0xFF);
}

std::string FakeFleet::printerProgram() {
    return std::string(ZVTL_SOURCE_DIR) + "/testing/fakeprinter/fakeprinter.py";
}

std::string FakeFleet::restProgram() {
    return std::string(ZVTL_SOURCE_DIR) + "/testing/fakerest/fakerest.py";
}

bool FakeFleet::makeCertificates(size_t n) {
    if (!problem_.empty() || n == 0) {
        return false;
    }
    const std::string command = "bash '" + std::string(ZVTL_SOURCE_DIR) +
                                "/testing/fakeprinter/make-certs.sh' '" + dir_ + "' " + address(0) + "-" +
                                address(n - 1) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(dir_ + "/range.pem");
}

bool FakeFleet::start(const std::string& program, const std::vector<std::string>& extraArgs,
                      const std::string& script, size_t n, size_t processes) {
    // Fakes from an earlier start still occupy the addresses, so they are ended first.
    stop();
    if (!problem_.empty() || n == 0 || processes == 0) {
        return false;
    }
    const std::string scriptFile = dir_ + "/script.json";
    // The temporary stream closes at the end of this statement, so the script is complete before a
    // child reads it.
    std::ofstream(scriptFile) << script;
    // Gives each process at least one address. With more processes than addresses, a share could
    // be empty and last would wrap below zero.
    processes = std::min(processes, n);
    for (size_t p = 0; p < processes; ++p) {
        // Integer division spreads the remainder without gaps or overlaps: n = 10 over 4 processes
        // gives 0-1, 2-4, 5-6 and 7-9.
        const size_t first = n * p / processes;
        const size_t last = n * (p + 1) / processes - 1;
        Process process;
        process.countersFile = dir_ + "/counters-" + std::to_string(p) + ".json";
        std::vector<std::string> args = {"python3",     program,
                                         "--addresses", address(first) + "-" + address(last),
                                         "--script",    scriptFile,
                                         "--cert",      dir_ + "/range.pem",
                                         "--key",       dir_ + "/range.key",
                                         "--counters",  process.countersFile};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        if (!startOne(args, process)) {
            // The child that failed has already been reaped by startOne and is not in the list, so
            // this ends only the earlier ones.
            stop();
            return false;
        }
        processes_.push_back(process);
    }
    return true;
}

bool FakeFleet::startOne(const std::vector<std::string>& args, Process& process) {
    int out[2];
    // Close-on-exec keeps both pipe ends out of the new program; the dup2 copy on descriptor 1
    // does not inherit the flag and stays open as its standard output.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return false;
    }
    // execvp wants writable char pointers, so argv points into this copy. It is built before the
    // fork, leaving the child nothing to allocate.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& arg : copy) {
        argv.push_back(&arg[0]);
    }
    argv.push_back(nullptr);
    process.pid = ::fork();
    if (process.pid == 0) {
        ::dup2(out[1], 1);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // READY may arrive split over several reads, so the whole text is searched each time. A failed
    // fork skips the loop, as pid is then negative.
    while (process.pid > 0 && seen.find("READY") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd p = {out[0], POLLIN, 0};
        // The short timeout lets the loop check its deadline while the child is silent.
        if (::poll(&p, 1, 100) > 0) {
            char buffer[256];
            const ssize_t got = ::read(out[0], buffer, sizeof buffer);
            // The parent has closed its write end, so a child that dies early shows up as end of
            // file here instead of using up the 60 seconds.
            if (got <= 0) {
                break;
            }
            seen.append(buffer, static_cast<size_t>(got));
        }
    }
    ::close(out[0]);
    if (seen.find("READY") == std::string::npos) {
        if (process.pid > 0) {
            ::kill(process.pid, SIGTERM);
            ::waitpid(process.pid, nullptr, 0);
        }
        return false;
    }
    return true;
}

void FakeFleet::stop() {
    // All are signalled before the first wait, so they shut down side by side rather than one
    // after another.
    for (Process& process : processes_) {
        ::kill(process.pid, SIGTERM);
    }
    for (Process& process : processes_) {
        ::waitpid(process.pid, nullptr, 0);
    }
    processes_.clear();
}

FakeFleet::Counters FakeFleet::counters() {
    Counters counters;
    std::vector<FileStamp> before;
    for (const Process& process : processes_) {
        // The stamp must be taken before the signal; otherwise a fast child could replace its file
        // first, and the wait below would see no change until its deadline.
        before.push_back(stampOf(process.countersFile));
        ::kill(process.pid, SIGUSR1);
    }
    counters.read = !processes_.empty();
    for (size_t p = 0; p < processes_.size(); ++p) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!(stampOf(processes_[p].countersFile) != before[p]) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // readCounters stands first so that it runs even after an earlier failure: the other
        // processes' figures are still merged, while read stays false.
        counters.read = readCounters(processes_[p].countersFile, counters) && counters.read;
    }
    return counters;
}
