// <syslog.h> first (net-snmp includes it): its LOG_* macros must not clash
// with the core log's level names.
#include <syslog.h>

#include "printer/core/CoreLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <iomanip>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "printer/core/ILogging.h"
#include "support/LogCapture.h"

namespace {

using Lines = std::vector<LogCapture::Line>;

// Builds the expected printer column: the parentheses plus padding to 21 characters, so "AB" gets
// 17 blanks. It does not shorten a name of over 19 characters as the log does, so it suits short
// names only.
std::string column(const std::string& name) {
    return "(" + name + ")" + blanks(name.size() < 19 ? 19 - name.size() : 0);
}

struct LineCase {
    const char* title;
    int threshold;
    std::function<void()> call;
    // In order of delivery; an empty list means that the call must deliver nothing.
    Lines expected;
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.title; }
};

class CoreLogLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CoreLogLineTest, DeliversExactLines) {
    const LineCase& c = GetParam();
    // Lines below this level are dropped and lines at it are delivered.
    LogCapture capture(c.threshold);
    c.call();
    EXPECT_EQ(capture.take(), c.expected) << c.title;
}

// 19 characters fill the column exactly and 20 are one too many, so the pair tests both sides of
// the cut.
const std::string kName19 = "abcdefghijklmnopqrs";
const std::string kName20 = "abcdefghijklmnopqrst";

// Each blanks count after a printer name is 19 minus the length of that name. Levels 2 and 3 add a
// second line that repeats the message under a WARNING or ERROR tag. With the 20-character name
// only the column is cut; the prefix in front keeps the full name. Tests are named by index
// because gtest does not accept the spaces in the titles.
INSTANTIATE_TEST_SUITE_P(
    Formats, CoreLogLineTest,
    ::testing::Values(
        LineCase{"empty printer", 0, [] { logCore("m", "", 0); }, {{0, "(Core  )()" + blanks(19) + "m"}}},
        LineCase{"error is echoed",
                 0,
                 [] { logCore("m", "AB", 3); },
                 {{3, "(AB) (Core  )(AB)" + blanks(17) + "m"},
                  {3, "(AB) (ERROR  )" + blanks(14) + "(TL    )(AB)" + blanks(17) + "m"}}},
        LineCase{"19-character name is not padded",
                 0,
                 [] { logCore("m", kName19, 0); },
                 {{0, "(" + kName19 + ") (Core  )(" + kName19 + ")m"}}},
        LineCase{"20-character name is cut to 19",
                 0,
                 [] { logCore("m", kName20, 0); },
                 {{0, "(" + kName20 + ") (Core  )(" + kName19 + ")m"}}},
        LineCase{"paper version has no echo",
                 0,
                 [] { logPaperVersion("v", "AB"); },
                 {{0, "(AB) (Paper )(AB)" + blanks(17) + "Paper version:    v"}}},
        LineCase{"identification logs at level 0",
                 0,
                 [] { logIdent("m", "AB"); },
                 {{0, "(AB) (Ident )(AB)" + blanks(17) + "m"}}},
        LineCase{"indented discovery echoes the message",
                 0,
                 [] { logDiscovIndented("m", "AB", 2); },
                 {{2, "(AB) (Discov)(AB)" + blanks(17) + "    m"},
                  {2, "(AB) (WARNING)" + blanks(16) + "(TL    )(AB)" + blanks(17) + "m"}}},
        LineCase{"below threshold is suppressed", 2, [] { logCore("m", "", 1); }, {}},
        LineCase{"warning at threshold is delivered with its echo",
                 2,
                 [] { logCore("m", "", 2); },
                 {{2, "(Core  )()" + blanks(19) + "m"},
                  {2, "(WARNING)" + blanks(16) + "(TL    )()" + blanks(19) + "m"}}},
        LineCase{"negative level below threshold 0", 0, [] { logCore("m", "", -1); }, {}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return "Case" + std::to_string(info.index); });

TEST(CoreLogTest, EveryCategoryLoggerWritesItsTag) {
    using Logger = void (*)(const std::string&, const std::string&, int);
    const std::vector<std::pair<Logger, std::string>> loggers = {
        {logCore, "(Core  )"},   {logInDev, "(InDev )"}, {logOutDev, "(OutDev)"}, {logInk, "(Ink   )"},
        {logPH, "(PH    )"},     {logPaper, "(Paper )"}, {logICC, "(ICC   )"},    {logAlert, "(Alert )"},
        {logStatus, "(Status)"}, {logSNMP, "(SNMP  )"},  {logDiscov, "(Discov)"}, {logJobQue, "(JobQue)"},
    };
    LogCapture capture;
    for (const auto& logger : loggers) {
        // Level 0 produces no echo, so exactly one line is expected from each logger.
        logger.first("text", "P", 0);
        EXPECT_EQ(capture.take(), (Lines{{0, "(P) " + logger.second + column("P") + "text"}}))
            << logger.second;
    }
}

TEST(CoreLogTest, WithoutCallbackStandardOutputGetsTheTextOnly) {
    // A null callback selects standard output, where the "(AB) " prefix that a callback would get
    // is missing.
    CoreLogSink::set(nullptr, 0);
    ::testing::internal::CaptureStdout();
    logCore("hello", "AB", 0);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "(Core  )(AB)" + blanks(17) + "hello\n");
}

TEST(CoreLogTest, PrinterColumnIsAlways21Characters) {
    // Lengths 0, 1, 19, 20 and 40 cover padding, an exact fit and cutting. The 21 is 19 characters
    // plus the two parentheses.
    for (const std::string& name :
         {std::string(), std::string("A"), kName19, kName20, std::string(40, 'x')}) {
        EXPECT_EQ(formatPrinterColumn(name).size(), 21u) << name;
    }
    EXPECT_EQ(formatPrinterColumn(""), "()" + blanks(19));
}

// The assertion's own lines come at once; its "(ASSERT) " record waits for
// the next flush of any thread and precedes that flush's lines.
TEST(CoreLogAssertionTest, AssertRecordFollowsWithTheNextFlushOfAnyThread) {
    LogCapture capture;
    reportAssertion("file.cpp", 12, "boom", "");
    // This text carries a column of its own, for the empty printer passed in. The lines delivered
    // at once wrap it in a second column for "N/A", whose 3 characters leave 16 blanks.
    const std::string text = blanks(14) + "(TL    )()" + blanks(19) + "boom";
    const std::string core = "TLAssert, ASSERTION FAILED: " + text;
    EXPECT_EQ(capture.take(),
              (Lines{{2, "(N/A) (Core  )(N/A)" + blanks(16) + core},
                     {2, "(N/A) (WARNING)" + blanks(16) + "(TL    )(N/A)" + blanks(16) + core}}));

    std::thread other([] { logCore("next", "", 0); });
    // Joining before the take makes sure that the other thread's flush is complete. The "(ASSERT)
    // " record made by this thread comes out there, ahead of "next".
    other.join();
    EXPECT_EQ(capture.take(),
              (Lines{{2, "(n/a) (ASSERT) " + text}, {0, "(Core  )()" + blanks(19) + "next"}}));
}

TEST(CoreLogAssertionTest, PlainFormPassesTheMessageItself) {
    LogCapture capture;
    reportAssertionPlain("file.cpp", 1, "a != b");
    // Serves only to flush the waiting record. The four lines are the assertion's line and its
    // echo, the "(ASSERT) " record, and this one.
    logCore("x", "", 0);
    auto lines = capture.texts();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "(N/A) (Core  )(N/A)" + blanks(16) + "TLAssert, ASSERTION FAILED: a != b");
    EXPECT_EQ(lines[2], "(n/a) (ASSERT) a != b");
}

// A pending record is delivered by a later call even when that call's own
// line is below the threshold: skipping quiet lines must not delay others.
TEST(CoreLogAssertionTest, LineBelowThresholdStillFlushesPendingRecords) {
    LogCapture capture(1);
    reportAssertion("f", 1, "late", "");
    // Discards the two lines that the assertion delivers at once, so that the next take shows only
    // the late record.
    capture.take();
    logCore("quiet", "", 0);
    EXPECT_EQ(capture.take(),
              (Lines{{2, "(n/a) (ASSERT) " + blanks(14) + "(TL    )()" + blanks(19) + "late"}}));
}

TEST(CoreLogReentryTest, AssertionInsideAHeldBlockKeepsOrderAndDoesNotDeadlock) {
    LogCapture capture;
    // This thread now holds the log, and the assertion below enters it again before the flush, so
    // the lock must let its owner in a second time.
    lockLog();
    createLogRecord(1, "P") << "line 1";
    reportAssertion("f", 1, "inner", "P");
    createLogRecord(1, "P") << "line 2";
    EXPECT_TRUE(capture.take().empty()) << "nothing is delivered before the block's flush";
    flushLogRecords();

    auto lines = capture.texts();
    // Two hand-made lines, the assertion's line and its echo, and its "(ASSERT) " record, which
    // this time comes out with the same flush.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "(P) line 1");
    EXPECT_NE(lines[1].find("TLAssert, ASSERTION FAILED: "), std::string::npos);
    EXPECT_NE(lines[2].find("(WARNING)"), std::string::npos);
    // A search backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(lines[3].rfind("(n/a) (ASSERT) ", 0), 0u);
    EXPECT_EQ(lines[4], "(P) line 2");

    // The lock was released: another thread can log.
    std::thread other([] { logCore("after", "", 0); });
    other.join();
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"(Core  )()" + blanks(19) + "after"});
}

// Globals, because the callback is a plain function without a context argument and has nowhere
// else to keep its state.
std::atomic<int> reentrantCalls{0};
std::vector<std::string> reentrantLines;

void loggingCallback(int, const char* line) {
    reentrantLines.emplace_back(line);
    // fetch_add returns the count before the addition, so only the first delivery logs again.
    // Without that limit, each delivered line would queue another one.
    if (reentrantCalls.fetch_add(1) == 0) {
        logCore("from callback", "", 0);
    }
}

TEST(CoreLogReentryTest, LineLoggedFromTheCallbackIsDeliveredByTheNextFlush) {
    reentrantCalls = 0;
    reentrantLines.clear();
    // Installed directly and not through LogCapture, so the test has to remove the callback itself
    // before it ends.
    CoreLogSink::set(&loggingCallback, 0);
    lockLog();
    createLogRecord(0, "") << "first";
    flushLogRecords();
    ASSERT_EQ(reentrantLines.size(), 1u) << "the inner line waits for the next flush";
    // Its flush delivers the waiting inner line first and then its own, which gives the order
    // compared below.
    logCore("second", "", 0);
    CoreLogSink::set(nullptr, 0);
    EXPECT_EQ(reentrantLines, (std::vector<std::string>{"first", "(Core  )()" + blanks(19) + "from callback",
                                                        "(Core  )()" + blanks(19) + "second"}));
}

// Declared apart from the definition because GCC does not take an attribute after the parameter
// list of a definition. It makes the compiler check the arguments against the format.
void formatted(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void formatted(int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logCoreV(level, format, args);
    va_end(args);
}

// The text with 1024 characters and the empty one vanish entirely, neither cut nor logged as a
// bare prefix. Of the four calls, the first gives one line and the last two, as level 3 adds its
// echo.
TEST(CoreLogFormatTest, DeliversOneTo1023Characters) {
    LogCapture capture;
    const std::string prefix = "(n/a) (Core  )(n/a)" + blanks(16);
    logCoreFormat(0, "%s", std::string(1023, 'x').c_str());
    logCoreFormat(0, "%s", std::string(1024, 'y').c_str());
    logCoreFormat(0, "%s", "");
    formatted(3, "%d-%s", 7, "z");
    EXPECT_EQ(capture.take(),
              (Lines{{0, prefix + std::string(1023, 'x')},
                     {3, prefix + "7-z"},
                     {3, "(n/a) (ERROR  )" + blanks(14) + "(TL    )(n/a)" + blanks(16) + "7-z"}}));
}

TEST(CoreLogFormatTest, LoggingImplMapsItsLevelsAndNeverUsesTextAsFormat) {
    LogCapture capture;
    std::unique_ptr<ILogging> logger(createLogging("job"));
    // Pairs of the logger's own level and the core level expected for it. The scales run in
    // opposite directions: 0 is the most severe here and becomes 3, while 3, 4 and 5 all become 0.
    const std::vector<std::pair<int, int>> levels = {{0, 3}, {1, 2}, {2, 1}, {3, 0}, {4, 0}, {5, 0}};
    for (const auto& level : levels) {
        logger->log(level.first, "t");
        auto lines = capture.take();
        ASSERT_FALSE(lines.empty()) << level.first;
        // Only the first line is compared, because core levels 2 and 3 add an echo behind it.
        EXPECT_EQ(lines[0].first, level.second) << level.first;
    }
    logger->log(6, "dropped");
    logger->log(6, "%s", "dropped");
    EXPECT_TRUE(capture.take().empty());
    EXPECT_FALSE(logger->isEnabled(6));
    EXPECT_TRUE(logger->isEnabled(5));

    // The string form must take its text literally. Used as a format, it would make %s and %n
    // follow pointers that were not passed.
    logger->log(4, std::string("%s%n%d"));
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"(n/a) (Core  )(n/a)" + blanks(16) + "%s%n%d"});
}

// ---- silenced levels: nothing is built for a line no sink takes ----

const int kSilent = kLogError + 1;

struct SilencedCase {
    const char* title;
    std::function<void()> call;
};

// Above every level, no call of the log makes a record or reaches the sink,
// including an assertion report and a block composed by hand.
TEST(CoreLogSilencedTest, NoRecordIsMadeAboveEveryLevel) {
    const std::vector<SilencedCase> cases = {
        {"category line with echo", [] { logCore("m", "P", kLogError); }},
        {"indented discovery", [] { logDiscovIndented("m", "P", kLogWarning); }},
        {"printf form", [] { logCoreFormat(kLogError, "%d", 7); }},
        {"assertion report", [] { reportAssertion("f", 1, "boom", "P"); }},
        {"plain assertion", [] { reportAssertionPlain("f", 1, "a != b"); }},
        {"job-model logger",
         [] {
             std::unique_ptr<ILogging> logger(createLogging("job"));
             // Lets a caller skip composing the message when it would be dropped anyway.
             EXPECT_FALSE(logger->isEnabled(kLevelError)) << "no text is built for a dropped line";
             logger->log(kLevelError, "%s", "x");
         }},
        {"hand-made block",
         [] {
             lockLog();
             // Streaming into a silenced record must still be allowed, since the writer of a block
             // does not ask first.
             createLogRecord(kLogError, "P") << "one " << 1.5;
             createAssertLogRecord() << "two";
             flushLogRecords();
         }},
    };
    LogCapture capture(kSilent);
    for (const SilencedCase& c : cases) {
        // The counter runs on across cases, so each one is compared with the value just before its
        // own call.
        const size_t made = coreLogRecordsMade();
        c.call();
        // Forces out anything still waiting, so that a leftover line is charged to this case and
        // not to the next.
        LogCapture::flushPending();
        EXPECT_EQ(coreLogRecordsMade(), made) << c.title;
        EXPECT_TRUE(capture.take().empty()) << c.title;
    }
    EXPECT_TRUE(logDropsBlock());
    CoreLogSink::setThreshold(kLogWarning);
    EXPECT_TRUE(logDrops(kLogDetail));
    std::unique_ptr<ILogging> logger(createLogging("job"));
    EXPECT_TRUE(logger->isEnabled(kLevelWarning));
    EXPECT_FALSE(logger->isEnabled(kLevelDetail));
    // Detail lines are dropped at this threshold, but an assertion logs at warning level, so a
    // block as a whole may be skipped only when warnings are dropped too.
    EXPECT_FALSE(logDropsBlock()) << "an assertion inside a block would be written";
}

// A threshold lowered between two calls counts from the next one, which is
// written whole.
TEST(CoreLogSilencedTest, LoweredThresholdTakesEffectAtTheNextRecord) {
    LogCapture capture(kSilent);
    // Dropped for good: lowering the threshold afterwards does not bring it back.
    logCore("quiet", "P", kLogInfo);
    CoreLogSink::setThreshold(kLogInfo);
    lockLog();
    createLogRecord(kLogDetail, "P") << "a";
    createLogRecord(kLogDetail, "P") << "b";
    flushLogRecords();
    EXPECT_EQ(capture.take(), (Lines{{kLogDetail, "(P) a"}, {kLogDetail, "(P) b"}}));
}

// Delivered records are reused; whatever format a writer left on its stream
// never reaches the next record.
TEST(CoreLogSilencedTest, AReusedRecordStartsWithTheDefaultFormat) {
    LogCapture capture;
    // The second round runs after the first one's records have been delivered, so it can be given
    // those same records with their streams already used.
    for (int round = 0; round < 2; ++round) {
        lockLog();
        // Leaves every setting changed: 255 comes out as 0XFF, and 2.25 with one decimal as 2.2,
        // filled on the right with stars to a width of 6.
        createLogRecord(kLogInfo, "")
            << std::hex << std::showbase << std::uppercase << std::setfill('*') << std::fixed
            << std::setprecision(1) << std::left << 255 << " " << std::setw(6) << 2.25;
        // Would show any setting left over: 255 must be decimal, 2.25 keep both decimals, 7 be
        // padded on the left with blanks to a width of 4, and true print as 1.
        createLogRecord(kLogInfo, "") << 255 << " " << 2.25 << " " << std::setw(4) << 7 << " " << true;
        flushLogRecords();
    }
    const Lines expected = {{kLogInfo, "0XFF 2.2***"}, {kLogInfo, "255 2.25    7 1"}};
    const Lines lines = capture.take();
    // Two records in each of two rounds; the check also protects the iterator ranges below.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2), expected);
    EXPECT_EQ(Lines(lines.begin() + 2, lines.end()), expected);
}

}  // namespace
