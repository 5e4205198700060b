// Keeps 1100 descriptors (copies of /dev/null) taken for a scope, so that
// every descriptor opened meanwhile gets a number that select's fd_set
// cannot hold. The soft RLIMIT_NOFILE is raised to the hard limit first, as
// a client with many printers does; it stays raised.
//
//   HighDescriptors filler;
//   ASSERT_TRUE(filler.enough());
//   ... sockets opened now are numbered 1100 and up ...
//
// open() lists the process's open descriptors (/proc/self/fd).
//
// Threads: made and destroyed on one thread; open from any thread.
#ifndef ZVTL_TESTS_SUPPORT_HIGHDESCRIPTORS_H
#define ZVTL_TESTS_SUPPORT_HIGHDESCRIPTORS_H

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <set>
#include <vector>

class HighDescriptors {
public:
    static constexpr size_t kCount = 1100;

    HighDescriptors() {
        raiseSoftLimit();
        const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (null < 0) {
            return;
        }
        fds_.push_back(null);
        while (fds_.size() < kCount) {
            const int fd = ::fcntl(null, F_DUPFD_CLOEXEC, 0);
            if (fd < 0) {
                break;
            }
            fds_.push_back(fd);
        }
    }
    ~HighDescriptors() {
        for (const int fd : fds_) {
            ::close(fd);
        }
    }
    HighDescriptors(const HighDescriptors&) = delete;
    HighDescriptors& operator=(const HighDescriptors&) = delete;

    // True when all are taken and the last one is above select's range.
    bool enough() const { return fds_.size() == kCount && fds_.back() >= 1024; }

    // The open descriptors but the one that reads the list.
    static std::set<int> open() {
        std::set<int> fds;
        if (DIR* dir = ::opendir("/proc/self/fd")) {
            while (struct dirent* e = ::readdir(dir)) {
                if (e->d_name[0] != '.') {
                    fds.insert(std::atoi(e->d_name));
                }
            }
            fds.erase(::dirfd(dir));
            ::closedir(dir);
        }
        return fds;
    }
    static size_t openCount() { return open().size(); }

private:
    static void raiseSoftLimit() {
        rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) {
            return;
        }
        limit.rlim_cur = limit.rlim_max;
        // An unlimited hard limit is more than the kernel allows a process.
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
            limit.rlim_cur = 4096;
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
    }

    std::vector<int> fds_;
};

#endif
