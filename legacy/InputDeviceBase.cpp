/*
 * Gives each device an input id by its type and its position among devices of that type.
 * assignInputIds first takes the number of present rolls from getRollCount, then walks the array
 * once with separate roll and tray counters. The order of the array therefore decides the
 * numbering.
 */
#include "legacy/InputDeviceBase.h"

#include "printer/core/CoreLog.h"

namespace LegacyHost {

int32_t InputDeviceBase::getRollCount() const {
    int32_t rolls = 0;
    // A null array yields 0 whatever the count says.
    for (int32_t i = 0; i < deviceCount_ && devices_; ++i) {
        const Tolvane::InputDeviceAbridgedImpl& device = devices_[static_cast<size_t>(i)];
        if (device.getType().value == IMediaSystemStatusAbridged::InputDeviceAbridgedRoll &&
            (device.getStatus() & kPresent) == kPresent) {
            ++rolls;
        }
    }
    return rolls;
}

void InputDeviceBase::assignInputIds() {
    const int32_t presentRolls = getRollCount();
    logSNMP("InputDeviceBase::getRollCount = " + std::to_string(presentRolls), printerName_, kLogInfo);
    int32_t roll = 0;
    int32_t tray = 1;
    for (int32_t i = 0; i < deviceCount_ && devices_; ++i) {
        Tolvane::InputDeviceAbridgedImpl& device = devices_[static_cast<size_t>(i)];
        int32_t id = -1;
        switch (device.getType().value) {
            case IMediaSystemStatusAbridged::InputDeviceAbridgedRoll:
                if (roll == 0) {
                    // Only the first roll's id depends on presence. Absent rolls still advance the
                    // counter, so with two rolls and one present the first gets Roll and the
                    // second 4.
                    id = presentRolls <= 1 ? IMediaSystemTypes::InputIdRoll : IMediaSystemTypes::InputIdRoll1;
                } else if (roll <= 5) {
                    // The second to sixth rolls (counter 1 to 5) get ids 4 to 8, which relies on
                    // the numeric values of the enum.
                    id = roll + 3;
                } else {
                    reportAssertion(__FILE__, __LINE__, "Error: roll ID out of limits!!!", printerName_);
                }
                ++roll;
                break;
            case IMediaSystemStatusAbridged::InputDeviceAbridgedTray:
                if (tray == 1) {
                    id = IMediaSystemTypes::InputIdTray1;
                } else if (tray == 2) {
                    id = IMediaSystemTypes::InputIdTray2;
                } else {
                    reportAssertion(__FILE__, __LINE__, "Error: tray ID out of limits!!!", printerName_);
                }
                ++tray;
                break;
            case IMediaSystemStatusAbridged::InputDeviceAbridgedManualSheet:
                id = IMediaSystemTypes::InputIdManualSheet;
                break;
            default:
                id = IMediaSystemTypes::InputIdRigid;
                break;
        }
        // A roll or tray beyond the limits leaves -1 here, and the device keeps the id it had.
        if (id >= 0) {
            device.setInputId(OptionalEnum<IMediaSystemTypes::InputId>(true, id));
        }
    }
}

}  // namespace LegacyHost
