// The client printhead wiper over a core wiper announced to the root: the
// total length in microns, state and identifier converted with the
// converter's report for a value outside the client's range.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/LogCapture.h"
#include "vrelkit/root/RootRig.h"

namespace {

struct WiperRow {
    const char* title;
    int32_t id;
    Distance totalLength;
    int32_t state;
    int32_t expectedId;
    float expectedLength;
    int32_t expectedState;
    const char* report;  // a fragment of the converter's report, or null
    friend void PrintTo(const WiperRow& r, std::ostream* os) { *os << r.title; }
};

class PrintheadWiperConversionTest : public ::testing::TestWithParam<WiperRow> {};

TEST_P(PrintheadWiperConversionTest, ReadsConvertedThroughTheClientWiper) {
    const WiperRow& row = GetParam();
    RootRig rig;
    rig.writeWiper(row.id, 0.5f, row.totalLength, row.state);
    LogCapture capture;
    auto* wiper = rig.clientWiper(0);
    ASSERT_NE(wiper, nullptr);
    EXPECT_EQ(wiper->getId(), row.expectedId);
    auto* s = wiper->getSnapshot();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->getTotalLength(), row.expectedLength);
    EXPECT_EQ(s->getState(), row.expectedState);
    EXPECT_FLOAT_EQ(s->getRemainingCapacity(), 0.5f);
    EXPECT_EQ(s->getPrintheadWiper(), wiper);
    wiper->deleteSnapshot(s);
    wiper->deleteSnapshot(nullptr);
    LogCapture::flushPending();
    if (row.report != nullptr) {
        EXPECT_TRUE(capture.contains(row.report));
    } else {
        EXPECT_FALSE(capture.contains("ASSERTION FAILED"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, PrintheadWiperConversionTest,
    ::testing::Values(WiperRow{"integer length", 2, Distance(96000, 9600u), 3, 2, 254000.0f, 3, nullptr},
                      WiperRow{"float length", 1, Distance(1.5f, 25.4f), 5, 1, 1500.0f, 5, nullptr},
                      WiperRow{"state 7 reported", 1, Distance(9600, 9600u), 7, 1, 25400.0f, 0, "WiperState"},
                      WiperRow{"id 5 reported", 5, Distance(9600, 9600u), 1, 0, 25400.0f, 1,
                               "WiperIdentifier"}),
    [](const ::testing::TestParamInfo<WiperRow>& info) { return "Row" + std::to_string(info.index); });

}  // namespace
