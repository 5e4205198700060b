// The job and queue conversions: each row converts one value; a value
// outside its table gives the fallback with exactly one assertion (both
// traces) carrying the table's message.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/core/AssertionTraces.h"

namespace {

using Tolvane::IJobQueueTypes;
using Tolvane::IJobTypes;
using InputRequest = TLHconverter::RequestId<IMediaSystemTypes::InputId>;
using OutputRequest = TLHconverter::RequestId<IMediaSystemTypes::OutputId>;

template <class E>
OptionalEnum<E> core(int32_t value) {
    return OptionalEnum<E>(true, value);
}

// A request id as a number; -100 stands for "none".
template <class Id>
int32_t requestValue(Id id) {
    auto out = TLHconverter::fromVrelToTL(id);
    if (out == nullptr) {
        return -100;
    }
    EXPECT_TRUE(out->valid);
    return out->value;
}

struct ConversionCase {
    const char* title;
    std::function<int32_t()> convert;
    int32_t expected;
    const char* message;  // null: no assertion
    friend void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.title; }
};

class JobConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(JobConversionTest, ConvertsOrFallsBackWithOneAssertion) {
    const ConversionCase& c = GetParam();
    LogCapture capture;
    EXPECT_EQ(c.convert(), c.expected);
    const std::string text = formattedAssertText(c.message != nullptr ? c.message : "Invalid value of");
    const size_t n = c.message != nullptr ? 1 : 0;
    EXPECT_EQ(takeAssertionTraces(capture, text), (AssertionTraces{n, n, 0}));
}

const char kJobStatus[] = "Invalid value of IJobTypes::JobStatus";

INSTANTIATE_TEST_SUITE_P(
    Table, JobConversionTest,
    ::testing::Values(
        ConversionCase{"job status 0 is unknown",
                       [] { return TLHconverter::fromTLToVrel(core<IJobTypes::JobStatus>(0)); }, -1, nullptr},
        ConversionCase{"job status 33 ROTATING",
                       [] { return TLHconverter::fromTLToVrel(core<IJobTypes::JobStatus>(33)); }, 32,
                       nullptr},
        ConversionCase{"job status 34 is outside",
                       [] { return TLHconverter::fromTLToVrel(core<IJobTypes::JobStatus>(34)); }, -1,
                       kJobStatus},
        ConversionCase{
            "job status held invalid converts its value",
            [] { return TLHconverter::fromTLToVrel(OptionalEnum<IJobTypes::JobStatus>(false, 22)); }, 21,
            nullptr},
        ConversionCase{"filter -1 gives the valid unknown",
                       [] { return TLHconverter::fromVrelToTL<IJobTypes::JobStatus>(-1).value; }, 0, nullptr},
        ConversionCase{"filter 33 is outside",
                       [] { return TLHconverter::fromVrelToTL<IJobTypes::JobStatus>(33).value; }, 0,
                       "Invalid value of IJobQueueSystemStatusVrel::JobStatus"},
        ConversionCase{"filter fallback stays valid",
                       [] { return int32_t{TLHconverter::fromVrelToTL<IJobTypes::JobStatus>(33).valid}; }, 1,
                       "Invalid value of IJobQueueSystemStatusVrel::JobStatus"},
        ConversionCase{"job type 5 UPLOAD",
                       [] { return TLHconverter::fromTLToVrel(core<IJobTypes::Type>(5)); }, 5, nullptr},
        ConversionCase{"job type 6 is outside",
                       [] { return TLHconverter::fromTLToVrel(core<IJobTypes::Type>(6)); }, 0,
                       "Invalid value of IJobTypes::Type"},
        ConversionCase{"queue type 7 MAX_QUEUES",
                       [] { return TLHconverter::fromTLToVrel(core<IJobQueueTypes::QueueType>(7)); }, 6,
                       nullptr},
        ConversionCase{"queue type 8 is outside",
                       [] { return TLHconverter::fromTLToVrel(core<IJobQueueTypes::QueueType>(8)); }, -1,
                       "Invalid value of IJobQueueTypes::QueueType"},
        ConversionCase{"queue status 3",
                       [] { return TLHconverter::fromTLToVrel(core<IJobQueueTypes::QueueStatus>(3)); }, 2,
                       nullptr},
        ConversionCase{"queue change 3 JOB_CHANGED",
                       [] { return TLHconverter::fromTLToVrel(core<IJobQueueTypes::JobQueueChangeType>(3)); },
                       2, nullptr},
        ConversionCase{"job change 1 JOB_CHANGED",
                       [] { return TLHconverter::fromTLToVrel(core<IJobTypes::JobChangeType>(1)); }, 0,
                       nullptr},
        ConversionCase{"job change 3 is outside",
                       [] { return TLHconverter::fromTLToVrel(core<IJobTypes::JobChangeType>(3)); }, -1,
                       "Invalid value of IJobTypes::JobChangeType"},
        ConversionCase{"completion 4",
                       [] { return TLHconverter::fromTLToVrel(core<IJobTypes::JobCompletionStatus>(4)); }, 3,
                       nullptr},
        ConversionCase{"page change 3",
                       [] { return TLHconverter::fromTLToVrel(core<IJobTypes::PageChangeType>(3)); }, 2,
                       nullptr},
        ConversionCase{"job source 12",
                       [] { return TLHconverter::fromTLToVrel(core<IJobTypes::JobSource>(12)); }, 12,
                       nullptr},
        ConversionCase{"privacy 5 is outside",
                       [] { return TLHconverter::fromTLToVrel(core<IJobTypes::PrivacyLevel>(5)); }, 0,
                       "Invalid value of IJobTypes::PrivacyLevel"},
        ConversionCase{"rotation 5",
                       [] { return TLHconverter::fromTLToVrel(core<IJobTypes::RotationType>(5)); }, 5,
                       nullptr},
        ConversionCase{"rotation 6 is outside",
                       [] { return TLHconverter::fromTLToVrel(core<IJobTypes::RotationType>(6)); }, 0,
                       "Invalid value of Tolvane::IJobTypes::RotationType"},
        ConversionCase{"request input 13 is none", [] { return requestValue(InputRequest{13}); }, -100,
                       nullptr},
        ConversionCase{"request input 12 Rigid", [] { return requestValue(InputRequest{12}); }, 12, nullptr},
        ConversionCase{"request input 0 is the unknown, not the default",
                       [] { return requestValue(InputRequest{0}); }, 0, nullptr},
        ConversionCase{"request input -1 is outside", [] { return requestValue(InputRequest{-1}); }, 0,
                       "IMediaSystemStatusVrel::InputId"},
        ConversionCase{"request output 13 is none", [] { return requestValue(OutputRequest{13}); }, -100,
                       nullptr},
        ConversionCase{"request output 14 is outside", [] { return requestValue(OutputRequest{14}); }, 0,
                       "IMediaSystemStatusVrel::OutputId"},
        ConversionCase{"conflict action 2",
                       [] { return TLHconverter::fromVrelToTL<Tolvane::JobConflictAction>(2).value; }, 2,
                       nullptr},
        ConversionCase{"conflict action 3 is outside",
                       [] { return TLHconverter::fromVrelToTL<Tolvane::JobConflictAction>(3).value; }, 0,
                       "Invalid value of IJobQueueSystemStatusVrel::ConflictAction"}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return "Row" + std::to_string(info.index); });

TEST(ReprintRequestConversionTest, CopiesTheRecordAndConvertsItsMedia) {
    const std::vector<std::pair<uint32_t, uint32_t>> pages{{1, 2}, {3, 4}};
    IJobQueueSystemStatusVrel::PrintJobRequest request;
    request.pages = &pages;
    request.mediaSource = 4;
    request.copies = 3;
    request.newUuid = "N";
    request.comment = "C";
    request.billable = true;
    const auto converted = TLHconverter::fromVrelToTL(request);
    const Tolvane::ReprintParameters& p = converted->parameters;
    ASSERT_NE(p.pages, nullptr);
    EXPECT_NE(p.pages, &pages);
    EXPECT_EQ(*p.pages, pages);
    ASSERT_NE(p.mediaSource, nullptr);
    EXPECT_EQ(p.mediaSource->value, IMediaSystemTypes::InputIdRoll2);
    EXPECT_EQ(p.mediaDestination, nullptr);
    EXPECT_EQ(p.copies, 3);
    EXPECT_EQ(p.newUuid, "N");
    EXPECT_EQ(p.comment, "C");
    EXPECT_TRUE(p.billable);

    const auto empty = TLHconverter::fromVrelToTL(IJobQueueSystemStatusVrel::PrintJobRequest());
    EXPECT_EQ(empty->parameters.pages, nullptr);
    EXPECT_EQ(empty->parameters.mediaSource, nullptr);
    EXPECT_EQ(empty->parameters.mediaDestination, nullptr);
    EXPECT_EQ(empty->parameters.copies, 1);
}

}  // namespace
