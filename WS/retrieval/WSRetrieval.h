// The web-service back-end of one printer: polls the Discovery document,
// hands every enabled status tree whose ModificationNumber changed to its
// reader, and writes what the readers find into the printer model through
// the setters the model handed over. It also serves the model's alert loads
// and its job queues (made from the printer's queue collection and read at
// every poll while they are followed).
//
//   qmowsRetrieval retrieval(address, timeoutUs, 8080, false);
//   retrieval.applyTreeMask(mask);          // before the updater thread starts
//   printer.setUpdater(&retrieval, ...);    // the twenty setter slots
//   retrieval.update(true);                 // then once per poll
//
// Threads: construction, the tree mask, the callbacks and the maintenance
// subscribers are written on the creating thread before the updater thread
// starts. update, the walks and every reader run on the printer's updater
// thread only, one poll at a time. stop may run on the disconnecting client
// thread during a poll (the session's stop ends the request in flight). The
// alert-getter slots run on client threads; the alert-user count and the
// enable flags are atomics. The paper-list and job-queue URIs are written by
// the walk and read by client threads under m_hrefMutex. The job-queue
// registry has its own recursive mutex, held by the walk while it refreshes
// the registered queues.
#ifndef ZVTL_WS_WSRETRIEVAL_H
#define ZVTL_WS_WSRETRIEVAL_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/Mutex.h"
#include "platform/ThreadAnnotations.h"
#include "printer/core/BaseVersioning.h"
#include "printer/core/ITolvane.h"
#include "printer/core/Length.h"
#include "printer/core/ListCap.h"
#include "printer/core/OptionalBitset.h"
#include "printer/core/OptionalEnum.h"
#include "printer/ink/IInkSystemTypes.h"
#include "printer/ink/PrintheadTypes.h"
#include "printer/jobs/IJobQueueGetter.h"
#include "printer/jobs/records/IJobQueueTypes.h"
#include "printer/media/IMediaSystemStatus.h"
#include "printer/media/IMediaSystemTypes.h"
#include "printer/status/DeviceStatusTypes.h"
#include "printer/status/IAlertsGetter.h"
#include "printer/status/IPaperUpdaterObject.h"
#include "updaterThread/IRetrievalBackEnd.h"

namespace soap20 {
class qmows2ns__CuttingDevice;
class qmows2ns__Dimension;
class qmows2ns__Drawer;
class qmows2ns__Folder;
class qmows2ns__FoldingStyleCollection;
class qmows2ns__InputDevice;
class qmows2ns__MediaSystem;
class qmows2ns__OutBin;
class qmows2ns__OutputDevice;
}  // namespace soap20
struct FolderProperties;
namespace soap10 {
class qmowsns17__Drawer;
class qmowsns17__FoldingStyleCollection;
class qmowsns17__InputDevice;
class qmowsns17__MediaSystem;
class qmowsns17__OutBin;
class qmowsns17__OutputDevice;
}  // namespace soap10
namespace Tolvane {
class CuttingDeviceImpl;
class DrawerImpl;
class InputDeviceImpl;
class JobQueueImpl;
class OutbinImpl;
class OutputDeviceImpl;
}  // namespace Tolvane
struct FolderProperties;

// The ink, printhead, maintenance and settings readers' types.
namespace soap20 {
class qmows2ns__Airflow;
class qmows2ns__CondensateCollector;
class qmows2ns__Filter;
class qmows2ns__InkSlotGroupType;
class qmows2ns__InkSlotType;
class qmows2ns__LiquidTank;
class qmows2ns__MaintenanceCartridge;
class qmows2ns__PreventiveMaintenanceKit;
class qmows2ns__PrintheadSlotType;
class qmows2ns__PrintheadWiper;
class qmows2ns__WasteCollector;
}  // namespace soap20
namespace soap10 {
class qmowsns20__InkSlotGroupType;
class qmowsns20__InkSlotType;
}  // namespace soap10
namespace Tolvane {
class AirflowsKitImpl;
class CartridgeImpl;
class CondensateCollectorImpl;
class FilterImpl;
class LiquidTankImpl;
class PreventiveKitImpl;
class PrintheadWiperImpl;
class SlotGroupImpl;
class SlotImpl;
class SlotPHImpl;
class WasteCollectorImpl;
}  // namespace Tolvane

namespace WebServiceHost {

class qmowsAlertRetrieval;
class qmowsPaperListService;
class qmowsDeviceStatusRetrieval;
class qmowsJobOperations;
class qmowsJobQueueOperations;
class qmowsSession;

// The subscriber that hears of each new element of a maintenance list.
template <class List>
struct MaintenanceSubscriberOf;
template <class Element>
struct MaintenanceSubscriberOf<Tolvane::MaintenanceList<Element>> {
    using type =
        typename Tolvane::MaintenanceSetter<Element, decltype(std::declval<Element&>().getId())>::ISubscriber;
};
template <class List>
using MaintenanceSubscriber = typename MaintenanceSubscriberOf<List>::type;

class qmowsRetrieval : public Tolvane::IRetrievalBackEnd,
                       public Tolvane::IAlertsGetter,
                       public Tolvane::IJobQueueGetter {
public:
    // Reader results besides 0 (read and written).
    enum : int32_t { ReadOk = 0, ReadFailed = 5 };

    // Tree-selection mask bits of the connection parameters.
    enum TreeMaskBit : uint32_t {
        MaskAllTrees = 0x1,
        MaskDeviceStatus = 0x2,
        MaskMediaSystem = 0x4,
        MaskIdentification = 0x8,
        MaskInkSystem = 0x10,
        MaskPaperList = 0x20,
        MaskJobQueueSystem = 0x40,
        MaskAlerts = 0x80,
        MaskSignedIdentification = 0x200,
        MaskMaintenance = 0x400,
        MaskPrintheads = 0x800
    };

    // One Tree node of either generation, copied out of the document.
    struct TreeNode {
        std::string name;
        std::string uri;
        int32_t modificationNumber = 0;
    };
    // One Discovery as the walk takes it: its binding type, its generation
    // (1 or 2), its tree nodes and its SchemaVersion.
    struct DiscoveryFacts {
        int documentType = 0;
        int generation = 0;
        std::vector<TreeNode> trees;
        bool hasSchemaVersion = false;
        uint32_t major = 0;
        uint32_t minor = 0;
    };

    // The client layer's one-shot callbacks.
    using UnreadTreesCallback = void (*)(void* clientHandle, qmowsRetrieval* retrieval);
    using TreesUpdatedCallback = void (*)(void* clientRoot);
    // The client layer's callback of trees read after the first walk: the
    // trees (mask bits) that walk read for the first time.
    using TreesReadLaterCallback = void (*)(void* clientRoot, uint32_t trees);

    // No network traffic: the first request is made by the first update.
    qmowsRetrieval(const std::string& printerAddress, uint64_t timeoutMicroseconds, uint32_t fallbackPort,
                   bool skipFirstWake);
    ~qmowsRetrieval() override;
    qmowsRetrieval(const qmowsRetrieval&) = delete;
    qmowsRetrieval& operator=(const qmowsRetrieval&) = delete;

    // Each flag true when its bit or MaskAllTrees is set; PrinterSettings has
    // no bit and stays off.
    void applyTreeMask(uint32_t mask);
    // The enabled trees as mask bits (never MaskAllTrees).
    uint32_t enabledTrees() const;
    // The revision last read of one tree (a single bit of the mask), 0 while
    // it was never read; on the updater thread, or once it stopped.
    int32_t lastRevisionRead(TreeMaskBit tree) const;
    void setUnreadTreesCallback(UnreadTreesCallback callback, void* clientHandle);
    void setTreesUpdatedCallback(TreesUpdatedCallback callback, void* clientRoot);
    // Of the trees (mask bits with a revision) enabled and left unread by
    // the first walk that reaches the tree nodes, each later walk that reads
    // some for the first time calls callback once with them, at its end
    // (before all-trees-read is set); each tree at most once.
    void setTreesReadLaterCallback(uint32_t trees, TreesReadLaterCallback callback, void* clientRoot);
    void setMaintenanceSubscribers(MaintenanceSubscriber<LiquidTankList>* liquidTanks,
                                   MaintenanceSubscriber<FilterList>* filters,
                                   MaintenanceSubscriber<CartridgeList>* cartridges,
                                   MaintenanceSubscriber<PreventiveKitList>* preventiveKits,
                                   MaintenanceSubscriber<CondensateCollectorList>* condensateCollectors,
                                   MaintenanceSubscriber<WasteCollectorList>* wasteCollectors,
                                   MaintenanceSubscriber<AirflowsKitList>* airflowsKits,
                                   MaintenanceSubscriber<PrintheadWiperList>* wipers);
    // The limit of the full wake-up at first contact (60000 ms by default).
    void setFirstContactWakeTimeout(uint64_t milliseconds) { firstContactWakeTimeoutMs_ = milliseconds; }

    // IPrinterUpdater: each slot keeps its argument; the device-status slot
    // writes nothing more (a new device status already says NotInitialized).
    void setOutputDeviceSetter(Tolvane::IOutputDeviceSetter* setter) override;
    void setInputDeviceSetter(Tolvane::IInputDeviceSetter* setter) override;
    void setCuttingDeviceSetter(Tolvane::ICuttingDeviceSetter* setter) override;
    void setIdentificationSetter(Tolvane::IIdentificationSetter* setter) override;
    void setPaperListSetter(Tolvane::IPaperListSetter* setter) override;
    void setSlotGroupSetter(Tolvane::ISlotGroupSetter* setter) override;
    void setSlotSetter(Tolvane::ISlotSetter* setter) override;
    void setSlotPHSetter(Tolvane::ISlotPHSetter* setter) override;
    void setDeviceStatusSetter(Tolvane::IDeviceStatusSetter* setter) override;
    void setMediaSystemSetter(Tolvane::IMediaSystemSetter* setter) override;
    void setAlertsSetter(Tolvane::IAlertsSetter* setter) override;
    void setPrinterSettingsSetter(Tolvane::IPrinterSettingsSetter* setter) override;
    void setPrintheadWipers(PrintheadWiperList* list) override;
    void setAirflowsKits(AirflowsKitList* list) override;
    void setWasteCollectors(WasteCollectorList* list) override;
    void setLiquidTanks(LiquidTankList* list) override;
    void setFilters(FilterList* list) override;
    void setCartridges(CartridgeList* list) override;
    void setPreventiveKits(PreventiveKitList* list) override;
    void setCondensateCollectors(CondensateCollectorList* list) override;

    // IPollUpdater
    uint32_t getPollingTime() override;
    void setPollingTime(uint32_t milliseconds) override;
    bool update(bool firstUpdate) override;
    bool isRunning() override;
    bool isLastUpdateComplete() override;
    bool start() override;
    void stop() override;
    bool isConnected() override;

    // IRetrievalBackEnd
    Tolvane::PrinterGetters getGetters() override;
    void setUpdaterThread(Tolvane::UpdaterThread* thread) override;
    std::string getAddress() const override;
    uint32_t getHttpsPort() const override;
    uint32_t getHttpPort() const override;

    // IAlertsGetter
    bool loadAlerts(Tolvane::AlertList& alerts) override;
    void releaseAlerts(Tolvane::AlertList& alerts) override;
    int addAlertsUser() override;

    // Copies taken under the URI lock (the walk writes them).
    std::string getPaperListHref() const;
    std::string getJobQueueSystemHref() const;

    qmowsSession& session() { return *m_session; }

    // Tree readers, called by the Discovery walk on the updater thread (and
    // by tests): each requests its tree at uri and returns 0 when the tree
    // was read and written to the model, another value when it was not.
    int updateMediaSystem(const std::string& uri);
    int updateInkSystem(const std::string& uri);
    int updatePrintheads(const std::string& uri);
    int updatePrinterMaintenance(const std::string& uri);
    int updatePrinterSettings(const std::string& uri);
    int checkPaperListVersion(const std::string& uri, bool alreadyRead);

    // ---- ink system, printheads, printer settings and maintenance ----
    // The readers of a parsed InkSystem root of either generation, possibly
    // null: 0, or 5 without a document or without a slot-group collection.
    int updateInkSystem_20(const void* root);
    int updateInkSystem_10(const void* root);
    // A slot group: made on first sight, its snapshot updated, logged, then
    // its slots while the read's slot cap admits them; skipped when its id is
    // no number.
    void updateSlotGroup_20(const soap20::qmows2ns__InkSlotGroupType& group, Tolvane::ListCap& slots);
    void updateSlotGroup_10(const soap10::qmowsns20__InkSlotGroupType& group, Tolvane::ListCap& slots);
    // Writes a reading that differs into the group's current snapshots, logs
    // the supply group and notifies a group that existed.
    void updateSlotGroupCurrentSnapshot_20(const soap20::qmows2ns__InkSlotGroupType& group,
                                           Tolvane::SlotGroupImpl* element, bool existed);
    void updateSlotGroupCurrentSnapshot_10(const soap10::qmowsns20__InkSlotGroupType& group,
                                           Tolvane::SlotGroupImpl* element, bool existed);
    // A slot of group: made on first sight (and appended to the group),
    // its snapshot updated, logged; skipped when its id is no number.
    void updateSlot_20(const soap20::qmows2ns__InkSlotType& slot, Tolvane::SlotGroupImpl* group);
    void updateSlot_10(const soap10::qmowsns20__InkSlotType& slot, Tolvane::SlotGroupImpl* group);
    // Writes a reading that differs into the slot's current snapshots and
    // notifies a slot that existed.
    void updateSlotCurrentSnapshot_20(const soap20::qmows2ns__InkSlotType& slot, Tolvane::SlotImpl* element,
                                      bool existed);
    void updateSlotCurrentSnapshot_10(const soap10::qmowsns20__InkSlotType& slot, Tolvane::SlotImpl* element,
                                      bool existed);
    // Second-generation texts: one that is absent or no schema value gives
    // "Unknown By TLH" or the value 0 (valid), without a message. The
    // severity is qmowsConverter::getSeverityUserReportedStatus.
    std::string getColorText(const std::string* text) const;
    std::string getInkAgentTypeText(const std::string* text) const;
    OptionalEnum<InkGroupUserReportedStatus> getInkGroupUserReportedStatus(const std::string* text) const;
    OptionalEnum<InkCartridgeUserReportedStatus> getInkSupplyUserReportedStatus(
        const std::string* text) const;
    OptionalEnum<Tolvane::IInkSystemTypes::SupplyType> getInkSupplyType(const std::string* text) const;
    // The reader of a parsed PrintheadsStatus root, possibly null: 0, or 5
    // without a document or without a slot collection.
    int updatePrintheads_20(const void* root);
    // A printhead slot: made on first sight, its snapshot updated, logged;
    // skipped when its id is no number.
    void updateSlotPH_20(const soap20::qmows2ns__PrintheadSlotType& slot);
    // Writes a reading that differs into the slot's current snapshots (the
    // printhead's only while one is present) and notifies a slot that
    // existed.
    void updateSlotPHCurrentSnapshot_20(const soap20::qmows2ns__PrintheadSlotType& slot,
                                        Tolvane::SlotPHImpl* element, bool existed);
    // {valid, 0} for a text that is absent or no schema value.
    OptionalEnum<PrintheadHealthStatus> getPrintheadHealthStatus(const std::string* text) const;
    // The reader of a parsed PrinterSettings root, possibly null: 0, or 1
    // without a document or without its printing quality.
    int updatePrinterSettings_20(const void* root);
    // The PrinterSettings tree has no mask bit: the walk requests it only
    // after this turned it on (any thread).
    void setPrinterSettingsEnabled(bool enabled) { m_printerSettingsEnabled = enabled; }
    // The reader of a parsed PrinterMaintenance root, possibly null: 0, or 5
    // without a document.
    int updatePrinterMaintenance_20(const void* root);
    // One item each (possibly null): an item without a usable key is
    // asserted and skipped (a null waste collector silently); a new element
    // is made, keyed, listed and announced; the element is logged.
    void updateWasteCollector_20(const soap20::qmows2ns__WasteCollector* item);
    void updateLiquidTank_20(const soap20::qmows2ns__LiquidTank* item);
    void updateCartridge_20(const soap20::qmows2ns__MaintenanceCartridge* item);
    void updatePrintheadWiper_20(const soap20::qmows2ns__PrintheadWiper* item);
    void updatePreventiveKit_20(const soap20::qmows2ns__PreventiveMaintenanceKit* item);
    void updateFilter_20(const soap20::qmows2ns__Filter* item);
    void updateCondensateCollector_20(const soap20::qmows2ns__CondensateCollector* item);
    void updateAirflowsKit_20(const soap20::qmows2ns__Airflow* item);
    // A fresh reading of the item (absent elements keep the kind's start
    // values) written in place when it differs from the current snapshot; an
    // element that existed notifies its subscribers.
    void updateWasteCollectorCurrentSnapshot_20(const soap20::qmows2ns__WasteCollector& item,
                                                Tolvane::WasteCollectorImpl* element, bool existed);
    void updateLiquidTankCurrentSnapshot_20(const soap20::qmows2ns__LiquidTank& item,
                                            Tolvane::LiquidTankImpl* element, bool existed);
    void updateCartridgeCurrentSnapshot_20(const soap20::qmows2ns__MaintenanceCartridge& item,
                                           Tolvane::CartridgeImpl* element, bool existed);
    void updatePrintheadWiperCurrentSnapshot_20(const soap20::qmows2ns__PrintheadWiper& item,
                                                Tolvane::PrintheadWiperImpl* element, bool existed);
    void updatePreventiveKitCurrentSnapshot_20(const soap20::qmows2ns__PreventiveMaintenanceKit& item,
                                               Tolvane::PreventiveKitImpl* element, bool existed);
    void updateFilterCurrentSnapshot_20(const soap20::qmows2ns__Filter& item, Tolvane::FilterImpl* element,
                                        bool existed);
    void updateCondensateCollectorCurrentSnapshot_20(const soap20::qmows2ns__CondensateCollector& item,
                                                     Tolvane::CondensateCollectorImpl* element, bool existed);
    void updateAirflowsKitCurrentSnapshot_20(const soap20::qmows2ns__Airflow& item,
                                             Tolvane::AirflowsKitImpl* element, bool existed);

    // ---- media system: drawers, input, output and cutting devices ----
    // The readers of the parsed roots (possibly null): 0, or 4 while the
    // media system is not initialised.
    int updateMediaSystem_20(const soap20::qmows2ns__MediaSystem* root);
    void updateDrawer_20(const soap20::qmows2ns__Drawer& drawer);
    void updateDrawerSnapshot_20(const soap20::qmows2ns__Drawer& element, Tolvane::DrawerImpl* drawer,
                                 bool known);
    void addInputDevice_20(Tolvane::DrawerImpl* drawer, const soap20::qmows2ns__InputDevice& device,
                           OptionalEnum<IMediaSystemTypes::InputType> type);
    void updateInputDevice_20(const soap20::qmows2ns__InputDevice& element, Tolvane::InputDeviceImpl* device,
                              bool known);
    void updateOutputDevice_20(const soap20::qmows2ns__OutputDevice& element,
                               OptionalEnum<IMediaSystemTypes::OutputDeviceType> type);
    void updateOutputDeviceSnapshot_20(const soap20::qmows2ns__OutputDevice& element,
                                       Tolvane::OutputDeviceImpl* device, bool known);
    // Creates the outbin when new and stores its working parameters; true
    // when its restricted media changed.
    bool updateOutbin_20(Tolvane::OutputDeviceImpl* device, const soap20::qmows2ns__OutBin& element,
                         const std::string& deviceMedia);
    void updateOutbinSnapshot_20(const soap20::qmows2ns__OutBin& element, Tolvane::OutbinImpl* outbin);
    void addCuttingDevice_20(const soap20::qmows2ns__CuttingDevice& element);
    // True when the device's snapshot was rewritten.
    bool updateCuttingDevice_20(const soap20::qmows2ns__CuttingDevice& element,
                                Tolvane::CuttingDeviceImpl* device);
    // True when a module snapshot was rewritten.
    bool updateCuttingDeviceCutterModules_20(const soap20::qmows2ns__CuttingDevice& element,
                                             Tolvane::CuttingDeviceImpl* device);
    // Two comma-joined media lists differ when their lengths differ or a
    // name of the first is not in the second.
    static bool mediaListsDiffer(const std::string& first, const std::string& second);
    // Text conversions: a text that is no schema value gives the default
    // without a message (valid in every case).
    OptionalEnum<MediaSystemStatus> getMediaSystemStatus(const std::string* text) const;
    OptionalEnum<IMediaSystemTypes::InputId> getInputIdForUI(const std::string* text) const;
    OptionalEnum<IMediaSystemTypes::InstallationType> getInstallationType(const std::string* text) const;
    OptionalEnum<IMediaSystemTypes::OutputDeviceType> getOutputDeviceType(const std::string& text) const;
    OptionalBitset<7> getDrawerStatus(const std::string& text) const;
    OptionalBitset<28> getInputDeviceStatus(const std::string& text) const;
    OptionalEnum<IMediaSystemTypes::OutputId> getOutputIdForUI(const std::string* text) const;
    OptionalEnum<IMediaSystemTypes::OutbinId> getOutbinIdForUI(const std::string* text) const;
    OptionalBitset<31> getOutputDeviceStatus(const std::string& text) const;
    OptionalBitset<11> getOutbinStatus(const std::string& text) const;
    OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> getCuttingDeviceIdentifier(
        const std::string* text) const;
    OptionalEnum<IMediaSystemStatus::CuttingDeviceType> getCuttingDeviceType(const std::string* text) const;
    OptionalEnum<IMediaSystemStatus::CuttingDeviceState> getCuttingDeviceState(const std::string* text) const;
    OptionalEnum<IMediaSystemStatus::CutterModuleState> getCutterModuleState(const std::string* text) const;
    OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues>
    getCuttingDeviceUserReportedStatus(const std::string* text) const;
    OptionalBitset<6> getCuttingDeviceStatus(const std::string& text) const;
    OptionalBitset<3> getCutterModuleStatus(const std::string& text) const;
    // A text that is no schema value is taken as the first, undefined (-1).
    OptionalEnum<ITolvane::Language> getLocale(const std::string& text) const;
    // {0, 0} for a missing dimension or a unit that is no schema value.
    Length getLength(const soap20::qmows2ns__Dimension* dimension) const;
    // Folders: the folder part of a folder's read fills record and tabs
    // (0 without FolderStatus); true when the remaining tabs or the folding
    // styles differ from what the device holds. folder is null for a device
    // filed as a folder but listed as another kind.
    bool readFolder_20(const soap20::qmows2ns__Folder* folder, Tolvane::OutputDeviceImpl* device,
                       IMediaSystemStatus::IOutputDeviceSnapshot* current, FolderProperties& record,
                       int32_t& remainingTabs);
    void readFoldingStyles_20(const soap20::qmows2ns__FoldingStyleCollection* collection,
                              FolderProperties& record);
    OptionalEnum<IMediaSystemTypes::FolderFinishingUnit> getFinishingUnitType(const std::string* text) const;
    OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition> getTitleBlockPosition(
        const std::string* text) const;
    OptionalEnum<IMediaSystemTypes::OutputFaceUpDown> getOutputFaceUpDown(const std::string* text) const;
    OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef> getEdgeFirst(const std::string* text) const;

    // ---- media system, first generation ----
    // The same steps as the second generation's readers over the closed
    // enumerations of the first: unlisted values assert in the converter;
    // devices carry no user-reported status, loaded media no thickness or
    // pages, and there are no cutting devices.
    int updateMediaSystem_10(const soap10::qmowsns17__MediaSystem* root);
    void updateDrawer_10(const soap10::qmowsns17__Drawer& drawer);
    void updateDrawerSnapshot_10(const soap10::qmowsns17__Drawer& element, Tolvane::DrawerImpl* drawer,
                                 bool known);
    void addInputDevice_10(Tolvane::DrawerImpl* drawer, const soap10::qmowsns17__InputDevice& device,
                           OptionalEnum<IMediaSystemTypes::InputType> type);
    void updateInputDevice_10(const soap10::qmowsns17__InputDevice& element, Tolvane::InputDeviceImpl* device,
                              bool known);
    void updateOutputDevice_10(const soap10::qmowsns17__OutputDevice& element,
                               OptionalEnum<IMediaSystemTypes::OutputDeviceType> type);
    void updateOutputDeviceSnapshot_10(const soap10::qmowsns17__OutputDevice& element,
                                       Tolvane::OutputDeviceImpl* device, bool known);
    // Creates the outbin when new and stores its working parameters; true
    // when its restricted media changed.
    bool updateOutbin_10(Tolvane::OutputDeviceImpl* device, const soap10::qmowsns17__OutBin& element,
                         const std::string& deviceMedia);
    void updateOutbinSnapshot_10(const soap10::qmowsns17__OutBin& element, Tolvane::OutbinImpl* outbin);
    // A folder's properties, stored in the device at once; tabs: its
    // remaining tabs (0 when not told). True when the tabs differ from
    // current's or the folding styles from those the device held.
    bool readFolderProperties_10(const soap10::qmowsns17__OutputDevice& element,
                                 Tolvane::OutputDeviceImpl* device,
                                 IMediaSystemStatus::IOutputDeviceSnapshot* current, FolderProperties& record,
                                 int32_t& tabs);
    // The record's folding styles and custom-style flag, from collection
    // (possibly null).
    void readFoldingStyles_10(const soap10::qmowsns17__FoldingStyleCollection* collection,
                              FolderProperties& record);

private:
    // The media readers' steps both generations share: generation converts
    // the generation's texts and dimensions and tells what its documents
    // hold; the members above forward to these.
    template <class Root, class Generation>
    int readMediaSystem(const Root* root, const Generation& generation);
    template <class Drawer, class Generation>
    void readDrawer(const Drawer& element, const Generation& generation);
    template <class Drawer, class Generation>
    void readDrawerSnapshot(const Drawer& element, Tolvane::DrawerImpl* drawer, bool known,
                            const Generation& generation);
    template <class Device, class Generation>
    void addInputDevice(Tolvane::DrawerImpl* drawer, const Device& element,
                        OptionalEnum<IMediaSystemTypes::InputType> type, const Generation& generation);
    template <class Device, class Generation>
    void readInputDevice(const Device& element, Tolvane::InputDeviceImpl* device, bool known,
                         const Generation& generation);
    template <class Device, class Generation>
    void readOutputDevice(const Device& element, OptionalEnum<IMediaSystemTypes::OutputDeviceType> type,
                          const Generation& generation);
    template <class Device, class Generation>
    void readOutputDeviceSnapshot(const Device& element, Tolvane::OutputDeviceImpl* device, bool known,
                                  const Generation& generation);
    template <class Outbin, class Generation>
    bool readOutbin(Tolvane::OutputDeviceImpl* device, const Outbin& element, const std::string& deviceMedia,
                    const Generation& generation);
    template <class Outbin, class Generation>
    void readOutbinSnapshot(const Outbin& element, Tolvane::OutbinImpl* outbin, const Generation& generation);
    // A folder's properties and remaining tabs (folderStatus possibly null)
    // into record and remainingTabs; true when the tabs or folding styles
    // differ from what the device holds.
    template <class Properties, class Status, class Generation>
    bool readFolderParts(const Properties* properties, const Status* folderStatus,
                         Tolvane::OutputDeviceImpl* device,
                         IMediaSystemStatus::IOutputDeviceSnapshot* current, FolderProperties& record,
                         int32_t& remainingTabs, const Generation& generation);
    template <class Collection, class Generation>
    void readFoldingStyleList(const Collection* collection, FolderProperties& record,
                              const Generation& generation);

public:
    // ---- paper list, paper presets and colour-pipeline resources ----
    // Paper list: the papers and categories a client pulls, one request each
    // on the session's paper-list and category contexts (Threads: client
    // threads, beside the walk). The readers of a parsed root (its binding
    // type) append what they build and log another type.
    void getPaperList(IPaperListStatus::PaperList& papers, const IPaperListStatus::LocaleFilter& locales);
    void getCategoryList(IPaperListStatus::CategoryList& categories);
    void readPaperList(const void* root, int type, const IPaperListStatus::LocaleFilter& locales,
                       IPaperListStatus::PaperList& papers);
    void readCategoryList(const void* root, int type, IPaperListStatus::CategoryList& categories);
    // The query of a paper-list request: "localeFilter=" and the locales in
    // set order, each percent-encoded, joined by ","; empty for no locale.
    static std::string paperListQuery(const IPaperListStatus::LocaleFilter& locales);
    // The version check's steps after the request (root null: none came).
    int applyPaperListVersion(const void* root, int type, bool alreadyRead);
    // Paper-preset import through the printer's package manager (client
    // threads; each request has its own context). Status codes: 0 none
    // recognised, 1 Idle, 2 Receiving, 3 Installing, 4 Failed.
    bool doImportPaperPreset(const char* preset, int32_t& importStatus);
    bool checkImportStatus(int32_t& importStatus);
    bool parseImportPresetResponse(const std::string& reply);
    bool parseImportXmlResponse(const char* document, int32_t& importStatus);
    // Colour-pipeline resources (client threads): the wrapper wakes the
    // printer and tries once more after a failure a sleeping printer could
    // explain. doCopy: 0 copied, 1 checksum differs (file untouched), 2 the
    // file does not open, 3 no XML reply, 4 empty resource, 5 selectors,
    // request, transport, reply or URI unusable, 6 the printer refused.
    bool copyColorPipelineResourceToPath(const std::string& paperId, const ColorResourceKey& key,
                                         const std::string& path);
    bool copyColorPipelineResourceToPath(const std::string& paperId, const ColorResourceKey& key,
                                         const std::wstring& path);
    int32_t doCopyColorPipelineResourceToPath(const std::string& paperId, const ColorResourceKey& key,
                                              const std::string& path);
    int32_t doCopyColorPipelineResourceToPath(const std::string& paperId, const ColorResourceKey& key,
                                              const std::wstring& path);
    // MD5 of bytes and one zero byte, 32 upper-case hexadecimal digits.
    static std::string computeMd5Hex(const std::string& bytes);
    static bool writeFileBinary(const std::string& path, const std::string& bytes);
    void setColorResourceWakeTimeout(uint64_t milliseconds) { m_colorResourceWakeTimeoutMs = milliseconds; }
    // Where the papers the readers build send their operations (not owned;
    // set before the first paper-list pull), or null.
    void setPaperUpdater(IPaperUpdaterObject* updater) { m_paperUpdater = updater; }

private:
    // The limit of the wake-up before a colour-resource retry.
    uint64_t m_colorResourceWakeTimeoutMs = 60000;
    IPaperUpdaterObject* m_paperUpdater = nullptr;

public:
    // The identification tree at path (its URI or the signed path); 0, or 5
    // when no usable document came back.
    int updateIdentification(const std::string& path, bool alreadyRead);
    // Its steps after the read, on a parsed root of the given binding type
    // (null after a failed read); 0, or 5 for no or another root.
    int applyIdentification(const void* root, int type, bool alreadyRead);
    // The readers of the parsed roots; 0, or 5 without a root.
    int updateIdentification_20(const void* root, bool alreadyRead);
    int updateIdentification_10(const void* root, bool alreadyRead);

    // ---- job queues: the getter, the registry of followed queues and the
    // polls' job reads ----
    // Lock order: registry mutex, collection slot, a queue's own mutex, job
    // slot, job-model mutex. getJobQueues and refreshJobQueueCollection hold
    // the registry mutex throughout; a queue object takes it (through
    // lockJobQueueRegistry) before its own mutex; the walk holds it while it
    // reads the registered queues. No job-model lock is held across a request.
    void getJobQueues(Tolvane::IJobQueueSystemStatus::JobQueueList& queues,
                      const std::string& clientUuid) override;
    bool findJobQueue(const std::string& name, bool addRef) override;
    void addJobQueue(const std::string& name, const std::string& jobsUri, Tolvane::IJobQueueSetter* setter,
                     uint32_t modificationNumber, bool addRef) override;
    void removeJobQueue(const std::string& name) override;
    uint32_t getJobs(const std::string& jobsUri, Tolvane::IJobQueueSetter* setter,
                     uint32_t fromModificationNumber) override;
    // After the printer became reachable again (updater thread): re-reads
    // the collection when some queue is followed and gives the entries and
    // the queue objects their current URIs.
    void refreshJobQueueCollection();
    std::unique_lock<RecursiveMutex> lockJobQueueRegistry();
    // One followed queue; modificationNumber is the low 32 bits of the last
    // document's number (0 asks for all jobs).
    struct JobQueueEntry {
        std::string name;
        std::string jobsUri;
        uint32_t references = 1;
        uint32_t modificationNumber = 0;
        Tolvane::IJobQueueSetter* setter = nullptr;
    };
    // A copy of the registry, in registry order.
    std::vector<JobQueueEntry> jobQueueEntries();
    // The steps after the reads, on a parsed tree of the given binding type.
    // A queue collection (root may be null, as after a failed read) makes
    // the queue objects as getJobQueues does while there are none; false
    // (logged) for no or another tree. A job list (root not null) goes to
    // setter (may be null) as getJobs does; the low 32 bits of its
    // modification number, 0 for another tree.
    bool applyJobQueueCollection(const void* root, int type);
    uint32_t applyJobs(void* root, int type, const std::string& jobsUri, Tolvane::IJobQueueSetter* setter);
    // jobsUri + "?fromModificationNumber=" + number, then the encoded client
    // UUID behind "&withPagesFromClientUUID=" when there is one.
    std::string buildJobsQuery(const std::string& jobsUri, uint32_t number) const;

private:
    // One item of a queue collection, copied out of the document.
    struct JobQueueItem {
        std::string name;
        OptionalEnum<Tolvane::IJobQueueTypes::QueueType> type;
        bool persistent = false;
        std::string uri;
    };
    // Reads the collection under the collection slot; false (logged)
    // without a collection document.
    bool readJobQueueCollection(std::vector<JobQueueItem>& items);
    bool jobQueueItemsOf(const void* root, int type, std::vector<JobQueueItem>& items) const;
    // Keeps the items whose URI is a path on the printer (the others logged).
    std::vector<JobQueueItem> printerPathItems(const std::vector<JobQueueItem>& items) const;
    void createJobQueues(const std::vector<JobQueueItem>& items) ZVTL_REQUIRES(m_jobQueueEntriesMutex);
    void updateJobQueueUris(const std::vector<JobQueueItem>& items) ZVTL_REQUIRES(m_jobQueueEntriesMutex);
    // The walk's step: every registered queue's changes (registry held).
    void readRegisteredJobQueues();
    JobQueueEntry* findJobQueueEntry(const std::string& name) ZVTL_REQUIRES(m_jobQueueEntriesMutex);

    // The registry mutex.
    RecursiveMutex m_jobQueueEntriesMutex;
    std::vector<JobQueueEntry> m_jobQueueEntries ZVTL_GUARDED_BY(m_jobQueueEntriesMutex);
    // Destroyed before everything else.
    std::vector<std::unique_ptr<Tolvane::JobQueueImpl>> m_jobQueues ZVTL_GUARDED_BY(m_jobQueueEntriesMutex);
    // The first getJobQueues' client UUID (m_hrefMutex is a leaf lock).
    std::string m_pagesClientUuid ZVTL_GUARDED_BY(m_hrefMutex);
    // The printer-wide job-model lock and counter, shared by every queue.
    BaseVersioning m_jobQueuesVersioning;
    std::unique_ptr<qmowsJobQueueOperations> m_jobQueueOperations;
    std::unique_ptr<qmowsJobOperations> m_jobOperations;

private:
    // The Discovery of the poll in progress: the parsed root (null when the
    // reply repeated the known one), whether it is the known one, and
    // whether the walk found the printer awake in it.
    struct PolledDiscovery {
        void* root = nullptr;
        int documentType = 0;
        bool known = false;
        bool awake = false;
    };
    // The last Discovery parsed after first contact and walked whole on an
    // awake printer: its reply body, the session's schema generation then,
    // and what the walk took from it. A byte-identical reply is walked from
    // here without being parsed again.
    struct KnownDiscovery {
        std::string body;
        int sessionGeneration = 0;
        DiscoveryFacts facts;
    };

    // The Discovery walk shared by both generations.
    bool updateFromDiscovery(bool firstUpdate, PolledDiscovery& polled, const DiscoveryFacts& facts);
    bool wakeUpOnFirstContact(void*& discovery, int& documentType);
    void* requestDiscovery(int& documentType);
    OptionalEnum<PrinterStatus> printerStatusOf(void* discovery, int documentType);
    // The known Discovery's status is Awake (it is known only from a walk
    // that found the printer awake in those same bytes).
    OptionalEnum<PrinterStatus> printerStatusOf(const PolledDiscovery& polled);
    void readDeviceStatusNode(const std::vector<TreeNode>& trees);
    void readIdentificationNode(const TreeNode& node, const std::vector<TreeNode>& trees);
    void readAlertsNode(const TreeNode& node);
    void readPaperListNode(const TreeNode& node);
    // {valid, status}, replacing the current one (no setter: nothing).
    void setTopLevelStatus(PrinterStatus status);
    void readJobQueueSystemNode(const TreeNode& node);
    bool allEnabledTreesRead(int generation) const;
    // Of trees, those read at least once.
    uint32_t treesRead(uint32_t trees) const;
    // The end of a walk that reached the tree nodes: the trees-read-later
    // callback's bookkeeping.
    void reportTreesReadLater();
    // The identification reader of both generations; keyOf gives the
    // generation's region text, width and dictionary keys.
    template <class Root, class KeyOf>
    int readIdentification(const Root* root, bool alreadyRead, int renderModeBlanks, KeyOf&& keyOf);
    void assertion(int line, const std::string& text) const;

    // Fixed paths and texts of the paper-preset operations.
    const std::string m_uploadPath;
    const std::string m_uploadHeader;
    const std::string m_uploadOkStatus;
    const std::string m_packageStatusPath;

    UnreadTreesCallback m_unreadTreesCallback = nullptr;
    TreesUpdatedCallback m_treesUpdatedCallback = nullptr;
    void* m_unreadTreesContext = nullptr;
    void* m_treesUpdatedContext = nullptr;
    TreesReadLaterCallback m_treesReadLaterCallback = nullptr;
    void* m_treesReadLaterContext = nullptr;
    uint32_t m_treesWatchedLater = 0;
    // Updater thread only: whether a walk reached the tree nodes, and the
    // watched trees it left unread that no walk has read since.
    bool m_treeWalkDone = false;
    uint32_t m_treesPendingLater = 0;

    mutable Mutex m_hrefMutex;
    std::string m_paperListHref ZVTL_GUARDED_BY(m_hrefMutex);
    std::string m_jobQueueSystemHref ZVTL_GUARDED_BY(m_hrefMutex);
    std::string m_printerAddress;

    Tolvane::IOutputDeviceSetter* m_outputDeviceSetter = nullptr;
    Tolvane::IInputDeviceSetter* m_inputDeviceSetter = nullptr;
    Tolvane::ICuttingDeviceSetter* m_cuttingDeviceSetter = nullptr;
    Tolvane::IIdentificationSetter* m_identificationSetter = nullptr;
    Tolvane::IPaperListSetter* m_paperListSetter = nullptr;
    Tolvane::ISlotGroupSetter* m_slotGroupSetter = nullptr;
    Tolvane::ISlotSetter* m_slotSetter = nullptr;
    Tolvane::ISlotPHSetter* m_slotPHSetter = nullptr;
    Tolvane::IDeviceStatusSetter* m_deviceStatusSetter = nullptr;
    Tolvane::IMediaSystemSetter* m_mediaSystemSetter = nullptr;
    Tolvane::IAlertsSetter* m_alertsSetter = nullptr;
    Tolvane::IPrinterSettingsSetter* m_printerSettingsSetter = nullptr;

    MaintenanceSubscriber<LiquidTankList>* m_liquidTankSubscriber = nullptr;
    MaintenanceSubscriber<FilterList>* m_filterSubscriber = nullptr;
    MaintenanceSubscriber<CartridgeList>* m_cartridgeSubscriber = nullptr;
    MaintenanceSubscriber<PreventiveKitList>* m_preventiveKitSubscriber = nullptr;
    MaintenanceSubscriber<CondensateCollectorList>* m_condensateCollectorSubscriber = nullptr;
    MaintenanceSubscriber<WasteCollectorList>* m_wasteCollectorSubscriber = nullptr;
    MaintenanceSubscriber<AirflowsKitList>* m_airflowsKitSubscriber = nullptr;
    MaintenanceSubscriber<PrintheadWiperList>* m_wiperSubscriber = nullptr;

    LiquidTankList* m_liquidTanks = nullptr;
    FilterList* m_filters = nullptr;
    CartridgeList* m_cartridges = nullptr;
    PreventiveKitList* m_preventiveKits = nullptr;
    CondensateCollectorList* m_condensateCollectors = nullptr;
    WasteCollectorList* m_wasteCollectors = nullptr;
    AirflowsKitList* m_airflowsKits = nullptr;
    PrintheadWiperList* m_printheadWipers = nullptr;

    std::unique_ptr<qmowsSession> m_session;
    // Made by the walk on the updater thread, used by client threads' alert
    // loads: its creation and the loads' reads of it hold the mutex.
    std::mutex m_alertRetrievalMutex;
    std::unique_ptr<qmowsAlertRetrieval> m_alertRetrieval;
    std::unique_ptr<qmowsDeviceStatusRetrieval> m_deviceStatusRetrieval;

    int32_t m_mediaSystemRevision = 0;
    int32_t m_identificationRevision = 0;
    int32_t m_inkSystemRevision = 0;
    int32_t m_printheadsRevision = 0;
    int32_t m_deviceStatusRevision = 0;
    int32_t m_paperListRevision = 0;
    int32_t m_alertsRevision = 0;
    int32_t m_maintenanceRevision = 0;
    int32_t m_printerSettingsRevision = 0;

    std::atomic<int32_t> m_alertUsers{0};
    std::atomic<bool> m_firstUpdateDone{false};
    // Updater thread only.
    std::unique_ptr<KnownDiscovery> m_knownDiscovery;

    std::atomic<bool> m_deviceStatusEnabled{true};
    std::atomic<bool> m_mediaSystemEnabled{true};
    std::atomic<bool> m_identificationEnabled{true};
    std::atomic<bool> m_inkSystemEnabled{true};
    std::atomic<bool> m_paperListEnabled{true};
    std::atomic<bool> m_jobQueueSystemEnabled{true};
    std::atomic<bool> m_alertsEnabled{true};
    std::atomic<bool> m_signedIdentificationEnabled{true};
    std::atomic<bool> m_printheadsEnabled{true};
    std::atomic<bool> m_maintenanceEnabled{false};
    std::atomic<bool> m_printerSettingsEnabled{false};

    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_lastUpdateComplete{false};
    std::atomic<Tolvane::UpdaterThread*> m_updaterThread{nullptr};
    const bool m_skipFirstWake;
    const uint32_t m_fallbackPort;
    uint64_t firstContactWakeTimeoutMs_ = 60000;
    // The paper-list getter handed out by getGetters; made last and destroyed
    // first, since it reaches into the members above.
    std::unique_ptr<qmowsPaperListService> m_paperListService;
};

}  // namespace WebServiceHost

#endif
