/*
 * Checks starting and stopping the library, its two log sinks (core and vrelkit) and the exports
 * that write to them. The sinks, their thresholds and the SSL lock table are state of the whole
 * process, so the fixture resets them around each test. Starting sets both sinks and makes a lock
 * table, and stopping removes the table but keeps the callbacks. Two recording callbacks stand in
 * for clients, so a test can tell which one received a line, while output without a callback is
 * caught on stdout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer/core/CoreLog.h"
#include "src/tlhGlobal.h"
#include "support/RecordingCallback.h"
#include "support/StdoutCapture.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"
#include "zvtlhost/Diagnostics.h"
#include "zvtlhost/Lifetime.h"

namespace {

using First = RecordingCallback<1>;
using Second = RecordingCallback<2>;
using Lines = std::vector<First::Line>;

// Leaves the library stopped and both sinks empty, whatever a test did.
class LifetimeTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        // Stopping a library that is not started returns false and prints a complaint, so the
        // table is checked first.
        if (sslLockTableState().present) {
            terminateZvtlhost();
        }
        lockLog();
        // The order matters: pending records go out while the callbacks are still set, then the
        // sinks are cleared, and last the recorded lines are dropped. Clearing the sinks first
        // could send the leftovers to stdout.
        flushLogRecords();
        CoreLogSink::set(nullptr, 0);
        VrelLogSink::set(nullptr, 0);
        First::take();
        Second::take();
    }
};

TEST_F(LifetimeTest, StartsStopsAndRestartsWithAFreshLockTable) {
    {
        StdoutCapture out;
        EXPECT_FALSE(terminateZvtlhost());
        EXPECT_NE(out.take().find("TLH is not initialised yet!"), std::string::npos);
    }
    // The count runs on for the whole process, so the checks below are relative to this value and
    // do not depend on earlier tests.
    const unsigned made = sslLockTableState().tablesMade;

    EXPECT_TRUE(initZvtlhost(&First::callback));
    EXPECT_TRUE(sslLockTableState().present);
    EXPECT_EQ(sslLockTableState().tablesMade, made + 1);

    // Raises both thresholds so that the repeated start can be seen to put them back to 0.
    zvtlSetLogLevel(2);
    EXPECT_TRUE(initZvtlhost(&Second::callback));
    // The complaint reaches the first callback, so it is logged before the second one takes over.
    EXPECT_TRUE(First::received("TLH already initialised. This method should be called only once!"));
    EXPECT_EQ(CoreLogSink::callback(), &Second::callback);
    EXPECT_EQ(VrelLogSink::callback(), &Second::callback);
    EXPECT_EQ(CoreLogSink::threshold(), 0);
    EXPECT_EQ(VrelLogSink::threshold(), 0);
    EXPECT_EQ(sslLockTableState().tablesMade, made + 1) << "a repeated start makes no table";

    // A null callback leaves the present ones in place instead of clearing them.
    EXPECT_TRUE(initZvtlhost(nullptr));
    EXPECT_EQ(CoreLogSink::callback(), &Second::callback);
    EXPECT_EQ(VrelLogSink::callback(), &Second::callback);

    EXPECT_TRUE(terminateZvtlhost());
    EXPECT_FALSE(sslLockTableState().present);
    EXPECT_EQ(CoreLogSink::callback(), &Second::callback) << "stopping keeps the callbacks";

    EXPECT_TRUE(initZvtlhost(nullptr));
    EXPECT_TRUE(sslLockTableState().present);
    // Two starts from the stopped state made two tables. The repeated starts in between added
    // none.
    EXPECT_EQ(sslLockTableState().tablesMade, made + 2);
    EXPECT_TRUE(terminateZvtlhost());
    EXPECT_FALSE(sslLockTableState().present);
    EXPECT_EQ(sslLockTableState().tablesMade, made + 2);
}

TEST_F(LifetimeTest, LogLevelReadWarnsOnStdoutWhenTheSinksDiffer) {
    // This sets both sinks to 2. The next call replaces the vrelkit callback and puts that sink's
    // level back to 0, which leaves the two at 0 and 2.
    zvtlSetLogLevel(2);
    TLBpub_setSDKLogCallback(&First::callback);
    {
        StdoutCapture out;
        const int level = zvtlGetLogLevel();
        const std::string printed = out.take();
        EXPECT_EQ(level, 0);
        EXPECT_EQ(printed, "WARNING: log severity in vrelkit (0) and non-vrelkit (2) APIs differ\n");
    }
    // Sets both sinks again, so they agree and the read prints nothing.
    zvtlSetLogLevel(3);
    {
        StdoutCapture out;
        const int level = zvtlGetLogLevel();
        const std::string printed = out.take();
        EXPECT_EQ(level, 3);
        EXPECT_EQ(printed, "");
    }
    EXPECT_EQ(First::take(), Lines{}) << "the warning passes through neither sink";
}

TEST_F(LifetimeTest, NullDumpCallbackSendsDumpLinesToStdoutAndLeavesTheCoreCallback) {
    ASSERT_TRUE(initZvtlhost(&First::callback));
    // Clears the vrelkit callback alone. The dump line then goes to stdout while the core line
    // still reaches First.
    TLBpub_setSDKLogCallback(nullptr);
    StdoutCapture out;
    TLBpub_showMediaOutputItem("dump line", "P1");
    logCore("core line", "P1", 0);
    const std::string printed = out.take();
    // The printer column is 21 characters wide: "(P1)" takes 4 and 17 spaces fill the rest.
    EXPECT_EQ(printed, "(OutDev)(P1)" + std::string(17, ' ') + "dump line\n");
    // A callback gets the printer in front of the line as well, which the stdout form above lacks.
    EXPECT_EQ(First::take(), (Lines{{0, "(P1) (Core  )(P1)" + std::string(17, ' ') + "core line"}}));
}

struct ColumnCase {
    std::string printer;
    std::string column;
};

TEST_F(LifetimeTest, ReporterExportsWriteLevelZeroWithoutEchoInA21CharacterColumn) {
    TLBpub_setSDKLogCallback(&First::callback);
    // Nineteen letters and two parentheses make 21, the longest name that fits the column uncut.
    const std::string n19 = "abcdefghijklmnopqrs";
    // An empty name, one that just fits, one of 20 characters and one of 25. The last two are cut
    // to their first 19 characters in the column.
    const ColumnCase cases[] = {
        {"", "()" + std::string(19, ' ')},
        {n19, "(" + n19 + ")"},
        {n19 + "t", "(" + n19 + ")"},
        {n19 + "tuvwxy", "(" + n19 + ")"},
    };
    for (const ColumnCase& c : cases) {
        ASSERT_EQ(c.column.size(), 21u);
        TLBpub_showMediaInputItem("hello", c.printer);
        TLBpub_showMediaOutputItem("bye", c.printer);
        // The prefix carries the full name even where the column cuts it.
        const std::string sinkPrefix = "(" + c.printer + ") ";
        // Comparing the whole list also shows that each export wrote one line, with no echo after
        // it.
        EXPECT_EQ(First::take(), (Lines{{0, sinkPrefix + "(InDev )" + c.column + "hello"},
                                        {0, sinkPrefix + "(OutDev)" + c.column + "bye"}}))
            << c.printer;
    }
}

}  // namespace
