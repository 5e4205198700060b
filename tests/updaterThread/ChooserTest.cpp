// The back-end chooser with scripted back-ends: which back-end it keeps,
// what it deletes, the registry re-keying, and its behaviour around end.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/LogCapture.h"
#include "support/RecordingPrinterSetter.h"
#include "support/ScriptedBackEnd.h"
#include "updaterThread/TlwsRlxRetrievalManager.h"
#include "updaterThread/UpdaterThread.h"

namespace {

using Tolvane::TlwsRlxRetrievalManager;
using Lines = std::vector<LogCapture::Line>;
using Events = std::vector<std::string>;

const std::string kPrefix = "TlwsRlxRetrievalManager::checkForRlxOrTlwsConnection - ";

// The printer's name goes in twice, bare in brackets and again through formatPrinterColumn, so a
// name of a different length changes both places. Comparisons are exact, padding included.
std::string coreLine(const std::string& printer, const std::string& text) {
    return "(" + printer + ") (Core  )" + formatPrinterColumn(printer) + text;
}

// The echo that follows a warning or an error.
std::string echoLine(const std::string& printer, int level, const std::string& text) {
    // Any level other than kLogWarning gets the error tag. Both tags are nine characters long but
    // are followed by 16 and 14 blanks, so the two kinds of echo do not line up with each other.
    const std::string tag = level == kLogWarning ? "(WARNING)" + blanks(16) : "(ERROR  )" + blanks(14);
    return "(" + printer + ") " + tag + "(TL    )" + formatPrinterColumn(printer) + text;
}

// A chooser over two scripted back-ends, with everything they do written to one journal in order.
// The fixture deletes neither back-end: the one the chooser rejects is destroyed there, which is
// what the "destroyed" events show.
struct ChooserFixture {
    // changePortResult is what the port-change callback answers; false plays a registry that has
    // no entry for the printer. The callback holds this, so a fixture must stay where it was
    // built.
    explicit ChooserFixture(bool changePortResult = true)
        : ws(new ScriptedBackEnd("ws", journal)),
          rest(new ScriptedBackEnd("rest", journal)),
          thread(new Tolvane::UpdaterThread(nullptr, false, "P", std::chrono::milliseconds(20))),
          chooser(thread, ws, rest, &linker,
                  [this, changePortResult](const std::string& a, uint32_t o, uint32_t n) {
                      // Recorded before the answer is given, so a re-keying that reports failure
                      // still counts as one attempt.
                      portChanges.emplace_back(a, o, n);
                      return changePortResult;
                  }) {}

    // Declared first because the linker and both back-ends are built with it. The chooser comes
    // last, so it is the first to be destroyed, while the others still exist.
    Journal journal;
    RecordingPrinterSetter linker{journal};
    ScriptedBackEnd* ws;
    ScriptedBackEnd* rest;
    Tolvane::UpdaterThread* thread;
    std::vector<std::tuple<std::string, uint32_t, uint32_t>> portChanges;
    TlwsRlxRetrievalManager chooser;
};

// One row of scripted answers and the outcome expected from them. State 2 goes with the web
// services, 1 with REST and 0 with no choice.
struct ChoiceCase {
    // Used as the test name's suffix, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    bool wsAnswers;
    bool restStarts;
    // Matters only in the rows where REST is chosen; in the others the callback is not expected to
    // run at all.
    bool changePortResult;
    int32_t state;
    Events events;
    Lines lines;
};

class ChooserChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// The REST back-end is reached only when the web services' update returns false, and its own
// update only when its start returns true. In the "Neither" row the script for rest.update is
// therefore not used.
TEST_P(ChooserChoiceTest, KeepsTheBackEndThatAnswersAndDeletesTheOther) {
    const ChoiceCase& c = GetParam();
    ChooserFixture f(c.changePortResult);
    f.ws->onUpdate = [&c](ScriptedBackEnd&) { return c.wsAnswers; };
    f.rest->onUpdate = [](ScriptedBackEnd&) { return true; };
    f.rest->onStart = [&c](ScriptedBackEnd&) { return c.restStarts; };
    ScriptedBackEnd* ws = f.ws;
    ScriptedBackEnd* rest = f.rest;

    LogCapture capture;
    EXPECT_EQ(f.chooser.checkForRlxOrTlwsConnection(true, "P"), c.state);
    EXPECT_EQ(f.chooser.getState(), c.state);
    EXPECT_EQ(f.journal.events(), c.events);
    EXPECT_EQ(capture.take(), c.lines);

    // One of the two pointers may already be dangling here, since the loser is deleted during the
    // check. They are only compared; rest is dereferenced below solely in the branch where REST
    // was kept.
    Tolvane::IPollUpdater* expected = c.state == TlwsRlxRetrievalManager::kStateWebServices ? ws
                                      : c.state == TlwsRlxRetrievalManager::kStateRest      ? rest
                                                                                            : nullptr;
    EXPECT_EQ(f.chooser.getFinalUpdater(), expected);
    if (c.state == TlwsRlxRetrievalManager::kStateRest) {
        ASSERT_EQ(f.portChanges.size(), 1u);
        EXPECT_EQ(f.portChanges[0], std::make_tuple(std::string("10.0.0.5"), 8080u, 443u));
        EXPECT_EQ(rest->getPollingTime(), 5000u);  // through the thread it was given
    } else {
        EXPECT_TRUE(f.portChanges.empty());
    }
}

const std::string kNotFound =
    kPrefix + "Printer controller not found when trying to replace the TLWS information .";

INSTANTIATE_TEST_SUITE_P(
    Choices, ChooserChoiceTest,
    ::testing::Values(ChoiceCase{"WebServices",
                                 true,
                                 true,
                                 true,
                                 2,
                                 {"setUpdater:ws", "ws.update", "ws.thread", "rest.stop", "rest.destroyed"},
                                 {{0, coreLine("P", kPrefix + "It is a TLWS printer.")}}},
                      ChoiceCase{"Rest",
                                 false,
                                 true,
                                 true,
                                 1,
                                 {"setUpdater:ws", "ws.update", "setUpdater:rest", "rest.start",
                                  "rest.thread", "rest.update", "ws.stop", "ws.destroyed"},
                                 {{0, coreLine("P", kPrefix + "It is a RLX printer.")}}},
                      ChoiceCase{"RestWithoutRegistryEntry",
                                 false,
                                 true,
                                 false,
                                 1,
                                 {"setUpdater:ws", "ws.update", "setUpdater:rest", "rest.start",
                                  "rest.thread", "rest.update", "ws.stop", "ws.destroyed"},
                                 {{3, coreLine("10.0.0.5", kNotFound)},
                                  {3, echoLine("10.0.0.5", kLogError, kNotFound)},
                                  {0, coreLine("P", kPrefix + "It is a RLX printer.")}}},
                      ChoiceCase{"Neither",
                                 false,
                                 false,
                                 true,
                                 0,
                                 {"setUpdater:ws", "ws.update", "setUpdater:rest", "rest.start"},
                                 {}}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// A failed round leaves both back-ends alive: three checks give the same four events each, twelve
// in all, with no stop and no deletion among them.
TEST(ChooserTest, WithoutAnswerEveryCheckTriesBothAgain) {
    ChooserFixture f;
    f.rest->onStart = [](ScriptedBackEnd&) { return false; };
    for (int period = 0; period < 3; ++period) {
        EXPECT_EQ(f.chooser.checkForRlxOrTlwsConnection(false, "P"), 0);
    }
    Events expected;
    for (int period = 0; period < 3; ++period) {
        expected.insert(expected.end(), {"setUpdater:ws", "ws.update", "setUpdater:rest", "rest.start"});
    }
    EXPECT_EQ(f.journal.events(), expected);
    EXPECT_EQ(f.chooser.getFinalUpdater(), nullptr);
}

// end() is called from inside the web services' update, on the thread that runs the check, so the
// chooser must allow this re-entry. Both back-ends are stopped but not deleted, and the model is
// not handed to REST.
TEST(ChooserTest, EndDuringTheWebServiceAttemptMakesNoRestAttempt) {
    ChooserFixture f;
    f.ws->onUpdate = [&f](ScriptedBackEnd&) {
        f.chooser.end();
        return false;
    };
    LogCapture capture;
    EXPECT_EQ(f.chooser.checkForRlxOrTlwsConnection(true, "P"), 0);
    EXPECT_EQ(f.journal.events(), (Events{"setUpdater:ws", "ws.update", "ws.stop", "rest.stop"}));
    EXPECT_TRUE(capture.contains(
        coreLine("P", kPrefix + "Retrieval was ended during update (probably during a wake up).")));
    EXPECT_TRUE(f.chooser.isEnded());
}

TEST(ChooserTest, ACheckAfterEndOnlyWarns) {
    ChooserFixture f;
    {
        // This capture is gone before the next one starts, so what end() itself logs stays out of
        // the exact comparison below.
        LogCapture quiet(kLogError);
        f.chooser.end();
    }
    LogCapture capture;
    EXPECT_EQ(f.chooser.checkForRlxOrTlwsConnection(false, "P"), 0);
    const std::string text = kPrefix + "Updater already ended.";
    EXPECT_EQ(capture.take(), (Lines{{2, coreLine("P", text)}, {2, echoLine("P", kLogWarning, text)}}));
    // Only the two stops made by end() are there; the late check has not even set an updater.
    EXPECT_EQ(f.journal.events(), (Events{"ws.stop", "rest.stop"}));
}

// Both back-ends, the thread and the port callback are null, so the check and end() must each cope
// with that. The linker writes to the same journal, so the empty journal also shows that no
// updater was set.
TEST(ChooserTest, AChooserWithoutBackEndsChoosesNothing) {
    Journal journal;
    RecordingPrinterSetter linker(journal);
    TlwsRlxRetrievalManager chooser(nullptr, nullptr, nullptr, &linker, nullptr);
    EXPECT_EQ(chooser.checkForRlxOrTlwsConnection(false, "P"), 0);
    chooser.end();
    EXPECT_TRUE(journal.events().empty());
}

}  // namespace
