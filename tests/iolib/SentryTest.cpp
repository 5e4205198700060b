#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "iolib/StreamFixtures.h"
#include "support/IolibLogCapture.h"
#include "support/NetworkNamespace.h"

namespace {

using iolib::ref;
using Clock = std::chrono::steady_clock;

// While one thread is inside a long send, the send side is refused to
// others, the receive side stays usable, and only a forced close gets in.
TEST(SentryTest, LongSendHoldsTheSendSideOnly) {
    ZVTL_REQUIRE_NETNS();
    NetworkNamespace ns("sn");
    ns.run([] {
        IolibLogCapture log;
        std::mutex mutex;
        std::condition_variable changed;
        bool finished = false;
        TcpServer server;
        // Greets, then never reads, so that a large send cannot complete.
        server.serve([&](int fd) {
            ::send(fd, "hello", 5, MSG_NOSIGNAL);
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait_for(lock, std::chrono::seconds(10), [&] { return finished; });
        });
        ref<iolib::stream> stream = streamTo(server.port());
        ASSERT_TRUE(stream);
        ASSERT_EQ(stream->open(kSecond), iolib::S_OK);

        // Tells when the sender has handed its first bytes to the socket: it
        // is then inside send, holding the send side.
        class FirstBytes : public std::streambuf {
        public:
            std::atomic<bool> seen{false};

        protected:
            std::streamsize xsputn(const char*, std::streamsize count) override {
                seen = true;
                return count;
            }
        };
        FirstBytes firstBytes;
        ASSERT_EQ(stream->dump(&firstBytes, nullptr), iolib::S_OK);

        const std::vector<char> payload(64u << 20, 'p');
        iolib::HRESULT sendResult = iolib::S_OK;
        Clock::time_point sendEnded;
        std::thread sender([&] {
            sendResult =
                stream->send(payload.data(), static_cast<uint32_t>(payload.size()), nullptr, 10 * kSecond);
            sendEnded = Clock::now();
        });
        const auto started = Clock::now();
        while (!firstBytes.seen && Clock::now() - started < std::chrono::seconds(5)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(firstBytes.seen) << "the sender never got going";

        EXPECT_EQ(stream->send("x", 1, nullptr, kSecond), iolib::E_ACCESSDENIED);
        EXPECT_TRUE(log.has("sentry is busy(send)")) << log.dump();

        char greeting[5] = {};
        uint32_t received = 0;
        EXPECT_EQ(stream->recv(greeting, sizeof(greeting), &received, kSecond), iolib::S_OK);
        EXPECT_EQ(std::string(greeting, received), "hello");

        EXPECT_EQ(stream->close(false, 0), iolib::E_ACCESSDENIED);
        EXPECT_TRUE(log.has("sentry is busy(close)")) << log.dump();
        EXPECT_EQ(stream->is_open(), iolib::S_OK);

        const auto closing = Clock::now();
        EXPECT_EQ(stream->close(true, 0), iolib::S_OK);
        // The send had let go of its side before the socket closed.
        EXPECT_EQ(stream->send("x", 1, nullptr, 0), iolib::E_UNEXPECTED);
        EXPECT_EQ(stream->is_open(), iolib::E_FAIL);
        sender.join();
        EXPECT_EQ(stream->dump(nullptr, nullptr), iolib::S_OK);
        EXPECT_EQ(sendResult, iolib::E_FAIL);
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(sendEnded - closing).count(), 2000)
            << "the forced close did not end the send";
        {
            std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        changed.notify_all();
    });
}

}  // namespace
