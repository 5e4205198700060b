// Ends what a test connected (a printer of the exports, a subscription) once:
// when the test calls now(), or else when the guard goes. Declared after the
// objects the connection calls (subscribers, units), it ends the connection
// before they go, also when a failed ASSERT returns early, so that no polling
// thread calls a subscriber that is gone.
//
//   JournalSubscriber subscriber;
//   ASSERT_TRUE(printerAbridgedCreate(address, timeout, handle, mask, &subscriber, &unit));
//   DisconnectGuard connected([&] { return printerAbridgedDisconnect(address, &subscriber); });
//   ...
//   EXPECT_TRUE(connected.now());
//
// Threads: the test's thread.
#ifndef ZVTL_TESTS_SUPPORT_DISCONNECTGUARD_H
#define ZVTL_TESTS_SUPPORT_DISCONNECTGUARD_H

#include <functional>
#include <utility>

class DisconnectGuard {
public:
    explicit DisconnectGuard(std::function<bool()> disconnect) : disconnect_(std::move(disconnect)) {}
    ~DisconnectGuard() { now(); }

    DisconnectGuard(const DisconnectGuard&) = delete;
    DisconnectGuard& operator=(const DisconnectGuard&) = delete;

    // Disconnects now; what the disconnect returned, false once it ran.
    bool now() {
        if (!disconnect_) {
            return false;
        }
        const std::function<bool()> disconnect = std::move(disconnect_);
        disconnect_ = nullptr;
        return disconnect();
    }

private:
    std::function<bool()> disconnect_;
};

#endif
