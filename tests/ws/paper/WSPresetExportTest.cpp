// Paper-preset export against the fake printer: the export POST, the polls of
// the location it answers, the result each printer answer gives, a location
// on another origin, a second export while one runs, and a stop while the
// worker polls.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/paper/WSPresetRetrieval.h"
#include "ws/support/WsTestSupport.h"

using WebServiceHost::qmowsSession;
using WebServiceHost::WSPresetRetrieval;

namespace {

const char* const kExportRoute = "POST /QMOWebServices/TL/Paper/ExportPaperPreset";

// Carries results from the export's worker to the test thread: the callback appends under the
// mutex and wakes the waiter in result(). Results are kept in order of arrival and never removed,
// so one subscriber can serve several exports and be asked for the first or second result at any
// time.
class WaitingSubscriber : public IPaperListStatus::IExportResultSubscriber {
public:
    void onExportResult(const std::string& preset, IPaperListStatus::ExportResult result) override {
        std::lock_guard<std::mutex> guard(mutex_);
        // Stored as result and then preset, the reverse of the parameters, which is the order the
        // tests compare with make_pair.
        results_.emplace_back(result, preset);
        changed_.notify_all();
    }
    // The n-th result (from 1), waiting up to 10 s; {-1, ""} when none came.
    std::pair<int, std::string> result(size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate is tested before the first wait as well, so a result that arrived before
        // this call is not missed, and a wake-up without a result does not end the wait.
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return results_.size() >= n; });
        return results_.size() >= n ? results_[n - 1] : std::make_pair(-1, std::string());
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<int, std::string>> results_;
};

// The location is pasted into the JSON unescaped. The default content type is the one the export
// accepts; the "not text/xml" row passes another.
std::string exportStep(int status, const std::string& location, const std::string& contentType = "text/xml") {
    return "{\"status\": " + std::to_string(status) + ", \"content_type\": \"" + contentType +
           "\", \"body\": \"\", \"headers\": {\"Location\": \"" + location + "\"}}";
}

class PresetExportTest : public FakePrinterTest {
protected:
    // Counts the polls: the export itself is a POST, and /X/p is the only GET route these tests
    // script.
    size_t gets() const {
        size_t n = 0;
        for (const auto& request : printer_.requests()) {
            n += request.method == "GET";
        }
        return n;
    }
};

TEST_F(PresetExportTest, EachPrinterAnswerGivesItsResult) {
    struct Case {
        const char* name;
        std::string post;
        std::string get;  // the GET route's steps
        // As the rows and the later tests use them: 0 busy, 1 failure, 3 empty preset, 4 refused
        // reply or location, 5 success, 6 refused download.
        int result;
        std::string preset;
        size_t gets;
    };
    // Built once, before any printer is started, so the address has to stay the same through all
    // the restarts below.
    const std::string origin = "https://" + address();
    // Port 443 is the default for https, so a location naming it is still the same origin, while
    // 8443 is another one. Rows that expect no GETs check that a refused reply or location is
    // never asked for. "never ready" scripts a single 204 and expects three GETs, the limit given
    // to the export object as its last argument, so the last step of a route is repeated.
    const std::vector<Case> cases = {
        {"ready after one poll", exportStep(204, "/X/p"),
         R"({"status": 204, "body": ""}, {"status": 200, "body": "PRESET"})", 5, "PRESET", 2},
        {"same-origin URL", exportStep(204, origin + ":443/X/p"), R"({"status": 200, "body": "P2"})", 5, "P2",
         1},
        {"same-origin URL from the printer", exportStep(204, "https://{{address}}/X/p"),
         R"({"status": 200, "body": "P3"})", 5, "P3", 1},
        {"empty preset", exportStep(204, "/X/p"), R"({"status": 200, "body": ""})", 3, "", 1},
        {"refused download", exportStep(204, "/X/p"), R"({"status": 500, "body": "no"})", 6, "", 1},
        {"never ready", exportStep(204, "/X/p"), R"({"status": 204, "body": ""})", 1, "", 3},
        {"POST answered 200", exportStep(200, "/X/p"), R"({"status": 200, "body": "P"})", 1, "", 0},
        {"not text/xml", exportStep(204, "/X/p", "application/json"), R"({"status": 200, "body": "P"})", 4,
         "", 0},
        {"another host", exportStep(204, "https://127.0.0.254/X/p"), R"({"status": 200, "body": "P"})", 4, "",
         0},
        {"another port", exportStep(204, origin + ":8443/X/p"), R"({"status": 200, "body": "P"})", 4, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a script of its own and a GET count that starts from zero.
        printer_.stop();
        startPrinter(script(route(kExportRoute, c.post) + ",\"GET /X/p\": [" + c.get + "]"));
        qmowsSession session(address(), 2000000, 8080);
        // Declared after the session it points to, so that it is destroyed before it.
        WSPresetRetrieval presets(&session, 10, 3);
        auto subscriber = std::make_shared<WaitingSubscriber>();
        ASSERT_TRUE(presets.exportPaperPreset("Paper-1", subscriber));
        EXPECT_EQ(subscriber->result(1), std::make_pair(c.result, c.preset));
        // The result is delivered by the worker, which may still be finishing. Joining it first
        // makes the idle flag and the GET count final.
        presets.join();
        EXPECT_FALSE(presets.isBusy());
        EXPECT_EQ(gets(), c.gets);
    }
}

TEST_F(PresetExportTest, ASecondExportWhileOneRunsGetsBusyAtOnce) {
    // The delay of 0.3 s keeps export A running while B is asked for.
    startPrinter(script(route(kExportRoute, exportStep(204, "/X/p")) + "," +
                        route("GET /X/p", R"({"status": 200, "body": "P", "delay": 0.3})")));
    qmowsSession session(address(), 2000000, 8080);
    WSPresetRetrieval presets(&session, 10, 3);
    auto first = std::make_shared<WaitingSubscriber>();
    auto second = std::make_shared<WaitingSubscriber>();
    ASSERT_TRUE(presets.exportPaperPreset("A", first));
    // The refusal is told twice: by the return value and by a result of 0 to the subscriber.
    EXPECT_FALSE(presets.exportPaperPreset("B", second));
    EXPECT_EQ(second->result(1), std::make_pair(0, std::string()));
    EXPECT_EQ(first->result(1), std::make_pair(5, std::string("P")));
    presets.join();
    EXPECT_EQ(first.use_count(), 1) << "the worker dropped its subscriber";
    // Idle again: the next export runs.
    ASSERT_TRUE(presets.exportPaperPreset("C", second));
    // The busy answer was this subscriber's first result, so the preset is its second.
    EXPECT_EQ(second->result(2), std::make_pair(5, std::string("P")));
}

// The stop lands while a poll is in flight.
TEST_F(PresetExportTest, StopWhilePollingEndsWithFailure) {
    startPrinter(script(route(kExportRoute, exportStep(204, "/X/p")) + "," +
                        route("GET /X/p", R"({"status": 204, "body": "", "delay": 0.3})")));
    qmowsSession session(address(), 2000000, 8080);
    // With 1000 polls allowed and 0.3 s for each answer, the export would run for some 300 s. Only
    // the stop can end it in time.
    WSPresetRetrieval presets(&session, 100, 1000);
    auto subscriber = std::make_shared<WaitingSubscriber>();
    ASSERT_TRUE(presets.exportPaperPreset("A", subscriber));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits until the printer has seen a GET, so the stop cannot come before the polling. The
    // deadline keeps a broken export from hanging the test.
    while (gets() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    session.stop();
    EXPECT_EQ(subscriber->result(1).first, 1);
    presets.join();
    // Far below the 1000 polls allowed, so the polling really ended early.
    EXPECT_LT(gets(), 10u);
}

// A subscriber that exports again from the worker and then destroys nothing:
// the worker must not wait for itself.
class ReexportingSubscriber : public IPaperListStatus::IExportResultSubscriber,
                              public std::enable_shared_from_this<ReexportingSubscriber> {
public:
    explicit ReexportingSubscriber(WSPresetRetrieval& presets) : presets_(presets) {}
    void onExportResult(const std::string&, IPaperListStatus::ExportResult result) override {
        results.push_back(result);
        // Only the first result starts another export. The second call is answered with busy,
        // which comes back to this method; without the check each busy answer would ask again. The
        // results are therefore 5 for the preset and then 0.
        if (results.size() == 1) {
            // shared_from_this() needs the object to be held by a shared_ptr already, as
            // make_shared in the test provides.
            presets_.exportPaperPreset("again", shared_from_this());
            presets_.join();
        }
    }
    // Has no lock: it is written by the worker, so the test reads it only after join().
    std::vector<int> results;

private:
    WSPresetRetrieval& presets_;
};

TEST_F(PresetExportTest, ASubscriberMayExportAgainFromTheWorker) {
    startPrinter(script(route(kExportRoute, exportStep(204, "/X/p")) + "," +
                        route("GET /X/p", R"({"status": 200, "body": "P"})")));
    qmowsSession session(address(), 2000000, 8080);
    WSPresetRetrieval presets(&session, 10, 3);
    auto subscriber = std::make_shared<ReexportingSubscriber>(presets);
    ASSERT_TRUE(presets.exportPaperPreset("A", subscriber));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The bounded wait covers both callbacks, since the export counts as busy until its worker is
    // through.
    while (presets.isBusy() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    presets.join();
    EXPECT_EQ(subscriber->results, (std::vector<int>{5, 0}));
}

// A subscriber that destroys the export object from its worker, as a client
// may disconnect the printer from the callback.
class DestroyingSubscriber : public IPaperListStatus::IExportResultSubscriber {
public:
    void onExportResult(const std::string&, IPaperListStatus::ExportResult result) override {
        // Runs on the worker of the very object it deletes, so the destructor must not wait for
        // that thread.
        delete presets;
        presets = nullptr;
        // Set last, so that a test woken by the future knows the deletion has returned.
        done.set_value(result);
    }
    // Owning pointer: the test fills it with new, and the callback deletes it and clears it.
    WSPresetRetrieval* presets = nullptr;
    std::promise<int> done;
};

TEST_F(PresetExportTest, ASubscriberMayDestroyTheExportFromTheWorker) {
    startPrinter(script(route(kExportRoute, exportStep(204, "/X/p")) + "," +
                        route("GET /X/p", R"({"status": 200, "body": "P"})")));
    qmowsSession session(address(), 2000000, 8080);
    auto subscriber = std::make_shared<DestroyingSubscriber>();
    subscriber->presets = new WSPresetRetrieval(&session, 10, 3);
    std::future<int> result = subscriber->done.get_future();
    // The test does not touch the pointer after this call, because the worker may already have
    // deleted the object.
    ASSERT_TRUE(subscriber->presets->exportPaperPreset("A", subscriber));
    // Asserted first, since get() would otherwise block for as long as no result came.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(result.get(), 5);
    // The detached worker ends on its own; give it the moment it needs.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

}  // namespace
