/*
 * Keeps the state of one cutting device and its cutter modules and shares it with clients through
 * reference-counted snapshots. A writer gets or makes modules with getCutterModule and
 * addCutterModule, fills the snapshots through their setters, publishes the module list with
 * setCutterModules and then calls notifySubscribers. Modules have to be added before they are
 * listed, since setCutterModules drops pointers the device does not own. Clients pair each
 * getSnapshot with a deleteSnapshot on the same object. Snapshots are live objects, so two getter
 * calls in a row can return values from before and after an update.
 */
#include "printer/media/CuttingDeviceImpl.h"

#include <algorithm>
#include <utility>

namespace Tolvane {

// ---- CutterModuleSnapshotImpl

CuttingDeviceImpl::CutterModuleSnapshotImpl::CutterModuleSnapshotImpl(CutterModuleImpl* parent,
                                                                      OptionalEnum<CutterModuleIdentifier> id)
    : cutterModule_(parent), id_(id) {}

// The mutex belongs to the module, so it guards the fields here together with the reference count
// that getSnapshot and deleteSnapshot change. With a null parent the returned lock holds no mutex,
// and the callers work unguarded.
std::unique_lock<std::recursive_mutex> CuttingDeviceImpl::CutterModuleSnapshotImpl::lockData() const {
    return cutterModule_ != nullptr ? std::unique_lock<std::recursive_mutex>(cutterModule_->mutex_)
                                    : std::unique_lock<std::recursive_mutex>();
}

// No lock is taken, because id_ is const. The device snapshot relies on this when it compares ids
// while holding its own mutex.
OptionalEnum<CutterModuleIdentifier> CuttingDeviceImpl::CutterModuleSnapshotImpl::getId() {
    return id_;
}

OptionalEnum<IMediaSystemStatus::CutterModuleState> CuttingDeviceImpl::CutterModuleSnapshotImpl::getState() {
    auto guard = lockData();
    return state_;
}

CutterModuleStatusSet CuttingDeviceImpl::CutterModuleSnapshotImpl::getStatus() {
    auto guard = lockData();
    return status_;
}

OptionalEnum<IMediaSystemStatus::CutterModuleUserReportedStatusValues>
CuttingDeviceImpl::CutterModuleSnapshotImpl::getUserReportedStatus() {
    auto guard = lockData();
    return userReportedStatus_;
}

CuttingDeviceImpl::Severity CuttingDeviceImpl::CutterModuleSnapshotImpl::getSeverity() {
    auto guard = lockData();
    return severity_;
}

// The parent pointer is written only by the constructor, so it can be read without the lock.
IMediaSystemStatus::ICutterModule* CuttingDeviceImpl::CutterModuleSnapshotImpl::getCutterModule() {
    return cutterModule_;
}

void CuttingDeviceImpl::CutterModuleSnapshotImpl::setState(
    const OptionalEnum<IMediaSystemStatus::CutterModuleState>& state) {
    auto guard = lockData();
    state_ = state;
}

void CuttingDeviceImpl::CutterModuleSnapshotImpl::setStatus(const OptionalBitset<3>& status) {
    auto guard = lockData();
    status_ = status;
}

void CuttingDeviceImpl::CutterModuleSnapshotImpl::setUserReportedStatus(
    const OptionalEnum<IMediaSystemStatus::CutterModuleUserReportedStatusValues>& userReportedStatus) {
    auto guard = lockData();
    userReportedStatus_ = userReportedStatus;
}

void CuttingDeviceImpl::CutterModuleSnapshotImpl::setSeverity(const Severity& severity) {
    auto guard = lockData();
    severity_ = severity;
}

// ---- CutterModuleImpl

CuttingDeviceImpl::CutterModuleImpl::CutterModuleImpl(CuttingDeviceImpl* parent,
                                                      OptionalEnum<CutterModuleIdentifier> id)
    : id_(id), snapshot_(new CutterModuleSnapshotImpl(this, id)), cuttingDevice_(parent) {}

CuttingDeviceImpl::CutterModuleImpl::~CutterModuleImpl() {
    delete snapshot_;
}

OptionalEnum<CutterModuleIdentifier> CuttingDeviceImpl::CutterModuleImpl::getId() {
    return id_;
}

// Hands out the module's one snapshot with an extra reference. Counting under mutex_ keeps the
// increment from interleaving with a release in deleteSnapshot.
IMediaSystemStatus::ICutterModuleSnapshot* CuttingDeviceImpl::CutterModuleImpl::getSnapshot() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    snapshot_->addReferences(1);
    return snapshot_;
}

// Gives back one reference and returns true only when that destroys the object. For the current
// snapshot the result is false even on success: a count of 2 drops to 1, and a further call leaves
// it at 1.
bool CuttingDeviceImpl::CutterModuleImpl::deleteSnapshot(
    IMediaSystemStatus::ICutterModuleSnapshot* snapshot) {
    // Null and foreign implementations of the interface both fail this cast and are turned away
    // before the mutex is taken.
    auto* impl = dynamic_cast<CutterModuleSnapshotImpl*>(snapshot);
    if (impl == nullptr) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (impl == snapshot_) {
        // The module's own reference stays: an unbalanced caller cannot
        // destroy the snapshot the device snapshot points at.
        if (impl->referenceCount() > 1) {
            impl->removeReference();
        }
        return false;
    }
    // Only a snapshot other than the current one gets here. It has no module reference to
    // preserve, so the last release deletes it.
    if (impl->removeReference() == 0) {
        delete impl;
        return true;
    }
    return false;
}

IMediaSystemStatus::ICuttingDevice* CuttingDeviceImpl::CutterModuleImpl::getCuttingDevice() {
    return cuttingDevice_;
}

// ---- CuttingDeviceSnapshotImpl

CuttingDeviceImpl::CuttingDeviceSnapshotImpl::CuttingDeviceSnapshotImpl(CuttingDeviceImpl* parent)
    : cuttingDevice_(parent) {}

std::unique_lock<std::recursive_mutex> CuttingDeviceImpl::CuttingDeviceSnapshotImpl::lockData() const {
    // A temporary without a device is used by one thread only.
    return cuttingDevice_ != nullptr ? cuttingDevice_->holder_.lock()
                                     : std::unique_lock<std::recursive_mutex>();
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier>
CuttingDeviceImpl::CuttingDeviceSnapshotImpl::getId() {
    return id_;
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceState>
CuttingDeviceImpl::CuttingDeviceSnapshotImpl::getState() {
    auto guard = lockData();
    return state_;
}

CuttingDeviceStatusSet CuttingDeviceImpl::CuttingDeviceSnapshotImpl::getStatus() {
    auto guard = lockData();
    return status_;
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues>
CuttingDeviceImpl::CuttingDeviceSnapshotImpl::getUserReportedStatus() {
    auto guard = lockData();
    return userReportedStatus_;
}

CuttingDeviceImpl::Severity CuttingDeviceImpl::CuttingDeviceSnapshotImpl::getSeverity() {
    auto guard = lockData();
    return severity_;
}

std::vector<CuttingDeviceError> CuttingDeviceImpl::CuttingDeviceSnapshotImpl::getErrors() {
    auto guard = lockData();
    return errors_;
}

// The list is copied but the snapshots are not. The pointers come without added references, so the
// caller must not release them, and the fields behind them can still change.
std::vector<IMediaSystemStatus::ICutterModuleSnapshot*>
CuttingDeviceImpl::CuttingDeviceSnapshotImpl::getCutterModuleSnapshots() {
    auto guard = lockData();
    return cutterModuleSnapshots_;
}

IMediaSystemStatus::ICuttingDevice* CuttingDeviceImpl::CuttingDeviceSnapshotImpl::getCuttingDevice() {
    return cuttingDevice_;
}

// Appends without looking for an entry of the same id and returns the new length. Use
// replaceCutterModuleSnapshot where the module may already be listed.
size_t CuttingDeviceImpl::CuttingDeviceSnapshotImpl::addCutterModuleSnapshot(
    IMediaSystemStatus::ICutterModuleSnapshot* snapshot) {
    auto guard = lockData();
    cutterModuleSnapshots_.push_back(snapshot);
    return cutterModuleSnapshots_.size();
}

// With entries for ids 1, 2, 3, a new snapshot for id 2 gives the order 1, 3, 2 and returns true.
// Null returns false and leaves the list untouched, so false alone does not tell that something
// was appended.
bool CuttingDeviceImpl::CuttingDeviceSnapshotImpl::replaceCutterModuleSnapshot(
    IMediaSystemStatus::ICutterModuleSnapshot* snapshot) {
    if (snapshot == nullptr) {
        return false;
    }
    const int32_t id = snapshot->getId().value;
    auto guard = lockData();
    bool replaced = false;
    for (auto it = cutterModuleSnapshots_.begin(); it != cutterModuleSnapshots_.end(); ++it) {
        if ((*it)->getId().value == id) {
            // Erasing invalidates the iterator, so the loop has to stop here. Only the first entry
            // with this id is removed.
            cutterModuleSnapshots_.erase(it);
            replaced = true;
            break;
        }
    }
    // This locks the device mutex a second time on the same thread, which works because the mutex
    // is recursive. Holding it throughout keeps readers from seeing the list without the module.
    addCutterModuleSnapshot(snapshot);
    return replaced;
}

void CuttingDeviceImpl::CuttingDeviceSnapshotImpl::setState(
    const OptionalEnum<IMediaSystemStatus::CuttingDeviceState>& state) {
    auto guard = lockData();
    state_ = state;
}

void CuttingDeviceImpl::CuttingDeviceSnapshotImpl::setStatus(const OptionalBitset<6>& status) {
    auto guard = lockData();
    status_ = status;
}

void CuttingDeviceImpl::CuttingDeviceSnapshotImpl::setUserReportedStatus(
    const OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues>& userReportedStatus) {
    auto guard = lockData();
    userReportedStatus_ = userReportedStatus;
}

void CuttingDeviceImpl::CuttingDeviceSnapshotImpl::setSeverity(const Severity& severity) {
    auto guard = lockData();
    severity_ = severity;
}

// The new list is swapped in, which is quick, and the old one leaves in the by-value parameter.
// That parameter outlives guard, so the old strings are freed after the unlock.
void CuttingDeviceImpl::CuttingDeviceSnapshotImpl::setErrors(std::vector<CuttingDeviceError> errors) {
    auto guard = lockData();
    errors_.swap(errors);
}

// Copies the compared fields under a single lock, so they belong to the same moment. A field that
// should count as a change has to be added to Compared, here and in operator==.
CuttingDeviceImpl::CuttingDeviceSnapshotImpl::Compared
CuttingDeviceImpl::CuttingDeviceSnapshotImpl::compared() const {
    auto guard = lockData();
    return Compared{status_.bits, state_.value, userReportedStatus_.value, severity_.value, errors_};
}

bool CuttingDeviceImpl::CuttingDeviceSnapshotImpl::operator==(const CuttingDeviceSnapshotImpl& other) const {
    // Each side is copied under its own lock: no two device locks are held.
    const Compared mine = compared();
    const Compared theirs = other.compared();
    // The cheap values and the error counts are checked first, so the search through the errors
    // runs only when all of these agree.
    if (mine.statusBits != theirs.statusBits || mine.state != theirs.state ||
        mine.userReportedStatus != theirs.userReportedStatus || mine.severity != theirs.severity ||
        mine.errors.size() != theirs.errors.size()) {
        return false;
    }
    // Order does not matter: errors E1, E2 match E2, E1. Each error is compared by code, customer
    // and l10n together, so a differing localization key alone makes the snapshots unequal.
    for (const CuttingDeviceError& error : theirs.errors) {
        if (std::find(mine.errors.begin(), mine.errors.end(), error) == mine.errors.end()) {
            return false;
        }
    }
    return true;
}

// ---- CuttingDeviceImpl

CuttingDeviceImpl::CuttingDeviceImpl(OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> id,
                                     OptionalEnum<IMediaSystemStatus::CuttingDeviceType> type,
                                     const std::string& name, const CuttingDevicePhysicalLimits& limits)
    : id_(id),
      type_(type),
      name_(name),
      physicalLimits_(limits),
      holder_(
          SnapshotHolderTexts{"Error: in the CuttingDeviceImpl system - when deleting CuttingDeviceSnapshot, "
                              "still references pointing to the object. Number of references: ",
                              ""},
          this) {}

CuttingDeviceImpl::~CuttingDeviceImpl() {
    // The modules go first, then (with the holder) the device snapshot.
    auto guard = holder_.lock();
    // The raw pointers are dropped before the modules they refer to are destroyed. Destroying a
    // module also destroys its snapshot, so clients must have finished with module snapshots by
    // now.
    cutterModules_.clear();
    ownedModules_.clear();
}

std::string CuttingDeviceImpl::getName() {
    return name_;
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> CuttingDeviceImpl::getId() {
    return id_;
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceType> CuttingDeviceImpl::getType() {
    return type_;
}

CuttingDevicePhysicalLimits CuttingDeviceImpl::getPhysicalLimits() {
    return physicalLimits_;
}

bool CuttingDeviceImpl::deleteSnapshot(IMediaSystemStatus::ICuttingDeviceSnapshot* snapshot) {
    return holder_.release(snapshot);
}

bool CuttingDeviceImpl::subscribe(IMediaSystemStatus::IStatusSubscriber* subscriber, const Distance& unit) {
    return subscribers_.subscribe(subscriber, unit);
}

// Supplies a fixed unit for callers that give none; the result is that of the two-argument form.
bool CuttingDeviceImpl::subscribe(IMediaSystemStatus::IStatusSubscriber* subscriber) {
    return subscribe(subscriber, Distance(5000, 9600u));
}

IMediaSystemStatus::IStatusSubscriber* CuttingDeviceImpl::unsubscribe(
    IMediaSystemStatus::IStatusSubscriber* subscriber) {
    return subscribers_.unsubscribe(subscriber);
}

IMediaSystemStatus::ICuttingDeviceSnapshot* CuttingDeviceImpl::getSnapshot() {
    return holder_.acquire();
}

// Returns a copy, so a client can walk it while a later report replaces the list. The modules
// themselves stay valid until the device is destroyed.
std::vector<IMediaSystemStatus::ICutterModule*> CuttingDeviceImpl::getCutterModules() {
    auto guard = holder_.lock();
    return std::vector<IMediaSystemStatus::ICutterModule*>(cutterModules_.begin(), cutterModules_.end());
}

bool CuttingDeviceImpl::getFlag1() {
    return true;
}

bool CuttingDeviceImpl::getFlag2() {
    return true;
}

// None of the setters calls this, so a writer can change several fields and announce them
// together. Call it without holding the device lock, or subscribers would run under it.
void CuttingDeviceImpl::notifySubscribers() {
    holder_.notify(subscribers_);
}

CuttingDeviceImpl::CuttingDeviceSnapshotImpl* CuttingDeviceImpl::addSnapshotReferences(uint32_t n) {
    return holder_.addReferences(n);
}

// Searches the owned modules and not the reported ones, so a module that disappears from one
// report and returns in a later one is found again with its snapshot. The pointer stays good when
// ownedModules_ grows, because only the unique_ptrs move.
CuttingDeviceImpl::CutterModuleImpl* CuttingDeviceImpl::getCutterModule(
    const OptionalEnum<CutterModuleIdentifier>& id) {
    auto guard = holder_.lock();
    for (const auto& module : ownedModules_) {
        if (module->getId() == id) {
            return module.get();
        }
    }
    return nullptr;
}

// The lookup and the insertion share one lock, so two threads cannot both add the same id. The new
// module stays out of getCutterModules until setCutterModules lists it.
CuttingDeviceImpl::CutterModuleImpl* CuttingDeviceImpl::addCutterModule(
    const OptionalEnum<CutterModuleIdentifier>& id) {
    auto guard = holder_.lock();
    if (getCutterModule(id) != nullptr) {
        return nullptr;
    }
    ownedModules_.push_back(std::make_unique<CutterModuleImpl>(this, id));
    return ownedModules_.back().get();
}

// With A, B and C owned, the input C, X, A gives C, A. A null entry matches no owned module and is
// skipped too, while a module given twice is listed twice.
void CuttingDeviceImpl::setCutterModules(const std::vector<CutterModuleImpl*>& modules) {
    auto guard = holder_.lock();
    std::vector<CutterModuleImpl*> reported;
    reported.reserve(modules.size());
    for (CutterModuleImpl* module : modules) {
        const bool owned =
            std::any_of(ownedModules_.begin(), ownedModules_.end(),
                        [module](const std::unique_ptr<CutterModuleImpl>& m) { return m.get() == module; });
        if (owned) {
            reported.push_back(module);
        }
    }
    // The list is built aside and swapped in whole, so getCutterModules returns either the earlier
    // report or this one. An empty input empties the list but destroys no module.
    cutterModules_.swap(reported);
}

}  // namespace Tolvane
