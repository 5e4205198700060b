// The back-end's way into the abridged printer's identification.
#ifndef ZVTL_LEGACY_IIDENTIFICATIONABRIDGEDSETTER_H
#define ZVTL_LEGACY_IIDENTIFICATIONABRIDGEDSETTER_H

#include "zvtlhost/Length.h"

namespace Tolvane {

class IIdentificationAbridgedSetter {
public:
    // Zero-terminated texts, never null. Returns whether the model changed.
    virtual bool setIdentification(const char* modelName, const char* text1, const char* text2,
                                   const char* text3, const Length* machineWidth) = 0;

protected:
    ~IIdentificationAbridgedSetter() = default;
};

}  // namespace Tolvane

#endif
