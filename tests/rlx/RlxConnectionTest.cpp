// The connection status, its listeners, cancelling and the refusal to send
// credentials over plain HTTP.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RlxTestSupport.h"

namespace rlxtest {
namespace {

using Status = RlxClient::ConnectionStatus;

// Keeps the status and the calling thread of every change, so a test can check how often it was
// told, with what, and from where. The client calls in from another thread while the test reads,
// so both sides take the mutex.
class RecordingListener : public RlxClient::IConnectionStatusListener {
public:
    void onConnectionStatusChange(RlxClient::ConnectionStatus status) override {
        std::lock_guard<std::mutex> guard(mutex_);
        calls_.push_back({status, std::this_thread::get_id()});
    }
    struct Call {
        Status status;
        std::thread::id thread;
    };
    // Returns a copy made under the lock; a reference would let the test read the vector while a
    // late notification grows it.
    std::vector<Call> calls() {
        std::lock_guard<std::mutex> guard(mutex_);
        return calls_;
    }

private:
    std::mutex mutex_;
    std::vector<Call> calls_;
};

// Counts the live control blocks of the listeners made with it: a weak
// reference keeps its block alive, so a dropped reference shows as one
// block less.
struct BlockCount {
    std::atomic<int> live{0};
};
// What std::allocate_shared needs of an allocator: the library rebinds it to its control-block
// type through the converting constructor, and the copies all point at one BlockCount. That
// counter is not owned and must outlive the last block.
template <typename T>
struct CountingAllocator {
    using value_type = T;
    explicit CountingAllocator(BlockCount* c) : count(c) {}
    template <typename U>
    CountingAllocator(const CountingAllocator<U>& other) : count(other.count) {}
    T* allocate(size_t n) {
        // Goes up by one per block whatever n is, so live counts allocations and not elements.
        ++count->live;
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) {
        --count->live;
        std::allocator<T>().deallocate(p, n);
    }
    template <typename U>
    bool operator==(const CountingAllocator<U>& other) const {
        // Equal allocators may free each other's blocks; sharing the counter is enough for that
        // here, since the memory itself comes from std::allocator.
        return count == other.count;
    }
    template <typename U>
    bool operator!=(const CountingAllocator<U>& other) const {
        return count != other.count;
    }
    BlockCount* count;
};

class RlxConnectionTest : public FakeRestTest {};

TEST_F(RlxConnectionTest, ListenersHearEachChangeOnce) {
    startRest("");
    auto client = makeClient();
    auto first = std::make_shared<RecordingListener>();
    auto second = std::make_shared<RecordingListener>();
    auto released = std::make_shared<RecordingListener>();
    std::weak_ptr<RecordingListener> releasedWeak = released;
    client->addConnectionStatusListener(first);
    client->addConnectionStatusListener(released);
    client->addConnectionStatusListener(second);
    // From here on only a strong reference inside the client could keep this listener alive. The
    // expiry check after connect() shows that the client holds none, and that notifying the others
    // left none behind.
    released.reset();
    EXPECT_EQ(client->getConnectionStatus(), Status::NotConnected);

    EXPECT_EQ(client->connect().get(), Status::Connected);
    for (auto* listener : {first.get(), second.get()}) {
        const auto calls = listener->calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].status, Status::Connected);
        // Listeners are called on a thread other than the one that called connect(), so an
        // implementation has to do its own locking.
        EXPECT_NE(calls[0].thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(releasedWeak.expired());

    // The same outcome again changes nothing.
    EXPECT_EQ(client->connect().get(), Status::Connected);
    EXPECT_EQ(first->calls().size(), 1u);

    // With the printer gone the next connect() fails and the status really changes, so the count
    // of calls goes from 1 to 2.
    printer_.stop();
    EXPECT_EQ(client->connect().get(), Status::NotConnected);
    for (auto* listener : {first.get(), second.get()}) {
        const auto calls = listener->calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1].status, Status::NotConnected);
    }
}

TEST_F(RlxConnectionTest, ExpiredListenersAreDropped) {
    // Declared before the client because locals are destroyed in reverse order: the client still
    // refers to one block at the end, and freeing it writes to this counter.
    BlockCount blocks;
    RlxClientPrinter client(settings());
    for (int i = 0; i < 10; ++i) {
        auto listener =
            std::allocate_shared<RecordingListener>(CountingAllocator<RecordingListener>(&blocks));
        client.addConnectionStatusListener(listener);
    }
    // Adding a listener drops the expired ones. After the tenth add the nine earlier blocks are
    // gone; the tenth listener died at the end of its pass, but nothing was added after it, so its
    // block remains.
    EXPECT_EQ(blocks.live.load(), 1);
}

TEST_F(RlxConnectionTest, CancelEndsAStalledTransferAndEveryLaterOne) {
    startRest(R"("open": ["/rlx/servicesDiscovery", "/t/stall"],
                 "routes": {"GET /t/stall": [{"body": "0123456789", "stall_after": 2}]})");
    auto client = makeClient(0);
    std::string body;
    ProtocolRequest request(baseUrl() + "/t/stall", &body, 0);
    // The lambda refers to client and request, and request points at body. The future is declared
    // after them and waits in its destructor, so they outlive the task even when an ASSERT leaves
    // the test early.
    auto result = std::async(std::launch::async, [&] { return client->get(request); });
    ASSERT_TRUE(eventuallyRequested("/t/stall"));
    // The fake has seen the request, but the reply may not have reached its stall yet; the pause
    // makes cancel() break a transfer that is already waiting for data.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto cancelled = std::chrono::steady_clock::now();
    EXPECT_TRUE(client->cancel());
    ASSERT_EQ(result.wait_for(std::chrono::milliseconds(1500)), std::future_status::ready);
    EXPECT_FALSE(result.get());
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::milliseconds(1500));
    EXPECT_TRUE(hasMessage("Error retrieving URL " + baseUrl() + "/t/stall, response = 42"));

    // Cancelling lasts: a later connect() gives up quickly and the fake's request count stays at
    // seen, so nothing was sent. A second cancel() returns false.
    const size_t seen = printer_.requests().size();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(client->connect().get(), Status::NotConnected);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
    EXPECT_EQ(printer_.requests().size(), seen);
    EXPECT_FALSE(client->cancel());
}

TEST_F(RlxConnectionTest, CredentialsNeverTravelOverPlainHttp) {
    startRest("");
    auto plain = settings();
    plain->secure = false;
    RlxClientPrinter client(std::move(plain));
    auto listener = std::make_shared<RecordingListener>();
    client.addConnectionStatusListener(listener);
    EXPECT_EQ(client.connect().get(), Status::NotConnected);
    // The status was NotConnected before and still is, so there is no change to report.
    EXPECT_TRUE(listener->calls().empty());
    EXPECT_EQ(messages(),
              std::vector<std::string>{
                  "RlxClientPrinter::connect. Credentials are sent over HTTPS only; not connecting to "
                  "http://" +
                  printer_.address() + ":" + std::to_string(kPort)});
    EXPECT_TRUE(printer_.requests().empty());
    // Failed handshakes are counted too, so the sum also rules out a TLS attempt that broke off
    // before any request.
    EXPECT_EQ(printer_.handshakes("ok") + printer_.handshakes("fail"), 0u);
}

// A task's future may outlive its maker: destruction waits for the task.
TEST_F(RlxConnectionTest, DestructionWaitsForRunningTasks) {
    startRest(R"("discovery": )" + oneLinkDiscovery("/rlx/r") +
              R"(, "open": ["/rlx/servicesDiscovery", "/rlx/r"],
                 "routes": {"GET /rlx/r": [{"body": "late", "delay": 0.3}]})");
    auto client = makeClient();
    ASSERT_EQ(client->connect().get(), Status::Connected);
    auto handler = client->getResourceHandler("svc.resource.r");
    ASSERT_NE(handler, nullptr);
    auto response = handler->get(nullptr);
    // The handler goes while the delayed reply is still due; the future must deliver it all the
    // same.
    handler.reset();
    EXPECT_EQ(response.get().body, "late");

    printer_.stop();
    startRest(
        R"("routes": {"GET /rlx/servicesDiscovery": [{"file": "servicesDiscovery.json", "delay": 0.3}]})");
    auto status = client->connect();
    // Destroys the client while connect() still waits for the delayed discovery. Reading Connected
    // afterwards shows that the task ran to its end and was not cut short as cancel() would do.
    client.reset();
    EXPECT_EQ(status.get(), Status::Connected);
}

// New settings take effect at the next request; what was recorded stays.
TEST_F(RlxConnectionTest, NewSettingsKeepTheLinks) {
    startRest(R"("discovery": )" + oneLinkDiscovery("/rlx/r") +
              R"(, "open": ["/rlx/servicesDiscovery", "/rlx/r"], "routes": {"GET /rlx/r": [{"body": "r"}]})");
    auto client = makeClient();
    ASSERT_EQ(client->connect().get(), Status::Connected);
    auto moved = settings();
    // The recorded link still leads to the fake on kPort, so the handler's request succeeds, while
    // the next connect() uses kPort + 1 and fails. Neither the change of settings nor that failure
    // clears the recorded service.
    moved->port = kPort + 1;
    client->setPrinterSettings(std::move(moved));
    EXPECT_EQ(client->getConnectionStatus(), Status::Connected);
    auto handler = client->getResourceHandler("svc.resource.r");
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->get(nullptr).get().body, "r");
    EXPECT_EQ(client->connect().get(), Status::NotConnected);
    EXPECT_EQ(client->getDiscoveryResult()->serviceNames, std::vector<std::string>{"svc"});
}

}  // namespace
}  // namespace rlxtest
