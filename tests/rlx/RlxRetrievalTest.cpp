// The REST back-end against the fake REST printer: which resources each tree
// selection reads, in which order and on which port, what a poll writes into
// the model and whom it notifies, the printer's top-level status, and stop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "printer/root/Printer.h"
#include "printer/status/IDeviceStatus.h"
#include "rlx/RlxModelSupport.h"
#include "rlx/RlxRetrieval.h"
#include "rlx/RlxTestSupport.h"
#include "support/FinishesWithin.h"
#include "support/LogCapture.h"
#include "support/StatusRecorder.h"

namespace {

using namespace rlxtest::paths;
using rlxtest::core;
using rlxtest::routes;
using Tolvane::RlxRetrieval;

// Runs a real RlxRetrieval against the fake REST printer of the base fixture and checks both ends:
// the requests the fake received, and the contents and notifications of the printer model. A test
// scripts the replies with startRest(routes(...)), builds the retrieval and its model with make(),
// calls start(), and then makes each poll itself by calling update(), with true for the first. The
// model is built with a pointer to the retrieval and with its getters, so it must be destroyed
// first. A route's replies are used up one per authorised request, which ties a scripted step to a
// certain poll.
class RlxRetrievalTest : public rlxtest::FakeRestTest {
protected:
    // Aims at the fake's TLS port with the fixture's credentials. The mask selects which trees are
    // read; tests change single fields of the copy they get back before they pass it to make().
    ConnectionSettings settings(uint64_t resourceMask = RLX_RESOURCE_ALL) const {
        ConnectionSettings s(printer_.address());
        s.securePort = rlxtest::kPort;
        s.timeout = 5000000;
        s.resourceMask = resourceMask;
        s.user = user_;
        s.password = password_;
        return s;
    }

    // A retrieval with a printer model handed to it.
    void make(const ConnectionSettings& s) {
        // The old model goes first because it was given a pointer to the old retrieval, which the
        // next line destroys. Tests that call make() repeatedly, with or without a printer
        // running, depend on this order.
        model_.reset();
        retrieval_ = std::make_unique<RlxRetrieval>(s);
        model_ = std::make_unique<Tolvane::Printer>("P", retrieval_.get(), retrieval_->getGetters());
    }
    void TearDown() override {
        // The same order as in make(), and both are gone before the base fixture takes down its
        // own part.
        model_.reset();
        retrieval_.reset();
        FakeRestTest::TearDown();
    }

    // The resource GETs the fake answered, in order.
    std::vector<std::string> resourceGets() const {
        std::vector<std::string> paths;
        for (const auto& r : printer_.requests()) {
            // The first request of a client is answered 401 for want of a
            // token; only the authorised ones take a step of their route.
            if (r.method == "GET" && r.header("Authorization").rfind("Bearer tok-", 0) == 0) {
                // rfind with position 0 is a prefix test. Requests without a token are left out,
                // so a path appears once for each answer its route gave and the list can be
                // compared with the polls exactly.
                paths.push_back(r.path);
            }
        }
        return paths;
    }
    int32_t topLevelStatus() {
        Tolvane::IDeviceStatus* status = model_.get();
        // The snapshot has to go back to the status object it came from, so the value is copied
        // out before it is deleted.
        Tolvane::IDeviceStatus::IStatusSnapshot* snapshot = status->getSnapshot();
        const int32_t value = snapshot->getStatusOverview()->getMostRelevantStatus().value;
        status->deleteSnapshot(snapshot);
        return value;
    }
    size_t slotCount() {
        std::vector<Tolvane::SlotImpl*> slots;
        model_->getSlots(slots);
        return slots.size();
    }
    size_t printheadCount() {
        std::vector<Tolvane::SlotPHImpl*> slots;
        model_->getSlotsPH(slots);
        return slots.size();
    }
    size_t inputCount() {
        std::vector<IMediaSystemStatus::IInputDevice*> devices;
        model_->getInputDevices(devices);
        return devices.size();
    }

    // Declared before model_ because members are destroyed in reverse order: even without
    // TearDown, the model would go before the retrieval it points to.
    std::unique_ptr<RlxRetrieval> retrieval_;
    std::unique_ptr<Tolvane::Printer> model_;
};

// Ten polls: every request opens its own connection, and only the first
// makes a full handshake; the others resume its session.
TEST_F(RlxRetrievalTest, TenPollsMakeOneFullHandshake) {
    startRest(routes());
    make(settings());
    ASSERT_TRUE(retrieval_->start());
    for (int poll = 0; poll < 10; ++poll) {
        // The argument is true for the first poll only, which is how update() learns that it is
        // the first update.
        ASSERT_TRUE(retrieval_->update(poll == 0)) << poll;
    }
    const size_t handshakes = printer_.handshakes("ok");
    // Ten polls of the six resources make 60 connections at least. Other requests, such as those
    // for the token, come on top, so the total is a lower bound while the split into one full and
    // the rest resumed is exact.
    EXPECT_GE(handshakes, 60u);
    EXPECT_EQ(printer_.handshakes("full"), 1u);
    EXPECT_EQ(printer_.handshakes("resumed"), handshakes - 1);
    // As many connections as handshakes: none carried a second handshake, and none was opened
    // without completing one.
    EXPECT_EQ(printer_.connections("open"), handshakes);
}

TEST_F(RlxRetrievalTest, EachTreeSelectionReadsItsResourcesInOrder) {
    struct Case {
        const char* name;
        uint64_t mask;
        // The paths one poll must request, in this order; the test expects the list twice, for two
        // polls.
        std::vector<std::string> perPoll;
        size_t slots, printheads, inputs;
        bool identified;
    };
    // Ink and printheads are separate selections that read the same two supplies documents, and
    // each fills only its own part of the model. With everything selected, that pair is still read
    // once per poll, so a poll makes six requests and not eight.
    const std::vector<Case> cases = {
        {"identification",
         RLX_RESOURCE_IDENTITY,
         {kIdentityPath, kConfigurationPath, kDefaultsPath},
         0,
         0,
         0,
         true},
        {"printheads", RLX_RESOURCE_PRINTHEADS, {kPublicPath, kPrivatePath}, 0, 2, 0, false},
        {"ink", RLX_RESOURCE_SUPPLIES, {kPublicPath, kPrivatePath}, 4, 0, 0, false},
        {"media", RLX_RESOURCE_MEDIA_CONFIGURATION, {kMediaPath}, 0, 0, 3, false},
        {"all",
         RLX_RESOURCE_ALL,
         {kIdentityPath, kConfigurationPath, kDefaultsPath, kPublicPath, kPrivatePath, kMediaPath},
         4,
         2,
         3,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startRest(routes());
        make(settings(c.mask));
        ASSERT_TRUE(retrieval_->start());
        EXPECT_TRUE(retrieval_->update(true));
        // The second poll must repeat the whole sequence; what the first one read is requested
        // again.
        EXPECT_TRUE(retrieval_->update(false));
        EXPECT_TRUE(retrieval_->isLastUpdateComplete());
        std::vector<std::string> expected = c.perPoll;
        expected.insert(expected.end(), c.perPoll.begin(), c.perPoll.end());
        EXPECT_EQ(resourceGets(), expected);
        EXPECT_EQ(slotCount(), c.slots);
        EXPECT_EQ(printheadCount(), c.printheads);
        EXPECT_EQ(inputCount(), c.inputs);
        // An unselected identification leaves the serial number empty instead of reporting an
        // error.
        EXPECT_EQ(model_->getSerialNumber(), c.identified ? "SG12A3B45C" : "");
        for (const auto& r : printer_.requests()) {
            // Covers the requests resourceGets() leaves out as well, such as those sent before
            // there is a token: nothing may go to a listener other than the TLS one.
            EXPECT_EQ(r.listener, "https");
        }
        // Each case starts the fake again with a new request list, so the running one has to stop
        // first.
        printer_.stop();
    }
}

TEST_F(RlxRetrievalTest, UnusableResourcesFailTheirTrees) {
    {
        LogCapture capture;
        ConnectionSettings s = settings();
        // The line about the zero timeout comes from building the retrieval and its model: nothing
        // is started or polled in this block.
        s.timeout = 0;
        make(s);
        EXPECT_EQ(capture.count(core(printer_.address(), "Time out is 0!!")), 1u);
    }
    make(settings());
    {
        // Before start: no handlers, nothing sent.
        LogCapture capture;
        EXPECT_FALSE(retrieval_->update(true));
        EXPECT_FALSE(retrieval_->isLastUpdateComplete());
        const std::string gun = "RlxRetrieval::getSubsystemPayload: Could not create the resource of gun ";
        // Before start() each tree fails separately and the poll goes on to the next one. Within
        // the supplies, the private document is not even tried once the public one has failed,
        // hence the 0 below.
        EXPECT_EQ(capture.count(core(printer_.address(), gun + RlxRetrieval::kIdentity)), 1u);
        EXPECT_EQ(capture.count(core(printer_.address(), gun + RlxRetrieval::kSuppliesPublic)), 1u);
        EXPECT_EQ(capture.count(core(printer_.address(), gun + RlxRetrieval::kSuppliesPrivate)), 0u);
        EXPECT_EQ(capture.count(
                      core(printer_.address(),
                           "RlxRetrieval::updateMediaSystem - The media configuration resource is not set!")),
                  1u);
        EXPECT_EQ(
            capture.count(
                core(printer_.address(),
                     "RlxRetrieval::doUpdate - Could not update the media system tree in the first update.")),
            1u);
    }

    // Identity answered 204, supplies malformed, no media service announced.
    startRest(R"("discovery": {"services": [
                   {"serviceGun": "vnd.zv.rlx.service.system.version.1",
                    "links": [{"rel": "identity", "href": "/rlx/system/v1/identity"},
                              {"rel": "configuration", "href": "/rlx/system/v1/configuration"}]},
                   {"serviceGun": "vnd.zv.rlx.service.supply.version.1",
                    "links": [{"rel": "suppliesPublic", "href": "/rlx/supply/v1/suppliesPublic"},
                              {"rel": "suppliesPrivate", "href": "/rlx/supply/v1/suppliesPrivate"}]}]}, )" +
              routes({{kIdentityPath, R"([{"status": 204}])"},
                      {kPublicPath, R"([{"body": "{\"supplies\": {\"suppliesList\": 5}}"}])"}}));
    // A new retrieval, started this time, so the failures that follow come from the printer's
    // answers and not from missing handlers.
    make(settings());
    ASSERT_TRUE(retrieval_->start());
    LogCapture capture;
    EXPECT_FALSE(retrieval_->update(true));
    EXPECT_FALSE(retrieval_->isLastUpdateComplete());
    const std::string address = printer_.address();
    EXPECT_EQ(capture.count(
                  core(address, std::string("RlxRetrieval::getSubsystemPayload: Error retrieving the body "
                                            "payload of gun ") +
                                    RlxRetrieval::kIdentity)),
              1u);
    EXPECT_EQ(capture.count(core(address,
                                 "RlxRetrieval::updateIdentification: Could not get the RLX subsystems of "
                                 "the identification.")),
              1u);
    EXPECT_EQ(capture.count(core(address,
                                 "RlxRetrieval::updateInksAndPrintHeads: Could not get the public array of "
                                 "supplies.")),
              1u);
    EXPECT_EQ(capture.count(core(address,
                                 "RlxRetrieval::updateMediaSystem - The media configuration resource is "
                                 "not set!")),
              1u);
    // A 204 has no body, so the identification ends after its first request and the other two
    // documents are not fetched. The supplies go further: the public reply is valid JSON with a
    // number where the list belongs, and this is noticed only after the private document has been
    // requested too.
    EXPECT_EQ(resourceGets(), (std::vector<std::string>{kIdentityPath, kPublicPath, kPrivatePath}));
}

TEST_F(RlxRetrievalTest, AFailedPublicSuppliesReadSendsNoPrivateRequest) {
    // The body is valid JSON, so it is the status 500 that makes the read fail. A failed read
    // stops before the private request, whereas a successful reply of the wrong shape does not.
    startRest(routes({{kPublicPath, R"([{"status": 500, "body": "{}"}])"}}));
    make(settings(RLX_RESOURCE_SUPPLIES));
    ASSERT_TRUE(retrieval_->start());
    LogCapture capture;
    EXPECT_FALSE(retrieval_->update(true));
    EXPECT_EQ(resourceGets(), (std::vector<std::string>{kPublicPath}));
    EXPECT_EQ(
        capture.count(core(printer_.address(),
                           "RlxRetrieval::updateInksAndPrintHeads: Could not get the RLX subsystems of the "
                           "supplies.")),
        1u);
}

TEST_F(RlxRetrievalTest, TheIdentificationNotifiesWhenItChanges) {
    startRest(routes(
        {{kIdentityPath,
          R"([{"file": "identity.json"}, {"file": "identity.json"}, {"file": "identity-newFirmware.json"}])"}}));
    make(settings(RLX_RESOURCE_IDENTITY));
    rlxtest::CountingSubscriber subscriber;
    // The cast selects the identification subscription, since the model offers others too. The
    // count therefore rises only for changes to the identification.
    model_->subscribe(static_cast<IIdentification::IStatusSubscriber*>(&subscriber), Distance());
    ASSERT_TRUE(retrieval_->start());
    LogCapture capture;

    // The first read fills an empty model, and that counts as a change: one notification for the
    // whole identification, not one per field.
    ASSERT_TRUE(retrieval_->update(true));
    EXPECT_EQ(subscriber.count, 1);
    EXPECT_EQ(model_->getPrinterName(), "ZV Vantor T950");
    EXPECT_EQ(model_->getModelName(), "ZV Vantor T950");
    EXPECT_EQ(model_->getModelNumber(), "T950");
    EXPECT_EQ(model_->getPartNumber(), "3XD61A");
    EXPECT_EQ(model_->getManufacturer(), "ZV");
    EXPECT_EQ(model_->getReleaseName(), "VNT_01_02_03.4");
    EXPECT_EQ(model_->getReleaseDate(), "2024-05-01");
    EXPECT_EQ(model_->getDeviceUuid(), "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9");
    EXPECT_EQ(model_->getDeviceRegion(), "ES");
    IIdentification::FeatureMap workflows;
    ASSERT_TRUE(model_->getFeature("workflows", workflows));
    EXPECT_EQ(workflows.size(), 3u);

    // The second reply is the same file, so the count stays at 1. The third has new firmware and
    // raises it to 2. Notifying on every successful read would give 3.
    ASSERT_TRUE(retrieval_->update(false));
    EXPECT_EQ(subscriber.count, 1);
    ASSERT_TRUE(retrieval_->update(false));
    EXPECT_EQ(subscriber.count, 2);
    EXPECT_EQ(model_->getReleaseName(), "VNT_01_03_00.1");
    EXPECT_FALSE(capture.contains("Identification"));
    // The subscriber is a local variable while the model lives until TearDown, so it has to be
    // withdrawn before the test returns.
    model_->unsubscribe(static_cast<IIdentification::IStatusSubscriber*>(&subscriber));
}

// A printer that stops listing its job-ticket links: the workflows go from
// the model with one notification, and the unchanged identification of the
// next poll notifies nobody.
TEST_F(RlxRetrievalTest, AFeatureThePrinterNoLongerListsLeavesTheModelOnce) {
    // The second reply is an object without links, and as the last step of the route it also
    // answers the third poll. That poll is therefore the unchanged one.
    startRest(routes({{kDefaultsPath, R"([{"file": "configurationDefaults.json"}, {"body": "{}"}])"}}));
    make(settings(RLX_RESOURCE_IDENTITY));
    rlxtest::CountingSubscriber subscriber;
    model_->subscribe(static_cast<IIdentification::IStatusSubscriber*>(&subscriber), Distance());
    ASSERT_TRUE(retrieval_->start());
    ASSERT_TRUE(retrieval_->update(true));
    EXPECT_EQ(model_->getFeatureNames(), std::vector<std::string>{"workflows"});
    EXPECT_EQ(subscriber.count, 1);

    ASSERT_TRUE(retrieval_->update(false));
    // The feature goes as a whole: its name leaves the list and getFeature() reports false, rather
    // than finding an empty set of workflows.
    EXPECT_TRUE(model_->getFeatureNames().empty());
    IIdentification::FeatureMap workflows;
    EXPECT_FALSE(model_->getFeature("workflows", workflows));
    EXPECT_EQ(subscriber.count, 2);
    ASSERT_TRUE(retrieval_->update(false));
    EXPECT_EQ(subscriber.count, 2);
    model_->unsubscribe(static_cast<IIdentification::IStatusSubscriber*>(&subscriber));
}

TEST_F(RlxRetrievalTest, TheConnectionSetsTheTopLevelStatusOnlyWhenItStarts) {
    // The retrieval is made before the fake listens. The same object then has to get through
    // failed starts and connect later.
    make(settings(RLX_RESOURCE_IDENTITY));
    StatusRecorder recorder;
    model_->subscribe(&recorder, Distance());
    {
        // Nothing listens yet: every attempt is logged, nobody is told.
        LogCapture capture;
        // A failed start() can simply be called again. It returns false each time and leaves the
        // retrieval unconnected.
        EXPECT_FALSE(retrieval_->start());
        EXPECT_FALSE(retrieval_->start());
        EXPECT_EQ(
            capture.count(core(printer_.address(),
                               "RlxRetrieval::start: Error trying to connect to printer. Keep trying...")),
            2u);
        EXPECT_FALSE(retrieval_->isConnected());
        EXPECT_TRUE(recorder.seen().empty());
    }

    startRest(routes());
    ASSERT_TRUE(retrieval_->start());
    EXPECT_TRUE(retrieval_->isConnected());
    EXPECT_TRUE(retrieval_->isRunning());
    EXPECT_EQ(topLevelStatus(), PrinterStatusAwake);
    ASSERT_EQ(recorder.seen(), std::vector<int32_t>{PrinterStatusAwake});
    // The status reaches subscribers on a thread other than the one that called start(), so a
    // subscriber must not assume it runs on its caller's thread.
    EXPECT_NE(recorder.threads[0], std::this_thread::get_id());
    ASSERT_TRUE(retrieval_->update(true));

    // The printer goes away: reads fail, the status stays.
    printer_.stop();
    // isConnected() records that start() succeeded and does not follow the printer afterwards. The
    // loss shows in the result of update() and in isLastUpdateComplete(), which are what to ask
    // for the state of the data.
    EXPECT_FALSE(retrieval_->update(false));
    EXPECT_FALSE(retrieval_->isLastUpdateComplete());
    EXPECT_TRUE(retrieval_->isConnected());
    EXPECT_EQ(topLevelStatus(), PrinterStatusAwake);
    EXPECT_EQ(recorder.seen().size(), 1u);
    model_->unsubscribe(&recorder);
}

TEST_F(RlxRetrievalTest, WithoutTlsNothingIsSent) {
    startRest(routes());
    ConnectionSettings s = settings();
    // The printer is listening and its routes are set, so an empty request list means the
    // retrieval held back by itself. The list is unfiltered and would show even a request for a
    // token.
    s.useTls = false;
    make(s);
    EXPECT_FALSE(retrieval_->start());
    EXPECT_FALSE(retrieval_->update(true));
    EXPECT_TRUE(printer_.requests().empty());
}

TEST_F(RlxRetrievalTest, StopEndsAStalledRead) {
    startRest(routes({{kIdentityPath, R"([{"file": "identity.json", "delay": 30}])"}}));
    ConnectionSettings s = settings(RLX_RESOURCE_IDENTITY);
    // The timeout is raised well above the usual one, so that it is stop() and not an expiring
    // read that ends the poll.
    s.timeout = 60000000;
    make(s);
    ASSERT_TRUE(retrieval_->start());
    // Starts as true so that the false expected at the end can only have been stored by the poll
    // thread.
    std::atomic<bool> result{true};
    std::thread poll([&] { result = retrieval_->update(true); });
    // Waits until the request has reached the fake. A stop() that came earlier would test a poll
    // that had not begun its read.
    ASSERT_TRUE(eventuallyRequested(kIdentityPath));
    // The join is inside the timed part: stop() returning quickly is not enough, the blocked
    // update() has to come back as well.
    const bool ended = finishesWithin(std::chrono::milliseconds(1500), [&] {
        retrieval_->stop();
        poll.join();
    });
    if (!ended) {
        // Going on would destroy the retrieval under a running poll, and destroying a std::thread
        // that was not joined ends the process anyway.
        std::abort();  // the poll still uses the retrieval
    }
    EXPECT_FALSE(result);
    EXPECT_FALSE(retrieval_->isRunning());
}

TEST_F(RlxRetrievalTest, CredentialsUpdateReachesTheNextTokenRequest) {
    // The fixture's password is the new one, which the fake is started with, while the settings
    // below put the old one back for the retrieval.
    password_ = testsecrets::kNewPassword;
    startRest(routes());
    ConnectionSettings s = settings(RLX_RESOURCE_IDENTITY);
    s.password = testsecrets::kPassword;
    make(s);
    // Connecting succeeds with the old password; the mismatch shows only when the first resource
    // is read.
    ASSERT_TRUE(retrieval_->start());
    EXPECT_FALSE(retrieval_->update(true));
    // Null is passed for the user and the next poll succeeds, so only the password is exchanged.
    // No restart or new start() is needed: the following update() already uses it.
    retrieval_->updateCredentials(nullptr, password_.c_str());
    EXPECT_TRUE(retrieval_->update(false));
    EXPECT_EQ(model_->getSerialNumber(), "SG12A3B45C");
}

TEST_F(RlxRetrievalTest, RestPrintersHaveNoJobQueuesAlertsOrPresetImports) {
    // No fake printer is started here: these answers come from the retrieval alone, without a
    // connection.
    make(settings());
    Tolvane::PrinterGetters getters = retrieval_->getGetters();
    // A value neither call should produce. Both return false and must leave the argument as it is,
    // so callers may read the status only after a true.
    int32_t status = 77;
    EXPECT_FALSE(getters.paperList->doImportPaperPreset("preset", status));
    EXPECT_FALSE(getters.paperList->checkImportStatus(status));
    EXPECT_EQ(status, 77);
    EXPECT_EQ(getters.alerts->addAlertsUser(), 0);
    EXPECT_EQ(retrieval_->getAddress(), printer_.address());
    EXPECT_EQ(retrieval_->getHttpsPort(), static_cast<uint32_t>(rlxtest::kPort));
    EXPECT_EQ(retrieval_->getHttpPort(), 8080u);
    EXPECT_EQ(retrieval_->getPollingTime(), 0u);
}

}  // namespace

// Resources the first read leaves unread are reported by the later read that
// first gets them: once, with their own bits, and only those watched; a
// resource read by the first read is never reported, whatever later reads
// do, and one never read is never reported. When reported, the resource's
// part of the model is already written.
TEST_F(RlxRetrievalTest, AResourceLeftUnreadByTheFirstReadIsReportedOnceByTheReadThatGetsIt) {
    const std::string fail = R"({"status": 500, "body": "{}"})";
    const std::string ok = R"({"file": "mediaConfiguration.json"})";
    // Steps that fail the first `times` reads, then answer with file; without
    // a file every read fails.
    auto failing = [&fail](int times, const std::string& file) {
        // failing(2, f) gives [fail, fail, f], so polls 0 and 1 fail and poll 2 succeeds.
        // failing(-1, "") never enters the loop and gives [fail]; the last step of a route goes on
        // answering, so that resource fails in every poll.
        std::string steps = "[" + fail;
        for (int i = 1; i < times; ++i) {
            steps += ", " + fail;
        }
        return steps + (file.empty() ? "]" : R"(, {"file": ")" + file + "\"}]");
    };
    const uint64_t I = RLX_RESOURCE_IDENTITY;
    const uint64_t S = RLX_RESOURCE_SUPPLIES;
    const uint64_t P = RLX_RESOURCE_PRINTHEADS;
    const uint64_t M = RLX_RESOURCE_MEDIA_CONFIGURATION;
    using Report = std::pair<int, uint64_t>;  // poll (0 is the first), resources
    struct Case {
        const char* name;
        // The resources the callback is registered for. They only filter the reports: each case
        // still reads all trees.
        uint64_t watched;
        std::map<std::string, std::string> routes;
        std::vector<Report> reports;
    };
    // Resources first read by the same poll come in one report with their bits combined, such as
    // {1, I | M}; those read by different polls come separately. One failed supplies document
    // leaves both ink and printheads unread, so its recovery reports S | P, or S alone where P is
    // not watched. Media that was read by poll 0 and fails in poll 1 gives no report when it
    // returns in poll 2.
    const std::vector<Case> cases = {
        {"media unread by the first read only",
         S | P | M,
         {{kMediaPath, failing(1, "mediaConfiguration.json")}},
         {{1, M}}},
        {"media unread by two reads",
         S | P | M,
         {{kMediaPath, failing(2, "mediaConfiguration.json")}},
         {{2, M}}},
        {"identity and media, read by different polls",
         I | S | P | M,
         {{kIdentityPath, failing(1, "identity.json")}, {kMediaPath, failing(2, "mediaConfiguration.json")}},
         {{1, I}, {2, M}}},
        {"identity and media, read by the same poll",
         I | S | P | M,
         {{kIdentityPath, failing(1, "identity.json")}, {kMediaPath, failing(1, "mediaConfiguration.json")}},
         {{1, I | M}}},
        {"ink and printheads share the supplies",
         I | S | P | M,
         {{kPublicPath, failing(1, "suppliesPublic.json")}},
         {{1, S | P}}},
        {"only the watched bits", S | M, {{kPublicPath, failing(1, "suppliesPublic.json")}}, {{1, S}}},
        {"an unwatched resource", S | P, {{kMediaPath, failing(1, "mediaConfiguration.json")}}, {}},
        {"a failure after the first read",
         I | S | P | M,
         {{kMediaPath, "[" + ok + ", " + fail + ", " + ok + "]"}},
         {}},
        {"a resource never read",
         I | S | P | M,
         {{kIdentityPath, failing(2, "identity.json")}, {kMediaPath, failing(-1, "")}},
         {{2, I}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startRest(routes(c.routes));
        make(settings());
        std::vector<Report> reports;
        std::vector<std::string> unwritten;
        int poll = 0;
        // The callback is set before start(), so no read can come ahead of it. It holds references
        // to locals of this loop pass; that works because the next update() after this pass runs
        // on the new retrieval that make() builds.
        retrieval_->setTreesReadLaterCallback(c.watched, [&](uint64_t resources) {
            reports.emplace_back(poll, resources);
            // Looks into the model while the callback runs. Checking after the poll would also
            // pass if the report came before the data was written.
            if ((resources & I) != 0 && model_->getSerialNumber().empty()) {
                unwritten.push_back("identity");
            }
            if ((resources & S) != 0 && slotCount() == 0) {
                unwritten.push_back("ink");
            }
            if ((resources & P) != 0 && printheadCount() == 0) {
                unwritten.push_back("printheads");
            }
            if ((resources & M) != 0 && inputCount() == 0) {
                unwritten.push_back("media");
            }
        });
        ASSERT_TRUE(retrieval_->start());
        // Uses the outer variable the callback reads, which is how a report gets its poll number.
        // The latest report is due in poll 2, so polls 3 and 4 are there to expose a repeated one.
        for (poll = 0; poll < 5; ++poll) {
            // The result is ignored on purpose: polls with a scripted failure return false, and
            // what counts here is the reports.
            retrieval_->update(poll == 0);
        }
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(unwritten, std::vector<std::string>{});
        printer_.stop();
    }
}
