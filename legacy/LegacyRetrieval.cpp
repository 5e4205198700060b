/*
 * Runs the polls of one printer and turns the answers into setter calls on the model. The first
 * poll identifies the printer if needed, then makes a full pass or reports the loss. Later polls
 * read the status first; that result and connectionLost_ from the poll before select loss,
 * recovery, a partial pass or nothing. A status read is only stored, and readTrees delivers it.
 * Identification has to come first because it decides whether an input-device reader exists.
 */
#include "legacy/LegacyRetrieval.h"

#include <algorithm>
#include <iterator>

#include "legacy/SNMPDeviceStatus.h"
#include "legacy/SNMPIdentification.h"
#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"

namespace LegacyHost {

namespace {

// The model family that is read without machine width and without input
// devices, matched exactly against the third word of the model name.
const char* const kModelFamily[] = {"Family01", "Family02", "Family03", "Family04", "Family05", "Family06",
                                    "Family07", "Family08", "Family09", "Family10", "Family11", "Family12",
                                    "Family13", "Family14", "Family15", "Family16", "Family17", "Family18"};

bool inModelFamily(const std::string& word) {
    return std::any_of(std::begin(kModelFamily), std::end(kModelFamily),
                       [&word](const char* name) { return word == name; });
}

}  // namespace

int32_t splitBySpace(const std::string& text, std::vector<std::string>& words) {
    words.clear();
    size_t start = 0;
    for (size_t blank = text.find(' '); blank != std::string::npos; blank = text.find(' ', start)) {
        words.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    // With a trailing blank, start equals the text's length, which substr accepts and answers with
    // an empty word.
    words.push_back(text.substr(start));
    return static_cast<int32_t>(words.size());
}

legacyRetrieval::legacyRetrieval(const std::string& address, uint64_t timeout, uint32_t treeMask,
                                 bool /*subscribed*/)
    : address_(address), timeout_(timeout), thread_(this, true, address), treeMask_(treeMask) {
    logCore("Polling time = " + std::to_string(thread_.getPollingTime()), address_, kLogInfo);
    session_ = std::make_unique<SNMPSession>(address_, timeout_);
}

// thread_ is declared before session_ and would be destroyed after it, so the body waits for the
// loop explicitly instead of relying on member order.
legacyRetrieval::~legacyRetrieval() {
    if (polling_) {
        logSNMP("Updater thread is still running at legacyRetrieval dtor. That should not happen!!!",
                address_, kLogWarning);
    }
    // The loop must not outlive the session it reads through.
    thread_.waitUntilStopped();
    inputDevices_.reset();
    session_.reset();
}

// Has to be set before identify, which passes this pointer to the reader it creates; a later
// change does not reach that reader.
void legacyRetrieval::setInputDeviceSetter(Tolvane::IInputDeviceAbridgedSetter* setter) {
    inputDeviceSetter_ = setter;
}

void legacyRetrieval::setIdentificationSetter(Tolvane::IIdentificationAbridgedSetter* setter) {
    identificationSetter_ = setter;
}

void legacyRetrieval::setDeviceStatusSetter(Tolvane::IDeviceStatusAbridgedSetter* setter) {
    deviceStatusSetter_ = setter;
}

void legacyRetrieval::setUpdaterEventsSetter(Tolvane::IUpdaterEventsSetter* setter) {
    updaterEventsSetter_ = setter;
}

void legacyRetrieval::initialUpdate() {
    if (identify()) {
        checkDeviceStatus();
    }
}

uint32_t legacyRetrieval::getPollingTime() {
    return thread_.getPollingTime();
}

void legacyRetrieval::setPollingTime(uint32_t milliseconds) {
    thread_.setPollingTime(milliseconds);
}

// True only on the call that succeeds, which tells callers to read the status now. A failed read
// leaves identified_ false, so the first poll or a recovery tries again.
bool legacyRetrieval::identify() {
    if (identified_) {
        return false;
    }
    std::string modelName;
    if (!SNMPIdentification(session_.get()).getModelName(modelName)) {
        return false;
    }
    identified_ = true;
    withoutWidth_ = false;
    std::vector<std::string> words;
    // "A  Family03" with two blanks splits into "A", "" and "Family03" and matches; "A Family03"
    // has only two words and does not. The count is tested first to keep words[2] in range.
    if (splitBySpace(modelName, words) >= 3 && inModelFamily(words[2])) {
        withoutWidth_ = true;
    }
    if (withoutWidth_) {
        logCore("It is a Borvel printer: " + escapeControlCharacters(modelName), address_, kLogInfo);
    } else {
        logCore("It is a not a Borvel printer: " + escapeControlCharacters(modelName), address_, kLogInfo);
        if (wantsInputDevices()) {
            inputDevices_ = std::make_unique<SNMPInputDevices>(session_.get(), inputDeviceSetter_, treeMask_);
        }
    }
    return true;
}

bool legacyRetrieval::readStatus() {
    const bool reachable = SNMPDeviceStatus(session_.get()).update(lastStatus_, uncertain_);
    connectionLost_ = !reachable;
    return reachable;
}

// Called again from readTrees because the status read right after identification may have failed;
// the flag keeps a second call from repeating the work.
void legacyRetrieval::initialiseInputDevices() {
    if (inputDevices_ && !inputDevicesInitialised_ && wantsInputDevices()) {
        inputDevices_->initialize();
        inputDevicesInitialised_ = true;
    }
}

void legacyRetrieval::checkDeviceStatus() {
    if (readStatus()) {
        initialiseInputDevices();
    }
}

void legacyRetrieval::fullPass() {
    // Only a printer that answered gets here.
    connected_ = true;
    if (updaterEventsSetter_ != nullptr) {
        updaterEventsSetter_->beginUpdate();
    }
    readTrees(true);
    if (updaterEventsSetter_ != nullptr) {
        updaterEventsSetter_->endUpdate();
    }
}

bool legacyRetrieval::update(bool /*firstUpdate*/) {
    if (!firstPollDone_) {
        firstPollDone_ = true;
        if (identify()) {
            checkDeviceStatus();
        }
        // connectionLost_ starts true, so a printer that was never identified is reported lost
        // here. One identified by initialUpdate is judged by the status read then, without a new
        // request.
        if (connectionLost_) {
            onConnectionLost();
            return true;
        }
        fullPass();
        return true;
    }
    // Saved first, because readStatus overwrites connectionLost_. A printer that was lost and
    // still does not answer causes no further report.
    const bool wasLost = connectionLost_;
    const bool reachable = readStatus();
    if (wasLost) {
        if (reachable) {
            onConnectionRecovered();
        }
        return true;
    }
    if (!reachable) {
        onConnectionLost();
        return false;
    }
    if (updaterEventsSetter_ != nullptr) {
        updaterEventsSetter_->beginUpdate();
    }
    readTrees(false);
    if (updaterEventsSetter_ != nullptr) {
        updaterEventsSetter_->endUpdate();
    }
    return true;
}

// With mask 0x12 a partial pass reads the input devices and delivers the status. A printer of the
// model family has no reader, so its input-device bits have no effect.
void legacyRetrieval::readTrees(bool whole) {
    if (whole && (treeMask_ & kIdentification) != 0) {
        updateIdentification();
    }
    if (wantsInputDevices() && inputDevices_) {
        initialiseInputDevices();
        inputDevices_->update(whole);
    }
    if ((treeMask_ & kDeviceStatus) != 0) {
        updateDeviceStatus();
    }
}

// Sends a fixed no-answer status instead of lastStatus_, whatever the tree mask says, in an update
// pass of its own.
void legacyRetrieval::onConnectionLost() {
    logSNMP("Connection lost!!!", address_, kLogInfo);
    if (updaterEventsSetter_ != nullptr) {
        updaterEventsSetter_->beginUpdate();
    }
    if (deviceStatusSetter_ != nullptr) {
        deviceStatusSetter_->setMostRelevantStatus(true, AbridgedPrinterStatusNoAnswer, 0);
    }
    if (updaterEventsSetter_ != nullptr) {
        updaterEventsSetter_->endUpdate();
    }
}

void legacyRetrieval::onConnectionRecovered() {
    logSNMP("Connection recovered!!!", address_, kLogInfo);
    // True only for a printer that never answered before: its reader is created now and the status
    // read again. Otherwise the status update has just read is used.
    if (identify()) {
        checkDeviceStatus();
    }
    fullPass();
}

bool legacyRetrieval::start() {
    if (identificationSetter_ == nullptr || inputDeviceSetter_ == nullptr || deviceStatusSetter_ == nullptr ||
        updaterEventsSetter_ == nullptr) {
        assertion("Error: start legacyRetrieval, setters are NULL!!!");
    }
    // Set whatever the thread's start returns, since false also follows a successful start; the
    // destructor warns while it is still set.
    polling_ = true;
    return thread_.start();
}

void legacyRetrieval::stop() {
    thread_.end();
    polling_ = false;
}

// Does not identify: the reader and withoutWidth_ come from an earlier initialUpdate. Without an
// answer no setter is called.
void legacyRetrieval::readOnce() {
    if (!readStatus()) {
        return;
    }
    readTrees(true);
}

void legacyRetrieval::updateIdentification() {
    SNMPIdentification(session_.get()).update(identificationSetter_, withoutWidth_);
}

void legacyRetrieval::updateDeviceStatus() {
    if (deviceStatusSetter_ == nullptr) {
        assertion("Error: update SNMP device status setter is NULL!!!");
        return;
    }
    deviceStatusSetter_->setMostRelevantStatus(lastStatus_.valid, lastStatus_.value, uncertain_);
}

void legacyRetrieval::assertion(const std::string& message) const {
    reportAssertion(__FILE__, __LINE__, message, address_);
}

}  // namespace LegacyHost
