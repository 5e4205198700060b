// The converter between the model's values and the client's: the frame that
// every conversion of the client layer is written in. A conversion is a
// table; a value outside it never throws, it takes the table's fallback
// after one assertion (the TLAssert line and the "(ASSERT) " record).
//
//   const TLHconverter::ShiftTable kSeverity{0, 4, -1, 0, "Error: ...", AssertForm::Formatted, __LINE__};
//   int32_t client = TLHconverter::convert(kSeverity, core.value);
//
// Each area declares its operations in this namespace: fromTLToVrel
// overloaded on the model's type, and fromVrelToTL<E> specialised per
// enumeration (its result always valid, also on the fallback).
//
// Threads: no state and no lock; any thread.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_TLHCONVERTER_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_TLHCONVERTER_H

#include <cstddef>
#include <cstdint>

#include "printer/core/OptionalEnum.h"

namespace TLHconverter {

// The source unit that the converter's assertions name.
extern const char kUnit[];

// How a table's message reaches the assertion: through formatAssertText
// with an empty printer name, or as it stands.
enum class AssertForm { Formatted, Plain };

// The listed inputs are low..high; each converts to input + shift.
struct ShiftTable {
    int32_t low;
    int32_t high;
    int32_t shift;
    int32_t fallback;
    const char* message;
    AssertForm form;
    int line;
};

struct EnumPair {
    int32_t from;
    int32_t to;
};

// The listed inputs are the pairs' from values.
struct PairTable {
    const EnumPair* pairs;
    size_t count;
    int32_t fallback;
    const char* message;
    AssertForm form;
    int line;
};

int32_t convert(const ShiftTable& table, int32_t value);
int32_t convert(const PairTable& table, int32_t value);

// Bit n of the input sets bit `to` of the output for each pair {n, to};
// bits without a pair, and bits 32 to 63, are dropped silently.
struct BitPair {
    uint8_t from;
    uint8_t to;
};
uint64_t convertBits(uint64_t bits, const BitPair* pairs, size_t count);

// The failure path: the assertion pair of message in the table's form.
void reportFailure(const char* message, AssertForm form, int line);

// Client value to model value; specialised by each enumeration's area.
template <class E>
OptionalEnum<E> fromVrelToTL(int32_t value);

// A client-to-model enumeration conversion as a ShiftTable: its result is
// always valid.
template <class E>
OptionalEnum<E> toModel(const ShiftTable& table, int32_t value) {
    return OptionalEnum<E>(true, convert(table, value));
}

}  // namespace TLHconverter

// ---- Jobs and queues (TLHconverterJobs.cpp) --------------------------------

#include <memory>
#include <vector>

#include "printer/jobs/IJob2DPrint.h"
#include "printer/jobs/ReprintParameters.h"
#include "printer/jobs/records/IJobQueueTypes.h"
#include "printer/jobs/records/IJobTypes.h"
#include "printer/media/IMediaSystemTypes.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace TLHconverter {

int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobQueueTypes::QueueType>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobQueueTypes::QueueStatus>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobQueueTypes::JobQueueChangeType>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobTypes::Type>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobTypes::JobStatus>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobTypes::JobChangeType>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobTypes::JobCompletionStatus>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobTypes::PageChangeType>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobTypes::JobSource>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobTypes::PrivacyLevel>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobTypes::RotationType>& value);

template <>
OptionalEnum<Tolvane::IJobTypes::JobStatus> fromVrelToTL<Tolvane::IJobTypes::JobStatus>(int32_t value);
template <>
OptionalEnum<Tolvane::JobConflictAction> fromVrelToTL<Tolvane::JobConflictAction>(int32_t value);

// A client's media source or destination of a print-job request; its
// conversion is a new model value, or none for "no media given".
template <class E>
struct RequestId {
    int32_t value;
};
std::unique_ptr<OptionalEnum<IMediaSystemTypes::InputId>> fromVrelToTL(
    RequestId<IMediaSystemTypes::InputId> id);
std::unique_ptr<OptionalEnum<IMediaSystemTypes::OutputId>> fromVrelToTL(
    RequestId<IMediaSystemTypes::OutputId> id);

// A reprint request in the model's form together with what it points to;
// parameters stays valid while the object lives.
struct ReprintRequest {
    ReprintRequest() = default;
    ReprintRequest(const ReprintRequest&) = delete;
    ReprintRequest& operator=(const ReprintRequest&) = delete;

    Tolvane::ReprintParameters parameters;
    std::unique_ptr<std::vector<std::pair<uint32_t, uint32_t>>> pages;
    std::unique_ptr<OptionalEnum<IMediaSystemTypes::InputId>> mediaSource;
    std::unique_ptr<OptionalEnum<IMediaSystemTypes::OutputId>> mediaDestination;
};
std::unique_ptr<ReprintRequest> fromVrelToTL(const IJobQueueSystemStatusVrel::PrintJobRequest& request);

}  // namespace TLHconverter

#endif
