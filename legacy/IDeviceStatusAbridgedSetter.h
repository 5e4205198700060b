// The back-end's way into the abridged printer's most relevant status.
#ifndef ZVTL_LEGACY_IDEVICESTATUSABRIDGEDSETTER_H
#define ZVTL_LEGACY_IDEVICESTATUSABRIDGEDSETTER_H

#include <cstdint>

namespace Tolvane {

class IDeviceStatusAbridgedSetter {
public:
    // uncertain counts as set when either of its two low bits is set.
    // Returns whether the model changed.
    virtual bool setMostRelevantStatus(bool valid, int32_t status, uint32_t uncertain) = 0;

protected:
    ~IDeviceStatusAbridgedSetter() = default;
};

}  // namespace Tolvane

#endif
