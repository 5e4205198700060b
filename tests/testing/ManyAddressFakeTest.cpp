// The fake printers' many-address mode, seen from a verifying HTTPS client:
// one certificate for the whole range, route sequences and counters kept per
// address, timed routes that change together and staggered, the closing and
// the plain-HTTP scripts, and the REST fake's token state per address.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <time.h>

#include <memory>
#include <string>
#include <thread>

#include "support/Eventually.h"
#include "support/ManyAddressFake.h"

namespace {

struct Reply {
    long status = 0;  // 0: no reply (refused, failed verification, ...)
    std::string body;
};

// One client with its kept connections, as a printer's poller has them.
class Client {
public:
    Client(std::string caFile) : curl_(curl_easy_init(), curl_easy_cleanup), caFile_(std::move(caFile)) {}

    Reply get(const std::string& url, const std::string& bearer = "", const std::string& post = "") {
        CURL* c = curl_.get();
        curl_easy_reset(c);
        Reply reply;
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile_.c_str());
        curl_easy_setopt(c, CURLOPT_TIMEOUT, 5L);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Client::append);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply.body);
        std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
        if (!bearer.empty()) {
            headers.reset(curl_slist_append(nullptr, ("Authorization: Bearer " + bearer).c_str()));
            curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
        }
        if (!post.empty()) {
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, post.c_str());
        }
        if (curl_easy_perform(c) == CURLE_OK) {
            curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
        } else {
            reply.body.clear();
        }
        return reply;
    }

private:
    static size_t append(char* data, size_t size, size_t n, void* out) {
        static_cast<std::string*>(out)->append(data, size * n);
        return size * n;
    }

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl_;
    std::string caFile_;
};

std::string https(size_t i, const std::string& path) {
    return "https://" + ManyAddressFake::address(i) + path;
}

double monotonicNow() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

TEST(ManyAddressFakeTest, OneProcessServesTheRangeWithOneCertificateAndKeepsSequencesAndCountersPerAddress) {
    ManyAddressFake fake;
    ASSERT_TRUE(fake.start(250, 1,
                           R"({"routes": {"GET /seq": [{"body": "one"}, {"body": "two"}],
                                          "GET /{{address}}": [{"body": "x"}]}})"));
    Client first(fake.caFile());
    Client last(fake.caFile());
    EXPECT_EQ(first.get(https(0, "/seq")).body, "one");
    EXPECT_EQ(last.get(https(249, "/seq")).body, "one");
    EXPECT_EQ(first.get(https(0, "/seq")).body, "two");
    EXPECT_EQ(first.get(https(0, "/seq")).body, "two");
    EXPECT_EQ(last.get(https(249, "/missing")).status, 404);

    const ManyAddressFake::Counters counters = fake.counters();
    ASSERT_TRUE(counters.read);
    ASSERT_EQ(counters.addresses.size(), 250u);
    const auto& a = counters.addresses.at(ManyAddressFake::address(0));
    const auto& z = counters.addresses.at(ManyAddressFake::address(249));
    const auto& between = counters.addresses.at(ManyAddressFake::address(100));
    EXPECT_EQ(a.requests, 3);
    EXPECT_EQ(z.requests, 2);
    EXPECT_EQ(between.requests, 0);
    // Kept connections: one each, one full handshake each, still open.
    EXPECT_EQ(a.connections, 1);
    EXPECT_EQ(a.fullHandshakes, 1);
    EXPECT_EQ(a.openConnections, 1);
    EXPECT_EQ(z.connections, 1);
    EXPECT_EQ(between.connections, 0);
    EXPECT_GT(counters.serviceMaxMs, 0.0);
    EXPECT_TRUE(a.changes.empty());
}

// An address outside the certificate's list fails verification, and one the
// process does not serve refuses the connection.
TEST(ManyAddressFakeTest, TheCertificateNamesOnlyTheRangeAndOnlyTheRangeListens) {
    ManyAddressFake fake;
    ASSERT_TRUE(fake.start(4, 2, R"({"routes": {"GET /": [{"body": "ok"}]}})"));
    Client client(fake.caFile());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(client.get(https(i, "/")).body, "ok") << i;
    }
    EXPECT_EQ(client.get(https(4, "/")).status, 0);
    const ManyAddressFake::Counters counters = fake.counters();
    ASSERT_TRUE(counters.read);
    EXPECT_EQ(counters.addresses.size(), 4u);
}

TEST(ManyAddressFakeTest, ConnectionsAreKeptOrClosedAsTheScriptSaysAndTheFakeSeesTheClientClose) {
    struct Case {
        const char* connection;
        int connections;  // for three requests of one client
        int openAfter;    // while the client lives
    };
    for (const Case& c : {Case{"keep-alive", 1, 1}, Case{"close", 3, 0}}) {
        SCOPED_TRACE(c.connection);
        ManyAddressFake fake;
        ASSERT_TRUE(fake.start(2, 1,
                               std::string(R"({"connection": ")") + c.connection +
                                   R"(", "routes": {"GET /": [{"body": "ok"}]}})"));
        auto client = std::make_unique<Client>(fake.caFile());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(client->get(https(1, "/")).body, "ok");
        }
        ManyAddressFake::AddressCounters counters = fake.counters().addresses[ManyAddressFake::address(1)];
        EXPECT_EQ(counters.requests, 3);
        EXPECT_EQ(counters.connections, c.connections);
        EXPECT_EQ(counters.fullHandshakes + counters.resumedHandshakes, c.connections);
        EXPECT_EQ(counters.openConnections, c.openAfter);
        client.reset();
        EXPECT_TRUE(eventually([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return fake.counters().addresses[ManyAddressFake::address(1)].openConnections == 0;
        }));
    }
}

// Timed routes: an address's routes change together, each address a share
// of the period after the one before, and every change is scheduled and
// served on the monotonic clock.
TEST(ManyAddressFakeTest, TimedRoutesChangeTogetherStaggeredByAddress) {
    ManyAddressFake fake;
    // Long enough that the first reads come before the first change even on
    // a loaded machine.
    const double every = 8.0;
    const std::string e = std::to_string(every);
    const double started = monotonicNow();
    ASSERT_TRUE(fake.start(
        4, 1,
        R"({"routes": {"GET /d": [{"body": "a", "every": )" + e + R"(}, {"body": "b", "every": )" + e +
            R"(}], "GET /s": [{"body": "x", "every": )" + e + R"(}, {"body": "y", "every": )" + e + "}]}}"));
    Client client(fake.caFile());
    // Address 3 changes last: 3/4 of a period after address 0.
    EXPECT_EQ(client.get(https(3, "/d")).body, "a");
    EXPECT_EQ(client.get(https(3, "/s")).body, "x");
    ASSERT_TRUE(eventually(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return client.get(https(3, "/d")).body == "b";
        },
        std::chrono::seconds(60)));
    EXPECT_EQ(client.get(https(3, "/s")).body, "y");
    const double served = monotonicNow();

    const ManyAddressFake::Counters counters = fake.counters();
    ASSERT_TRUE(counters.read);
    const auto& changes0 = counters.addresses.at(ManyAddressFake::address(0)).changes;
    const auto& changes3 = counters.addresses.at(ManyAddressFake::address(3)).changes;
    ASSERT_FALSE(changes0.empty());
    ASSERT_FALSE(changes3.empty());
    EXPECT_NEAR(changes3[0].scheduled - changes0[0].scheduled, every * 3 / 4, 1e-6);
    EXPECT_GT(changes0[0].scheduled, started);
    EXPECT_FALSE(changes0[0].served.has_value());  // never asked
    ASSERT_TRUE(changes3[0].served.has_value());
    EXPECT_GE(*changes3[0].served, changes3[0].scheduled);
    EXPECT_LE(*changes3[0].served, served);
    for (size_t k = 1; k < changes3.size(); ++k) {
        EXPECT_NEAR(changes3[k].scheduled - changes3[k - 1].scheduled, every, 1e-6);
    }
}

// The odd addresses play their own script: no HTTPS, plain HTTP on 8080.
TEST(ManyAddressFakeTest, TheOddAddressesPlayTheirOwnScript) {
    ManyAddressFake fake;
    ASSERT_TRUE(fake.start(4, 1, R"({"routes": {"GET /": [{"body": "even"}]}})",
                           R"({"https": "off", "http": "on", "routes": {"GET /": [{"body": "odd"}]}})"));
    Client client(fake.caFile());
    // 127.1.0.1 (index 0) is odd, 127.1.0.2 even.
    EXPECT_EQ(client.get(https(0, "/")).status, 0);
    EXPECT_EQ(client.get("http://" + ManyAddressFake::address(0) + ":8080/").body, "odd");
    EXPECT_EQ(client.get(https(1, "/")).body, "even");
    EXPECT_EQ(client.get("http://" + ManyAddressFake::address(1) + ":8080/").status, 0);
}

// The REST fake: every address issues its own tokens and accepts only them.
TEST(ManyAddressFakeTest, TheRestFakeKeepsItsTokensPerAddress) {
    ManyAddressFake fake;
    const std::string rest =
        (std::filesystem::path(ZVTL_SOURCE_DIR) / "testing" / "fakerest" / "fakerest.py").string();
    ASSERT_TRUE(
        fake.start(2, 1, R"({"routes": {"GET /rlx/x": [{"body": "{}"}]}})", "", {"--port", "443"}, rest));
    Client client(fake.caFile());
    const std::string grant = R"({"grant_type": "password", "username": "user", "password": "password"})";
    for (size_t i : {0, 1}) {
        SCOPED_TRACE(i);
        const Reply token = client.get(https(i, "/rlx/oauth2/v1/token"), "", grant);
        EXPECT_EQ(token.status, 200);
        EXPECT_NE(token.body.find("\"tok-1\""), std::string::npos) << token.body;
        EXPECT_EQ(client.get(https(i, "/rlx/x"), "tok-1").status, 200);
        EXPECT_EQ(client.get(https(i, "/rlx/x"), "tok-2").status, 401);
        EXPECT_EQ(client.get(https(i, "/rlx/servicesDiscovery")).status, 200);
    }
    EXPECT_EQ(fake.counters().addresses[ManyAddressFake::address(1)].requests, 4);
}

}  // namespace
