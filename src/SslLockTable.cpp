/*
 * Builds a mutex array in raw OpenSSL memory. create constructs each mutex in place, so the
 * destructor has to undo both steps by hand.
 */
#include "src/SslLockTable.h"

#include <openssl/crypto.h>

#include <atomic>
#include <new>

namespace {
std::atomic<unsigned> tableCount{0};
}  // namespace

std::unique_ptr<SslLockTable> SslLockTable::create() {
    const int reported = CRYPTO_num_locks();
    // A zero or negative count gives an empty table, not a null one.
    const size_t count = reported > 0 ? static_cast<size_t>(reported) : 0;
    // One spare byte: a request of zero bytes would read as a failure.
    void* memory = OPENSSL_malloc(count * sizeof(std::mutex) + 1);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* locks = static_cast<std::mutex*>(memory);
    for (size_t i = 0; i < count; ++i) {
        new (&locks[i]) std::mutex();
    }
    tableCount.fetch_add(1);
    return std::unique_ptr<SslLockTable>(new SslLockTable(locks, count));
}

unsigned SslLockTable::tablesMade() {
    return tableCount.load();
}

SslLockTable::~SslLockTable() {
    // Mutexes end before their memory goes: OPENSSL_free runs no destructors.
    for (size_t i = 0; i < count_; ++i) {
        locks_[i].~mutex();
    }
    OPENSSL_free(locks_);
}
