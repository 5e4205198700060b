// The ten status trees of a printer's web services that a client's tree mask
// selects, with their names in the Discovery document. The web-service
// back-end enables its trees from it, the printer registry decides from it
// which handle pointers stay set.
//
// Threads: pure functions of constant tables.
#ifndef ZVTL_VRELKIT_CONNECTION_STATUSTREES_H
#define ZVTL_VRELKIT_CONNECTION_STATUSTREES_H

#include <bitset>
#include <cstdint>

// In the order of their bits in the tree mask.
enum class StatusTree : int {
    DeviceStatus,
    MediaSystem,
    Identification,
    InkSystem,
    PaperListStatus,
    JobQueueSystem,
    Alerts,
    SignV1,
    PrinterMaintenance,
    PrintheadsStatus,
};

constexpr int kStatusTreeCount = 10;

using StatusTreeSet = std::bitset<kStatusTreeCount>;

// The tree's name in the web services ("DeviceStatus", "SignV1", ...).
const char* statusTreeName(StatusTree tree);

// The trees a tree mask enables: each tree whose bit or bit 0x1 is set, in the
// low 32 bits only; 0 enables none.
StatusTreeSet enabledStatusTrees(uint64_t treeMask);

#endif
