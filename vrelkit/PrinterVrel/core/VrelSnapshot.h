// The base of every client snapshot: the client interface over one core
// snapshot, which each getter reads at the moment of the call. The core
// pointer is atomic, since a cached snapshot is re-pointed by getSnapshot on
// client threads while others read it.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_VRELSNAPSHOT_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_VRELSNAPSHOT_H

#include <atomic>

namespace Tolvane {

template <class ClientSnapshot, class CoreSnapshot>
class VrelSnapshot : public ClientSnapshot {
public:
    explicit VrelSnapshot(CoreSnapshot* core) : core_(core) {}
    VrelSnapshot(const VrelSnapshot&) = delete;
    VrelSnapshot& operator=(const VrelSnapshot&) = delete;

    CoreSnapshot* coreSnapshot() const { return core_.load(std::memory_order_acquire); }
    void pointAt(CoreSnapshot* core) { core_.store(core, std::memory_order_release); }

private:
    std::atomic<CoreSnapshot*> core_;
};

}  // namespace Tolvane

#endif
