/*
 * Reads resource figures of the running process from getrusage, mallinfo2 and /proc/self. read()
 * fills one snapshot through the two helpers, and threadStacks() separately scans the memory map
 * for regions shaped like thread stacks. No state is kept between calls, and a /proc file that
 * cannot be opened yields zeros rather than an error.
 */
#include "bench/scale/ProcessFigures.h"

#include <dirent.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// A "Name:   value" line of /proc/self/status.
uint64_t statusValue(const std::string& name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // The colon check stops a name from matching a longer one that begins with it.
        if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() &&
            line[name.size()] == ':') {
            // stoull skips the blanks and stops at the unit, so "VmRSS:   5120 kB" gives 5120; the
            // caller converts kB to bytes.
            return std::stoull(line.substr(name.size() + 1));
        }
    }
    return 0;
}

size_t openDescriptors() {
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) {
        return 0;
    }
    size_t n = 0;
    while (const dirent* entry = ::readdir(dir)) {
        n += entry->d_name[0] != '.';
    }
    ::closedir(dir);
    // The listing's own descriptor.
    return n > 0 ? n - 1 : 0;
}

}  // namespace

ProcessFigures ProcessFigures::read() {
    ProcessFigures f;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    f.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    f.voluntarySwitches = static_cast<uint64_t>(usage.ru_nvcsw);
    f.contextSwitches = static_cast<uint64_t>(usage.ru_nvcsw + usage.ru_nivcsw);
    const struct mallinfo2 heap = ::mallinfo2();
    f.heapBytes = heap.uordblks + heap.hblkhd;
    f.rssBytes = statusValue("VmRSS") * 1024;
    f.threads = statusValue("Threads");
    f.descriptors = openDescriptors();
    return f;
}

ProcessFigures::Stacks ProcessFigures::threadStacks() {
    rlimit stack{};
    ::getrlimit(RLIMIT_STACK, &stack);
    // glibc gives a thread the soft stack limit (2 MiB when unlimited).
    const uint64_t stackKb = (stack.rlim_cur == RLIM_INFINITY ? 2u << 20 : stack.rlim_cur) / 1024;
    const uint64_t pageKb = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)) / 1024;
    Stacks stacks;
    std::ifstream in("/proc/self/smaps");
    std::string line;
    bool candidate = false;
    while (std::getline(in, line)) {
        const size_t dash = line.find('-');
        if (dash != std::string::npos && dash > 0 && line.find(' ') > dash) {
            // A mapping's header: "start-end perms offset dev inode [path]".
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode, path;
            fields >> range >> perms >> offset >> device >> inode >> path;
            // A path rules out files, [heap] and [stack]; "rw" rules out guard pages.
            candidate = path.empty() && perms.compare(0, 2, "rw") == 0;
            continue;
        }
        if (!candidate) {
            continue;
        }
        if (line.compare(0, 5, "Size:") == 0) {
            // The guard page below a stack is a mapping of its own.
            const uint64_t kb = std::stoull(line.substr(5));
            // With an 8 MiB limit and 4 KiB pages this accepts 8192 or 8188 kB.
            candidate = kb == stackKb || kb == stackKb - pageKb;
        } else if (line.compare(0, 4, "Rss:") == 0) {
            stacks.residentBytes += std::stoull(line.substr(4)) * 1024;
            ++stacks.count;
            // Each mapping counts once; the next header decides afresh.
            candidate = false;
        }
    }
    return stacks;
}
