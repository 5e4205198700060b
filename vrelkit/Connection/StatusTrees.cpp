/*
 * Serves name lookup and mask decoding from one table, whose rows must keep the enumerators'
 * order.
 */
#include "vrelkit/Connection/StatusTrees.h"

namespace {

struct TreeEntry {
    const char* name;
    uint32_t bit;
};

// Indexed by StatusTree.
const TreeEntry kTrees[kStatusTreeCount] = {
    {"DeviceStatus", 0x2},         {"MediaSystem", 0x4},        {"Identification", 0x8}, {"InkSystem", 0x10},
    {"PaperListStatus", 0x20},     {"JobQueueSystem", 0x40},    {"Alerts", 0x80},        {"SignV1", 0x200},
    {"PrinterMaintenance", 0x400}, {"PrintheadsStatus", 0x800},
};

const uint32_t kAllTrees = 0x1;

}  // namespace

// A value cast from outside the enumeration gives an empty string, never null.
const char* statusTreeName(StatusTree tree) {
    const int index = static_cast<int>(tree);
    return index >= 0 && index < kStatusTreeCount ? kTrees[index].name : "";
}

StatusTreeSet enabledStatusTrees(uint64_t treeMask) {
    const auto low = static_cast<uint32_t>(treeMask);
    StatusTreeSet trees;
    for (int index = 0; index < kStatusTreeCount; ++index) {
        // The all-trees bit joins every test, so 0x1 alone sets all ten, while 0x12 sets positions
        // 0 and 3.
        trees[static_cast<size_t>(index)] = (low & (kAllTrees | kTrees[index].bit)) != 0;
    }
    return trees;
}
