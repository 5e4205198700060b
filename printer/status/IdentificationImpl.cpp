/*
 * Keeps the printer's identification values behind one mutex and copies them in and out. The text
 * getters and setters all pass through text and store, while width, version and features take the
 * lock themselves. Storing a value tells nobody: the writer stores what it has read and then calls
 * notifySubscribers, whose subscribers read the new values back through the getters. copyFrom and
 * replaceFrom transfer another identification value by value through the same public operations,
 * and operator== compares two elements under both locks.
 */
#include "printer/status/IdentificationImpl.h"

#include <algorithm>

#include "printer/status/IdentificationLog.h"

namespace Tolvane {

IdentificationImpl::IdentificationImpl() = default;

IdentificationImpl::~IdentificationImpl() = default;

// field is a reference to one of this element's own members, so passing it in reads nothing yet;
// the text is copied while the guard is still held. The mutex is not recursive, so no caller may
// hold it already.
std::string IdentificationImpl::text(const std::string& field) const {
    std::lock_guard<std::mutex> guard(mutex_);
    return field;
}

void IdentificationImpl::store(std::string& field, const char* value) {
    // The new text is built before locking, because a null pointer must not reach the string
    // constructor and readers need not wait for the allocation. After the swap, copy holds the old
    // text, which is freed once the guard, declared later, has unlocked.
    std::string copy = value != nullptr ? value : "";
    std::lock_guard<std::mutex> guard(mutex_);
    field.swap(copy);
}

std::string IdentificationImpl::getDeviceUuid() const {
    return text(deviceUuid_);
}
std::string IdentificationImpl::getManufacturer() const {
    return text(manufacturer_);
}
std::string IdentificationImpl::getPrinterName() const {
    return text(printerName_);
}
std::string IdentificationImpl::getModelName() const {
    return text(modelName_);
}
std::string IdentificationImpl::getPartNumber() const {
    return text(partNumber_);
}
std::string IdentificationImpl::getModelNumber() const {
    return text(modelNumber_);
}
std::string IdentificationImpl::getSerialNumber() const {
    return text(serialNumber_);
}
std::string IdentificationImpl::getReleaseName() const {
    return text(releaseName_);
}
std::string IdentificationImpl::getReleaseDate() const {
    return text(releaseDate_);
}
std::string IdentificationImpl::getDeviceRegion() const {
    return text(deviceRegion_);
}

bool IdentificationImpl::getMachineWidth(Length& width) const {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!machineWidthPresent_) {
        return false;
    }
    width = machineWidth_;
    return true;
}

void IdentificationImpl::getVersion(uint32_t& first, uint32_t& second, uint32_t& third) const {
    // All three numbers are read under one lock, as setVersion writes them, so a reader cannot get
    // a mix of two versions.
    std::lock_guard<std::mutex> guard(mutex_);
    first = version1_;
    second = version2_;
    third = version3_;
}

std::vector<std::string> IdentificationImpl::getFeatureNames() const {
    std::vector<std::string> names;
    std::lock_guard<std::mutex> guard(mutex_);
    names.reserve(features_.size());
    for (const auto& feature : features_) {
        names.push_back(feature.first);
    }
    return names;
}

bool IdentificationImpl::getFeature(const std::string& name, FeatureMap& dictionary) const {
    dictionary.clear();
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = features_.find(name);
    if (it == features_.end()) {
        return false;
    }
    dictionary = it->second;
    return true;
}

bool IdentificationImpl::subscribe(IIdentification::IStatusSubscriber* subscriber, const Distance& unit) {
    return subscribers_.subscribe(subscriber, unit);
}

IIdentification::IStatusSubscriber* IdentificationImpl::unsubscribe(
    IIdentification::IStatusSubscriber* subscriber) {
    return subscribers_.unsubscribe(subscriber);
}

void IdentificationImpl::setDeviceUuid(const std::string& uuid) {
    store(deviceUuid_, uuid.c_str());
}
void IdentificationImpl::setManufacturer(const std::string& manufacturer) {
    store(manufacturer_, manufacturer.c_str());
}
void IdentificationImpl::setPrinterName(const char* name) {
    store(printerName_, name);
}
void IdentificationImpl::setModelName(const char* name) {
    store(modelName_, name);
}
void IdentificationImpl::setPartNumber(const char* number) {
    store(partNumber_, number);
}
void IdentificationImpl::setModelNumber(const char* number) {
    store(modelNumber_, number);
}
void IdentificationImpl::setSerialNumber(const char* number) {
    store(serialNumber_, number);
}
void IdentificationImpl::setReleaseName(const char* name) {
    store(releaseName_, name);
}
void IdentificationImpl::setReleaseDate(const char* date) {
    store(releaseDate_, date);
}
void IdentificationImpl::setDeviceRegion(const char* region) {
    store(deviceRegion_, region);
}

void IdentificationImpl::setMachineWidth(Length width) {
    std::lock_guard<std::mutex> guard(mutex_);
    machineWidth_ = width;
    machineWidthPresent_ = true;
}

void IdentificationImpl::setVersion(uint32_t first, uint32_t second, uint32_t third) {
    std::lock_guard<std::mutex> guard(mutex_);
    version1_ = first;
    version2_ = second;
    version3_ = third;
}

void IdentificationImpl::setFeature(const std::string& name, const FeatureMap& dictionary) {
    std::lock_guard<std::mutex> guard(mutex_);
    // The lookup creates an empty entry for a new name. A dictionary that is the stored one itself
    // is left as it is.
    FeatureMap& stored = features_[name];
    if (&stored != &dictionary) {
        stored = dictionary;
    }
}

void IdentificationImpl::notifySubscribers() {
    if (subscribers_.subscriberCount() == 0) {
        return;
    }
    // mutex_ is not held here, so a subscriber can call the getters from its callback; with the
    // lock held they would deadlock.
    subscribers_.notifyAll(this);
}

void IdentificationImpl::printIdentification(bool withHeader, const std::string& printerName) {
    dumpIdentification(this, withHeader, printerName);
}

// Each value is read under other's lock and then stored under this one's, never with both held, so
// copying an element onto itself cannot deadlock. A concurrent reader can see some values already
// new and others still old.
void IdentificationImpl::copyFrom(const IIdentification& other) {
    uint32_t first = 0, second = 0, third = 0;
    other.getVersion(first, second, third);
    setDeviceRegion(other.getDeviceRegion().c_str());
    setManufacturer(other.getManufacturer());
    setDeviceUuid(other.getDeviceUuid());
    Length width;
    if (other.getMachineWidth(width)) {
        setMachineWidth(width);
    }
    setModelNumber(other.getModelNumber().c_str());
    setPartNumber(other.getPartNumber().c_str());
    setVersion(first, second, third);
    setModelName(other.getModelName().c_str());
    setPrinterName(other.getPrinterName().c_str());
    setReleaseDate(other.getReleaseDate().c_str());
    setReleaseName(other.getReleaseName().c_str());
    setSerialNumber(other.getSerialNumber().c_str());
    for (const std::string& name : other.getFeatureNames()) {
        FeatureMap dictionary;
        // The names are a copy taken earlier, so a feature may have gone from other since; it is
        // then skipped.
        if (other.getFeature(name, dictionary)) {
            setFeature(name, dictionary);
        }
    }
}

void IdentificationImpl::replaceFrom(const IIdentification& other) {
    copyFrom(other);
    // The names are fetched before locking, since other may be this element. Example: with
    // features A and B here and B and C in other, copyFrom leaves A, B and C, and the loop then
    // erases A.
    const std::vector<std::string> listed = other.getFeatureNames();
    std::lock_guard<std::mutex> guard(mutex_);
    for (auto it = features_.begin(); it != features_.end();) {
        if (std::find(listed.begin(), listed.end(), it->first) == listed.end()) {
            // erase returns the next entry; the erased iterator can no longer be advanced.
            it = features_.erase(it);
        } else {
            ++it;
        }
    }
}

bool IdentificationImpl::operator==(const IdentificationImpl& other) const {
    // Besides being quick, this keeps the same mutex from being locked twice below.
    if (this == &other) {
        return true;
    }
    // Both locks at once, deadlock-free whichever side another thread compares from.
    std::scoped_lock guard(mutex_, other.mutex_);
    // Equal sizes let b advance in step with a without an end check of its own. Both maps are
    // sorted by key, so equal maps match pair by pair: {A, B} against {A, C} fails at the second
    // pair. The inner dictionaries are compared the same way.
    if (features_.size() != other.features_.size()) {
        return false;
    }
    for (auto a = features_.begin(), b = other.features_.begin(); a != features_.end(); ++a, ++b) {
        if (a->first != b->first || a->second.size() != b->second.size()) {
            return false;
        }
        for (auto x = a->second.begin(), y = b->second.begin(); x != a->second.end(); ++x, ++y) {
            if (x->first != y->first || !(x->second == y->second)) {
                return false;
            }
        }
    }
    return version1_ == other.version1_ && version2_ == other.version2_ && version3_ == other.version3_ &&
           printerName_ == other.printerName_ && modelName_ == other.modelName_ &&
           partNumber_ == other.partNumber_ && modelNumber_ == other.modelNumber_ &&
           serialNumber_ == other.serialNumber_ && releaseName_ == other.releaseName_ &&
           releaseDate_ == other.releaseDate_ && deviceRegion_ == other.deviceRegion_ &&
           machineWidthPresent_ == other.machineWidthPresent_ && machineWidth_ == other.machineWidth_ &&
           manufacturer_ == other.manufacturer_ && deviceUuid_ == other.deviceUuid_;
}

}  // namespace Tolvane
