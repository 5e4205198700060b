// The media system's overall state as a back-end writes it. Called on the
// updater thread; the values are stored as given, without log or
// notification.
#ifndef ZVTL_PRINTER_IMEDIASYSTEMSETTER_H
#define ZVTL_PRINTER_IMEDIASYSTEMSETTER_H

#include "printer/core/OptionalEnum.h"
#include "printer/media/IMediaSystemTypes.h"

namespace Tolvane {

class IMediaSystemSetter {
public:
    virtual void setCutterEnabled(bool enabled) = 0;
    virtual void setMediaSystemStatus(OptionalEnum<MediaSystemStatus> status) = 0;

protected:
    ~IMediaSystemSetter() = default;
};

}  // namespace Tolvane

#endif
