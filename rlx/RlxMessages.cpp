/*
 * Sends one text at a time to the installed sink or, when none is set, to standard error with a
 * newline and a flush.
 */
#include "rlx/RlxMessages.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

RlxMessages::Sink& currentSink() {
    static RlxMessages::Sink sink;
    return sink;
}

}  // namespace

void RlxMessages::write(const std::string& message) {
    // Held across the sink call as well, so a sink must not call write or setSink: the mutex is
    // not recursive.
    std::lock_guard<std::mutex> guard(sinkMutex());
    if (currentSink()) {
        currentSink()(message);
        return;
    }
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void RlxMessages::setSink(Sink sink) {
    std::lock_guard<std::mutex> guard(sinkMutex());
    currentSink() = std::move(sink);
}

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn
