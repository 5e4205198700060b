// The job and queue conversions: every core-to-client table is a shift, the
// client's requests run the other way.
#include "vrelkit/PrinterVrel/core/TLHconverter.h"

namespace TLHconverter {

namespace {

using Tolvane::IJobQueueTypes;
using Tolvane::IJobTypes;

constexpr AssertForm kF = AssertForm::Formatted;

// Each table gives lowest and highest accepted value, shift and fallback. Here model 0..7 becomes
// client -1..6, and a bad value asserts and gives -1, just as model 0 does. The recorded __LINE__
// is that of the table, not of the function using it.
const ShiftTable kQueueType{0, 7, -1, -1, "Invalid value of IJobQueueTypes::QueueType", kF, __LINE__};
const ShiftTable kQueueStatus{0, 3, -1, -1, "Invalid value of IJobQueueTypes::QueueStatus", kF, __LINE__};
const ShiftTable kQueueChangeType{0,  5,       -1, -1, "Invalid value of IJobQueueTypes::JobQueueChangeType",
                                  kF, __LINE__};
// Job type, source, privacy and rotation keep the model's number (shift 0) and fall back to 0,
// unlike the neighbouring tables that take one off.
const ShiftTable kJobType{0, 5, 0, 0, "Invalid value of IJobTypes::Type", kF, __LINE__};
// Paired with kClientJobStatus: model 0..33 goes out as -1..32. A status added at the top needs
// the upper bound raised in both tables.
const ShiftTable kJobStatus{0, 33, -1, -1, "Invalid value of IJobTypes::JobStatus", kF, __LINE__};
const ShiftTable kJobChangeType{0, 2, -1, -1, "Invalid value of IJobTypes::JobChangeType", kF, __LINE__};
const ShiftTable kCompletionStatus{0,  4,       -1, -1, "Invalid value of IJobTypes::JobCompletionStatus",
                                   kF, __LINE__};
const ShiftTable kPageChangeType{0, 3, -1, -1, "Invalid value of IJobTypes::PageChangeType", kF, __LINE__};
const ShiftTable kJobSource{0, 12, 0, 0, "Invalid value of IJobTypes::JobSource", kF, __LINE__};
const ShiftTable kPrivacy{0, 4, 0, 0, "Invalid value of IJobTypes::PrivacyLevel", kF, __LINE__};
const ShiftTable kRotation{0, 5, 0, 0, "Invalid value of Tolvane::IJobTypes::RotationType", kF, __LINE__};

// Reverse of kJobStatus: client -1 returns to 0 and client 32 to 33. An unknown client status
// becomes 0 after the assertion.
const ShiftTable kClientJobStatus{-1, 32,      1, 0, "Invalid value of IJobQueueSystemStatusVrel::JobStatus",
                                  kF, __LINE__};
const ShiftTable kConflictAction{
    0, 2, 0, 0, "Invalid value of IJobQueueSystemStatusVrel::ConflictAction", kF, __LINE__};
// Client 13 (no media) is handled before the table.
const ShiftTable kRequestInput{0, 12, 0, 0, "IMediaSystemStatusVrel::InputId", kF, __LINE__};
const ShiftTable kRequestOutput{0, 12, 0, 0, "IMediaSystemStatusVrel::OutputId", kF, __LINE__};

// Null means that the request names no media, while a non-null result owns a model identifier with
// its set flag passed as true. The kNoMedia test has to come first: 13 lies outside the tables'
// 0..12 and would otherwise assert and turn into 0, a valid identifier. Input and output share
// this one marker.
template <class E>
std::unique_ptr<OptionalEnum<E>> requestId(const ShiftTable& table, int32_t value) {
    if (value == IJobQueueSystemStatusVrel::kNoMedia) {
        return nullptr;
    }
    return std::unique_ptr<OptionalEnum<E>>(new OptionalEnum<E>(true, convert(table, value)));
}

}  // namespace

int32_t fromTLToVrel(const OptionalEnum<IJobQueueTypes::QueueType>& value) {
    return convert(kQueueType, value.value);
}
int32_t fromTLToVrel(const OptionalEnum<IJobQueueTypes::QueueStatus>& value) {
    return convert(kQueueStatus, value.value);
}
int32_t fromTLToVrel(const OptionalEnum<IJobQueueTypes::JobQueueChangeType>& value) {
    return convert(kQueueChangeType, value.value);
}
int32_t fromTLToVrel(const OptionalEnum<IJobTypes::Type>& value) {
    return convert(kJobType, value.value);
}
int32_t fromTLToVrel(const OptionalEnum<IJobTypes::JobStatus>& value) {
    return convert(kJobStatus, value.value);
}
int32_t fromTLToVrel(const OptionalEnum<IJobTypes::JobChangeType>& value) {
    return convert(kJobChangeType, value.value);
}
int32_t fromTLToVrel(const OptionalEnum<IJobTypes::JobCompletionStatus>& value) {
    return convert(kCompletionStatus, value.value);
}
int32_t fromTLToVrel(const OptionalEnum<IJobTypes::PageChangeType>& value) {
    return convert(kPageChangeType, value.value);
}
int32_t fromTLToVrel(const OptionalEnum<IJobTypes::JobSource>& value) {
    return convert(kJobSource, value.value);
}
int32_t fromTLToVrel(const OptionalEnum<IJobTypes::PrivacyLevel>& value) {
    return convert(kPrivacy, value.value);
}
int32_t fromTLToVrel(const OptionalEnum<IJobTypes::RotationType>& value) {
    return convert(kRotation, value.value);
}

// Needed because clients also send job statuses; the other enums above only travel from core to
// client.
template <>
OptionalEnum<IJobTypes::JobStatus> fromVrelToTL<IJobTypes::JobStatus>(int32_t value) {
    return toModel<IJobTypes::JobStatus>(kClientJobStatus, value);
}

template <>
OptionalEnum<Tolvane::JobConflictAction> fromVrelToTL<Tolvane::JobConflictAction>(int32_t value) {
    return toModel<Tolvane::JobConflictAction>(kConflictAction, value);
}

// The RequestId wrapper carries the enum type, so overload resolution can tell an input number
// from an output number although both are plain integers. Request numbers are not shifted: 5 stays
// 5, whereas the outgoing InputId conversion takes one off.
std::unique_ptr<OptionalEnum<IMediaSystemTypes::InputId>> fromVrelToTL(
    RequestId<IMediaSystemTypes::InputId> id) {
    return requestId<IMediaSystemTypes::InputId>(kRequestInput, id.value);
}

std::unique_ptr<OptionalEnum<IMediaSystemTypes::OutputId>> fromVrelToTL(
    RequestId<IMediaSystemTypes::OutputId> id) {
    return requestId<IMediaSystemTypes::OutputId>(kRequestOutput, id.value);
}

// Builds one heap object that both owns the converted values and holds the parameters pointing at
// them. Those raw pointers are valid only while the returned request lives, so the caller must
// keep it until the parameters are no longer used. Handing on the unique_ptr does not move the
// object, and the pointers stay good.
std::unique_ptr<ReprintRequest> fromVrelToTL(const IJobQueueSystemStatusVrel::PrintJobRequest& request) {
    std::unique_ptr<ReprintRequest> out(new ReprintRequest);
    Tolvane::ReprintParameters& p = out->parameters;
    // The page ranges are copied, so the result does not depend on the client's vector. With no
    // vector given, out->pages stays null and p.pages is not assigned here.
    if (request.pages != nullptr) {
        out->pages.reset(new std::vector<std::pair<uint32_t, uint32_t>>(*request.pages));
        p.pages = out->pages.get();
    }
    out->mediaSource = fromVrelToTL(RequestId<IMediaSystemTypes::InputId>{request.mediaSource});
    out->mediaDestination = fromVrelToTL(RequestId<IMediaSystemTypes::OutputId>{request.mediaDestination});
    // Taken only after the owners are filled, since get() on them earlier would give null. Both
    // are null when the client sent kNoMedia; replacing an owner later would leave the pointer
    // here dangling.
    p.mediaSource = out->mediaSource.get();
    p.mediaDestination = out->mediaDestination.get();
    // From here on the fields are assigned as the client sent them, with no range test.
    p.copies = request.copies;
    p.newUuid = request.newUuid;
    p.jobToken = request.jobToken;
    p.userName = request.userName;
    p.projectId = request.projectId;
    p.accountId = request.accountId;
    p.comment = request.comment;
    p.billable = request.billable;
    return out;
}

}  // namespace TLHconverter
