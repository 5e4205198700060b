/*
 * Turns a client's print-job calls into calls on the model's print job. Each argument is converted
 * from the client's numbering or request type first, and the model's bool answer goes back
 * unchanged.
 */
#include "vrelkit/PrinterVrel/jobs/JobPrintVrelImpl.h"

#include <memory>

#include "vrelkit/PrinterVrel/core/TLHconverter.h"

namespace Tolvane {

namespace {

using InputRequest = TLHconverter::RequestId<IMediaSystemTypes::InputId>;
using OutputRequest = TLHconverter::RequestId<IMediaSystemTypes::OutputId>;

}  // namespace

bool JobPrintVrelImpl::resume(bool force, int32_t mediaSource, int32_t mediaDestination) {
    // Both converted ids stay in locals, so what get() yields lasts until the model's call
    // returns.
    const auto source = TLHconverter::fromVrelToTL(InputRequest{mediaSource});
    const auto destination = TLHconverter::fromVrelToTL(OutputRequest{mediaDestination});
    return print_->resume(force, source.get(), destination.get());
}

bool JobPrintVrelImpl::reprint(const IJobQueueSystemStatusVrel::PrintJobRequest& request) {
    // core owns the converted request and must outlive the call that reads its parameters.
    const std::unique_ptr<TLHconverter::ReprintRequest> core = TLHconverter::fromVrelToTL(request);
    return print_->reprint(core->parameters);
}

bool JobPrintVrelImpl::applyConflictAction(int32_t action) {
    return print_->applyConflictAction(TLHconverter::fromVrelToTL<JobConflictAction>(action));
}

bool JobPrintVrelImpl::changeMedia(int32_t mediaSource, int32_t mediaDestination) {
    const auto source = TLHconverter::fromVrelToTL(InputRequest{mediaSource});
    const auto destination = TLHconverter::fromVrelToTL(OutputRequest{mediaDestination});
    return print_->changeMedia(source.get(), destination.get());
}

}  // namespace Tolvane
