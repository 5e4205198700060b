// The twenty slots through which a back-end receives write access to one
// printer model: the model's setter interfaces and its eight maintenance
// lists. The back-end keeps each pointer (replacing the one given before)
// and uses it only while the printer lives; it never deletes what it is
// given. Called by the printer's setUpdater, on whichever thread hands the
// model over (the creating client thread, then the updater thread).
#ifndef ZVTL_PRINTER_IPRINTERUPDATER_H
#define ZVTL_PRINTER_IPRINTERUPDATER_H

#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "printer/maintenance/MaintenanceList.h"

namespace Tolvane {

class IAlertsSetter;
class ICuttingDeviceSetter;
class IDeviceStatusSetter;
class IIdentificationSetter;
class IInputDeviceSetter;
class IMediaSystemSetter;
class IOutputDeviceSetter;
class IPaperListSetter;
class IPrinterSettingsSetter;
class ISlotGroupSetter;
class ISlotPHSetter;
class ISlotSetter;

class IPrinterUpdater {
public:
    using PrintheadWiperList = MaintenanceList<IPrinterMaintenanceStatus::IPrintheadWiperElement>;
    using AirflowsKitList = MaintenanceList<IPrinterMaintenanceStatus::IAirflowsKitElement>;
    using WasteCollectorList = MaintenanceList<IPrinterMaintenanceStatus::IWasteCollectorElement>;
    using LiquidTankList = MaintenanceList<IPrinterMaintenanceStatus::ILiquidTankElement>;
    using FilterList = MaintenanceList<IPrinterMaintenanceStatus::IFilterElement>;
    using CartridgeList = MaintenanceList<IPrinterMaintenanceStatus::ICartridgeElement>;
    using PreventiveKitList = MaintenanceList<IPrinterMaintenanceStatus::IPreventiveKitElement>;
    using CondensateCollectorList = MaintenanceList<IPrinterMaintenanceStatus::ICondensateCollectorElement>;

    virtual void setOutputDeviceSetter(IOutputDeviceSetter* setter) = 0;
    virtual void setInputDeviceSetter(IInputDeviceSetter* setter) = 0;
    virtual void setCuttingDeviceSetter(ICuttingDeviceSetter* setter) = 0;
    virtual void setIdentificationSetter(IIdentificationSetter* setter) = 0;
    virtual void setPaperListSetter(IPaperListSetter* setter) = 0;
    virtual void setSlotGroupSetter(ISlotGroupSetter* setter) = 0;
    virtual void setSlotSetter(ISlotSetter* setter) = 0;
    virtual void setSlotPHSetter(ISlotPHSetter* setter) = 0;
    virtual void setDeviceStatusSetter(IDeviceStatusSetter* setter) = 0;
    virtual void setMediaSystemSetter(IMediaSystemSetter* setter) = 0;
    virtual void setAlertsSetter(IAlertsSetter* setter) = 0;
    virtual void setPrinterSettingsSetter(IPrinterSettingsSetter* setter) = 0;
    virtual void setPrintheadWipers(PrintheadWiperList* list) = 0;
    virtual void setAirflowsKits(AirflowsKitList* list) = 0;
    virtual void setWasteCollectors(WasteCollectorList* list) = 0;
    virtual void setLiquidTanks(LiquidTankList* list) = 0;
    virtual void setFilters(FilterList* list) = 0;
    virtual void setCartridges(CartridgeList* list) = 0;
    virtual void setPreventiveKits(PreventiveKitList* list) = 0;
    virtual void setCondensateCollectors(CondensateCollectorList* list) = 0;

protected:
    ~IPrinterUpdater() = default;
};

}  // namespace Tolvane

#endif
