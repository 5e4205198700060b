// The printer's registry of cutting devices as a back-end writes it: the
// back-end finds a device by key or has the printer make it. The printer owns
// what it makes. Called on the updater thread.
#ifndef ZVTL_PRINTER_ICUTTINGDEVICESETTER_H
#define ZVTL_PRINTER_ICUTTINGDEVICESETTER_H

#include <string>

#include "printer/core/OptionalEnum.h"
#include "printer/media/CuttingDevicePhysicalLimits.h"
#include "printer/media/IMediaSystemStatus.h"

namespace Tolvane {

class CuttingDeviceImpl;

class ICuttingDeviceSetter {
public:
    // Keys compare by the id's value alone, whatever its valid flag.
    virtual CuttingDeviceImpl* getCuttingDevice(
        OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> id) = 0;
    // Null, and nothing changed, when the key is filed already.
    virtual CuttingDeviceImpl* addCuttingDevice(OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> id,
                                                OptionalEnum<IMediaSystemStatus::CuttingDeviceType> type,
                                                const std::string& name,
                                                const CuttingDevicePhysicalLimits& limits) = 0;

protected:
    ~ICuttingDeviceSetter() = default;
};

}  // namespace Tolvane

#endif
