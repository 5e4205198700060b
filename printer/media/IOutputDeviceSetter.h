// The printer's registry of output devices as a back-end writes it: the
// back-end finds a device by key or has the printer make it. The printer owns
// what it makes. Called on the updater thread.
#ifndef ZVTL_PRINTER_IOUTPUTDEVICESETTER_H
#define ZVTL_PRINTER_IOUTPUTDEVICESETTER_H

#include <string>

#include "printer/core/OptionalEnum.h"
#include "printer/media/IMediaSystemTypes.h"

namespace Tolvane {

class OutputDeviceImpl;

class IOutputDeviceSetter {
public:
    // Keys compare by the id's value alone, whatever its valid flag.
    virtual OutputDeviceImpl* getOutputDevice(OptionalEnum<IMediaSystemTypes::OutputId> id) = 0;
    // Null, and nothing changed, when the key is filed already.
    virtual OutputDeviceImpl* addOutputDevice(
        OptionalEnum<IMediaSystemTypes::OutputId> id, const std::string& idForPrn,
        OptionalEnum<IMediaSystemTypes::OutputDeviceType> type,
        OptionalEnum<IMediaSystemTypes::InstallationType> installationType) = 0;

protected:
    ~IOutputDeviceSetter() = default;
};

}  // namespace Tolvane

#endif
