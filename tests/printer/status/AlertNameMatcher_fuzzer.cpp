// An alert's cardinal name and full name, both from the printer, NUL between
// them. Each part taken is a non-empty run of the full name without '_' or
// '/', so none is longer than the full name; the count returned is the
// number of parts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "printer/status/AlertNameMatcher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(data, size);
    const std::string cardinalName = input.untilNul();
    const std::string fullName = input.rest();
    std::vector<std::string> parts;
    const int count = Tolvane::AlertNameMatcher::match(cardinalName, fullName, parts);
    if (count != -1 && count != static_cast<int>(parts.size())) {
        std::fprintf(stderr, "%d returned for %zu parts\n", count, parts.size());
        std::abort();
    }
    if (count == -1 && !parts.empty()) {
        std::fprintf(stderr, "-1 returned with %zu parts\n", parts.size());
        std::abort();
    }
    for (const std::string& part : parts) {
        if (part.empty() || part.size() > fullName.size() || part.find_first_of("_/") != std::string::npos ||
            fullName.find(part) == std::string::npos) {
            std::fprintf(stderr, "part \"%s\" is not a run of the full name\n", part.c_str());
            std::abort();
        }
    }
    return 0;
}
