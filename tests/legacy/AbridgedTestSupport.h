// A back-end stand-in that records how the abridged printer connects to it,
// and a subscriber that records every callback.
#ifndef ZVTL_TESTS_LEGACY_ABRIDGEDTESTSUPPORT_H
#define ZVTL_TESTS_LEGACY_ABRIDGEDTESTSUPPORT_H

#include <string>
#include <vector>

#include "legacy/IPrinterAbridgedUpdater.h"
#include "legacy/InputDeviceAbridgedImpl.h"
#include "zvtlhost/IPrinterAbridged.h"

namespace legacy_test {

// Each setter is noted by name in calls, so a test can check the order of the connection as well
// as the pointers. The pointers are borrowed and stay null until their call comes; through them a
// test can play the back end and push values into the printer.
class RecordingUpdater : public Tolvane::IPrinterAbridgedUpdater {
public:
    void setInputDeviceSetter(Tolvane::IInputDeviceAbridgedSetter* s) override {
        calls.push_back("input");
        input = s;
    }
    void setIdentificationSetter(Tolvane::IIdentificationAbridgedSetter* s) override {
        calls.push_back("identification");
        identification = s;
    }
    void setDeviceStatusSetter(Tolvane::IDeviceStatusAbridgedSetter* s) override {
        calls.push_back("status");
        status = s;
    }
    void setUpdaterEventsSetter(Tolvane::IUpdaterEventsSetter* s) override {
        calls.push_back("events");
        events = s;
    }
    // Only the call is noted. No value is delivered, so whatever the printer holds afterwards came
    // from the test itself.
    void initialUpdate() override { calls.push_back("initialUpdate"); }

    std::vector<std::string> calls;
    Tolvane::IInputDeviceAbridgedSetter* input = nullptr;
    Tolvane::IIdentificationAbridgedSetter* identification = nullptr;
    Tolvane::IDeviceStatusAbridgedSetter* status = nullptr;
    Tolvane::IUpdaterEventsSetter* events = nullptr;
};

// Copies what it needs out of the arguments during the callback, so a test can inspect the calls
// later without relying on the objects passed to it.
class RecordingSubscriber : public IPrinterAbridged::IPrinterAbridgedSubscriber {
public:
    // One record type serves the four callbacks; a field that a callback has no value for gets a
    // filler, such as -1 for status or 0 for mask.
    struct Call {
        std::string kind;  // "all", "identification", "devices", "status"
        uint32_t mask = 0;
        std::string model;
        size_t devices = 0;
        int32_t status = -1;
        bool widthValid = false;
    };

    void onPrinterAbridgedChange(uint32_t mask, IIdentificationAbridged* identification,
                                 std::vector<IPrinterAbridged::IInputDeviceAbridged*>& devices,
                                 const OptionalEnum<AbridgedPrinterStatus>& status) override {
        // Only the result of getMachineWidth is kept, as widthValid; the width itself is dropped.
        Length width;
        calls.push_back(Call{"all", mask, identification->getModelName(), devices.size(), status.value,
                             identification->getMachineWidth(width)});
    }
    void onIdentificationChange(IIdentificationAbridged* identification) override {
        Length width;
        calls.push_back(Call{"identification", 0, identification->getModelName(), 0, -1,
                             identification->getMachineWidth(width)});
    }
    void onInputDevicesChange(std::vector<IPrinterAbridged::IInputDeviceAbridged*>& devices) override {
        calls.push_back(Call{"devices", 0, "", devices.size(), -1, false});
    }
    void onMostRelevantStatusChange(const OptionalEnum<AbridgedPrinterStatus>& status) override {
        calls.push_back(Call{"status", 0, "", 0, status.value, false});
    }

    std::vector<Call> calls;
};

// Builds a device whose media width is fixed, so that two devices from here differ only by
// identifier, media name and status.
inline Tolvane::InputDeviceAbridgedImpl device(const std::string& identifier, const std::string& media,
                                               uint64_t status = 0xC00) {
    Tolvane::InputDeviceAbridgedImpl d;
    d.setIdentifier(identifier);
    d.setMediaName(media.c_str());
    d.setMediaWidth(Length(25400.0, 914400.0));
    d.setStatus(status);
    return d;
}

}  // namespace legacy_test

#endif
