// Counts the live objects of a class that derives from LiveCount<itself>:
// the client layer's per-notification wrappers count themselves, so that a
// diagnostic (or a test) can tell that none outlives its notification.
//
// Threads: any thread; the count is atomic.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_LIVECOUNT_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_LIVECOUNT_H

#include <atomic>

namespace Tolvane {

template <class T>
class LiveCount {
public:
    static int live() { return count().load(); }

protected:
    LiveCount() { ++count(); }
    LiveCount(const LiveCount&) { ++count(); }
    ~LiveCount() { --count(); }

private:
    static std::atomic<int>& count() {
        static std::atomic<int> n{0};
        return n;
    }
};

}  // namespace Tolvane

#endif
