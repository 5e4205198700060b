// The client's drawer over one core drawer: its id, position and name, its
// snapshot with the drawer status, and the client input devices of the
// devices it holds. Built on VrelElement with the fixed cache.
//
// The drawer's input devices are objects of its own (with the drawer as
// their parent), distinct from the media system's; they are built on the
// first getInputDevices that finds devices in the core drawer.
//
// Threads: as VrelElement. devicesMutex_ guards the drawer's device list:
// two first callers build one list; it is never held while the core drawer
// notifies.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MEDIA_DRAWERVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_MEDIA_DRAWERVRELIMPL_H

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "printer/media/IMediaSystemStatus.h"
#include "vrelkit/PrinterVrel/core/FixedSnapshotCache.h"
#include "vrelkit/PrinterVrel/core/VrelElement.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "vrelkit/PrinterVrel/media/InputDeviceVrelImpl.h"
#include "vrelkit/PrinterVrel/media/MediaSystemSubscription.h"
#include "zvtlhost/IMediaSystemStatusVrel.h"

namespace Tolvane {

class DrawerSubscription final : public MediaSystemSubscription<IMediaSystemStatus::IDrawerSnapshot> {
public:
    explicit DrawerSubscription(IVrelRelay<IMediaSystemStatus::IDrawerSnapshot>* relay)
        : MediaSystemSubscription(relay, "DrawerSubscription") {}
};

class DrawerVrelImpl final : public IMediaSystemStatusVrel::IDrawer {
public:
    class DrawerSnapshotImpl final
        : public VrelSnapshot<IMediaSystemStatusVrel::IDrawerSnapshot, IMediaSystemStatus::IDrawerSnapshot> {
    public:
        DrawerSnapshotImpl(DrawerVrelImpl* owner, IMediaSystemStatus::IDrawerSnapshot* core)
            : VrelSnapshot(core), owner_(owner) {}
        uint32_t getStatus() override;
        IMediaSystemStatusVrel::IDrawer* getDrawer() override { return owner_; }

    private:
        DrawerVrelImpl* const owner_;
    };

    explicit DrawerVrelImpl(IMediaSystemStatus::IDrawer* core);

    bool subscribe(IMediaSystemStatusVrel::IStatusSubscriber* subscriber) override;
    bool unsubscribe(IMediaSystemStatusVrel::IStatusSubscriber* subscriber) override;
    int32_t getId() override;
    int32_t getPosition() override;
    std::string getName() override;
    IMediaSystemStatusVrel::IDrawerSnapshot* getSnapshot() override;
    bool deleteSnapshot(IMediaSystemStatusVrel::IDrawerSnapshot* snapshot) override;
    void getInputDevices(std::vector<IMediaSystemStatusVrel::IInputDevice*>& devices) override;

private:
    struct Spec {
        using CoreElement = IMediaSystemStatus::IDrawer;
        using CoreSnapshot = IMediaSystemStatus::IDrawerSnapshot;
        using ClientSubscriber = IMediaSystemStatusVrel::IStatusSubscriber;
        using ClientSnapshot = IMediaSystemStatusVrel::IDrawerSnapshot;
        using SnapshotImpl = DrawerSnapshotImpl;
        using Owner = DrawerVrelImpl;
        using Subscription = DrawerSubscription;
        static constexpr auto callback = &ClientSubscriber::onDrawerStatusChange;
        static constexpr const char* unit = "vrelkit/PrinterVrel/DrawerVrelImpl";
        static constexpr const char* cachedReleaseText = "lSnapVrel != drawerSnapshot_";
        static CoreSnapshot* acquire(CoreElement& e) { return e.getSnapshot(); }
        // Through the snapshot's own drawer, as the core snapshot names it.
        static bool release(CoreElement& /*e*/, CoreSnapshot* s) { return s->getDrawer()->deleteSnapshot(s); }
        static bool registerCore(CoreElement& e, Subscription* s) {
            return e.subscribe(s, Distance(5000, 9600u));
        }
        static void unregisterCore(CoreElement& e, Subscription* s) { e.unsubscribe(s); }
        static void releaseNotified(CoreSnapshot* s) { s->getDrawer()->deleteSnapshot(s); }
        static void reportChange();
    };

    IMediaSystemStatus::IDrawer* const core_;
    std::mutex devicesMutex_;
    std::vector<std::unique_ptr<InputDeviceVrelImpl>> devices_;  // guarded by devicesMutex_
    // Declared last: gone before the devices it may notify about.
    VrelElement<Spec, FixedSnapshotCache> element_;
};

}  // namespace Tolvane

#endif
