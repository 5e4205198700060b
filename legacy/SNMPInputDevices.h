// Reads a legacy printer's input devices from the private printer MIB and
// the Printer MIB's input status: initialize finds the input entries and
// chooses those whose type the tree mask enables (0x2 rolls, 0x4 trays, 0x8
// manual sheet feeds); update reads the chosen devices, assigns the input
// identifiers on a fully successful first read, and hands the devices to the
// model's setter.
//
// Threads: the session's thread (the printer's polling thread, or the
// client's during a one-shot read).
#ifndef ZVTL_LEGACY_SNMPINPUTDEVICES_H
#define ZVTL_LEGACY_SNMPINPUTDEVICES_H

#include <cstdint>
#include <memory>
#include <string>

#include "legacy/IInputDeviceAbridgedSetter.h"
#include "legacy/IInputDevicesAbridgedRetrieval.h"
#include "legacy/InputDeviceBase.h"
#include "legacy/SNMPSession.h"

namespace LegacyHost {

class SNMPInputDevices : public IInputDevicesAbridgedRetrieval, public InputDeviceBase {
public:
    SNMPInputDevices(SNMPSession* session, Tolvane::IInputDeviceAbridgedSetter* setter, uint32_t treeMask);
    ~SNMPInputDevices() override = default;

    void update(bool firstRead) override;
    void initialize() override;

    // The highest input number 9 .. 1 whose type probe is answered; 0 if none.
    int32_t getCount();
    bool readType(int32_t n, Tolvane::InputDeviceAbridgedImpl& entry);
    bool readDevice(int32_t n, Tolvane::InputDeviceAbridgedImpl& device, bool laterRead);

    int32_t typeCount() const { return typeCount_; }

private:
    // Whether the tree mask chooses the type; false for unsupported types,
    // which it logs.
    bool chosen(const Tolvane::InputDeviceAbridgedImpl& entry) const;
    std::string oidSuffix(int32_t n, const char* column) const;

    SNMPSession* session_;
    std::unique_ptr<Tolvane::InputDeviceAbridgedImpl[]> types_;
    int32_t typeCount_ = 0;
    Tolvane::IInputDeviceAbridgedSetter* setter_;
    const std::string prefix_ = "1.4.1.3.3.";
    uint32_t treeMask_;
};

}  // namespace LegacyHost

#endif
