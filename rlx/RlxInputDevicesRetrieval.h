// Fills the model's input devices of a REST printer from the media
// configuration document: each element of "/inputs" names one input by its
// media source id. A device is created on first sight (named after its input
// id, a user-installable roll without drawer); afterwards only its reported
// status changes, and a device that existed before the poll notifies its
// subscribers when it does. Devices are never removed.
//
// Threads: the printer's updater thread only; notifications run there.
#ifndef ZVTL_RLX_RLXINPUTDEVICESRETRIEVAL_H
#define ZVTL_RLX_RLXINPUTDEVICESRETRIEVAL_H

#include <string>

#include "printer/media/InputDeviceImpl.h"
#include "rlx/RlxParser.h"

namespace Tolvane {

class IInputDeviceSetter;

class RlxInputDevicesRetrieval {
public:
    // printerName names the printer in the log lines.
    explicit RlxInputDevicesRetrieval(std::string printerName);

    // Not owned; null until the model is handed over.
    void setInputDeviceSetter(IInputDeviceSetter* setter) { inputDevices_ = setter; }

    // True when the body parses, "/inputs" is an array and every element was
    // handled; a failed element does not stop the others.
    bool updateInputDevices(const std::string& body);
    // False only when the element has no media source id.
    bool updateRlxInputDevice(const RlxParser::Json& element);
    // Compares a fresh reading with the device's current snapshot and writes
    // the difference; notifies only a device that existed.
    bool updateInputDeviceSnapshot(InputDeviceImpl& device, const RlxParser::Json& element, bool existed);
    // False only without a snapshot.
    bool parseInputDeviceSnapshot(InputDeviceImpl::InputDeviceSnapshotImpl* snapshot,
                                  const RlxParser::Json& element);

private:
    const std::string printerName_;
    IInputDeviceSetter* inputDevices_ = nullptr;
};

}  // namespace Tolvane

#endif
