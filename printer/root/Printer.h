// The root of one connected printer's model. It owns every status area and
// element of the printer, answers the client layer's reads through the
// status interfaces, and gives a back-end write access to the model by
// handing it its setter interfaces and lists (setUpdater).
//
// Threads: the back-end adds and finds elements on the updater thread
// (setUpdater also runs there while no back-end is chosen); client threads
// list and read. mutex_ guards the device maps, the slot lists, the eight
// maintenance lists, the cutter flag and the media-system status; it is held
// only while a container or value is read or changed (element calls made
// under it take only the element's own lock), never while logging, calling
// a back-end or notifying. The back-end's getters are reached only through
// gate_, which lets a hand-over wait for requests still running in the
// earlier back-end.
#ifndef ZVTL_PRINTER_PRINTER_H
#define ZVTL_PRINTER_PRINTER_H

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "printer/core/IdIndexedList.h"
#include "printer/ink/IInkSystemStatus.h"
#include "printer/ink/IPrintheadsSystem.h"
#include "printer/ink/ISlotGroupSetter.h"
#include "printer/ink/ISlotPHSetter.h"
#include "printer/ink/ISlotSetter.h"
#include "printer/jobs/IJobQueueSystemStatus.h"
#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "printer/media/CuttingDeviceImpl.h"
#include "printer/media/DrawerImpl.h"
#include "printer/media/ICuttingDeviceSetter.h"
#include "printer/media/IInputDeviceSetter.h"
#include "printer/media/IMediaSystemSetter.h"
#include "printer/media/IMediaSystemStatus.h"
#include "printer/media/IOutputDeviceSetter.h"
#include "printer/media/InputDeviceImpl.h"
#include "printer/media/OutputDeviceImpl.h"
#include "printer/root/BackEndGetterGate.h"
#include "printer/root/IPrinterUpdater.h"
#include "printer/root/PrinterDeviceStatusBridge.h"
#include "printer/root/PrinterGetters.h"
#include "printer/root/PrinterSetter.h"
#include "printer/root/PrinterSettingsBridge.h"
#include "printer/status/AlertsManagerObserverImpl.h"
#include "printer/status/DeviceStatusImpl.h"
#include "printer/status/IIdentification.h"
#include "printer/status/IPaperListStatus.h"
#include "printer/status/IdentificationImpl.h"
#include "printer/status/PaperListStatusImpl.h"
#include "printer/status/PrinterSettingsImpl.h"

namespace Tolvane {

class SlotGroupImpl;
class SlotImpl;
class SlotPHImpl;

class Printer : public IIdentification,
                public IInkSystemStatus,
                public IMediaSystemStatus,
                public IPaperListStatus,
                public PrinterDeviceStatusBridge,
                public ICuttingDeviceSetter,
                public IInputDeviceSetter,
                public IOutputDeviceSetter,
                public ISlotGroupSetter,
                public ISlotSetter,
                public ISlotPHSetter,
                public IMediaSystemSetter,
                public IJobQueueSystemStatus,
                public IPrintheadsSystem,
                public IPrinterMaintenanceStatus,
                public PrinterSettingsBridge,
                public PrinterSetter {
public:
    // Hands the new model to updater (which must not be null) at once.
    Printer(const std::string& printerName, IPrinterUpdater* updater, const PrinterGetters& getters);
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    ~Printer() override;

    // IIdentification
    std::string getDeviceUuid() const override;
    std::string getManufacturer() const override;
    std::string getPrinterName() const override;
    std::string getModelName() const override;
    std::string getPartNumber() const override;
    std::string getModelNumber() const override;
    std::string getSerialNumber() const override;
    std::string getReleaseName() const override;
    std::string getReleaseDate() const override;
    std::string getDeviceRegion() const override;
    bool getMachineWidth(Length& width) const override;
    void getVersion(uint32_t& first, uint32_t& second, uint32_t& third) const override;
    std::vector<std::string> getFeatureNames() const override;
    bool getFeature(const std::string& name, FeatureMap& dictionary) const override;
    bool subscribe(IIdentification::IStatusSubscriber* subscriber, const Distance& unit) override;
    IIdentification::IStatusSubscriber* unsubscribe(IIdentification::IStatusSubscriber* subscriber) override;

    // IInkSystemStatus
    void getSlots(std::vector<ISlot*>& slots) override;
    void getSlotGroups(std::vector<ISlotGroup*>& groups) override;

    // IMediaSystemStatus
    void getInputDevices(std::vector<IInputDevice*>& devices) override;
    void getOutputDevices(std::vector<IOutputDevice*>& devices) override;
    void getDrawers(std::vector<IDrawer*>& drawers) override;
    void getCuttingDevices(std::vector<ICuttingDevice*>& devices) override;
    OptionalEnum<MediaSystemStatus> getMediaSystemStatus() override;
    void getMediaSystemRecords(std::vector<MediaSystemRecord>& records) override;
    void getMediaSystemTexts(std::vector<std::string>& texts) override;
    bool isCutterEnabled() override;

    // IPaperListStatus
    bool subscribe(IPaperListStatus::IStatusSubscriber* subscriber) override;
    IPaperListStatus::IStatusSubscriber* unsubscribe(
        IPaperListStatus::IStatusSubscriber* subscriber) override;
    void getPaperList(PaperList& papers, const LocaleFilter& locales) override;
    void getCategoryList(CategoryList& categories) override;
    std::string getPaperListVersion() const override;
    bool importPaperPreset(const char* preset, int32_t& importStatus) override;
    bool checkImportStatus(int32_t& importStatus) override;

    // IDeviceStatus (getSnapshot through the bridge)
    void subscribeLevel(IDeviceStatusSubscriber* subscriber, Volume unit) override;
    bool subscribe(IDeviceStatusSubscriber* subscriber, const Distance& unit) override;
    void unsubscribeLevel(IDeviceStatusSubscriber* subscriber) override;
    IDeviceStatusSubscriber* unsubscribe(IDeviceStatusSubscriber* subscriber) override;
    bool deleteSnapshot(IStatusSnapshot* snapshot) override;

    // ICuttingDeviceSetter
    CuttingDeviceImpl* getCuttingDevice(
        OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> id) override;
    CuttingDeviceImpl* addCuttingDevice(OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> id,
                                        OptionalEnum<IMediaSystemStatus::CuttingDeviceType> type,
                                        const std::string& name,
                                        const CuttingDevicePhysicalLimits& limits) override;

    // IInputDeviceSetter
    InputDeviceImpl* getInputDevice(OptionalEnum<IMediaSystemTypes::InputId> id) override;
    InputDeviceImpl* addInputDevice(OptionalEnum<IMediaSystemTypes::InputId> id, const std::string& idForPrn,
                                    OptionalEnum<IMediaSystemTypes::InputType> type,
                                    OptionalEnum<IMediaSystemTypes::InstallationType> installationType,
                                    DrawerImpl* drawer) override;
    DrawerImpl* getDrawer(uint32_t id) override;
    DrawerImpl* addDrawer(uint32_t id, uint32_t position, const std::string& name) override;

    // IOutputDeviceSetter
    OutputDeviceImpl* getOutputDevice(OptionalEnum<IMediaSystemTypes::OutputId> id) override;
    OutputDeviceImpl* addOutputDevice(
        OptionalEnum<IMediaSystemTypes::OutputId> id, const std::string& idForPrn,
        OptionalEnum<IMediaSystemTypes::OutputDeviceType> type,
        OptionalEnum<IMediaSystemTypes::InstallationType> installationType) override;

    // ISlotGroupSetter, ISlotSetter, ISlotPHSetter: additions take
    // ownership and file the element under the id it has then; a null
    // element is ignored. Look-ups by id cost a hash look-up.
    SlotGroupImpl* getSlotGroup(uint32_t id) override;
    void getSlotGroups(std::vector<SlotGroupImpl*>& groups) override;
    void addSlotGroup(SlotGroupImpl* group) override;
    SlotImpl* getSlot(uint32_t id) override;
    void addSlot(SlotImpl* slot) override;
    void getSlots(std::vector<SlotImpl*>& slots) override;
    SlotPHImpl* getSlotPH(uint32_t id) override;
    void addSlotPH(SlotPHImpl* slot) override;
    void getSlotsPH(std::vector<SlotPHImpl*>& slots) override;

    // IMediaSystemSetter
    void setCutterEnabled(bool enabled) override;
    void setMediaSystemStatus(OptionalEnum<MediaSystemStatus> status) override;

    // IJobQueueSystemStatus
    void getJobQueues(JobQueueList& queues, const std::string& clientUuid) override;

    // IPrintheadsSystem
    void getPrintheadSlots(std::vector<IPrintheadSlot*>& slots) override;
    IPrintheadSlot* findPrintheadSlot(uint32_t id) override;

    // IPrinterMaintenanceStatus
    void getPrintheadWipers(std::vector<IPrintheadWiperElement*>& elements) override;
    void getWasteCollectors(std::vector<IWasteCollectorElement*>& elements) override;
    void getPreventiveKits(std::vector<IPreventiveKitElement*>& elements) override;
    void getLiquidTanks(std::vector<ILiquidTankElement*>& elements) override;
    void getCartridges(std::vector<ICartridgeElement*>& elements) override;
    void getFilters(std::vector<IFilterElement*>& elements) override;
    void getCondensateCollectors(std::vector<ICondensateCollectorElement*>& elements) override;
    void getAirflowsKits(std::vector<IAirflowsKitElement*>& elements) override;

    // IPrinterSettings (getSnapshot through the bridge)
    bool subscribe(IDefaultPrintingConfigurationSubscriber* subscriber) override;
    IDefaultPrintingConfigurationSubscriber* unsubscribe(
        IDefaultPrintingConfigurationSubscriber* subscriber) override;
    bool deleteSnapshot(IDefaultPrintingConfigurationSnapshot* snapshot) override;

    // PrinterSetter: waits for requests still running in the earlier
    // back-end's getters, then gives the model to updater.
    void setUpdater(IPrinterUpdater* updater, const PrinterGetters& getters) override;

    // The status areas, for the back-end side and for tests.
    IdentificationImpl& identification() { return identification_; }
    DeviceStatusImpl& deviceStatus() { return deviceStatus_; }
    PrinterSettingsImpl& printerSettings() { return printerSettings_; }
    PaperListStatusImpl& paperListStatus() { return *paperListStatus_; }
    AlertsManagerObserverImpl& alertsObserver() { return *alertsObserver_; }
    const std::string& name() const { return printerName_; }

protected:
    IStatusSnapshot* getDeviceStatusSnapshot() override;
    IDefaultPrintingConfigurationSnapshot* getSettingsSnapshot() override;

private:
    // The device maps order and compare keys by the id's value alone.
    template <class E>
    struct ByIdValue {
        bool operator()(const OptionalEnum<E>& a, const OptionalEnum<E>& b) const {
            return a.value < b.value;
        }
    };

    template <class Impl, class E>
    using DeviceMap = std::map<OptionalEnum<E>, std::unique_ptr<Impl>, ByIdValue<E>>;

    mutable std::mutex mutex_;
    BackEndGetterGate gate_;
    std::unique_ptr<PaperListStatusImpl> paperListStatus_;
    IdentificationImpl identification_;
    // The slot lists, each indexed by the id an element had when added.
    IdIndexedList<SlotImpl*, uint32_t> slots_;                                // owned, guarded by mutex_
    IdIndexedList<SlotGroupImpl*, uint32_t> slotGroups_;                      // owned, guarded by mutex_
    IdIndexedList<SlotPHImpl*, uint32_t> printheadSlots_;                     // owned, guarded by mutex_
    DeviceMap<InputDeviceImpl, IMediaSystemTypes::InputId> inputDevices_;     // mutex_
    DeviceMap<OutputDeviceImpl, IMediaSystemTypes::OutputId> outputDevices_;  // mutex_
    std::map<uint32_t, std::unique_ptr<DrawerImpl>> drawers_;                 // mutex_
    DeviceMap<CuttingDeviceImpl, IMediaSystemStatus::CuttingDeviceIdentifier> cuttingDevices_;  // mutex_
    DeviceStatusImpl deviceStatus_;
    PrinterSettingsImpl printerSettings_;
    bool cutterEnabled_ = false;                                   // guarded by mutex_
    OptionalEnum<MediaSystemStatus> mediaSystemStatus_{false, 0};  // guarded by mutex_
    const std::string printerName_;
    std::unique_ptr<AlertsManagerObserverImpl> alertsObserver_;
    IPrinterUpdater::LiquidTankList liquidTanks_{mutex_};
    IPrinterUpdater::FilterList filters_{mutex_};
    IPrinterUpdater::CartridgeList cartridges_{mutex_};
    IPrinterUpdater::PreventiveKitList preventiveKits_{mutex_};
    IPrinterUpdater::CondensateCollectorList condensateCollectors_{mutex_};
    IPrinterUpdater::WasteCollectorList wasteCollectors_{mutex_};
    IPrinterUpdater::AirflowsKitList airflowsKits_{mutex_};
    IPrinterUpdater::PrintheadWiperList printheadWipers_{mutex_};
};

}  // namespace Tolvane

#endif
