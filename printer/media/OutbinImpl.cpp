/*
 * Keeps one outbin's data and hands it out as copies taken under a single recursive mutex, which
 * belongs to the snapshot holder and is shared by the snapshot and the working parameters. Writers
 * replace whole values through the setters. A client takes the snapshot with getSnapshot, which
 * adds a reference, and gives it back with deleteSnapshot. The outbin keeps one reference of its
 * own, so the current snapshot stays for later calls.
 */
#include "printer/media/OutbinImpl.h"

#include <utility>

#include "printer/core/CoreLog.h"

namespace Tolvane {

// ---- OutbinSnapshotImpl

OutbinImpl::OutbinSnapshotImpl::OutbinSnapshotImpl(OutbinImpl* parent) : outbin_(parent) {}

void OutbinImpl::OutbinSnapshotImpl::getDynamicProperties(PropertyMap& properties) {
    auto guard = outbin_->holder_.lock();
    properties = dynamicProperties_;
}

OutbinStatusSet OutbinImpl::OutbinSnapshotImpl::getStatus(PropertyMap& /*unused*/) {
    auto guard = outbin_->holder_.lock();
    return status_;
}

IMediaSystemStatus::IOutbin* OutbinImpl::OutbinSnapshotImpl::getOutbin() {
    return outbin_;
}

void OutbinImpl::OutbinSnapshotImpl::setStatus(const OutbinStatusSet& status) {
    auto guard = outbin_->holder_.lock();
    status_ = status;
}

void OutbinImpl::OutbinSnapshotImpl::setDynamicProperties(PropertyMap properties) {
    auto guard = outbin_->holder_.lock();
    // The swap leaves the old map in the by-value parameter, which is destroyed after the guard,
    // so its entries are freed without the mutex held.
    dynamicProperties_.swap(properties);
}

// ---- OutbinWorkingParametersImpl

OutbinImpl::OutbinWorkingParametersImpl::OutbinWorkingParametersImpl(
    std::recursive_mutex& dataMutex, OptionalEnum<IMediaSystemTypes::InstallationType> installationType)
    : mutex_(dataMutex), installationType_(installationType) {}

// max comes before min in the parameters, though Limits declares min first. Both are written even
// when the result is false, as it is with zero lengths before the first setWorkingParameters.
bool OutbinImpl::OutbinWorkingParametersImpl::getPaperWidthLimits(Length& max, Length& min) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    max = paperWidthLimits_.max;
    min = paperWidthLimits_.min;
    return paperWidthLimits_.present;
}

bool OutbinImpl::OutbinWorkingParametersImpl::getPaperLengthLimits(Length& max, Length& min) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    max = paperLengthLimits_.max;
    min = paperLengthLimits_.min;
    return paperLengthLimits_.present;
}

bool OutbinImpl::OutbinWorkingParametersImpl::getCollectsFacingUp() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return collectsFacingUp_;
}

bool OutbinImpl::OutbinWorkingParametersImpl::getSupportsManualMode() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return supportsManualMode_;
}

int32_t OutbinImpl::OutbinWorkingParametersImpl::getCapacityInSheets() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return capacityInSheets_;
}

// Needs no lock: the field is const and set in the constructor.
OptionalEnum<IMediaSystemTypes::InstallationType>
OutbinImpl::OutbinWorkingParametersImpl::getInstallationType() {
    return installationType_;
}

std::string OutbinImpl::OutbinWorkingParametersImpl::getRestrictedCompatibleMedia() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return restrictedCompatibleMedia_;
}

// Everything changes under one lock, so no getter sees a half-written limit pair or text. A reader
// that calls two getters can still get one value from before this call and one from after it.
void OutbinImpl::OutbinWorkingParametersImpl::setWorkingParameters(
    const Limits& widthLimits, const Limits& lengthLimits, bool collectsFacingUp, bool supportsManualMode,
    int32_t capacityInSheets, const std::string& restrictedCompatibleMedia) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    paperWidthLimits_ = widthLimits;
    paperLengthLimits_ = lengthLimits;
    collectsFacingUp_ = collectsFacingUp;
    supportsManualMode_ = supportsManualMode;
    capacityInSheets_ = capacityInSheets;
    restrictedCompatibleMedia_ = restrictedCompatibleMedia;
}

// ---- OutbinImpl

OutbinImpl::OutbinImpl(const std::string& idForPrn, OptionalEnum<IMediaSystemTypes::OutbinId> idForUI,
                       OptionalEnum<IMediaSystemTypes::InstallationType> installationType)
    : holder_(
          SnapshotHolderTexts{
              "Error: in the OutbinImpl system - when deleting outbinSnapshot, still references "
              "pointing to the object. Number of references: ",
              ""},
          this),
      idForPrn_(idForPrn),
      idForUI_(idForUI),
      workingParameters_(holder_.mutex(), installationType) {}

IMediaSystemStatus::IOutbinSnapshot* OutbinImpl::getSnapshot() {
    return holder_.acquire();
}

OutbinImpl::OutbinSnapshotImpl* OutbinImpl::acquireSnapshot() {
    return holder_.acquire();
}

// Gives back one reference. With a count of 2 the call goes on to the holder's release; with a
// count of 1 it is refused and reported.
bool OutbinImpl::deleteSnapshot(IMediaSystemStatus::IOutbinSnapshot* snapshot) {
    {
        // The count check and the release share one lock, so no other thread can drop the count in
        // between. The block ends before reportAssertion, which must not run under the outbin
        // mutex.
        auto guard = holder_.lock();
        if (snapshot == nullptr || snapshot != holder_.current() || holder_.current()->referenceCount() > 1) {
            return holder_.release(snapshot);
        }
    }
    // The last reference of the current snapshot is the outbin's own: it
    // stays, and the unbalanced release is reported.
    reportAssertion(__FILE__, __LINE__, "outbinSnapshot != outbinSnapshot_");
    return false;
}

std::string OutbinImpl::getIdForPrn() {
    return idForPrn_;
}

OptionalEnum<IMediaSystemTypes::OutbinId> OutbinImpl::getIdForUI() {
    return idForUI_;
}

void OutbinImpl::getStaticProperties(PropertyMap& properties) {
    auto guard = holder_.lock();
    properties = staticProperties_;
}

// Points to a member, so it is valid as long as the outbin and is not the caller's to delete.
IMediaSystemStatus::IOutbin::IWorkingParameters* OutbinImpl::getWorkingParameters() {
    return &workingParameters_;
}

void OutbinImpl::setStaticProperties(PropertyMap properties) {
    auto guard = holder_.lock();
    staticProperties_.swap(properties);
}

}  // namespace Tolvane
