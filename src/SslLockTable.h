// The table of mutexes that the library offers OpenSSL for its locks: one per
// lock that OpenSSL reports, in memory of OpenSSL's own allocator. OpenSSL 3
// locks itself and ignores lock callbacks, so the table is only built and
// freed with the library's start and stop.
//
// Threads: created and destroyed under the library's initialisation mutex.
#ifndef ZVTL_SRC_SSLLOCKTABLE_H
#define ZVTL_SRC_SSLLOCKTABLE_H

#include <cstddef>
#include <memory>
#include <mutex>

class SslLockTable {
public:
    // CRYPTO_num_locks() mutexes; null when the allocation fails.
    static std::unique_ptr<SslLockTable> create();
    // How many tables this process has made.
    static unsigned tablesMade();

    ~SslLockTable();
    SslLockTable(const SslLockTable&) = delete;
    SslLockTable& operator=(const SslLockTable&) = delete;

    size_t size() const { return count_; }

private:
    SslLockTable(std::mutex* locks, size_t count) : locks_(locks), count_(count) {}

    std::mutex* locks_;
    size_t count_;
};

#endif
