// The job and queue conversions, one table per operation: the first, an
// interior and the last listed value, and the first unlisted one, which
// gives the fallback with exactly one assertion (both traces) carrying the
// table's formatted message.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/core/ConversionRow.h"

namespace {

using Tolvane::IJobQueueTypes;
using Tolvane::IJobTypes;
using InputRequest = TLHconverter::RequestId<IMediaSystemTypes::InputId>;
using OutputRequest = TLHconverter::RequestId<IMediaSystemTypes::OutputId>;

// A request id as a number, checked valid; kNone stands for "none".
constexpr int64_t kNone = -100;

// Runs one request-id conversion and flattens its pointer result into a plain number, which lets
// the media ids share the row format of the plain value conversions. With InputRequest, 4 gives 4,
// 0 gives 0 and 13 gives a null pointer and so kNone.
template <class Id>
int64_t requestValue(int64_t value) {
    auto out = TLHconverter::fromVrelToTL(Id{static_cast<int32_t>(value)});
    // Null means that no media was given, which is a different answer from the unknown id 0.
    // Testing for it first also keeps the dereference below valid.
    if (out == nullptr) {
        return kNone;
    }
    return checkedValue(*out);
}

// Returns the valid flag of the converted status instead of its value, so that a row can check the
// flag by expecting 1. The last JobStatusFilter row uses it for 33, where the value alone would
// not show whether the fallback counts as valid.
int64_t jobStatusFilterValidFlag(int64_t value) {
    // The argument is a bare integer, so the target type has to be named in the template argument.
    return TLHconverter::fromVrelToTL<IJobTypes::JobStatus>(static_cast<int32_t>(value)).valid;
}

// One body serves both suites below: a table is the test parameter and carries its own conversion
// and rows.
TEST_P(ConversionTest, EveryRowGivesItsValueAndOnlyUnlistedValuesAssert) {
    expectTable(GetParam());
}

// Shared by the two JobStatusFilter rows that convert 33, one looking at the value and one at the
// valid flag.
const char kClientJobStatus[] = "Invalid value of IJobQueueSystemStatusVrel::JobStatus";

// A row holds a title, the model value, the expected client value and, for an unlisted input, the
// message. Tables whose unknown is -1 shift by one: QueueType 3 gives 2, 7 gives 6, and 8 falls
// back to -1. Tables whose unknown is 0 keep the number: JobSource 12 gives 12, and 13 falls back
// to 0. A row may end with a conversion of its own, as the held-invalid JobStatus row does to show
// that 22 still gives 21.
INSTANTIATE_TEST_SUITE_P(
    ModelToClient, ConversionTest,
    ::testing::Values(
        table("QueueType", toClient<IJobQueueTypes::QueueType>(),
              {{"UNKNOWN_BY_TLH", 0, -1},
               {"SCAN", 3, 2},
               {"MAX_QUEUES", 7, 6},
               {"first unlisted", 8, -1, formatted("Invalid value of IJobQueueTypes::QueueType")}}),
        table("QueueStatus", toClient<IJobQueueTypes::QueueStatus>(),
              {{"UNKNOWN_BY_TLH", 0, -1},
               {"RUNNING", 1, 0},
               {"PAUSE_IN_PROGRESS", 3, 2},
               {"first unlisted", 4, -1, formatted("Invalid value of IJobQueueTypes::QueueStatus")}}),
        table("JobQueueChangeType", toClient<IJobQueueTypes::JobQueueChangeType>(),
              {{"UNKNOWN_BY_TLH", 0, -1},
               {"JOB_CHANGED", 3, 2},
               {"JOB_DELETED", 5, 4},
               {"first unlisted", 6, -1, formatted("Invalid value of IJobQueueTypes::JobQueueChangeType")}}),
        table("JobType", toClient<IJobTypes::Type>(),
              {{"UNKNOWN_BY_TLH", 0, 0},
               {"SCAN", 2, 2},
               {"UPLOAD", 5, 5},
               {"first unlisted", 6, 0, formatted("Invalid value of IJobTypes::Type")}}),
        table("JobStatus", toClient<IJobTypes::JobStatus>(),
              {{"UNKNOWN_BY_TLH is unknown", 0, -1},
               {"ON_HOLD", 14, 13},
               {"ROTATING", 33, 32},
               {"first unlisted", 34, -1, formatted("Invalid value of IJobTypes::JobStatus")},
               {"DRYING held invalid converts its value", 22, 21, "",
                heldInvalidToClient<IJobTypes::JobStatus>()}}),
        table("JobChangeType", toClient<IJobTypes::JobChangeType>(),
              {{"UNKNOWN_BY_TLH", 0, -1},
               {"JOB_CHANGED", 1, 0},
               {"JOB_DELETED", 2, 1},
               {"first unlisted", 3, -1, formatted("Invalid value of IJobTypes::JobChangeType")}}),
        table("JobCompletionStatus", toClient<IJobTypes::JobCompletionStatus>(),
              {{"UNKNOWN_BY_TLH", 0, -1},
               {"COMPLETION_STATUS_CANCELLED", 2, 1},
               {"COMPLETION_STATUS_CANCELLED_BY_JAM", 4, 3},
               {"first unlisted", 5, -1, formatted("Invalid value of IJobTypes::JobCompletionStatus")}}),
        table("PageChangeType", toClient<IJobTypes::PageChangeType>(),
              {{"UNKNOWN_BY_TLH", 0, -1},
               {"PAGE_ADDED", 1, 0},
               {"PAGE_DELETED", 3, 2},
               {"first unlisted", 4, -1, formatted("Invalid value of IJobTypes::PageChangeType")}}),
        table("JobSource", toClient<IJobTypes::JobSource>(),
              {{"UNKNOWN_BY_TLH", 0, 0},
               {"JOB_SOURCE_CALIBRATION", 6, 6},
               {"JOB_SOURCE_PRINTFROMNETWORK", 12, 12},
               {"first unlisted", 13, 0, formatted("Invalid value of IJobTypes::JobSource")}}),
        table("PrivacyLevel", toClient<IJobTypes::PrivacyLevel>(),
              {{"UNKNOWN_BY_TLH", 0, 0},
               {"PRIVACY_DELETE", 2, 2},
               {"PRIVACY_PIN", 4, 4},
               {"first unlisted", 5, 0, formatted("Invalid value of IJobTypes::PrivacyLevel")}}),
        table("RotationType", toClient<IJobTypes::RotationType>(),
              {{"UNKNOWN_BY_TLH", 0, 0},
               {"ROTATION_90", 3, 3},
               {"ROTATION_270", 5, 5},
               {"first unlisted", 6, 0, formatted("Invalid value of Tolvane::IJobTypes::RotationType")}})),
    tableName);

// The opposite direction, so the status shift is undone: -1 gives 0, 13 gives 14 and 32 gives 33.
// Client status 33 is already past the end, although 33 is a listed model value. For the request
// ids 13 is a listed input that yields none without a message, while 14 falls back to 0 with one.
// The input id table also tries -1, so both ends of the range are covered.
INSTANTIATE_TEST_SUITE_P(
    ClientToModel, ConversionTest,
    ::testing::Values(table("JobStatusFilter", toModel<IJobTypes::JobStatus>(),
                            {{"-1 gives the valid unknown", -1, 0},
                             {"ON_HOLD", 13, 14},
                             {"ROTATING", 32, 33},
                             {"first unlisted gives the valid unknown", 33, 0, formatted(kClientJobStatus)},
                             {"fallback stays valid", 33, 1, formatted(kClientJobStatus),
                              jobStatusFilterValidFlag}}),
                      table("ConflictAction", toModel<Tolvane::JobConflictAction>(),
                            {{"0", 0, 0},
                             {"1", 1, 1},
                             {"2", 2, 2},
                             {"first unlisted", 3, 0,
                              formatted("Invalid value of IJobQueueSystemStatusVrel::ConflictAction")}}),
                      table("RequestInputId", requestValue<InputRequest>,
                            {{"0 is the unknown, not the default", 0, 0},
                             {"Roll2", 4, 4},
                             {"Rigid", 12, 12},
                             {"13 is none", 13, kNone},
                             {"first unlisted", 14, 0, formatted("IMediaSystemStatusVrel::InputId")},
                             {"below the range", -1, 0, formatted("IMediaSystemStatusVrel::InputId")}}),
                      table("RequestOutputId", requestValue<OutputRequest>,
                            {{"0 is the unknown", 0, 0},
                             {"Folder", 8, 8},
                             {"GenericAccessory", 12, 12},
                             {"13 is none", 13, kNone},
                             {"first unlisted", 14, 0, formatted("IMediaSystemStatusVrel::OutputId")}})),
    tableName);

// Fills in all fields used here except mediaDestination, so one record shows both given and absent
// media, then converts a default record to pin the defaults.
TEST(ReprintRequestConversionTest, CopiesTheRecordAndConvertsItsMedia) {
    const std::vector<std::pair<uint32_t, uint32_t>> pages{{1, 2}, {3, 4}};
    IJobQueueSystemStatusVrel::PrintJobRequest request;
    // The request stores just a pointer to the caller's vector, which is why the checks below ask
    // for a copy.
    request.pages = &pages;
    request.mediaSource = 4;
    request.copies = 3;
    request.newUuid = "N";
    request.comment = "C";
    request.billable = true;
    const auto converted = TLHconverter::fromVrelToTL(request);
    // Refers into the converted object, so converted must stay alive as long as p is read.
    const Tolvane::ReprintParameters& p = converted->parameters;
    ASSERT_NE(p.pages, nullptr);
    // A different address with equal contents proves a deep copy; a shared pointer would dangle
    // once the caller's vector is gone.
    EXPECT_NE(p.pages, &pages);
    EXPECT_EQ(*p.pages, pages);
    ASSERT_NE(p.mediaSource, nullptr);
    EXPECT_EQ(p.mediaSource->value, IMediaSystemTypes::InputIdRoll2);
    // Left at its default in the request, the destination becomes null and not the unknown id 0.
    EXPECT_EQ(p.mediaDestination, nullptr);
    EXPECT_EQ(p.copies, 3);
    EXPECT_EQ(p.newUuid, "N");
    EXPECT_EQ(p.comment, "C");
    EXPECT_TRUE(p.billable);

    // A request without pages must convert without touching the null pointer, and the copy count
    // defaults to 1, not 0.
    const auto empty = TLHconverter::fromVrelToTL(IJobQueueSystemStatusVrel::PrintJobRequest());
    EXPECT_EQ(empty->parameters.pages, nullptr);
    EXPECT_EQ(empty->parameters.mediaSource, nullptr);
    EXPECT_EQ(empty->parameters.mediaDestination, nullptr);
    EXPECT_EQ(empty->parameters.copies, 1);
}

}  // namespace
