// The back-end side of an abridged printer: it receives the printer's setters
// and makes its first contact when the printer is built.
#ifndef ZVTL_LEGACY_IPRINTERABRIDGEDUPDATER_H
#define ZVTL_LEGACY_IPRINTERABRIDGEDUPDATER_H

#include "legacy/IDeviceStatusAbridgedSetter.h"
#include "legacy/IIdentificationAbridgedSetter.h"
#include "legacy/IInputDeviceAbridgedSetter.h"
#include "legacy/IUpdaterEventsSetter.h"

namespace Tolvane {

class IPrinterAbridgedUpdater {
public:
    virtual void setInputDeviceSetter(IInputDeviceAbridgedSetter* setter) = 0;
    virtual void setIdentificationSetter(IIdentificationAbridgedSetter* setter) = 0;
    virtual void setDeviceStatusSetter(IDeviceStatusAbridgedSetter* setter) = 0;
    virtual void setUpdaterEventsSetter(IUpdaterEventsSetter* setter) = 0;
    // Called once, at the end of the printer's construction.
    virtual void initialUpdate() = 0;

protected:
    ~IPrinterAbridgedUpdater() = default;
};

}  // namespace Tolvane

#endif
