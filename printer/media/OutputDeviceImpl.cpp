/*
 * Holds an output device's identity, folder properties and outbins, and the snapshot through which
 * clients read its changing state. The device mutex, owned by the snapshot holder, guards all of
 * these; each outbin has its own mutex, taken after the device's and never before it. The snapshot
 * keeps a reference on the snapshot of each outbin it has collected. addOutbin does not extend
 * that collection, so refreshOutbinSnapshots must run before a new outbin shows in
 * getOutbinSnapshots. References handed to a caller go back through deleteSnapshot of the element
 * that gave them.
 */
#include "printer/media/OutputDeviceImpl.h"

#include <algorithm>
#include <utility>

#include "printer/core/CoreLog.h"

namespace Tolvane {

namespace {

// Compares field by field, so a field added to FoldingStyle must be added here too, or
// equalFoldingStyles will call two styles equal that differ only in it.
bool sameFoldingStyle(const FoldingStyle& a, const FoldingStyle& b) {
    return a.id == b.id && a.config == b.config && a.name == b.name &&
           a.outputFaceUpDown == b.outputFaceUpDown && a.finishingUnit0Without1 == b.finishingUnit0Without1 &&
           a.compatibleOutbin == b.compatibleOutbin && a.packetHeight == b.packetHeight &&
           a.packetMargin == b.packetMargin && a.packetWidth == b.packetWidth &&
           a.postProcessingNeeded == b.postProcessingNeeded &&
           a.finishingUnit2Applicable == b.finishingUnit2Applicable && a.edgeFirst == b.edgeFirst &&
           a.finishingUnit3Applicable == b.finishingUnit3Applicable &&
           a.titleBlockHeight == b.titleBlockHeight && a.titleBlockPosition == b.titleBlockPosition &&
           a.titleBlockWidth == b.titleBlockWidth;
}

}  // namespace

// ---- OutputDeviceIdentificationImpl

OutputDeviceImpl::OutputDeviceIdentificationImpl::OutputDeviceIdentificationImpl(
    std::recursive_mutex& dataMutex, OptionalEnum<IMediaSystemTypes::InstallationType> installationType)
    : mutex_(dataMutex), installationType_(installationType) {}

// The text is copied while the mutex is held, so a setFields on another thread cannot change it
// under the reader. The other text getters work the same way.
std::string OutputDeviceImpl::OutputDeviceIdentificationImpl::getManufacturer() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return manufacturer_;
}

std::string OutputDeviceImpl::OutputDeviceIdentificationImpl::getModel() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return model_;
}

std::string OutputDeviceImpl::OutputDeviceIdentificationImpl::getVendor() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return vendor_;
}

std::string OutputDeviceImpl::OutputDeviceIdentificationImpl::getPartNumber() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return partNumber_;
}

std::string OutputDeviceImpl::OutputDeviceIdentificationImpl::getSerialNumber() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return serialNumber_;
}

std::string OutputDeviceImpl::OutputDeviceIdentificationImpl::getFWVersion() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return fwVersion_;
}

void OutputDeviceImpl::OutputDeviceIdentificationImpl::getSupportedLocales(
    std::vector<OptionalEnum<ITolvane::Language>>& locales) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    locales = supportedLocales_;
}

int32_t OutputDeviceImpl::OutputDeviceIdentificationImpl::getReservedValue() {
    return 0;
}

// The field is set in the constructor and written nowhere else, so it is read without the lock.
OptionalEnum<IMediaSystemTypes::InstallationType>
OutputDeviceImpl::OutputDeviceIdentificationImpl::getInstallationType() {
    return installationType_;
}

// Swaps instead of copying: after the call the caller's six strings hold the previous values. All
// six change under one lock, but a reader that fetches model and firmware version in two calls can
// get them from different updates.
void OutputDeviceImpl::OutputDeviceIdentificationImpl::setFields(std::string& manufacturer,
                                                                 std::string& model, std::string& vendor,
                                                                 std::string& partNumber,
                                                                 std::string& serialNumber,
                                                                 std::string& fwVersion) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    manufacturer_.swap(manufacturer);
    model_.swap(model);
    vendor_.swap(vendor);
    partNumber_.swap(partNumber);
    serialNumber_.swap(serialNumber);
    fwVersion_.swap(fwVersion);
}

// Returns false and changes nothing when the locale is already listed, so the list stays free of
// duplicates and keeps the order of adding. Search and append share one lock, or two threads could
// both add the same locale.
bool OutputDeviceImpl::OutputDeviceIdentificationImpl::addSupportedLocale(
    const OptionalEnum<ITolvane::Language>& locale) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (std::find(supportedLocales_.begin(), supportedLocales_.end(), locale) != supportedLocales_.end()) {
        return false;
    }
    supportedLocales_.push_back(locale);
    return true;
}

// ---- OutputDeviceSnapshotImpl

OutputDeviceImpl::OutputDeviceSnapshotImpl::OutputDeviceSnapshotImpl(OutputDeviceImpl* parent)
    : outputDevice_(parent) {}

// Reaches each outbin through its snapshot, so the outbins must still exist when the device's
// snapshot is destroyed.
OutputDeviceImpl::OutputDeviceSnapshotImpl::~OutputDeviceSnapshotImpl() {
    giveBack(outbinSnapshots_);
}

// Each snapshot goes back to its own outbin, which does the counting. The list itself is not
// emptied, so the caller must not use its pointers afterwards or give it back twice.
void OutputDeviceImpl::OutputDeviceSnapshotImpl::giveBack(const HeldOutbins& snapshots) {
    for (OutbinImpl::OutbinSnapshotImpl* snapshot : snapshots) {
        snapshot->outbinImpl()->deleteSnapshot(snapshot);
    }
}

// Adds one reference per outbin for the caller, who must give each back through that outbin's
// deleteSnapshot. An outbin snapshot with the outbin's own reference and the one held here goes
// from a count of 2 to 3.
void OutputDeviceImpl::OutputDeviceSnapshotImpl::getOutbinSnapshots(
    std::vector<IMediaSystemStatus::IOutbinSnapshot*>& snapshots) {
    auto guard = outputDevice_->holder_.lock();
    // Only drops the pointers: references from an earlier call must be given back before the
    // vector is reused.
    snapshots.clear();
    for (OutbinImpl::OutbinSnapshotImpl* held : outbinSnapshots_) {
        // An outbin never replaces its snapshot: this is the held one.
        snapshots.push_back(held->outbinImpl()->acquireSnapshot());
    }
}

void OutputDeviceImpl::OutputDeviceSnapshotImpl::getDynamicProperties(PropertyMap& properties) {
    auto guard = outputDevice_->holder_.lock();
    properties = dynamicProperties_;
}

OutputDeviceStatusSet OutputDeviceImpl::OutputDeviceSnapshotImpl::getStatus(PropertyMap& /*unused*/) {
    auto guard = outputDevice_->holder_.lock();
    return status_;
}

OptionalEnum<OutputDeviceUserReportedStatus>
OutputDeviceImpl::OutputDeviceSnapshotImpl::getUserReportedStatus() {
    auto guard = outputDevice_->holder_.lock();
    return userReportedStatus_;
}

OutputDeviceImpl::Severity OutputDeviceImpl::OutputDeviceSnapshotImpl::getSeverityUserReportedStatus() {
    auto guard = outputDevice_->holder_.lock();
    return severityUserReportedStatus_;
}

IMediaSystemStatus::IOutputDevice* OutputDeviceImpl::OutputDeviceSnapshotImpl::getOutputDevice() {
    return outputDevice_;
}

int32_t OutputDeviceImpl::OutputDeviceSnapshotImpl::getRemainingTabs() {
    auto guard = outputDevice_->holder_.lock();
    return remainingTabs_;
}

// Takes the plain 31-bit set, the common base, and stores it as the device's own status type.
void OutputDeviceImpl::OutputDeviceSnapshotImpl::setStatus(const OptionalBitset<31>& status) {
    auto guard = outputDevice_->holder_.lock();
    status_ = status;
}

void OutputDeviceImpl::OutputDeviceSnapshotImpl::setUserReportedStatus(
    const OptionalEnum<OutputDeviceUserReportedStatus>& userReportedStatus) {
    auto guard = outputDevice_->holder_.lock();
    userReportedStatus_ = userReportedStatus;
}

void OutputDeviceImpl::OutputDeviceSnapshotImpl::setSeverityUserReportedStatus(const Severity& severity) {
    auto guard = outputDevice_->holder_.lock();
    severityUserReportedStatus_ = severity;
}

void OutputDeviceImpl::OutputDeviceSnapshotImpl::setRemainingTabs(int32_t remainingTabs) {
    auto guard = outputDevice_->holder_.lock();
    remainingTabs_ = remainingTabs;
}

// The previous map ends up in the by-value parameter and is freed after the guard has unlocked the
// device.
void OutputDeviceImpl::OutputDeviceSnapshotImpl::setDynamicProperties(PropertyMap properties) {
    auto guard = outputDevice_->holder_.lock();
    dynamicProperties_.swap(properties);
}

// References are given back outside the device lock: an outbin that finds
// its count unbalanced reports it, and nothing logs under an element lock.
void OutputDeviceImpl::OutputDeviceSnapshotImpl::refreshOutbinSnapshots() {
    // New references are taken before the old ones go, so an outbin kept across the refresh goes
    // from a count of 2 to 3 and back to 2, never down to its own last reference. Collecting takes
    // and releases the device lock by itself.
    HeldOutbins previous = outputDevice_->collectOutbinSnapshotImpls();
    {
        auto guard = outputDevice_->holder_.lock();
        // After the swap the snapshot holds the new list and previous the old one, which is then
        // given back outside the lock.
        previous.swap(outbinSnapshots_);
    }
    giveBack(previous);
}

bool OutputDeviceImpl::OutputDeviceSnapshotImpl::isOutbinStatusUnchanged() {
    const HeldOutbins current = outputDevice_->collectOutbinSnapshotImpls();
    bool unchanged;
    {
        auto guard = outputDevice_->holder_.lock();
        // The sizes are compared first, and the loop stops as soon as unchanged is false, so index
        // i is valid in both lists.
        unchanged = current.size() == outbinSnapshots_.size();
        // getStatus demands a map argument but does not use it.
        PropertyMap unused;
        for (size_t i = 0; unchanged && i < current.size(); ++i) {
            unchanged = current[i]->getStatus(unused) == outbinSnapshots_[i]->getStatus(unused);
        }
    }
    // The references taken by the collecting call go back whatever the result, and only after the
    // device lock is released.
    giveBack(current);
    return unchanged;
}

// ---- OutputDeviceImpl

OutputDeviceImpl::OutputDeviceImpl(OptionalEnum<IMediaSystemTypes::OutputId> idForUI,
                                   const std::string& idForPrn,
                                   OptionalEnum<IMediaSystemTypes::OutputDeviceType> type,
                                   OptionalEnum<IMediaSystemTypes::InstallationType> installationType)
    : idForPrn_(idForPrn),
      idForUI_(idForUI),
      type_(type),
      holder_(
          SnapshotHolderTexts{
              "Error: in the OutputDeviceImpl system - when deleting outputDeviceSnapshot, still "
              "references pointing to the object. Number of references: ",
              ""},
          this),
      identification_(holder_.mutex(), installationType) {}

// Goes straight to the subscriber list, without taking the device lock here.
bool OutputDeviceImpl::subscribe(IMediaSystemStatus::IStatusSubscriber* subscriber, const Distance& unit) {
    return subscribers_.subscribe(subscriber, unit);
}

IMediaSystemStatus::IStatusSubscriber* OutputDeviceImpl::unsubscribe(
    IMediaSystemStatus::IStatusSubscriber* subscriber) {
    return subscribers_.unsubscribe(subscriber);
}

// The device keeps ownership: the pointers are plain views of its outbins and carry no reference,
// unlike the snapshots. Earlier contents of the vector are dropped.
void OutputDeviceImpl::getOutbins(std::vector<IMediaSystemStatus::IOutbin*>& outbins) {
    auto guard = holder_.lock();
    outbins.clear();
    for (const auto& entry : outbins_) {
        outbins.push_back(entry.second.get());
    }
}

IMediaSystemStatus::IOutputDeviceSnapshot* OutputDeviceImpl::getSnapshot() {
    return holder_.acquire();
}

// Works like the outbin's deleteSnapshot: null, a snapshot that is not current, or a count above 1
// goes to the holder's release, while a count of 1 on the current snapshot is refused.
bool OutputDeviceImpl::deleteSnapshot(IMediaSystemStatus::IOutputDeviceSnapshot* snapshot) {
    {
        // Check and release must stay under one lock; otherwise two threads could both see a count
        // of 2 and together release the device's own reference.
        auto guard = holder_.lock();
        if (snapshot == nullptr || snapshot != holder_.current() || holder_.current()->referenceCount() > 1) {
            return holder_.release(snapshot);
        }
    }
    // The last reference of the current snapshot is the device's own: it
    // stays, and the unbalanced release is reported.
    reportAssertion(__FILE__, __LINE__, "outputDeviceSnapshot != outputDeviceSnapshot_");
    return false;
}

std::string OutputDeviceImpl::getIdForPrn() {
    return idForPrn_;
}

OptionalEnum<IMediaSystemTypes::OutputId> OutputDeviceImpl::getIdForUI() {
    return idForUI_;
}

OptionalEnum<IMediaSystemTypes::OutputDeviceType> OutputDeviceImpl::getType() {
    return type_;
}

IMediaSystemStatus::IOutputDevice::IIdentification* OutputDeviceImpl::getIdentification() {
    return &identification_;
}

void OutputDeviceImpl::getFolderProperties(FolderProperties& properties) {
    // The report does not end the call: a device that is no folder still gets a copy of the stored
    // properties. It comes before the lock, since nothing logs while holding it.
    if (!isFolder(type_)) {
        reportAssertion(__FILE__, __LINE__,
                        "Invalid call to getFolderProperties for non-folder output device!");
    }
    auto guard = holder_.lock();
    properties = folderProperties_;
}

void OutputDeviceImpl::notifySubscribers() {
    holder_.notify(subscribers_);
}

// The key is idForUI.value alone, so two ids with the same value collide even if idForPrn differs.
// The second call returns null and leaves the first outbin as it was.
OutbinImpl* OutputDeviceImpl::addOutbin(const std::string& idForPrn,
                                        OptionalEnum<IMediaSystemTypes::OutbinId> idForUI,
                                        OptionalEnum<IMediaSystemTypes::InstallationType> installationType) {
    auto guard = holder_.lock();
    // Reserving the key with a null pointer first means that no outbin is built for a duplicate.
    // The lock is held until the real one is in place, so other threads do not see the null.
    auto inserted = outbins_.emplace(idForUI.value, nullptr);
    if (!inserted.second) {
        return nullptr;
    }
    inserted.first->second = std::make_unique<OutbinImpl>(idForPrn, idForUI, installationType);
    return inserted.first->second.get();
}

// Null for an unknown id. The device still owns the outbin returned.
OutbinImpl* OutputDeviceImpl::getOutbin(const OptionalEnum<IMediaSystemTypes::OutbinId>& idForUI) {
    auto guard = holder_.lock();
    auto found = outbins_.find(idForUI.value);
    return found == outbins_.end() ? nullptr : found->second.get();
}

// The single values are copied, but the finishing units, folding styles and diagnostics are
// swapped, so the caller's object then holds the old lists. A comparison with equalFoldingStyles
// has to come before this call.
void OutputDeviceImpl::setFolderProperties(FolderProperties& properties) {
    auto guard = holder_.lock();
    folderProperties_.minPacketWidth = properties.minPacketWidth;
    folderProperties_.maxPacketWidth = properties.maxPacketWidth;
    folderProperties_.minCrossFoldLength = properties.minCrossFoldLength;
    folderProperties_.maxCrossFoldLength = properties.maxCrossFoldLength;
    folderProperties_.maxMarginWidth = properties.maxMarginWidth;
    folderProperties_.minInterPageTimeInMs = properties.minInterPageTimeInMs;
    folderProperties_.supportsCustomFoldingStyle = properties.supportsCustomFoldingStyle;
    folderProperties_.restrictedCustomCrossFoldLengths = properties.restrictedCustomCrossFoldLengths;
    folderProperties_.finishingUnits.swap(properties.finishingUnits);
    folderProperties_.foldingStyles.swap(properties.foldingStyles);
    folderProperties_.diagnostics.swap(properties.diagnostics);
}

// The order counts: styles A, B differ from B, A even though the contents are the same. Two empty
// lists are equal.
bool OutputDeviceImpl::equalFoldingStyles(const std::vector<FoldingStyle>& styles) const {
    auto guard = holder_.lock();
    const std::vector<FoldingStyle>& mine = folderProperties_.foldingStyles;
    if (mine.size() != styles.size()) {
        return false;
    }
    for (size_t i = 0; i < styles.size(); ++i) {
        if (!sameFoldingStyle(mine[i], styles[i])) {
            return false;
        }
    }
    return true;
}

// Adds n references in one step, for a caller that hands the snapshot to n receivers; each of them
// needs its own deleteSnapshot.
OutputDeviceImpl::OutputDeviceSnapshotImpl* OutputDeviceImpl::acquireSnapshot(uint32_t n) {
    return holder_.addReferences(n);
}

// Takes one reference per outbin, which the caller must keep or give back. Each outbin's mutex is
// taken inside the device lock, the order the rest of the code follows. The result has the order
// of outbins_.
std::vector<OutbinImpl::OutbinSnapshotImpl*> OutputDeviceImpl::collectOutbinSnapshotImpls() {
    auto guard = holder_.lock();
    std::vector<OutbinImpl::OutbinSnapshotImpl*> snapshots;
    snapshots.reserve(outbins_.size());
    for (const auto& entry : outbins_) {
        snapshots.push_back(entry.second->acquireSnapshot());
    }
    return snapshots;
}

void OutputDeviceImpl::collectOutbinSnapshots(std::vector<IMediaSystemStatus::IOutbinSnapshot*>& snapshots) {
    const std::vector<OutbinImpl::OutbinSnapshotImpl*> collected = collectOutbinSnapshotImpls();
    // Passes the references on to the caller as interface pointers, without adding further ones.
    // Whatever the vector held is overwritten, not released.
    snapshots.assign(collected.begin(), collected.end());
}

}  // namespace Tolvane
