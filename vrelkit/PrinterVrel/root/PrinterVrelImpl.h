// The client's view of one connected printer: owns the core printer model
// and every client object around it, and is itself the client's
// identification, media system, printheads system, maintenance status and
// the forwarder of device status, ink, paper list and job queues; a
// PrinterVrelHandle points into it (fillHandle).
//
//   PrinterVrelImpl root(settings, updater, getters);   // registry only
//   root.initOutputDeviceCollection();                 // after a first update,
//   root.initInputDeviceCollection();                  // on the updater thread
//   root.initDrawers();
//   root.initCutters();
//   root.printheads().initSlots();
//
// Device lists are built once (input devices, drawers, cutting devices) or
// rebuilt at every call (output devices: those dropped stay valid in a
// retired list until the root dies). Maintenance elements are added one by
// one as the back-end announces them (onElementAdded). The identification
// registers its one subscription object at the core while it has client
// subscribers and hands them this root.
//
// Threads: client threads call the getters, subscribe and unsubscribe; the
// updater thread calls the builders, onElementAdded and the relays. Each
// list is guarded by its mutex: every maintenance list by its own, the
// output devices by outputMutex_, drawers, input devices and cutting
// devices by the recursive mediaMutex_ (initInputDeviceCollection calls
// initDrawers under it). No lock of the root is held while it calls the
// core or a subscriber, except the core's list reads made by a builder.
// The root is destroyed only after the updater thread stopped.
#ifndef ZVTL_VRELKIT_PRINTERVREL_ROOT_PRINTERVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_ROOT_PRINTERVRELIMPL_H

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "printer/maintenance/MaintenanceSetter.h"
#include "printer/root/IPrinterUpdater.h"
#include "printer/root/Printer.h"
#include "printer/root/PrinterGetters.h"
#include "printer/root/PrinterSetter.h"
#include "printer/status/IIdentification.h"
#include "vrelkit/Connection/ConnectionSettings.h"
#include "vrelkit/PrinterVrel/core/VrelElement.h"
#include "vrelkit/PrinterVrel/core/VrelRelaySubscription.h"
#include "vrelkit/PrinterVrel/ink/InkSystemStatusVrelImpl.h"
#include "vrelkit/PrinterVrel/ink/PrintheadsSystemVrelImpl.h"
#include "vrelkit/PrinterVrel/jobs/JobQueueSystemVrelImpl.h"
#include "vrelkit/PrinterVrel/maintenance/MaintenanceElementsVrel.h"
#include "vrelkit/PrinterVrel/maintenance/PrintheadWiperVrel.h"
#include "vrelkit/PrinterVrel/media/CuttingDeviceVrelImpl.h"
#include "vrelkit/PrinterVrel/media/DrawerVrelImpl.h"
#include "vrelkit/PrinterVrel/media/InputDeviceVrelImpl.h"
#include "vrelkit/PrinterVrel/media/OutputDeviceVrelImpl.h"
#include "vrelkit/PrinterVrel/paper/PaperStatusVrelImpl.h"
#include "vrelkit/PrinterVrel/root/ClientElementList.h"
#include "vrelkit/PrinterVrel/root/SelfSnapshot.h"
#include "vrelkit/PrinterVrel/status/AlertsManagerObserverVrelImpl.h"
#include "vrelkit/PrinterVrel/status/DeviceStatusVrelImpl.h"
#include "zvtlhost/IDeviceStatusVrel.h"
#include "zvtlhost/IIdentificationVrel.h"
#include "zvtlhost/IInkSystemStatusVrel.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"
#include "zvtlhost/IMediaSystemStatusVrel.h"
#include "zvtlhost/IPaperListStatusVrel.h"
#include "zvtlhost/IPrinterMaintenanceStatusVrel.h"
#include "zvtlhost/IPrintheadsSystemVrel.h"

namespace Tolvane {

using IdentificationSubscription = VrelRelaySubscription<IIdentification::IStatusSubscriber, IIdentification>;

// The back-end's announcement of a new core element of one kind.
template <class Element>
struct ElementAdded;
template <class Snapshot, class Key>
struct ElementAdded<IPrinterMaintenanceStatus::ITreeMaintenanceElement<Snapshot, Key>> {
    using Subscriber =
        typename MaintenanceSetter<IPrinterMaintenanceStatus::ITreeMaintenanceElement<Snapshot, Key>,
                                   Key>::ISubscriber;
};
template <class Element>
using ElementAddedSubscriber = typename ElementAdded<Element>::Subscriber;

class PrinterVrelImpl final
    : public IIdentificationVrel,
      public IDeviceStatusVrel,
      public IMediaSystemStatusVrel,
      public IInkSystemStatusVrel,
      public IPrintheadsSystemVrel,
      public IPaperListStatusVrel,
      public IJobQueueSystemStatusVrel,
      public ElementAddedSubscriber<IPrinterMaintenanceStatus::ILiquidTankElement>,
      public ElementAddedSubscriber<IPrinterMaintenanceStatus::IFilterElement>,
      public ElementAddedSubscriber<IPrinterMaintenanceStatus::ICartridgeElement>,
      public ElementAddedSubscriber<IPrinterMaintenanceStatus::IPreventiveKitElement>,
      public ElementAddedSubscriber<IPrinterMaintenanceStatus::ICondensateCollectorElement>,
      public ElementAddedSubscriber<IPrinterMaintenanceStatus::IWasteCollectorElement>,
      public ElementAddedSubscriber<IPrinterMaintenanceStatus::IAirflowsKitElement>,
      public ElementAddedSubscriber<IPrinterMaintenanceStatus::IPrintheadWiperElement>,
      public PrinterSetter,
      public IPrinterMaintenanceStatusVrel {
public:
    // The core printer hands its setters to updater before this returns;
    // nothing is subscribed and no device list is built.
    PrinterVrelImpl(const ConnectionSettings& settings, IPrinterUpdater* updater,
                    const PrinterGetters& getters);
    PrinterVrelImpl(const PrinterVrelImpl&) = delete;
    PrinterVrelImpl& operator=(const PrinterVrelImpl&) = delete;
    ~PrinterVrelImpl() override;

    // IIdentificationVrel
    std::string getPrinterName() override { return core_->getPrinterName(); }
    std::string getModelName() override { return core_->getModelName(); }
    std::string getPartNumber() override { return core_->getPartNumber(); }
    std::string getModelNumber() override { return core_->getModelNumber(); }
    std::string getSerialNumber() override { return core_->getSerialNumber(); }
    std::string getReleaseName() override { return core_->getReleaseName(); }
    std::string getReleaseDate() override { return core_->getReleaseDate(); }
    bool getMachineWidth(int32_t& microns) override;
    void getVersion(uint32_t* first, uint32_t* second, uint32_t* third) override;
    std::vector<std::string> getFeatureNames() override { return core_->getFeatureNames(); }
    bool getFeatures(const std::string& group, std::map<std::string, bool>& features) override;
    bool subscribe(IIdentificationVrel::IStatusSubscriber* subscriber) override;
    IIdentificationVrel::IStatusSubscriber* unsubscribe(
        IIdentificationVrel::IStatusSubscriber* subscriber) override;

    // IDeviceStatusVrel
    IStatusSnapshot* getSnapshot() override { return deviceStatus_->getSnapshot(); }
    bool subscribe(IDeviceStatusSubscriber* subscriber) override {
        return deviceStatus_->subscribe(subscriber);
    }
    IDeviceStatusSubscriber* unsubscribe(IDeviceStatusSubscriber* subscriber) override {
        return deviceStatus_->unsubscribe(subscriber);
    }
    bool deleteSnapshot(IStatusSnapshot* snapshot) override;

    // IMediaSystemStatusVrel
    void getInputDevices(std::vector<IInputDevice*>& devices) override;
    void getOutputDevices(std::vector<IOutputDevice*>& devices) override;
    void getDrawers(std::vector<IDrawer*>& drawers) override;
    void getCuttingDevices(std::vector<ICuttingDevice*>& devices) override;
    int32_t getMediaSystemStatus() override { return 0; }
    void getMediaSystemTexts(std::vector<std::string>& texts) override { texts.clear(); }
    bool isCutterEnabled() override { return true; }

    // IInkSystemStatusVrel
    void getSlots(std::vector<ISlot*>& slots) override { ink_->getSlots(slots); }
    void getSlotGroups(std::vector<ISlotGroup*>& groups) override { ink_->getSlotGroups(groups); }

    // IPrintheadsSystemVrel
    void getPrintheadSlots(std::vector<IPrintheadSlot*>& slots) override {
        printheads_->getPrintheadSlots(slots);
    }
    IPrintheadSlot* findPrintheadSlot(uint32_t id) override { return printheads_->findPrintheadSlot(id); }

    // IPaperListStatusVrel
    void getPaperList(std::vector<IPaper*>& papers) override { paperList_->getPaperList(papers); }
    bool importPaperPreset(const char* presetPath, ImportStatus& status) override {
        return paperList_->importPaperPreset(presetPath, status);
    }
    bool checkImportStatus(ImportStatus& status) override { return paperList_->checkImportStatus(status); }

    // IJobQueueSystemStatusVrel
    std::vector<IJobQueue*> getJobQueues(const std::string& value) override {
        return jobQueues_->getJobQueues(value);
    }

    // Element-added callbacks, one per maintenance kind: each appends one
    // client element at the end of its kind's list.
    void onElementAdded(IPrinterMaintenanceStatus::ILiquidTankElement* element) override;
    void onElementAdded(IPrinterMaintenanceStatus::IFilterElement* element) override;
    void onElementAdded(IPrinterMaintenanceStatus::ICartridgeElement* element) override;
    void onElementAdded(IPrinterMaintenanceStatus::IPreventiveKitElement* element) override;
    void onElementAdded(IPrinterMaintenanceStatus::ICondensateCollectorElement* element) override;
    void onElementAdded(IPrinterMaintenanceStatus::IWasteCollectorElement* element) override;
    void onElementAdded(IPrinterMaintenanceStatus::IAirflowsKitElement* element) override;
    void onElementAdded(IPrinterMaintenanceStatus::IPrintheadWiperElement* element) override;

    // PrinterSetter: the back-end hand-over, passed to the core printer.
    void setUpdater(IPrinterUpdater* updater, const PrinterGetters& getters) override;

    // IPrinterMaintenanceStatusVrel
    void getPrintheadWipers(std::vector<IPrintheadWiper*>& wipers) override { wipers_.copyTo(wipers); }
    void getWasteCollectors(std::vector<IWasteCollector*>& collectors) override {
        wasteCollectors_.copyTo(collectors);
    }
    void getLiquidTanks(std::vector<ILiquidTank*>& tanks) override { liquidTanks_.copyTo(tanks); }
    void getCartridges(std::vector<ICartridge*>& cartridges) override { cartridges_.copyTo(cartridges); }
    void getPreventiveKits(std::vector<IPreventiveKit*>& kits) override { preventiveKits_.copyTo(kits); }
    void getFilters(std::vector<IFilter*>& filters) override { filters_.copyTo(filters); }
    void getCondensateCollectors(std::vector<ICondensateCollector*>& collectors) override {
        condensateCollectors_.copyTo(collectors);
    }
    void getAirflowsKits(std::vector<IAirflowsKit*>& kits) override { airflowsKits_.copyTo(kits); }

    // Collection builders, on the updater thread after a back-end's first
    // update, and after the update that first reads a media system the first
    // update could not read.
    void initOutputDeviceCollection();
    void initInputDeviceCollection();
    void initDrawers();
    void initCutters();

    Printer& core() { return *core_; }
    const std::string& name() const { return name_; }
    AlertsManagerObserverVrelImpl* alertsObserver() { return alertsObserver_.get(); }
    InkSystemStatusVrelImpl& ink() { return *ink_; }
    PrintheadsSystemVrelImpl& printheads() { return *printheads_; }
    JobQueueSystemVrelImpl& jobQueues() { return *jobQueues_; }

private:
    struct IdentificationTraits {
        using CoreElement = IIdentification;
        using CoreSnapshot = IIdentification;
        using ClientSubscriber = IIdentificationVrel::IStatusSubscriber;
        using ClientSnapshot = IIdentificationVrel;
        using Owner = PrinterVrelImpl;
        using Subscription = IdentificationSubscription;
        static constexpr auto callback = &ClientSubscriber::onStatusChange;
        static bool registerCore(CoreElement& e, Subscription* s) {
            return e.subscribe(s, Distance(5000, 9600u));
        }
        static void unregisterCore(CoreElement& e, Subscription* s) { e.unsubscribe(s); }
        static void releaseNotified(CoreSnapshot* /*s*/) {}
        static void reportChange() {}
    };

    std::unique_ptr<Printer> core_;
    const std::string name_;
    std::unique_ptr<DeviceStatusVrelImpl> deviceStatus_;
    std::unique_ptr<AlertsManagerObserverVrelImpl> alertsObserver_;
    std::unique_ptr<InkSystemStatusVrelImpl> ink_;
    std::unique_ptr<VrelElement<IdentificationTraits, SelfSnapshot>> identification_;
    std::unique_ptr<PrintheadsSystemVrelImpl> printheads_;
    std::unique_ptr<PaperStatusVrelImpl> paperList_;
    std::unique_ptr<JobQueueSystemVrelImpl> jobQueues_;

    std::recursive_mutex mediaMutex_;
    std::vector<std::unique_ptr<DrawerVrelImpl>> drawers_;            // guarded by mediaMutex_
    std::vector<std::unique_ptr<InputDeviceVrelImpl>> inputDevices_;  // guarded by mediaMutex_
    std::vector<std::unique_ptr<CuttingDeviceVrelImpl>> cutters_;     // guarded by mediaMutex_
    std::mutex outputMutex_;
    std::vector<std::unique_ptr<OutputDeviceVrelImpl>> outputDevices_;   // guarded by outputMutex_
    std::vector<std::unique_ptr<OutputDeviceVrelImpl>> retiredOutputs_;  // guarded by outputMutex_

    ClientElementList<CondensateCollectorVrelImpl> condensateCollectors_;
    ClientElementList<PreventiveKitVrelImpl> preventiveKits_;
    ClientElementList<LiquidTankVrelImpl> liquidTanks_;
    ClientElementList<CartridgeVrelImpl> cartridges_;
    ClientElementList<FilterVrelImpl> filters_;
    ClientElementList<WasteCollectorVrelImpl> wasteCollectors_;
    ClientElementList<PrintheadWiperVrel> wipers_;
    ClientElementList<AirflowsKitVrelImpl> airflowsKits_;
};

}  // namespace Tolvane

#endif
