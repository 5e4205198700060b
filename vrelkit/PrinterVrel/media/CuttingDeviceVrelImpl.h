// The client's cutting device over one core cutting device, with one client
// cutter module per core module known at construction. The device is built
// on VrelElement with the fixed cache; each module keeps a fixed cache of
// its own and has no subscription.
//
// The device snapshot's list of module snapshots stays empty: the modules'
// snapshots are reached through getCutterModules and each module's
// getSnapshot.
//
// Threads: as VrelElement; modules are read on client threads only.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MEDIA_CUTTINGDEVICEVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_MEDIA_CUTTINGDEVICEVRELIMPL_H

#include <memory>
#include <string>
#include <vector>

#include "printer/media/IMediaSystemStatus.h"
#include "vrelkit/PrinterVrel/core/FixedSnapshotCache.h"
#include "vrelkit/PrinterVrel/core/VrelElement.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "vrelkit/PrinterVrel/media/MediaSystemSubscription.h"
#include "zvtlhost/IMediaSystemStatusVrel.h"

namespace Tolvane {

// Declares the client view of a cutting device: the device, its cutter modules, a snapshot class
// for each, and the subscription that carries core changes to a relay. The two Spec structs tell
// the shared templates how to take, release and watch core snapshots, so the classes themselves
// hold little logic. A device's snapshot requests go through element_, which works by the device's
// Spec, while a module goes directly to a FixedSnapshotCache with a smaller Spec. Snapshots point
// back to their owners, and the device owns its modules, so client pointers to them depend on the
// device's life.
class CuttingDeviceSubscription final
    : public MediaSystemSubscription<IMediaSystemStatus::ICuttingDeviceSnapshot> {
public:
    explicit CuttingDeviceSubscription(IVrelRelay<IMediaSystemStatus::ICuttingDeviceSnapshot>* relay)
        : MediaSystemSubscription(relay, "CuttingDeviceSubscription") {}
};

class CuttingDeviceVrelImpl final : public IMediaSystemStatusVrel::ICuttingDevice {
public:
    // Declared ahead because the two classes refer to each other: the snapshot stores a pointer to
    // its module, and the module's Spec names the snapshot class.
    class CutterModuleImpl;

    // The client view of one module's state. It keeps only the core pointer in its base and the
    // module it belongs to, and asks the core again on each getter call.
    class CutterModuleSnapshotImpl final : public VrelSnapshot<IMediaSystemStatusVrel::ICutterModuleSnapshot,
                                                               IMediaSystemStatus::ICutterModuleSnapshot> {
    public:
        CutterModuleSnapshotImpl(CutterModuleImpl* owner, IMediaSystemStatus::ICutterModuleSnapshot* core)
            : VrelSnapshot(core), owner_(owner) {}
        int32_t getParentDevice() override;
        int32_t getState() override;
        uint32_t getStatus() override;
        int32_t getUserReportedStatus() override;
        IMediaSystemStatusVrel::TLH_SeverityUserReportedStatus getSeverity() override;
        IMediaSystemStatusVrel::ICutterModule* getCutterModule() override;

    private:
        // Fixed for the snapshot's life: the cache may point the snapshot at another core
        // snapshot, but it stays with the same module.
        CutterModuleImpl* const owner_;
    };

    // One cutter module as the client sees it. It offers an id and snapshots but no subscription,
    // so a client learns of a module's new state by taking a snapshot.
    class CutterModuleImpl final : public IMediaSystemStatusVrel::ICutterModule {
    public:
        explicit CutterModuleImpl(IMediaSystemStatus::ICutterModule* core);
        int32_t getId() override;
        IMediaSystemStatusVrel::ICutterModuleSnapshot* getSnapshot() override;
        bool deleteSnapshot(IMediaSystemStatusVrel::ICutterModuleSnapshot* snapshot) override;

    private:
        // The policy for the module's cache: the types it connects and the two core calls it
        // needs. There are no registration functions, unlike in the device's Spec, because modules
        // have no subscribers.
        struct Spec {
            using CoreElement = IMediaSystemStatus::ICutterModule;
            using CoreSnapshot = IMediaSystemStatus::ICutterModuleSnapshot;
            using ClientSnapshot = IMediaSystemStatusVrel::ICutterModuleSnapshot;
            using SnapshotImpl = CutterModuleSnapshotImpl;
            using Owner = CutterModuleImpl;
            // The device's Spec uses this same text, so cachedReleaseText is what tells a module's
            // entry from a device's.
            static constexpr const char* unit = "vrelkit/PrinterVrel/CuttingDeviceVrelImpl";
            static constexpr const char* cachedReleaseText = "lSnapVrelImpl != cutterModuleSnapshot_";
            // Pairs with release: what is acquired from a core module must go back to that same
            // module.
            static CoreSnapshot* acquire(CoreElement& e) { return e.getSnapshot(); }
            static bool release(CoreElement& e, CoreSnapshot* s) { return e.deleteSnapshot(s); }
        };

        // Borrowed from the core and not deleted here. It is declared before snapshots_, so it is
        // set first and is still there when the cache is destroyed.
        IMediaSystemStatus::ICutterModule* const core_;
        FixedSnapshotCache<Spec> snapshots_;
    };

    // The client view of the device's state. Numeric states are converted on each call, errors are
    // copied out as a list, and the owner is returned as the client device.
    class CuttingDeviceSnapshotImpl final
        : public VrelSnapshot<IMediaSystemStatusVrel::ICuttingDeviceSnapshot,
                              IMediaSystemStatus::ICuttingDeviceSnapshot> {
    public:
        CuttingDeviceSnapshotImpl(CuttingDeviceVrelImpl* owner,
                                  IMediaSystemStatus::ICuttingDeviceSnapshot* core)
            : VrelSnapshot(core), owner_(owner) {}
        int32_t getCuttingDevParent() override;
        int32_t getState() override;
        uint32_t getStatus() override;
        int32_t getUserReportedStatus() override;
        IMediaSystemStatusVrel::TLH_SeverityUserReportedStatus getSeverity() override;
        void getErrors(std::vector<CuttingDeviceErrorVrel>& errors) override;
        void getCutterModuleSnapshots(
            std::vector<IMediaSystemStatusVrel::ICutterModuleSnapshot*>& snapshots) override;
        IMediaSystemStatusVrel::ICuttingDevice* getCuttingDevice() override { return owner_; }

    private:
        CuttingDeviceVrelImpl* const owner_;
    };

    // Reads the core's module list once; a module the core adds later gets no client object until
    // a new device is built.
    explicit CuttingDeviceVrelImpl(IMediaSystemStatus::ICuttingDevice* core);

    std::string getName() override;
    int32_t getId() override;
    int32_t getType() override;
    void getPhysicalLimits(CuttingDevicePhysicalLimitsVrel& limits) override;
    bool deleteSnapshot(IMediaSystemStatusVrel::ICuttingDeviceSnapshot* snapshot) override;
    bool subscribe(IMediaSystemStatusVrel::IStatusSubscriber* subscriber) override;
    bool unsubscribe(IMediaSystemStatusVrel::IStatusSubscriber* subscriber) override;
    IMediaSystemStatusVrel::ICuttingDeviceSnapshot* getSnapshot() override;
    void getCutterModules(std::vector<IMediaSystemStatusVrel::ICutterModule*>& modules) override;
    bool queryFlag1() override;
    bool queryFlag2() override;

    // The core device, for the diagnostic dumps.
    IMediaSystemStatus::ICuttingDevice* coreDevice() const { return core_; }

private:
    // The policy for element_: beyond taking and releasing snapshots, it says how to register with
    // the core, which client callback to use and how to give back a snapshot that came with a
    // notification.
    struct Spec {
        using CoreElement = IMediaSystemStatus::ICuttingDevice;
        using CoreSnapshot = IMediaSystemStatus::ICuttingDeviceSnapshot;
        using ClientSubscriber = IMediaSystemStatusVrel::IStatusSubscriber;
        using ClientSnapshot = IMediaSystemStatusVrel::ICuttingDeviceSnapshot;
        using SnapshotImpl = CuttingDeviceSnapshotImpl;
        using Owner = CuttingDeviceVrelImpl;
        using Subscription = CuttingDeviceSubscription;
        // Client drawers and input devices use the same subscriber interface, so this member
        // pointer selects the method meant for cutting devices. Its signature must fit how
        // VrelElement calls it.
        static constexpr auto callback = &ClientSubscriber::onCuttingDeviceStatusChange;
        static constexpr const char* unit = "vrelkit/PrinterVrel/CuttingDeviceVrelImpl";
        static constexpr const char* cachedReleaseText = "lSnapVrelImpl != cuttingDeviceSnapshot_";
        static CoreSnapshot* acquire(CoreElement& e) { return e.getSnapshot(); }
        static bool release(CoreElement& e, CoreSnapshot* s) { return e.deleteSnapshot(s); }
        // The core's default change unit.
        static bool registerCore(CoreElement& e, Subscription* s) { return e.subscribe(s); }
        // Takes back what registerCore set up, so it needs the same element and the same
        // subscription pointer.
        static void unregisterCore(CoreElement& e, Subscription* s) { e.unsubscribe(s); }
        // A notification supplies only the snapshot, not the element, so the snapshot's own device
        // is looked up and asked to take it back. The snapshot must not be used after this call.
        static void releaseNotified(CoreSnapshot* s) { s->getCuttingDevice()->deleteSnapshot(s); }
        static void reportChange();
    };

    // Borrowed, never deleted here, and must outlive the device because the plain getters
    // dereference it directly.
    IMediaSystemStatus::ICuttingDevice* const core_;
    std::vector<std::unique_ptr<CutterModuleImpl>> modules_;  // fixed at construction
    // Members are destroyed in reverse order, so being last makes this go first, while the modules
    // and core_ still exist. Moving it above them would reverse that.
    VrelElement<Spec, FixedSnapshotCache> element_;
};

}  // namespace Tolvane

#endif
