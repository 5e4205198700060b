// One activity the printer is busy with or ready to run: its type and name,
// and two further numbers the printer reports, carried along unread. A plain
// value, copied wherever it is stored.
#ifndef ZVTL_PRINTER_DEVICEACTIVITY_H
#define ZVTL_PRINTER_DEVICEACTIVITY_H

#include <cstdint>

#include "printer/core/OptionalEnum.h"
#include "printer/status/DeviceStatusTypes.h"

class DeviceActivity {
public:
    // Name first, then type; both further numbers -1.
    DeviceActivity(bool nameValid, int32_t name, bool typeValid, int32_t type);

    OptionalEnum<DeviceActivityType> getType() const { return type_; }
    OptionalEnum<DeviceActivityName> getName() const { return name_; }

    int32_t firstNumber = -1;
    int32_t secondNumber = -1;

private:
    OptionalEnum<DeviceActivityType> type_;
    OptionalEnum<DeviceActivityName> name_;
};

#endif
