// The REST client's message output. The client and its transport do not write
// through the core log: each message is one line on the process's standard
// error stream, followed by a flush. A test (or an embedding application) can
// replace the sink process-wide.
//
// Messages never carry a password, a token, an Authorization header or a
// token reply; callers pass only URLs, codes and fixed texts.
//
// Threads: any thread. One process-wide mutex serialises the messages and the
// replacement of the sink; the sink is called under it.
#ifndef ZVTL_RLX_RLXMESSAGES_H
#define ZVTL_RLX_RLXMESSAGES_H

#include <functional>
#include <string>

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

class RlxMessages {
public:
    using Sink = std::function<void(const std::string& line)>;

    // Writes one message (without its line end).
    static void write(const std::string& message);
    // Replaces the sink; an empty sink restores standard error.
    static void setSink(Sink sink);
};

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn

#endif
