// The printer's registry of input devices and drawers as a back-end writes
// it: the back-end finds an element by key or has the printer make it. The
// printer owns what it makes. Called on the updater thread.
#ifndef ZVTL_PRINTER_IINPUTDEVICESETTER_H
#define ZVTL_PRINTER_IINPUTDEVICESETTER_H

#include <cstdint>
#include <string>

#include "printer/core/OptionalEnum.h"
#include "printer/media/IMediaSystemTypes.h"

namespace Tolvane {

class DrawerImpl;
class InputDeviceImpl;

class IInputDeviceSetter {
public:
    // Keys compare by the id's value alone, whatever its valid flag.
    virtual InputDeviceImpl* getInputDevice(OptionalEnum<IMediaSystemTypes::InputId> id) = 0;
    // Null, and nothing changed, when the key is filed already. A new device
    // is appended to the drawer's list when a drawer is given.
    virtual InputDeviceImpl* addInputDevice(
        OptionalEnum<IMediaSystemTypes::InputId> id, const std::string& idForPrn,
        OptionalEnum<IMediaSystemTypes::InputType> type,
        OptionalEnum<IMediaSystemTypes::InstallationType> installationType, DrawerImpl* drawer) = 0;
    virtual DrawerImpl* getDrawer(uint32_t id) = 0;
    // Null when the id is filed already.
    virtual DrawerImpl* addDrawer(uint32_t id, uint32_t position, const std::string& name) = 0;

protected:
    ~IInputDeviceSetter() = default;
};

}  // namespace Tolvane

#endif
