/*
 * Keeps the abridged model of one printer and tells subscribers what changed. The updater calls
 * beginUpdate, then the setters, then endUpdate; the setters write into the snapshot and collect
 * their results in changed_, and endUpdate notifies once if it is set. The recursive snapshot
 * mutex guards the fields and the snapshot updates, and each snapshot obtained is given back
 * through deleteSnapshot.
 */
#include "legacy/PrinterAbridged.h"

#include "printer/core/CoreLog.h"

namespace Tolvane {

namespace {

// Each comparison adds 0 or 1, so a mask with identification and status gives 2.
int countAreas(uint32_t mask) {
    return ((mask & AbridgedChangeIdentification) != 0) + ((mask & AbridgedChangeInputDevices) != 0) +
           ((mask & AbridgedChangeMostRelevantStatus) != 0);
}

}  // namespace

void PrinterAbridged::PrinterAbridgedSubscriberImpl::notifyOne(
    IPrinterAbridged::IPrinterAbridgedSubscriber* subscriber, PrinterAbridgedSnapshot* snapshot) {
    const uint32_t mask = snapshot->changeMask();
    const int areas = countAreas(mask);
    std::vector<IPrinterAbridged::IInputDeviceAbridged*> devices;
    // Two or more changed areas go out as one combined call, so a subscriber gets a single
    // callback per notification. One area uses its own callback, and a mask with none of the three
    // calls nothing.
    if (areas >= 2) {
        snapshot->getInputDevices(devices);
        const OptionalEnum<AbridgedPrinterStatus> status = snapshot->getMostRelevantStatus();
        subscriber->onPrinterAbridgedChange(mask, snapshot->getIdentification(), devices, status);
    } else if ((mask & AbridgedChangeIdentification) != 0) {
        subscriber->onIdentificationChange(snapshot->getIdentification());
    } else if ((mask & AbridgedChangeInputDevices) != 0) {
        snapshot->getInputDevices(devices);
        subscriber->onInputDevicesChange(devices);
    } else if ((mask & AbridgedChangeMostRelevantStatus) != 0) {
        subscriber->onMostRelevantStatusChange(snapshot->getMostRelevantStatus());
    }
}

// All setters are registered before initialUpdate, because that call may already identify the
// printer and hand the input-device setter to a new reader. With a null updater the model is built
// but nothing feeds it.
PrinterAbridged::PrinterAbridged(const std::string& address, IPrinterAbridgedUpdater* updater)
    : printerName_(address) {
    if (updater != nullptr) {
        updater->setIdentificationSetter(this);
        updater->setInputDeviceSetter(this);
        updater->setDeviceStatusSetter(this);
        updater->setUpdaterEventsSetter(this);
        updater->initialUpdate();
    }
}

std::string PrinterAbridged::getModelName() {
    std::lock_guard<std::recursive_mutex> guard(snapshotMutex());
    return modelName_;
}

std::string PrinterAbridged::getIdentificationText1() {
    std::lock_guard<std::recursive_mutex> guard(snapshotMutex());
    return text1_;
}

std::string PrinterAbridged::getIdentificationText2() {
    std::lock_guard<std::recursive_mutex> guard(snapshotMutex());
    return text2_;
}

std::string PrinterAbridged::getIdentificationText3() {
    std::lock_guard<std::recursive_mutex> guard(snapshotMutex());
    return text3_;
}

// Leaves out untouched when no width was ever set.
bool PrinterAbridged::getMachineWidth(Length& out) {
    std::lock_guard<std::recursive_mutex> guard(snapshotMutex());
    if (!machineWidthValid_) {
        return false;
    }
    out = machineWidth_;
    return true;
}

void PrinterAbridged::getInputDevicesAbridged(
    std::vector<IMediaSystemStatusAbridged::IInputDeviceAbridged*>& out) {
    std::lock_guard<std::recursive_mutex> guard(snapshotMutex());
    IPrinterAbridged::IPrinterAbridgedSnapshot* snapshot = getSnapshot();
    // Without a snapshot the caller's vector stays as it was passed in.
    if (snapshot == nullptr) {
        logSNMP("getSnapshot failed in getInputDevicesAbridged!!!", printerName_, kLogWarning);
        return;
    }
    snapshot->getInputDevices(out);
    deleteSnapshot(snapshot);
}

OptionalEnum<AbridgedPrinterStatus> PrinterAbridged::getMostRelevantStatus() {
    std::lock_guard<std::recursive_mutex> guard(snapshotMutex());
    IPrinterAbridged::IPrinterAbridgedSnapshot* snapshot = getSnapshot();
    if (snapshot == nullptr) {
        logSNMP("getSnapshot failed in getMostRelevantStatus!!!", printerName_, kLogWarning);
        // The failure is reported as a valid status with its own value, so callers cannot detect
        // it by testing validity.
        return OptionalEnum<AbridgedPrinterStatus>(true, AbridgedPrinterStatusNothingRead);
    }
    const OptionalEnum<AbridgedPrinterStatus> status = snapshot->getMostRelevantStatus();
    deleteSnapshot(snapshot);
    return status;
}

bool PrinterAbridged::setIdentification(const char* modelName, const char* text1, const char* text2,
                                        const char* text3, const Length* machineWidth) {
    std::lock_guard<std::recursive_mutex> guard(snapshotMutex());
    // A null text is stored as empty, since assigning a null pointer to a std::string is
    // undefined.
    modelName_ = modelName != nullptr ? modelName : "";
    text1_ = text1 != nullptr ? text1 : "";
    text2_ = text2 != nullptr ? text2 : "";
    text3_ = text3 != nullptr ? text3 : "";
    // A null width keeps the earlier width and its valid flag; it does not clear them.
    if (machineWidth != nullptr) {
        machineWidth_ = *machineWidth;
        machineWidthValid_ = true;
    }
    PrinterAbridgedSnapshot* snapshot = holder().acquire();
    // The snapshot is updated from this object, so the fields above must be assigned first.
    const bool changed = snapshot->updateIdentification(*this);
    // Accumulated with or, so a later setter that changes nothing does not hide an earlier change
    // in the same pass.
    changed_ = changed_ || changed;
    deleteSnapshot(snapshot);
    return changed;
}

bool PrinterAbridged::setMostRelevantStatus(bool valid, int32_t status, uint32_t uncertain) {
    std::lock_guard<std::recursive_mutex> guard(snapshotMutex());
    PrinterAbridgedSnapshot* snapshot = holder().acquire();
    const bool changed = snapshot->updateMostRelevantStatus(valid, status, uncertain);
    changed_ = changed_ || changed;
    deleteSnapshot(snapshot);
    return changed;
}

// Returns whether this call changed the list, while changed_ keeps the result for the whole pass.
bool PrinterAbridged::setInputDevices(const InputDeviceAbridgedImpl* devices, int32_t count) {
    std::lock_guard<std::recursive_mutex> guard(snapshotMutex());
    PrinterAbridgedSnapshot* snapshot = holder().acquire();
    const bool changed = snapshot->updateInputDevices(devices, count);
    changed_ = changed_ || changed;
    deleteSnapshot(snapshot);
    return changed;
}

void PrinterAbridged::beginUpdate() {
    std::lock_guard<std::recursive_mutex> guard(snapshotMutex());
    // Also drops changes made outside a pass, such as those of a single read, so they do not
    // trigger a notification at the next endUpdate.
    changed_ = false;
    PrinterAbridgedSnapshot* snapshot = holder().acquire();
    snapshot->clearChangeMask();
    deleteSnapshot(snapshot);
}

// A pass in which no setter reported a change ends silently.
void PrinterAbridged::endUpdate() {
    if (changed_) {
        notifySubscribers();
    }
}

// Takes no snapshot when nobody is subscribed. Otherwise the reference added here is held until
// notifyAll has returned, so the snapshot stays referenced while subscribers are being called.
void PrinterAbridged::notifySubscribers() {
    if (subscribers_.subscriberCount() == 0) {
        return;
    }
    IPrinterAbridged::IPrinterAbridgedSnapshot* snapshot = addReferences(1);
    subscribers_.notifyAll(static_cast<PrinterAbridgedSnapshot*>(snapshot));
    deleteSnapshot(snapshot);
}

}  // namespace Tolvane
