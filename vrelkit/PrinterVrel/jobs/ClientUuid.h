// A job UUID as a client names it: exactly five groups of 8, 4, 4, 4 and 12
// hexadecimal digits (either case) joined by hyphens, inside a pair of
// braces or none. The model's own parser reads any text somehow; the client
// boundary accepts only this form, so that no text names a job it does not
// spell out.
//
// Threads: no state; any thread.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_CLIENTUUID_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_CLIENTUUID_H

#include <optional>
#include <string>

#include "printer/core/TLUuid.h"

namespace Tolvane {

// The UUID, or none for any other text; none also writes
// "JobQueueVrelImpl::<operation>. Invalid job UUID. " to the job-queue report.
std::optional<TLUuid> parseClientUuid(const std::string& text, const char* operation);

}  // namespace Tolvane

#endif
