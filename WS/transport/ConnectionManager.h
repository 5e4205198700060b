// The contexts of one web-service session that have a request in flight, so
// that a stopping session can wake their waits and then wait (at most 5000 ms)
// for their requests to end.
//
// Threads: add/remove run on the requests' threads (updater, client and
// worker threads); closePipeDescriptors and wait on the stopping thread.
// mutex_ guards pending_; the condition is signalled when pending_ empties.
// A holder's lock may be held while this lock is taken, never the reverse.
#ifndef ZVTL_WS_CONNECTIONMANAGER_H
#define ZVTL_WS_CONNECTIONMANAGER_H

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class SoapSession;

class ConnectionManager {
public:
    explicit ConnectionManager(std::string printerAddress);

    void add(SoapSession* session);
    void remove(SoapSession* session);
    // Wakes every listed context; the entries stay until their owners remove them.
    void closePipeDescriptors();
    void wait();

    size_t pendingCount();

private:
    const int waitLimitMs_;
    std::mutex mutex_;
    std::vector<SoapSession*> pending_;
    std::condition_variable emptied_;
    const std::string printerAddress_;
};

#endif
