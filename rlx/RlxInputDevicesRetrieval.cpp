/*
 * Brings the input devices of the printer's model in line with a media configuration body. Each
 * input element is mapped to an input id, under which the device is looked up or added. Its status
 * is then read into a fresh snapshot and compared with the current one, so that subscribers hear
 * of real changes only. The input device setter must be handed over first, or elements are
 * refused.
 */
#include "rlx/RlxInputDevicesRetrieval.h"

#include <utility>

#include "printer/core/CoreLog.h"
#include "printer/media/IInputDeviceSetter.h"
#include "printer/media/MediaSystemText.h"

namespace Tolvane {

namespace {
const std::string kPrefix = "RlxInputDevicesRetrieval::";
}

RlxInputDevicesRetrieval::RlxInputDevicesRetrieval(std::string printerName)
    : printerName_(std::move(printerName)) {}

bool RlxInputDevicesRetrieval::updateInputDevices(const std::string& body) {
    rapidjson::Document document;
    if (!RlxParser::parseDocument(body, document)) {
        logCore(kPrefix + "updateInputDevices: Error parsing the media configuration JSON.", printerName_,
                kLogError);
        return false;
    }
    const RlxParser::Json* inputs = RlxParser::find(document, "/inputs");
    if (inputs == nullptr || !inputs->IsArray()) {
        logCore(kPrefix + "updateInputDevices: Input devices array not found!", printerName_, kLogError);
        return false;
    }
    bool result = true;
    for (const RlxParser::Json& element : inputs->GetArray()) {
        // The call stands left of && so that it runs even after an earlier failure; with the
        // operands swapped, a false result would skip the remaining elements. An empty array gives
        // true.
        result = updateRlxInputDevice(element) && result;
    }
    return result;
}

bool RlxInputDevicesRetrieval::updateRlxInputDevice(const RlxParser::Json& element) {
    std::string mediaSourceId;
    if (!RlxParser::readText(element, "/mediaSourceId", mediaSourceId)) {
        logCore(kPrefix + "updateRlxInputDevice: No media source id for RLX input device!", printerName_,
                kLogError);
        return false;
    }
    // Until the setter is handed over, an element with a valid id also yields false, without a log
    // line.
    if (inputDevices_ == nullptr) {
        return false;
    }
    const OptionalEnum<IMediaSystemTypes::InputId> key = RlxParser::toInputId(mediaSourceId);
    if (InputDeviceImpl* device = inputDevices_->getInputDevice(key)) {
        // The outcome of the snapshot update is not passed on: a known device counts as handled.
        updateInputDeviceSnapshot(*device, element, true);
        return true;
    }
    InputDeviceImpl* device = inputDevices_->addInputDevice(
        key, toString(static_cast<IMediaSystemTypes::InputId>(key.value), ""),
        OptionalEnum<IMediaSystemTypes::InputType>(true, IMediaSystemTypes::InputTypeRoll),
        OptionalEnum<IMediaSystemTypes::InstallationType>(true,
                                                          IMediaSystemTypes::InstallationTypeUserInstallable),
        nullptr);
    // A device that could not be added is passed over, and the element still counts as handled.
    if (device != nullptr) {
        updateInputDeviceSnapshot(*device, element, false);
    }
    return true;
}

bool RlxInputDevicesRetrieval::updateInputDeviceSnapshot(InputDeviceImpl& device,
                                                         const RlxParser::Json& element, bool existed) {
    // The reference taken here is given back by deleteSnapshot below, on the failed path too.
    InputDeviceImpl::InputDeviceSnapshotImpl* current = device.addSnapshotReferences(1);
    InputDeviceImpl::InputDeviceSnapshotImpl fresh(&device);
    const bool parsed = parseInputDeviceSnapshot(&fresh, element);
    bool changed = false;
    if (parsed && current != nullptr && fresh != *current) {
        // Only the status is carried over, as it is the one value parseInputDeviceSnapshot reads
        // from the element.
        current->setReportedStatus(fresh.getReportedStatus());
        changed = true;
    }
    if (!parsed) {
        logCore(kPrefix + "updateInputDeviceSnapshot: Could not parse the RLX input device information.",
                printerName_, kLogError);
    }
    if (current != nullptr) {
        device.deleteSnapshot(current);
    }
    // Runs after the snapshot reference was given back. A device added in this poll gets its first
    // status without a notification.
    if (changed && existed) {
        device.notifySubscribers();
    }
    return parsed;
}

bool RlxInputDevicesRetrieval::parseInputDeviceSnapshot(InputDeviceImpl::InputDeviceSnapshotImpl* snapshot,
                                                        const RlxParser::Json& element) {
    if (snapshot == nullptr) {
        logCore(kPrefix + "parseInputDeviceSnapshot: snapshot not set!", printerName_, kLogError);
        return false;
    }
    std::string status;
    if (RlxParser::readText(element, "/status", status)) {
        snapshot->setReportedStatus(RlxParser::toInputDeviceStatus(status));
    } else {
        // A missing status is no failure: the snapshot keeps the status it was constructed with,
        // and the caller goes on to compare it.
        logCore(kPrefix + "parseInputDeviceSnapshot: rlx status missing.", printerName_, kLogWarning);
    }
    return true;
}

}  // namespace Tolvane
