// The value conversions a waste-collector record needs: the web-service
// back-end implements them with its schema converter, which reports its own
// errors for the printer named and returns its fallback values. Called on the
// updater thread.
#ifndef ZVTL_PRINTER_IWASTECOLLECTORRECORDCONVERTER_H
#define ZVTL_PRINTER_IWASTECOLLECTORRECORDCONVERTER_H

#include <string>

#include "printer/core/OptionalEnum.h"
#include "printer/core/Volume.h"
#include "printer/maintenance/IPrinterMaintenanceTypes.h"
#include "printer/maintenance/WasteCollectorRecord.h"

namespace Tolvane {

class IWasteCollectorRecordConverter {
public:
    // status / identifier: null when the record carries none.
    virtual OptionalEnum<IPrinterMaintenanceTypes::WasteCollectorState> getWasteCollectorStatus(
        const std::string* status, const std::string& printerName) = 0;
    virtual OptionalEnum<IPrinterMaintenanceTypes::WasteCollectorIdentifier> getWasteCollectorIdentifier(
        const std::string* identifier, const std::string& printerName) = 0;
    virtual Volume fromCapacityToVolume(const WasteCollectorRecord::Capacity& capacity,
                                        const std::string& printerName) = 0;

protected:
    ~IWasteCollectorRecordConverter() = default;
};

}  // namespace Tolvane

#endif
