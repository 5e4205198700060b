/*
 * Builds and owns the client side of one printer: a core printer made from the connection
 * settings, and wrappers around its parts. Subsystem wrappers are made in the constructor, media
 * devices by the init calls, and maintenance elements as the core announces them. The media
 * getters copy out plain pointers while the root keeps ownership. mediaMutex_ covers drawers,
 * input devices and cutters; outputMutex_ covers current and retired output devices. The wrappers
 * point into the core, so the destructor takes them down first.
 */
#include "vrelkit/PrinterVrel/root/PrinterVrelImpl.h"

#include <string>

#include "vrelkit/PrinterVrel/core/CopyPointers.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"

namespace Tolvane {

// The wrappers are built from core_, so it has to be declared ahead of them in the class: members
// are initialised in declaration order, not in the order written here.
PrinterVrelImpl::PrinterVrelImpl(const ConnectionSettings& settings, IPrinterUpdater* updater,
                                 const PrinterGetters& getters)
    : core_(std::make_unique<Printer>(settings.url, updater, getters)),
      name_(settings.url),
      deviceStatus_(std::make_unique<DeviceStatusVrelImpl>(&core_->deviceStatus())),
      alertsObserver_(std::make_unique<AlertsManagerObserverVrelImpl>(&core_->alertsObserver(),
                                                                      &core_->alertsObserver())),
      ink_(std::make_unique<InkSystemStatusVrelImpl>(core_.get())),
      identification_(std::make_unique<VrelElement<IdentificationTraits, SelfSnapshot>>(
          this, static_cast<IIdentification*>(core_.get()))),
      printheads_(std::make_unique<PrintheadsSystemVrelImpl>(core_.get())),
      paperList_(std::make_unique<PaperStatusVrelImpl>(core_.get())),
      jobQueues_(std::make_unique<JobQueueSystemVrelImpl>(core_.get())) {}

// Spells out the teardown instead of leaving it to the reverse order of declaration. Each device
// collection is emptied under the mutex that guards it.
PrinterVrelImpl::~PrinterVrelImpl() {
    {
        std::lock_guard<std::recursive_mutex> guard(mediaMutex_);
        drawers_.clear();
        inputDevices_.clear();
    }
    {
        std::lock_guard<std::mutex> guard(outputMutex_);
        outputDevices_.clear();
        // Devices replaced by earlier refreshes are destroyed only here, so pointers that clients
        // got before a refresh stay valid until the root goes.
        retiredOutputs_.clear();
    }
    {
        std::lock_guard<std::recursive_mutex> guard(mediaMutex_);
        cutters_.clear();
    }
    condensateCollectors_.clear();
    preventiveKits_.clear();
    liquidTanks_.clear();
    cartridges_.clear();
    filters_.clear();
    wasteCollectors_.clear();
    wipers_.clear();
    airflowsKits_.clear();
    jobQueues_.reset();
    paperList_.reset();
    printheads_.reset();
    ink_.reset();
    alertsObserver_.reset();
    identification_.reset();
    deviceStatus_.reset();
    // Last, because the wrappers destroyed above hold plain pointers to this printer or to objects
    // reached through it.
    core_.reset();
}

// On failure microns keeps the caller's value.
bool PrinterVrelImpl::getMachineWidth(int32_t& microns) {
    Length width;
    if (!core_->getMachineWidth(width)) {
        return false;
    }
    microns = static_cast<int32_t>(TLHconverter::toMicrons(width));
    return true;
}

// The core writes into locals, so a client may pass null for a part it does not want.
void PrinterVrelImpl::getVersion(uint32_t* first, uint32_t* second, uint32_t* third) {
    uint32_t a = 0;
    uint32_t b = 0;
    uint32_t c = 0;
    core_->getVersion(a, b, c);
    if (first != nullptr) {
        *first = a;
    }
    if (second != nullptr) {
        *second = b;
    }
    if (third != nullptr) {
        *third = c;
    }
}

bool PrinterVrelImpl::getFeatures(const std::string& group, std::map<std::string, bool>& features) {
    IIdentification::FeatureMap core;
    if (!core_->getFeature(group, core)) {
        return false;
    }
    for (const auto& feature : core) {
        // emplace does not overwrite: if the caller's map already has a name with false and the
        // core reports true, it stays false. Start with an empty map to get just the core's
        // answer.
        features.emplace(feature.first, feature.second.toBool());
    }
    return true;
}

bool PrinterVrelImpl::subscribe(IIdentificationVrel::IStatusSubscriber* subscriber) {
    return identification_->subscribe(subscriber);
}

IIdentificationVrel::IStatusSubscriber* PrinterVrelImpl::unsubscribe(
    IIdentificationVrel::IStatusSubscriber* subscriber) {
    return identification_->unsubscribe(subscriber);
}

bool PrinterVrelImpl::deleteSnapshot(IStatusSnapshot* snapshot) {
    deviceStatus_->deleteSnapshot(snapshot);
    return true;
}

void PrinterVrelImpl::getInputDevices(std::vector<IInputDevice*>& devices) {
    std::lock_guard<std::recursive_mutex> guard(mediaMutex_);
    copyPointers(inputDevices_, devices);
}

// Uses a mutex of its own, so reading the output devices does not wait for the setup of drawers,
// input devices or cutters.
void PrinterVrelImpl::getOutputDevices(std::vector<IOutputDevice*>& devices) {
    std::lock_guard<std::mutex> guard(outputMutex_);
    copyPointers(outputDevices_, devices);
}

void PrinterVrelImpl::getDrawers(std::vector<IDrawer*>& drawers) {
    std::lock_guard<std::recursive_mutex> guard(mediaMutex_);
    copyPointers(drawers_, drawers);
}

void PrinterVrelImpl::getCuttingDevices(std::vector<ICuttingDevice*>& devices) {
    std::lock_guard<std::recursive_mutex> guard(mediaMutex_);
    copyPointers(cutters_, devices);
}

// The overload is chosen by the element's static type, and each one feeds its own list. The list
// locks itself, so no mutex is taken here. Nothing checks for duplicates: announcing the same core
// element twice gives two wrappers.
void PrinterVrelImpl::onElementAdded(IPrinterMaintenanceStatus::ILiquidTankElement* element) {
    liquidTanks_.add(element);
}

void PrinterVrelImpl::onElementAdded(IPrinterMaintenanceStatus::IFilterElement* element) {
    filters_.add(element);
}

void PrinterVrelImpl::onElementAdded(IPrinterMaintenanceStatus::ICartridgeElement* element) {
    cartridges_.add(element);
}

void PrinterVrelImpl::onElementAdded(IPrinterMaintenanceStatus::IPreventiveKitElement* element) {
    preventiveKits_.add(element);
}

void PrinterVrelImpl::onElementAdded(IPrinterMaintenanceStatus::ICondensateCollectorElement* element) {
    condensateCollectors_.add(element);
}

void PrinterVrelImpl::onElementAdded(IPrinterMaintenanceStatus::IWasteCollectorElement* element) {
    wasteCollectors_.add(element);
}

void PrinterVrelImpl::onElementAdded(IPrinterMaintenanceStatus::IAirflowsKitElement* element) {
    airflowsKits_.add(element);
}

void PrinterVrelImpl::onElementAdded(IPrinterMaintenanceStatus::IPrintheadWiperElement* element) {
    wipers_.add(element);
}

void PrinterVrelImpl::setUpdater(IPrinterUpdater* updater, const PrinterGetters& getters) {
    core_->setUpdater(updater, getters);
}

// Can be run again, unlike the setup of the other media devices, and rebuilds the list from what
// the core reports now. After a first run with two devices, a second run retires those two and
// makes new wrappers, so clients must fetch the list again to see the new ones.
void PrinterVrelImpl::initOutputDeviceCollection() {
    std::lock_guard<std::mutex> guard(outputMutex_);
    for (auto& device : outputDevices_) {
        // Moved rather than destroyed, since clients may still hold pointers to these devices.
        retiredOutputs_.push_back(std::move(device));
    }
    // Moving leaves null pointers behind; without this they would stay in front of the new
    // devices.
    outputDevices_.clear();
    std::vector<IMediaSystemStatus::IOutputDevice*> cores;
    core_->getOutputDevices(cores);
    for (IMediaSystemStatus::IOutputDevice* core : cores) {
        // Devices without the folder interface are left out, which is why the line below reports
        // two totals: three found and two returned means one was skipped.
        if (auto* folder = dynamic_cast<IMediaSystemStatus::IFolderDevice*>(core)) {
            outputDevices_.push_back(std::make_unique<OutputDeviceVrelImpl>(folder));
        }
    }
    showMediaOutputItem("PrinterVrelImpl::initOutputDeviceCollection, total output devices found " +
                            std::to_string(cores.size()) + ", vrelkit returned " +
                            std::to_string(outputDevices_.size()),
                        name_);
}

void PrinterVrelImpl::initInputDeviceCollection() {
    std::lock_guard<std::recursive_mutex> guard(mediaMutex_);
    // A filled list is never rebuilt, which keeps pointers already given out valid. If the core
    // reported no devices, a later call asks again.
    if (!inputDevices_.empty()) {
        return;
    }
    std::vector<IMediaSystemStatus::IInputDevice*> cores;
    core_->getInputDevices(cores);
    inputDevices_.reserve(cores.size());
    for (IMediaSystemStatus::IInputDevice* core : cores) {
        // Takes mediaMutex_ a second time on this thread, which works because the mutex is
        // recursive. The drawers must exist before the lookup below; once there are some, further
        // rounds return at once.
        initDrawers();
        IMediaSystemStatus::IDrawer* coreDrawer = core->getDrawer();
        DrawerVrelImpl* drawer = nullptr;
        if (coreDrawer != nullptr) {
            const std::string name = coreDrawer->getName();
            // Looks up the existing wrapper by name, so the input device refers to the same drawer
            // object that getDrawers hands out. The first match wins; without a core drawer or a
            // match, the input device is made with a null drawer.
            for (const auto& candidate : drawers_) {
                if (candidate->getName() == name) {
                    drawer = candidate.get();
                    break;
                }
            }
        }
        inputDevices_.push_back(std::make_unique<InputDeviceVrelImpl>(core, drawer));
    }
    showMediaInputItem("PrinterVrelImpl::initInputDeviceCollection, total input devices found " +
                           std::to_string(cores.size()) + ", vrelkit returned " +
                           std::to_string(inputDevices_.size()),
                       name_, 0);
}

void PrinterVrelImpl::initDrawers() {
    std::lock_guard<std::recursive_mutex> guard(mediaMutex_);
    // Lets the function be called both directly and once per input device without making second
    // wrappers for the same drawers.
    if (!drawers_.empty()) {
        return;
    }
    std::vector<IMediaSystemStatus::IDrawer*> cores;
    core_->getDrawers(cores);
    for (IMediaSystemStatus::IDrawer* core : cores) {
        drawers_.push_back(std::make_unique<DrawerVrelImpl>(core));
    }
    showMediaInputItem("PrinterVrelImpl::initDrawers, total drawers found " + std::to_string(cores.size()) +
                           ", vrelkit returned " + std::to_string(drawers_.size()),
                       name_, 0);
}

void PrinterVrelImpl::initCutters() {
    std::lock_guard<std::recursive_mutex> guard(mediaMutex_);
    // A repeated call keeps the existing cutters, and unlike the drawer and input setup it logs a
    // warning. If the first call found none, the next one queries the core again without a
    // warning.
    if (!cutters_.empty()) {
        showMediaInputItem(
            "PrinterVrelImpl::initCutters, WARNING, trying to initialize the cutting devices again, cutters "
            "= " +
                std::to_string(cutters_.size()) + ", quitting ...",
            name_, 0);
        return;
    }
    std::vector<IMediaSystemStatus::ICuttingDevice*> cores;
    core_->getCuttingDevices(cores);
    for (IMediaSystemStatus::ICuttingDevice* core : cores) {
        cutters_.push_back(std::make_unique<CuttingDeviceVrelImpl>(core));
    }
    showMediaInputItem(
        "PrinterVrelImpl::initCutters, total cutting devices found " + std::to_string(cutters_.size()), name_,
        0);
}

}  // namespace Tolvane
