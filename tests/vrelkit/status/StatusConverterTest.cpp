// The device-status, alert-severity and user-reported-severity conversions,
// one table per operation and direction: every row gives the value, the
// expected result and whether the one assertion (TLAssert line and
// "(ASSERT) " record) of the operation's message is written.
#include "vrelkit/PrinterVrel/status/StatusConverter.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "vrelkit/core/AssertionTraces.h"

namespace {

using Severity = ISeverityUserReportedStatus::SeverityUserReportedStatus;

struct Row {
    const char* title;
    std::function<int32_t()> convert;
    int32_t expected;
    const char* message;  // null: no assertion
    bool formatted;
    friend void PrintTo(const Row& r, std::ostream* os) { *os << r.title; }
};

template <class E>
std::function<int32_t()> toVrel(bool valid, int32_t value) {
    return [=] { return TLHconverter::fromTLToVrel(OptionalEnum<E>(valid, value)); };
}

// Client to model: the value, and the flag folded in (an invalid result
// fails the row with -1000).
template <class E>
std::function<int32_t()> toModel(int32_t value) {
    return [=] {
        OptionalEnum<E> out = TLHconverter::fromVrelToTL<E>(value);
        return out.valid ? out.value : -1000;
    };
}

std::function<int32_t()> alertSeverity(int32_t value) {
    return [=] { return TLHconverter::fromTLToVrel(static_cast<Tolvane::IAlertSnapshot::Severity>(value)); };
}

const char kStatus[] = "Error: TLHconverter, not valid printer status";
const char kSeverity[] = "Error: TLHconverter, not valid printer status severity";
const char kCategory[] = "Error: TLHconverter, not valid printer status legacy category";
const char kName[] = "Error: TLHconverter, not valid printer activity name";
const char kType[] = "Error: TLHconverter, not valid printer activity type";
const char kVrelStatus[] = "Error: TLHconverter, not valid vrel printer status";
const char kVrelSeverity[] = "Error: TLHconverter, not valid vrel printer status severity";
const char kVrelCategory[] = "Error: TLHconverter, not valid vrel printer status legacy category";
const char kVrelName[] = "Error: TLHconverter, not valid vrel printer activity name";
const char kVrelType[] = "Error: TLHconverter, not valid vrel printer activity type";
const char kAlert[] = "TLHconverter: Invalid value of IAlertSnapshot::Severity!";
const char kUser[] = "Invalid value of ISeverityUserReportedStatus::SeverityUserReportedStatus!";
const char kVrelUser[] = "Invalid value of IMediaSystemStatusVrel::TLH_SeverityUserReportedStatus!";

class StatusConverterTest : public ::testing::TestWithParam<Row> {};

TEST_P(StatusConverterTest, ConvertsWithTheTablesFallbackAndAssertion) {
    const Row& row = GetParam();
    LogCapture capture;
    EXPECT_EQ(row.convert(), row.expected);
    if (row.message == nullptr) {
        LogCapture::flushPending();
        EXPECT_TRUE(capture.take().empty()) << "no trace";
        return;
    }
    const std::string text = row.formatted ? formattedAssertText(row.message) : std::string(row.message);
    EXPECT_EQ(takeAssertionTraces(capture, text), (AssertionTraces{1, 1, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    ModelToClient, StatusConverterTest,
    ::testing::Values(
        Row{"status 0 is -1", toVrel<PrinterStatus>(true, 0), -1, nullptr, true},
        Row{"status Awake is 0", toVrel<PrinterStatus>(true, 1), 0, nullptr, true},
        Row{"status NotInitialized is 8 silently", toVrel<PrinterStatus>(true, 9), 8, nullptr, true},
        Row{"unlisted status is 8 with the assertion", toVrel<PrinterStatus>(true, 10), 8, kStatus, true},
        Row{"negative status", toVrel<PrinterStatus>(true, -1), 8, kStatus, true},
        Row{"invalid flag converts by value", toVrel<PrinterStatus>(false, 6), 5, nullptr, true},
        Row{"severity Severe", toVrel<DeviceStatusSeverity>(true, 4), 3, nullptr, true},
        Row{"unlisted severity reads as Ok", toVrel<DeviceStatusSeverity>(true, 5), 0, kSeverity, true},
        Row{"category 0 is -1", toVrel<PrinterStatusLegacyCategory>(true, 0), -1, nullptr, true},
        Row{"category Working", toVrel<PrinterStatusLegacyCategory>(true, 6), 5, nullptr, true},
        Row{"unlisted category is -1", toVrel<PrinterStatusLegacyCategory>(true, 7), -1, kCategory, true},
        Row{"activity CheckingPrinter", toVrel<DeviceActivityName>(true, 15), 14, nullptr, true},
        Row{"unlisted activity name is NoActivity", toVrel<DeviceActivityName>(true, 16), 0, kName, true},
        Row{"activity UserInteractive", toVrel<DeviceActivityType>(true, 3), 2, nullptr, true},
        Row{"unlisted activity type is System", toVrel<DeviceActivityType>(false, -4), 0, kType, true},
        Row{"alert severity 0", alertSeverity(0), 0, nullptr, false},
        Row{"alert severity 2", alertSeverity(2), 2, nullptr, false},
        Row{"alert severity 100 passes", alertSeverity(100), 100, nullptr, false},
        Row{"alert severity 3 is 100 with the plain message", alertSeverity(3), 100, kAlert, false},
        Row{"alert severity -1", alertSeverity(-1), 100, kAlert, false},
        Row{"user severity Error", toVrel<Severity>(true, 3), 2, nullptr, false},
        Row{"unlisted user severity is -1, plain", toVrel<Severity>(true, 4), -1, kUser, false}),
    [](const ::testing::TestParamInfo<Row>& info) { return "Row" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    ClientToModel, StatusConverterTest,
    ::testing::Values(
        Row{"client -1 is model 0, valid", toModel<PrinterStatus>(-1), 0, nullptr, true},
        Row{"client 8 is NotInitialized", toModel<PrinterStatus>(8), 9, nullptr, true},
        Row{"unlisted client status", toModel<PrinterStatus>(9), 0, kVrelStatus, true},
        Row{"client severity 3", toModel<DeviceStatusSeverity>(3), 4, nullptr, true},
        Row{"unlisted client severity", toModel<DeviceStatusSeverity>(-2), 0, kVrelSeverity, true},
        Row{"client category 5", toModel<PrinterStatusLegacyCategory>(5), 6, nullptr, true},
        Row{"unlisted client category", toModel<PrinterStatusLegacyCategory>(6), 0, kVrelCategory, true},
        Row{"client activity 14", toModel<DeviceActivityName>(14), 15, nullptr, true},
        Row{"unlisted client activity", toModel<DeviceActivityName>(15), 0, kVrelName, true},
        Row{"client type 2", toModel<DeviceActivityType>(2), 3, nullptr, true},
        Row{"unlisted client type", toModel<DeviceActivityType>(3), 0, kVrelType, true},
        Row{"client user severity -1", toModel<Severity>(-1), 0, nullptr, false},
        Row{"unlisted client user severity", toModel<Severity>(3), 0, kVrelUser, false}),
    [](const ::testing::TestParamInfo<Row>& info) { return "Row" + std::to_string(info.index); });

}  // namespace
