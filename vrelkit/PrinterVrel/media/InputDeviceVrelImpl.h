// The client's input device over one core input device: the device's fixed
// attributes in client values, and its snapshot with the loaded medium.
// Built on VrelElement with the fixed cache: getSnapshot hands every caller
// the same snapshot object, re-pointed at the core's current snapshot with
// one more core reference.
//
// One core device may have two client objects (the media system's and its
// drawer's), each with its own subscribers and cache.
//
// Threads: as VrelElement; the getters read the core element, which guards
// itself. The media-supply object's core pointer is atomic.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MEDIA_INPUTDEVICEVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_MEDIA_INPUTDEVICEVRELIMPL_H

#include <memory>
#include <string>
#include <vector>

#include "printer/media/IMediaSystemStatus.h"
#include "vrelkit/PrinterVrel/core/FixedSnapshotCache.h"
#include "vrelkit/PrinterVrel/core/HeldInnerSnapshot.h"
#include "vrelkit/PrinterVrel/core/VrelElement.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "vrelkit/PrinterVrel/media/MediaSystemSubscription.h"
#include "zvtlhost/IMediaSystemStatusVrel.h"

namespace Tolvane {

class InputDeviceSubscription final
    : public MediaSystemSubscription<IMediaSystemStatus::IInputDeviceSnapshot> {
public:
    explicit InputDeviceSubscription(IVrelRelay<IMediaSystemStatus::IInputDeviceSnapshot>* relay)
        : MediaSystemSubscription(relay, "InputDeviceSubscription") {}
};

class InputDeviceVrelImpl final : public IMediaSystemStatusVrel::IInputDevice {
public:
    // The loaded medium; holds no reference of its own (the input-device
    // snapshot that owns it gives its references back).
    class MediaSupplySnapshotImpl final : public VrelSnapshot<IMediaSystemStatusVrel::IMediaSupplySnapshot,
                                                              IMediaSystemStatus::IMediaSupplySnapshot> {
    public:
        explicit MediaSupplySnapshotImpl(IMediaSystemStatus::IMediaSupplySnapshot* core)
            : VrelSnapshot(core) {}

        std::string getMedium() override;
        double getWidth() override;
        double getThickness() override;
        double getLength() override;
        int32_t getPages() override;
    };

    // Holds one reference on the media supply current at its construction,
    // given back by its destructor; the core snapshot's own reference is the
    // snapshot policy's.
    class InputDeviceSnapshotImpl final : public VrelSnapshot<IMediaSystemStatusVrel::IInputDeviceSnapshot,
                                                              IMediaSystemStatus::IInputDeviceSnapshot> {
    public:
        InputDeviceSnapshotImpl(InputDeviceVrelImpl* owner, IMediaSystemStatus::IInputDeviceSnapshot* core);

        IMediaSystemStatusVrel::IMediaSupplySnapshot* getMediaSupplySnapshot() override;
        int32_t getReportedStatus() override;
        bool deleteMediaSupplySnapshot(IMediaSystemStatusVrel::IMediaSupplySnapshot* mediaSupply) override;
        void clearDynamicProperties(PropertyMapVrel& properties) override;
        void getDynamicProperties(PropertyMapVrel& properties) override;
        void getSupportedOutputs(std::vector<int32_t>& outputs) override;
        uint32_t getStatus(PropertyMapVrel& unused) override;
        IMediaSystemStatusVrel::IInputDevice* getInputDevice() override;

    private:
        InputDeviceVrelImpl* const owner_;
        HeldInnerSnapshot<IMediaSystemStatus::IInputDeviceSnapshot, IMediaSystemStatus::IMediaSupplySnapshot,
                          MediaSupplySnapshotImpl>
            supply_;
    };

    // drawer: the client drawer holding the device, or null.
    InputDeviceVrelImpl(IMediaSystemStatus::IInputDevice* core, IMediaSystemStatusVrel::IDrawer* drawer);

    bool subscribe(IMediaSystemStatusVrel::IStatusSubscriber* subscriber) override;
    bool unsubscribe(IMediaSystemStatusVrel::IStatusSubscriber* subscriber) override;
    IMediaSystemStatusVrel::IInputDeviceSnapshot* getSnapshot() override;
    bool deleteSnapshot(IMediaSystemStatusVrel::IInputDeviceSnapshot* snapshot) override;
    std::string getIdForPrn() override;
    int32_t getIdForUI() override;
    int32_t getType() override;
    int32_t getInstallationType() override;
    bool isRoll() override;
    bool isSwitchable() override;
    bool getPaperLimits(double& maxWidth, double& minWidth) override;
    bool getPaperMargins(double& top, double& left, double& bottom, double& right) override;
    IMediaSystemStatusVrel::IDrawer* getDrawer() override;

private:
    struct Spec {
        using CoreElement = IMediaSystemStatus::IInputDevice;
        using CoreSnapshot = IMediaSystemStatus::IInputDeviceSnapshot;
        using ClientSubscriber = IMediaSystemStatusVrel::IStatusSubscriber;
        using ClientSnapshot = IMediaSystemStatusVrel::IInputDeviceSnapshot;
        using SnapshotImpl = InputDeviceSnapshotImpl;
        using Owner = InputDeviceVrelImpl;
        using Subscription = InputDeviceSubscription;
        static constexpr auto callback = &ClientSubscriber::onInputStatusChange;
        static constexpr const char* unit = "vrelkit/PrinterVrel/InputDeviceVrelImpl";
        static constexpr const char* cachedReleaseText = "lSnapVrelImpl != inputDeviceSnapshot_";
        static CoreSnapshot* acquire(CoreElement& e) { return e.getSnapshot(); }
        static bool release(CoreElement& e, CoreSnapshot* s) { return e.deleteSnapshot(s); }
        static bool registerCore(CoreElement& e, Subscription* s) {
            return e.subscribe(s, Distance(5000, 9600u));
        }
        static void unregisterCore(CoreElement& e, Subscription* s) { e.unsubscribe(s); }
        static void releaseNotified(CoreSnapshot* s) { s->getInputDevice()->deleteSnapshot(s); }
        static void reportChange();
    };

    IMediaSystemStatus::IInputDevice* const core_;
    IMediaSystemStatusVrel::IDrawer* const drawer_;
    VrelElement<Spec, FixedSnapshotCache> element_;
};

}  // namespace Tolvane

#endif
