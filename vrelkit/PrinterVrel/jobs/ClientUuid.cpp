/*
 * Checks a client's job UUID text strictly before TLUuid sees it: one pair of braces is removed,
 * then isCanonical walks the rest.
 */
#include "vrelkit/PrinterVrel/jobs/ClientUuid.h"

#include <cctype>

#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"

namespace Tolvane {

namespace {

bool isCanonical(const std::string& text) {
    // With the hyphens at 8, 13, 18 and 23, a full match ends at 36; the final comparison rejects
    // longer text.
    static const size_t kGroups[] = {8, 4, 4, 4, 12};
    size_t at = 0;
    for (size_t g = 0; g < 5; ++g) {
        if (g > 0) {
            if (at >= text.size() || text[at] != '-') {
                return false;
            }
            ++at;
        }
        for (size_t i = 0; i < kGroups[g]; ++i, ++at) {
            if (at >= text.size() || std::isxdigit(static_cast<unsigned char>(text[at])) == 0) {
                return false;
            }
        }
    }
    return at == text.size();
}

}  // namespace

std::optional<TLUuid> parseClientUuid(const std::string& text, const char* operation) {
    std::string bare = text;
    // An unpaired brace is left in place and fails the check; "{}" becomes empty and fails too.
    if (!bare.empty() && bare.front() == '{' && bare.back() == '}' && bare.size() >= 2) {
        bare = bare.substr(1, bare.size() - 2);
    }
    if (!isCanonical(bare)) {
        showJobQueueItem(std::string("JobQueueVrelImpl::") + operation + ". Invalid job UUID. ", "n/a");
        return std::nullopt;
    }
    return TLUuid(bare);
}

}  // namespace Tolvane
