// The client's output device (bin, stacker, take-up reel, folder, generic
// accessory) over one core output device: its identification, its snapshot
// with the outbin snapshots, its outbins and, for a folder, the folder
// properties. Built on VrelElement with the fixed cache; the relay writes
// no report line.
//
// Outbins and outbin snapshots are made per request and belong to the
// caller until given back (deleteOutbins, deleteOutbinSnapshots).
//
// Threads: as VrelElement; the getters read the core device, which guards
// itself.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MEDIA_OUTPUTDEVICEVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_MEDIA_OUTPUTDEVICEVRELIMPL_H

#include <string>
#include <vector>

#include "printer/media/IMediaSystemStatus.h"
#include "vrelkit/PrinterVrel/core/FixedSnapshotCache.h"
#include "vrelkit/PrinterVrel/core/VrelElement.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "vrelkit/PrinterVrel/media/MediaSystemSubscription.h"
#include "zvtlhost/IMediaSystemStatusVrel.h"

namespace Tolvane {

// Listens to the core output device on behalf of the client element. Fixing the template argument
// to the output snapshot makes onOutputStatusChange the one callback that reaches the relay; the
// other three take the warning branch of the base class.
class OutputDeviceSubscription final
    : public MediaSystemSubscription<IMediaSystemStatus::IOutputDeviceSnapshot> {
public:
    // The relay is kept as a plain pointer, so it must outlive this subscriber. The name is the
    // prefix of the warning lines and should follow the class if that is renamed.
    explicit OutputDeviceSubscription(IVrelRelay<IMediaSystemStatus::IOutputDeviceSnapshot>* relay)
        : MediaSystemSubscription(relay, "OutputDeviceSubscription") {}
};

// Derives from the folder interface even for devices that are no folders, so that one class serves
// them all; getFolderProperties tells them apart by type. Clients hold plain pointers to it, and
// so do its snapshots.
class OutputDeviceVrelImpl final : public IMediaSystemStatusVrel::IFolderDevice {
public:
    // Reads through to the core identification on each call and caches nothing. It does not own
    // the core object, which must stay valid as long as the device wrapper.
    class OutputDeviceIdentificationImpl final
        : public IMediaSystemStatusVrel::IOutputDevice::IIdentification {
    public:
        explicit OutputDeviceIdentificationImpl(IMediaSystemStatus::IOutputDevice::IIdentification* core)
            : core_(core) {}
        std::string getManufacturer() override { return core_->getManufacturer(); }
        std::string getModel() override { return core_->getModel(); }
        std::string getVendor() override { return core_->getVendor(); }
        std::string getPartNumber() override { return core_->getPartNumber(); }
        std::string getSerialNumber() override { return core_->getSerialNumber(); }
        std::string getFwVersion() override { return core_->getFWVersion(); }
        void getLanguages(std::vector<int32_t>& languages) override;
        // Carries the core's reserved value. The method of the same name on the snapshot carries
        // something else, the remaining tabs.
        int32_t getIntegerAttribute() override { return core_->getReservedValue(); }
        int32_t getInstallationType() override;

    private:
        IMediaSystemStatus::IOutputDevice::IIdentification* const core_;
    };

    // A client view of one core snapshot, which the base class hands out through coreSnapshot().
    // Values are converted at the moment they are asked for, so the core snapshot must still be
    // held when a getter runs.
    class OutputDeviceSnapshotImpl final : public VrelSnapshot<IMediaSystemStatusVrel::IOutputDeviceSnapshot,
                                                               IMediaSystemStatus::IOutputDeviceSnapshot> {
    public:
        OutputDeviceSnapshotImpl(OutputDeviceVrelImpl* owner, IMediaSystemStatus::IOutputDeviceSnapshot* core)
            : VrelSnapshot(core), owner_(owner) {}
        IMediaSystemStatusVrel::TLH_SeverityUserReportedStatus getSeverity() override;
        void getOutbinSnapshots(std::vector<IMediaSystemStatusVrel::IOutbinSnapshot*>& snapshots) override;
        void deleteOutbinSnapshots(std::vector<IMediaSystemStatusVrel::IOutbinSnapshot*>& snapshots) override;
        void getDynamicProperties(PropertyMapVrel& properties) override;
        uint32_t getStatus(PropertyMapVrel& details) override;
        int32_t getUserReportedStatus() override;
        IMediaSystemStatusVrel::IOutputDevice* getOutputDevice() override { return owner_; }
        // The client interface has just a generic integer here; for an output device it is filled
        // with the core's count of remaining tabs.
        int32_t getIntegerAttribute() override { return coreSnapshot()->getRemainingTabs(); }

    private:
        // Not owned. getOutputDevice returns it as it is, so the device must outlive its
        // snapshots.
        OutputDeviceVrelImpl* const owner_;
    };

    // Takes the folder interface of the core device, so the creator has to cast first; the core
    // pointer must not be null because the identification is read from it at once.
    explicit OutputDeviceVrelImpl(IMediaSystemStatus::IFolderDevice* core);

    bool subscribe(IMediaSystemStatusVrel::IStatusSubscriber* subscriber) override;
    bool unsubscribe(IMediaSystemStatusVrel::IStatusSubscriber* subscriber) override;
    void getOutbins(std::vector<IMediaSystemStatusVrel::IOutbin*>& outbins) override;
    void deleteOutbins(std::vector<IMediaSystemStatusVrel::IOutbin*>& outbins) override;
    IMediaSystemStatusVrel::IOutputDeviceSnapshot* getSnapshot() override;
    bool deleteSnapshot(IMediaSystemStatusVrel::IOutputDeviceSnapshot* snapshot) override;
    std::string getIdForPrn() override;
    int32_t getIdForUI() override;
    int32_t getType() override;
    IMediaSystemStatusVrel::IOutputDevice::IIdentification* getIdentification() override;
    void getFolderProperties(FolderPropertiesVrel& properties) override;

private:
    // Tells the generic VrelElement which types to use for an output device and how to reach the
    // core. The functions are static and keep no state: what they work on comes in as arguments.
    struct Spec {
        using CoreElement = IMediaSystemStatus::IFolderDevice;
        using CoreSnapshot = IMediaSystemStatus::IOutputDeviceSnapshot;
        using ClientSubscriber = IMediaSystemStatusVrel::IStatusSubscriber;
        using ClientSnapshot = IMediaSystemStatusVrel::IOutputDeviceSnapshot;
        using SnapshotImpl = OutputDeviceSnapshotImpl;
        using Owner = OutputDeviceVrelImpl;
        using Subscription = OutputDeviceSubscription;
        // The client callback for output devices; it must stay the counterpart of the core
        // callback that OutputDeviceSubscription relays.
        static constexpr auto callback = &ClientSubscriber::onOutputStatusChange;
        static constexpr const char* unit = "vrelkit/PrinterVrel/OutputDeviceVrelImpl";
        static constexpr const char* cachedReleaseText = "outputDeviceSnapshot != outputDeviceSnapshot_";
        static CoreSnapshot* acquire(CoreElement& e) { return e.getSnapshot(); }
        // Snapshots obtained with acquire go back to the same core element, so the two calls must
        // stay paired.
        static bool release(CoreElement& e, CoreSnapshot* s) { return e.deleteSnapshot(s); }
        static bool registerCore(CoreElement& e, Subscription* s) {
            // The core is subscribed to with a fixed distance as the second argument; clients have
            // no say in it, since their subscribe takes just the subscriber.
            return e.subscribe(s, Distance(5000, 9600u));
        }
        static void unregisterCore(CoreElement& e, Subscription* s) { e.unsubscribe(s); }
        // No element is passed in here, so the device is found through the snapshot itself, in the
        // same way as the base subscription gives back snapshots it does not relay.
        static void releaseNotified(CoreSnapshot* s) { s->getOutputDevice()->deleteSnapshot(s); }
        static void reportChange() {}
    };

    // Not owned: the core printer keeps the device, and this wrapper must be gone before it.
    IMediaSystemStatus::IFolderDevice* const core_;
    OutputDeviceIdentificationImpl identification_;
    // Declared last because it is given a pointer to this object: the other members are complete
    // by the time it is built, and it is destroyed before them.
    VrelElement<Spec, FixedSnapshotCache> element_;
};

}  // namespace Tolvane

#endif
