/*
 * Keeps one printer's model and joins its two sides. setUpdater hands a back-end the setter
 * interfaces and lists, the back-end fills the containers through the add and get calls, and
 * clients get copies of the pointers through the status interfaces. Devices and slots stay owned
 * here until the destructor, so a copied pointer to one may be used after the lock is gone, but
 * not after the printer is. Identification, paper list, device status and settings are separate
 * objects that the printer passes calls to without taking mutex_. Paper-list, alert and job-queue
 * requests go on to the back-end through gate_.
 */
#include "printer/root/Printer.h"

#include "printer/core/CoreLog.h"
#include "printer/ink/SlotGroupImpl.h"
#include "printer/ink/SlotImpl.h"
#include "printer/ink/SlotPHImpl.h"
#include "printer/media/MediaSystemText.h"

namespace Tolvane {

namespace {

// Gives plain pointers in key order, since a std::map iterates that way; the unique_ptrs in the
// map keep ownership. The caller must hold mutex_. Out may be an interface of the stored class, as
// push_back converts each pointer.
template <class Out, class Map>
void copyMapValues(const Map& map, std::vector<Out*>& out) {
    out.clear();
    out.reserve(map.size());
    for (const auto& entry : map) {
        out.push_back(entry.second.get());
    }
}

// Goes through iterators because a vector of SlotImpl pointers cannot be assigned to a vector of
// ISlot pointers, while each single pointer converts. Earlier contents of out are replaced. The
// caller must hold mutex_.
template <class Out, class In>
void copyList(const IdIndexedList<In*, uint32_t>& in, std::vector<Out*>& out) {
    out.assign(in.elements().begin(), in.elements().end());
}

// Files element under the id it has now, read before the printer's mutex is
// taken; null is ignored.
template <class T>
void appendById(std::mutex& mutex, IdIndexedList<T*, uint32_t>& list, T* element) {
    if (element != nullptr) {
        // The id is read only this once: an element filed under 3 is not moved here if its own id
        // changes later.
        const uint32_t id = element->getId();
        std::lock_guard<std::mutex> guard(mutex);
        list.append(element, id);
    }
}

template <class Map, class Key>
typename Map::mapped_type::element_type* findInMap(const Map& map, const Key& key) {
    // Uses find, not operator[], because a failed look-up with operator[] would insert an empty
    // entry. The next add would then count that id as known and refuse it. A missing key gives
    // null.
    auto found = map.find(key);
    return found == map.end() ? nullptr : found->second.get();
}

}  // namespace

Printer::Printer(const std::string& printerName, IPrinterUpdater* updater, const PrinterGetters& getters)
    : gate_(getters),
      paperListStatus_(std::make_unique<PaperListStatusImpl>(&gate_)),
      deviceStatus_(printerName),
      printerName_(printerName),
      alertsObserver_(std::make_unique<AlertsManagerObserverImpl>(&gate_)) {
    // All members are built by now, so updater may call back into the printer while it is being
    // handed the setters. gate_ already holds the same getters; this call replaces them with equal
    // ones and resets the two media-system values.
    setUpdater(updater, getters);
}

Printer::~Printer() {
    // The slot lists hold plain pointers, so each element has to be deleted by hand, unlike the
    // device maps, which own theirs through unique_ptr. No lock is taken in the destructor: the
    // other threads must be done with the printer before it is deleted.
    auto destroyAll = [](auto& list) {
        for (auto* element : list.release()) {
            delete element;
        }
    };
    destroyAll(printheadSlots_);
    destroyAll(slotGroups_);
    destroyAll(slots_);
    drawers_.clear();
    outputDevices_.clear();
    inputDevices_.clear();
    cuttingDevices_.clear();

    // These lists were built with a reference to mutex_ and hold their elements by pointer, so the
    // elements are destroyed here, while the mutex and the other members still exist.
    liquidTanks_.destroyElements();
    cartridges_.destroyElements();
    preventiveKits_.destroyElements();
    filters_.destroyElements();
    condensateCollectors_.destroyElements();
    wasteCollectors_.destroyElements();
    airflowsKits_.destroyElements();
    printheadWipers_.destroyElements();

    // The observer was given the address of gate_, so it must go while gate_ lives. gate_ is
    // declared near the top of the class and is therefore destroyed late, after paperListStatus_,
    // which holds the same address.
    alertsObserver_.reset();
}

// ---- IIdentification

std::string Printer::getDeviceUuid() const {
    // The identification calls take no mutex_, which does not guard identification_. The back-end
    // writes to this same object through the pointer it got in setUpdater.
    return identification_.getDeviceUuid();
}
std::string Printer::getManufacturer() const {
    return identification_.getManufacturer();
}
std::string Printer::getPrinterName() const {
    return identification_.getPrinterName();
}
std::string Printer::getModelName() const {
    return identification_.getModelName();
}
std::string Printer::getPartNumber() const {
    return identification_.getPartNumber();
}
std::string Printer::getModelNumber() const {
    return identification_.getModelNumber();
}
std::string Printer::getSerialNumber() const {
    return identification_.getSerialNumber();
}
std::string Printer::getReleaseName() const {
    return identification_.getReleaseName();
}
std::string Printer::getReleaseDate() const {
    return identification_.getReleaseDate();
}
std::string Printer::getDeviceRegion() const {
    return identification_.getDeviceRegion();
}
bool Printer::getMachineWidth(Length& width) const {
    return identification_.getMachineWidth(width);
}
void Printer::getVersion(uint32_t& first, uint32_t& second, uint32_t& third) const {
    identification_.getVersion(first, second, third);
}
std::vector<std::string> Printer::getFeatureNames() const {
    return identification_.getFeatureNames();
}
bool Printer::getFeature(const std::string& name, FeatureMap& dictionary) const {
    return identification_.getFeature(name, dictionary);
}
bool Printer::subscribe(IIdentification::IStatusSubscriber* subscriber, const Distance& unit) {
    return identification_.subscribe(subscriber, unit);
}
IIdentification::IStatusSubscriber* Printer::unsubscribe(IIdentification::IStatusSubscriber* subscriber) {
    return identification_.unsubscribe(subscriber);
}

// ---- IInkSystemStatus

void Printer::getSlots(std::vector<ISlot*>& slots) {
    // The lock covers only the copying of the pointers. The caller then reads the slots without
    // it, and slots added later do not show up in the copy.
    std::lock_guard<std::mutex> guard(mutex_);
    copyList(slots_, slots);
}

void Printer::getSlotGroups(std::vector<ISlotGroup*>& groups) {
    std::lock_guard<std::mutex> guard(mutex_);
    copyList(slotGroups_, groups);
}

// ---- IMediaSystemStatus

void Printer::getInputDevices(std::vector<IInputDevice*>& devices) {
    std::lock_guard<std::mutex> guard(mutex_);
    copyMapValues(inputDevices_, devices);
}

void Printer::getOutputDevices(std::vector<IOutputDevice*>& devices) {
    std::lock_guard<std::mutex> guard(mutex_);
    copyMapValues(outputDevices_, devices);
}

void Printer::getDrawers(std::vector<IDrawer*>& drawers) {
    // Drawers are listed by ascending id, not by position: a drawer with id 1 at position 2 comes
    // before one with id 2 at position 1.
    std::lock_guard<std::mutex> guard(mutex_);
    copyMapValues(drawers_, drawers);
}

void Printer::getCuttingDevices(std::vector<ICuttingDevice*>& devices) {
    std::lock_guard<std::mutex> guard(mutex_);
    copyMapValues(cuttingDevices_, devices);
}

OptionalEnum<MediaSystemStatus> Printer::getMediaSystemStatus() {
    OptionalEnum<MediaSystemStatus> status;
    {
        // Copying in a scope of its own frees the lock before the text is built and logged. The
        // status logged and the one returned are the same, even if a back-end stores a new one in
        // between.
        std::lock_guard<std::mutex> guard(mutex_);
        status = mediaSystemStatus_;
    }
    logInDev("Media System Status: " + toString(static_cast<MediaSystemStatus>(status.value), ""),
             printerName_, kLogInfo);
    return status;
}

void Printer::getMediaSystemRecords(std::vector<MediaSystemRecord>& records) {
    records.clear();
}

void Printer::getMediaSystemTexts(std::vector<std::string>& texts) {
    texts.clear();
}

bool Printer::isCutterEnabled() {
    bool enabled;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // The local copy lets the lock go before logging and keeps the log line and the answer in
        // step.
        enabled = cutterEnabled_;
    }
    logInDev(enabled ? "Media System Cutter: Enabled" : "Media System Cutter: Not enabled", printerName_,
             kLogInfo);
    return enabled;
}

// ---- IPaperListStatus

bool Printer::subscribe(IPaperListStatus::IStatusSubscriber* subscriber) {
    return paperListStatus_->subscribe(subscriber);
}
IPaperListStatus::IStatusSubscriber* Printer::unsubscribe(IPaperListStatus::IStatusSubscriber* subscriber) {
    return paperListStatus_->unsubscribe(subscriber);
}
void Printer::getPaperList(PaperList& papers, const LocaleFilter& locales) {
    // paperListStatus_ was built with the address of gate_, its way to the back-end; this class
    // never hands it a back-end getter directly, so it needs no update at a hand-over.
    paperListStatus_->getPaperList(papers, locales);
}
void Printer::getCategoryList(CategoryList& categories) {
    paperListStatus_->getCategoryList(categories);
}
std::string Printer::getPaperListVersion() const {
    return paperListStatus_->getPaperListVersion();
}
bool Printer::importPaperPreset(const char* preset, int32_t& importStatus) {
    return paperListStatus_->importPaperPreset(preset, importStatus);
}
bool Printer::checkImportStatus(int32_t& importStatus) {
    return paperListStatus_->checkImportStatus(importStatus);
}

// ---- IDeviceStatus

IDeviceStatus::IStatusSnapshot* Printer::getDeviceStatusSnapshot() {
    // The bridge's getSnapshot ends up here. Device status and printer settings both offer a
    // getSnapshot, and one class cannot override two functions that differ only in return type,
    // hence the two separately named methods.
    return deviceStatus_.getSnapshot();
}
// Level subscriptions have no effect: the subscriber is not kept, so unsubscribeLevel has nothing
// to undo.
void Printer::subscribeLevel(IDeviceStatusSubscriber*, Volume) {}
bool Printer::subscribe(IDeviceStatusSubscriber* subscriber, const Distance& unit) {
    return deviceStatus_.subscribe(subscriber, unit);
}
void Printer::unsubscribeLevel(IDeviceStatusSubscriber*) {}
IDeviceStatus::IDeviceStatusSubscriber* Printer::unsubscribe(IDeviceStatusSubscriber* subscriber) {
    return deviceStatus_.unsubscribe(subscriber);
}
bool Printer::deleteSnapshot(IStatusSnapshot* snapshot) {
    // The pointer type picks the overload, so a snapshot goes back to the same part that
    // getDeviceStatusSnapshot took it from.
    return deviceStatus_.deleteSnapshot(snapshot);
}

// ---- ICuttingDeviceSetter

CuttingDeviceImpl* Printer::getCuttingDevice(OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> id) {
    std::lock_guard<std::mutex> guard(mutex_);
    return findInMap(cuttingDevices_, id);
}

CuttingDeviceImpl* Printer::addCuttingDevice(OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> id,
                                             OptionalEnum<IMediaSystemStatus::CuttingDeviceType> type,
                                             const std::string& name,
                                             const CuttingDevicePhysicalLimits& limits) {
    std::lock_guard<std::mutex> guard(mutex_);
    // A known id gives null and leaves the existing device as it is; the caller gets that one from
    // getCuttingDevice. Adding id value 2 twice returns a device the first time and null the
    // second. Test and insertion share one lock, so two threads cannot both pass the test.
    if (cuttingDevices_.count(id) != 0) {
        return nullptr;
    }
    // operator[] first inserts an empty pointer under the id. Readers cannot see it, because the
    // lock is held until the device has been stored.
    auto& slot = cuttingDevices_[id];
    slot = std::make_unique<CuttingDeviceImpl>(id, type, name, limits);
    return slot.get();
}

// ---- IInputDeviceSetter

InputDeviceImpl* Printer::getInputDevice(OptionalEnum<IMediaSystemTypes::InputId> id) {
    std::lock_guard<std::mutex> guard(mutex_);
    return findInMap(inputDevices_, id);
}

InputDeviceImpl* Printer::addInputDevice(OptionalEnum<IMediaSystemTypes::InputId> id,
                                         const std::string& idForPrn,
                                         OptionalEnum<IMediaSystemTypes::InputType> type,
                                         OptionalEnum<IMediaSystemTypes::InstallationType> installationType,
                                         DrawerImpl* drawer) {
    std::lock_guard<std::mutex> guard(mutex_);
    // Leaves before the drawer is touched, so a refused device is never entered in a drawer.
    if (inputDevices_.count(id) != 0) {
        return nullptr;
    }
    auto& slot = inputDevices_[id];
    slot = std::make_unique<InputDeviceImpl>(id, idForPrn, type, installationType, drawer);
    // A null drawer means a device that belongs to none. Otherwise the link is made both ways: the
    // device was given the drawer, and the drawer now gets the device. Doing this under mutex_
    // keeps getInputDevices from listing the device before its drawer knows it. The drawer must
    // exist already, so a back-end adds it first.
    if (drawer != nullptr) {
        drawer->addInputDevice(slot.get());
    }
    return slot.get();
}

DrawerImpl* Printer::getDrawer(uint32_t id) {
    std::lock_guard<std::mutex> guard(mutex_);
    return findInMap(drawers_, id);
}

DrawerImpl* Printer::addDrawer(uint32_t id, uint32_t position, const std::string& name) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (drawers_.count(id) != 0) {
        return nullptr;
    }
    auto& slot = drawers_[id];
    slot = std::make_unique<DrawerImpl>(id, position, name);
    return slot.get();
}

// ---- IOutputDeviceSetter

OutputDeviceImpl* Printer::getOutputDevice(OptionalEnum<IMediaSystemTypes::OutputId> id) {
    std::lock_guard<std::mutex> guard(mutex_);
    return findInMap(outputDevices_, id);
}

OutputDeviceImpl* Printer::addOutputDevice(
    OptionalEnum<IMediaSystemTypes::OutputId> id, const std::string& idForPrn,
    OptionalEnum<IMediaSystemTypes::OutputDeviceType> type,
    OptionalEnum<IMediaSystemTypes::InstallationType> installationType) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (outputDevices_.count(id) != 0) {
        return nullptr;
    }
    auto& slot = outputDevices_[id];
    slot = std::make_unique<OutputDeviceImpl>(id, idForPrn, type, installationType);
    return slot.get();
}

// ---- ISlotGroupSetter, ISlotSetter, ISlotPHSetter

SlotGroupImpl* Printer::getSlotGroup(uint32_t id) {
    std::lock_guard<std::mutex> guard(mutex_);
    return slotGroups_.find(id);
}

// The back-end's view of the list that the client overload also reads. Element types match here,
// so a plain vector assignment does and copyList is not needed.
void Printer::getSlotGroups(std::vector<SlotGroupImpl*>& groups) {
    std::lock_guard<std::mutex> guard(mutex_);
    groups = slotGroups_.elements();
}

void Printer::addSlotGroup(SlotGroupImpl* group) {
    // From here on the destructor deletes the group, so the caller must not. Unlike
    // addCuttingDevice, this makes no test for an id already filed and returns nothing.
    appendById(mutex_, slotGroups_, group);
}

SlotImpl* Printer::getSlot(uint32_t id) {
    std::lock_guard<std::mutex> guard(mutex_);
    return slots_.find(id);
}

void Printer::addSlot(SlotImpl* slot) {
    appendById(mutex_, slots_, slot);
}

void Printer::getSlots(std::vector<SlotImpl*>& slots) {
    std::lock_guard<std::mutex> guard(mutex_);
    slots = slots_.elements();
}

SlotPHImpl* Printer::getSlotPH(uint32_t id) {
    std::lock_guard<std::mutex> guard(mutex_);
    return printheadSlots_.find(id);
}

void Printer::addSlotPH(SlotPHImpl* slot) {
    appendById(mutex_, printheadSlots_, slot);
}

void Printer::getSlotsPH(std::vector<SlotPHImpl*>& slots) {
    std::lock_guard<std::mutex> guard(mutex_);
    slots = printheadSlots_.elements();
}

// ---- IMediaSystemSetter

void Printer::setCutterEnabled(bool enabled) {
    // The value lasts until the next setUpdater, which sets it back to false, so a new back-end
    // has to report its cutter again.
    std::lock_guard<std::mutex> guard(mutex_);
    cutterEnabled_ = enabled;
}

void Printer::setMediaSystemStatus(OptionalEnum<MediaSystemStatus> status) {
    std::lock_guard<std::mutex> guard(mutex_);
    mediaSystemStatus_ = status;
}

// ---- IJobQueueSystemStatus

void Printer::getJobQueues(JobQueueList& queues, const std::string& clientUuid) {
    // Queues are not stored in the model: each call asks the current back-end, and a hand-over
    // waits until it has returned. With no job-queue target, queues is left as passed in.
    gate_.getJobQueues(queues, clientUuid);
}

// ---- IPrintheadsSystem

void Printer::getPrintheadSlots(std::vector<IPrintheadSlot*>& slots) {
    std::lock_guard<std::mutex> guard(mutex_);
    copyList(printheadSlots_, slots);
}

IPrintheadsSystem::IPrintheadSlot* Printer::findPrintheadSlot(uint32_t id) {
    std::lock_guard<std::mutex> guard(mutex_);
    // Returns the same element as getSlotPH, seen through the client interface.
    return printheadSlots_.find(id);
}

// ---- IPrinterMaintenanceStatus

void Printer::getPrintheadWipers(std::vector<IPrintheadWiperElement*>& elements) {
    // None of the maintenance getters locks here, because each list was given mutex_ when built
    // and is left to do its own locking. Holding mutex_ around the call as well could block the
    // thread on itself, since a std::mutex is not recursive.
    elements = printheadWipers_.copy();
}
void Printer::getWasteCollectors(std::vector<IWasteCollectorElement*>& elements) {
    elements = wasteCollectors_.copy();
}
void Printer::getPreventiveKits(std::vector<IPreventiveKitElement*>& elements) {
    elements = preventiveKits_.copy();
}
void Printer::getLiquidTanks(std::vector<ILiquidTankElement*>& elements) {
    elements = liquidTanks_.copy();
}
void Printer::getCartridges(std::vector<ICartridgeElement*>& elements) {
    elements = cartridges_.copy();
}
void Printer::getFilters(std::vector<IFilterElement*>& elements) {
    elements = filters_.copy();
}
void Printer::getCondensateCollectors(std::vector<ICondensateCollectorElement*>& elements) {
    elements = condensateCollectors_.copy();
}
void Printer::getAirflowsKits(std::vector<IAirflowsKitElement*>& elements) {
    elements = airflowsKits_.copy();
}

// ---- IPrinterSettings

bool Printer::subscribe(IDefaultPrintingConfigurationSubscriber* subscriber) {
    return printerSettings_.subscribe(subscriber);
}
IPrinterSettings::IDefaultPrintingConfigurationSubscriber* Printer::unsubscribe(
    IDefaultPrintingConfigurationSubscriber* subscriber) {
    return printerSettings_.unsubscribe(subscriber);
}
IPrinterSettings::IDefaultPrintingConfigurationSnapshot* Printer::getSettingsSnapshot() {
    return printerSettings_.getSnapshot();
}
bool Printer::deleteSnapshot(IDefaultPrintingConfigurationSnapshot* snapshot) {
    return printerSettings_.deleteSnapshot(snapshot);
}

// ---- PrinterSetter

void Printer::setUpdater(IPrinterUpdater* updater, const PrinterGetters& getters) {
    // The paper list and the alert list reach the back-end only through the
    // gate, so this one replacement serves all three.
    gate_.replace(getters);
    {
        // Both values came from the earlier back-end. They are reset before any setter is handed
        // out, so what the new back-end writes during the hand-over is not overwritten. Devices,
        // slots and maintenance lists are kept, and the new back-end finds them through the get
        // calls.
        std::lock_guard<std::mutex> guard(mutex_);
        cutterEnabled_ = false;
        mediaSystemStatus_ = OptionalEnum<MediaSystemStatus>(true, MediaSystemStatusNotInitialized);
    }
    // By now the getters are replaced and the two values reset; without an updater only the
    // handing out of setters is skipped.
    if (updater == nullptr) {
        reportAssertion(__FILE__, __LINE__, "Printer::setUpdater - no updater given", printerName_);
        return;
    }
    // mutex_ is free during these calls, because an updater that at once calls a get or add method
    // would otherwise block on it.
    updater->setIdentificationSetter(&identification_);
    // this is converted to a different base class in each such call, so the updater sees only the
    // one interface, though all of them lead to the same object and mutex.
    updater->setInputDeviceSetter(this);
    updater->setOutputDeviceSetter(this);
    updater->setCuttingDeviceSetter(this);
    // The updater gets a plain pointer and no ownership. It stays valid across hand-overs, as
    // paperListStatus_ is set once, in the constructor.
    updater->setPaperListSetter(paperListStatus_.get());
    updater->setSlotGroupSetter(this);
    updater->setSlotPHSetter(this);
    updater->setSlotSetter(this);
    updater->setMediaSystemSetter(this);
    updater->setDeviceStatusSetter(&deviceStatus_);
    updater->setPrinterSettingsSetter(&printerSettings_);
    updater->setAlertsSetter(alertsObserver_.get());
    // The lists themselves are handed over, so the back-end changes the very objects that
    // getLiquidTanks and its siblings copy from. A list left out here would leave the updater with
    // the pointer it held before, if it had one.
    updater->setLiquidTanks(&liquidTanks_);
    updater->setFilters(&filters_);
    updater->setCartridges(&cartridges_);
    updater->setPreventiveKits(&preventiveKits_);
    updater->setCondensateCollectors(&condensateCollectors_);
    updater->setWasteCollectors(&wasteCollectors_);
    updater->setAirflowsKits(&airflowsKits_);
    updater->setPrintheadWipers(&printheadWipers_);
}

}  // namespace Tolvane
