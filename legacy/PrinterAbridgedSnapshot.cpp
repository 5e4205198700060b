/*
 * Keeps the current readings of one abridged printer and records in a change mask which areas an
 * update altered. Each update compares the incoming values with the stored ones, writes the
 * differences and ORs in its area's bit, so several updates add up until clearChangeMask. Updates
 * rely on the caller holding the owner's mutex, while the getters lock it themselves. Input
 * devices live in an array that is rewritten in place while its length stays the same and swapped
 * when it differs.
 */
#include "legacy/PrinterAbridgedSnapshot.h"

namespace Tolvane {

PrinterAbridgedSnapshot::PrinterAbridgedSnapshot(IPrinterAbridgedOwner* owner) : owner_(owner) {}

OptionalEnum<AbridgedPrinterStatus> PrinterAbridgedSnapshot::getMostRelevantStatus() {
    std::lock_guard<std::recursive_mutex> guard(mutex());
    return mostRelevantStatus_;
}

// Hands out pointers into the live array, not copies, so a later update of the same length shows
// through pointers a client already holds. Before the first device update the result is an empty
// list.
void PrinterAbridgedSnapshot::getInputDevices(std::vector<IPrinterAbridged::IInputDeviceAbridged*>& out) {
    std::lock_guard<std::recursive_mutex> guard(mutex());
    out.clear();
    if (!inputDevices_) {
        return;
    }
    for (int32_t i = 0; i < inputDeviceCount_; ++i) {
        out.push_back(&inputDevices_[static_cast<size_t>(i)]);
    }
}

std::string PrinterAbridgedSnapshot::getModelName() {
    std::lock_guard<std::recursive_mutex> guard(mutex());
    return modelName_;
}

std::string PrinterAbridgedSnapshot::getIdentificationText1() {
    std::lock_guard<std::recursive_mutex> guard(mutex());
    return text1_;
}

std::string PrinterAbridgedSnapshot::getIdentificationText2() {
    std::lock_guard<std::recursive_mutex> guard(mutex());
    return text2_;
}

std::string PrinterAbridgedSnapshot::getIdentificationText3() {
    std::lock_guard<std::recursive_mutex> guard(mutex());
    return text3_;
}

// Leaves out untouched when no width has been stored.
bool PrinterAbridgedSnapshot::getMachineWidth(Length& out) {
    std::lock_guard<std::recursive_mutex> guard(mutex());
    if (!machineWidthValid_) {
        return false;
    }
    out = machineWidth_;
    return true;
}

bool PrinterAbridgedSnapshot::updateIdentification(IIdentificationAbridged& source) {
    bool textChanged = false;
    // The source's getters may lock the snapshot mutex again while the caller holds it; this works
    // because the mutex is recursive.
    const std::string texts[] = {source.getModelName(), source.getIdentificationText1(),
                                 source.getIdentificationText2(), source.getIdentificationText3()};
    std::string* fields[] = {&modelName_, &text1_, &text2_, &text3_};
    for (size_t i = 0; i < 4; ++i) {
        if (*fields[i] != texts[i]) {
            *fields[i] = texts[i];
            textChanged = true;
        }
    }
    // Starts equal to the stored field's initial value, so a source that leaves it untouched
    // causes no change while no width is stored.
    Length width(0.0, 0.0);
    source.getMachineWidth(width);
    if (!(width == machineWidth_)) {
        machineWidth_ = width;
        machineWidthValid_ = true;
        changeMask_ |= AbridgedChangeIdentification;
        return true;
    }
    if (textChanged) {
        changeMask_ |= AbridgedChangeIdentification;
    }
    return textChanged;
}

// An uncertain reading only fills a gap: it is accepted while the stored status is still no answer
// or nothing read. With Running stored, a Warning with uncertain 1 is dropped and Running stays;
// with no answer stored, the same Warning is taken.
bool PrinterAbridgedSnapshot::updateMostRelevantStatus(bool valid, int32_t status, uint32_t uncertain) {
    if ((uncertain & 0x3u) != 0 && mostRelevantStatus_.value != AbridgedPrinterStatusNoAnswer &&
        mostRelevantStatus_.value != AbridgedPrinterStatusNothingRead) {
        return false;
    }
    if (mostRelevantStatus_.value == status) {
        return false;
    }
    mostRelevantStatus_ = OptionalEnum<AbridgedPrinterStatus>(valid, status);
    changeMask_ |= AbridgedChangeMostRelevantStatus;
    return true;
}

// Needs a count of at least 1, which updateInputDevices ensures. The new array is filled before
// the members change, and its entries are given the owner's mutex as their guard.
void PrinterAbridgedSnapshot::takeDevices(const InputDeviceAbridgedImpl* devices, int32_t count) {
    std::unique_ptr<InputDeviceAbridgedImpl[]> fresh(new InputDeviceAbridgedImpl[static_cast<size_t>(count)]);
    for (int32_t i = 0; i < count; ++i) {
        fresh[static_cast<size_t>(i)] = devices[i];
        fresh[static_cast<size_t>(i)].setGuard(&mutex());
    }
    if (inputDevices_) {
        retiredDevices_.push_back(std::move(inputDevices_));
    }
    inputDevices_ = std::move(fresh);
    inputDeviceCount_ = count;
    changeMask_ |= AbridgedChangeInputDevices;
}

// An empty or null list is refused and keeps the devices already stored. Going from 2 devices to 3
// swaps the array, while 2 to 2 writes just the entries that differ.
bool PrinterAbridgedSnapshot::updateInputDevices(const InputDeviceAbridgedImpl* devices, int32_t count) {
    if (count < 1 || devices == nullptr) {
        return false;
    }
    // A first update, or one that reports another number of devices, gets an
    // array of its own length; the old one stays for pointers clients hold.
    if (!inputDevices_ || count != inputDeviceCount_) {
        takeDevices(devices, count);
        return true;
    }
    bool changed = false;
    for (int32_t i = 0; i < count; ++i) {
        InputDeviceAbridgedImpl& stored = inputDevices_[static_cast<size_t>(i)];
        if (stored != devices[i]) {
            stored = devices[i];
            changed = true;
        }
    }
    if (changed) {
        changeMask_ |= AbridgedChangeInputDevices;
    }
    return changed;
}

uint32_t PrinterAbridgedSnapshot::changeMask() const {
    std::lock_guard<std::recursive_mutex> guard(mutex());
    return changeMask_;
}

// Takes no lock, unlike changeMask, so the caller must already hold the mutex.
void PrinterAbridgedSnapshot::clearChangeMask() {
    changeMask_ = 0;
}

}  // namespace Tolvane
