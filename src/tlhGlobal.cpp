#include "src/tlhGlobal.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>

#include "printer/core/CoreLog.h"
#include "src/SslLockTable.h"
#include "stdsoap2.h"

namespace {

// Constant-initialised: they exist before any export can run.
std::mutex initMutex;
bool initialised = false;                // guarded by initMutex
std::unique_ptr<SslLockTable> sslLocks;  // guarded by initMutex

// The assertion report, delivered at once so that the line reaches the
// callback installed at the time of the call.
void assertion(const std::string& message) {
    reportAssertionPlain(__FILE__, __LINE__, message);
    lockLog();
    flushLogRecords();
}

// 0, or gSOAP's out-of-memory code when the table cannot be allocated.
int setupSslThreads() {
    sslLocks = SslLockTable::create();
    return sslLocks != nullptr ? SOAP_OK : SOAP_EOM;
}

void cleanupSslThreads() {
    sslLocks.reset();
}

}  // namespace

bool initTlhGlobal() {
    std::lock_guard<std::mutex> guard(initMutex);
    if (initialised) {
        assertion("TLH already initialised. This method should be called only once!");
        return true;
    }
    bool result = true;
    const CURLcode code = curl_global_init(CURL_GLOBAL_ALL);
    if (code != CURLE_OK) {
        assertion("Could not configure curl. Response = " + std::to_string(static_cast<int>(code)) +
                  ", error = " + curl_easy_strerror(code));
        result = false;
    }
    if (setupSslThreads() == SOAP_OK) {
        soap_ssl_init();
    } else {
        assertion("Error trying to set up SSL threads for GSOAP.");
        result = false;
    }
    // Also after a failure: a later call reports "already initialised" and
    // terminateTlhGlobal cleans up what was set up.
    initialised = true;
    return result;
}

bool terminateTlhGlobal() {
    std::lock_guard<std::mutex> guard(initMutex);
    if (!initialised) {
        assertion("TLH is not initialised yet!");
        return false;
    }
    curl_global_cleanup();
    cleanupSslThreads();
    initialised = false;
    return true;
}

SslLockTableState sslLockTableState() {
    std::lock_guard<std::mutex> guard(initMutex);
    return SslLockTableState{sslLocks != nullptr, SslLockTable::tablesMade()};
}
