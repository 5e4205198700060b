// The media system as clients see it: input devices with their media
// supplies, drawers, cutting devices with their cutter modules, and output
// devices with their outbins and, for folders, their folder properties.
//
// Every element hands out reference-counted snapshots (getSnapshot adds one
// reference, deleteSnapshot gives it back) and calls its subscribers on the
// thread that wrote the change, each call carrying one reference for the
// subscriber. Elements and snapshots stay owned by the library.
#ifndef ZVTL_PRINTER_IMEDIASYSTEMSTATUS_H
#define ZVTL_PRINTER_IMEDIASYSTEMSTATUS_H

#include <cstdint>
#include <string>
#include <vector>

#include "printer/core/Distance.h"
#include "printer/core/ISeverityUserReportedStatus.h"
#include "printer/core/ITolvane.h"
#include "printer/core/Length.h"
#include "printer/core/OptionalEnum.h"
#include "printer/core/PropertyRecord.h"
#include "printer/media/CutterModuleStatusSet.h"
#include "printer/media/CuttingDeviceError.h"
#include "printer/media/CuttingDevicePhysicalLimits.h"
#include "printer/media/CuttingDeviceStatusSet.h"
#include "printer/media/DrawerStatusSet.h"
#include "printer/media/FolderProperties.h"
#include "printer/media/IMediaSystemTypes.h"
#include "printer/media/InputDeviceStatusSet.h"
#include "printer/media/OutputDeviceStatusSet.h"

// The identifier of a cutter module within its cutting device.
enum CutterModuleIdentifier : int32_t {
    CutterModuleIdentifierUnknownByTLH = -1,
    CutterModule0 = 0,
    CutterModule1 = 1,
};

template <>
struct OptionalEnumRange<CutterModuleIdentifier> {
    static constexpr int32_t low = -1, high = 1;
};

class IMediaSystemStatus {
public:
    enum CuttingDeviceIdentifier : int32_t {
        CuttingDeviceIdentifierUnknownByTLH = -1,
        HorizontalCutter0 = 0,
        VerticalCutter0 = 1,
    };

    enum CuttingDeviceType : int32_t {
        CuttingDeviceTypeUnknownByTLH = -1,
        CuttingDeviceTypeXAxis = 0,
        CuttingDeviceTypeYAxis = 1,
        CuttingDeviceTypeXYAxis = 2,
    };

    enum CuttingDeviceState : int32_t {
        CuttingDeviceStateUnknownByTLH = -1,
        CuttingDeviceStateNotInitialized = 0,
        CuttingDeviceStateOk = 1,
        CuttingDeviceStateError = 2,
    };

    // Named like the cutting-device states.
    enum CutterModuleState : int32_t {
        CutterModuleStateUnknownByTLH = -1,
        CutterModuleStateNotInitialized = 0,
        CutterModuleStateOk = 1,
        CutterModuleStateError = 2,
    };

    enum CuttingDeviceUserReportedStatusValues : int32_t {
        CuttingDeviceUserReportedUnknownByTLH = 0,
        CuttingDeviceUserReportedReady = 1,
        CuttingDeviceUserReportedCheckPending = 2,
        CuttingDeviceUserReportedDisabled = 3,
        CuttingDeviceUserReportedHardwareError = 4,
        CuttingDeviceUserReportedAnyModuleNotPresent = 5,
        CuttingDeviceUserReportedCalibrationPending = 6,
        CuttingDeviceUserReportedNotInitialized = 7,
    };

    enum CutterModuleUserReportedStatusValues : int32_t {
        CutterModuleUserReportedUnknownByTLH = 0,
        CutterModuleUserReportedReady = 1,
        CutterModuleUserReportedHardwareError = 2,
        CutterModuleUserReportedNotPresent = 3,
    };

    class IDrawer;
    class IDrawerSnapshot;
    class IInputDevice;
    class IInputDeviceSnapshot;
    class IOutputDevice;
    class IOutputDeviceSnapshot;
    class ICuttingDevice;
    class ICuttingDeviceSnapshot;

    // The one subscriber interface of all media-system elements; each element
    // calls only the callback of its own kind. The callee gives the snapshot's
    // reference back with the element's deleteSnapshot.
    class IStatusSubscriber {
    public:
        virtual ~IStatusSubscriber() = default;
        virtual void onDrawerStatusChange(IDrawerSnapshot* snapshot) = 0;
        virtual void onInputStatusChange(IInputDeviceSnapshot* snapshot) = 0;
        virtual void onOutputStatusChange(IOutputDeviceSnapshot* snapshot) = 0;
        virtual void onCuttingDeviceStatusChange(ICuttingDeviceSnapshot* snapshot) = 0;
    };

    // The medium loaded in an input device.
    class IMediaSupplySnapshot {
    public:
        virtual std::string getMedium() = 0;
        virtual Length getThickness() = 0;
        virtual Length getWidth() = 0;
        virtual Length getLength() = 0;
        virtual int32_t getPages() = 0;
        virtual ~IMediaSupplySnapshot() = default;
    };

    class IInputDeviceSnapshot {
    public:
        virtual OptionalEnum<InputDeviceUserReportedStatus> getReportedStatus() = 0;
        virtual std::vector<std::string> getCompatibleOutputDevicesId() = 0;
        // One more reference on the current media supply; give it back with
        // deleteMediaSupplySnapshot.
        virtual IMediaSupplySnapshot* getMediaSupplySnapshot() = 0;
        virtual bool deleteMediaSupplySnapshot(IMediaSupplySnapshot* mediaSupply) = 0;
        // An input device has no dynamic properties: the map is emptied.
        virtual void getDynamicProperties(PropertyMap& properties) = 0;
        virtual std::vector<OptionalEnum<IMediaSystemTypes::OutputDeviceType>> getSupportedOutput() = 0;
        // The map is neither read nor written.
        virtual InputDeviceStatusSet getStatus(PropertyMap& unused) = 0;
        virtual IInputDevice* getInputDevice() = 0;
        virtual ~IInputDeviceSnapshot() = default;
    };

    class IInputDevice {
    public:
        virtual ~IInputDevice() = default;
        virtual bool subscribe(IStatusSubscriber* subscriber, const Distance& unit) = 0;
        virtual IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) = 0;
        virtual IInputDeviceSnapshot* getSnapshot() = 0;
        virtual bool deleteSnapshot(IInputDeviceSnapshot* snapshot) = 0;
        virtual std::string getIdForPrn() = 0;
        virtual OptionalEnum<IMediaSystemTypes::InputId> getIdForUI() = 0;
        virtual OptionalEnum<IMediaSystemTypes::InputType> getType() = 0;
        virtual OptionalEnum<IMediaSystemTypes::InstallationType> getInstallationType() = 0;
        virtual bool isRoll() = 0;
        virtual bool isSwitchable() = 0;
        // The paper width limits, maximum first.
        virtual bool getPaperLimits(Length& maxWidth, Length& minWidth) = 0;
        virtual bool getPaperMargins(Length& top, Length& left, Length& bottom, Length& right) = 0;
        virtual IDrawer* getDrawer() = 0;
    };

    class IDrawerSnapshot {
    public:
        virtual DrawerStatusSet getStatus() = 0;
        virtual IDrawer* getDrawer() = 0;
        virtual ~IDrawerSnapshot() = default;
    };

    class IDrawer {
    public:
        virtual ~IDrawer() = default;
        virtual bool subscribe(IStatusSubscriber* subscriber, const Distance& unit) = 0;
        virtual IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) = 0;
        virtual uint32_t getId() = 0;
        virtual uint32_t getPosition() = 0;
        virtual std::string getName() = 0;
        virtual IDrawerSnapshot* getSnapshot() = 0;
        virtual bool deleteSnapshot(IDrawerSnapshot* snapshot) = 0;
        virtual std::vector<IInputDevice*> getInputDevices() = 0;
    };

    class ICutterModule;

    class ICutterModuleSnapshot {
    public:
        virtual ~ICutterModuleSnapshot() = default;
        virtual OptionalEnum<CutterModuleIdentifier> getId() = 0;
        virtual OptionalEnum<CutterModuleState> getState() = 0;
        virtual CutterModuleStatusSet getStatus() = 0;
        virtual OptionalEnum<CutterModuleUserReportedStatusValues> getUserReportedStatus() = 0;
        virtual OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus> getSeverity() = 0;
        virtual ICutterModule* getCutterModule() = 0;
    };

    class ICutterModule {
    public:
        virtual OptionalEnum<CutterModuleIdentifier> getId() = 0;
        virtual ICutterModuleSnapshot* getSnapshot() = 0;
        virtual bool deleteSnapshot(ICutterModuleSnapshot* snapshot) = 0;
        virtual ICuttingDevice* getCuttingDevice() = 0;
        virtual ~ICutterModule() = default;
    };

    class ICuttingDeviceSnapshot {
    public:
        virtual ~ICuttingDeviceSnapshot() = default;
        virtual OptionalEnum<CuttingDeviceIdentifier> getId() = 0;
        virtual OptionalEnum<CuttingDeviceState> getState() = 0;
        virtual CuttingDeviceStatusSet getStatus() = 0;
        virtual OptionalEnum<CuttingDeviceUserReportedStatusValues> getUserReportedStatus() = 0;
        virtual OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus> getSeverity() = 0;
        virtual std::vector<CuttingDeviceError> getErrors() = 0;
        // The current snapshots of the device's cutter modules; no reference
        // is added (the modules live as long as their device).
        virtual std::vector<ICutterModuleSnapshot*> getCutterModuleSnapshots() = 0;
        virtual ICuttingDevice* getCuttingDevice() = 0;
    };

    class ICuttingDevice {
    public:
        virtual std::string getName() = 0;
        virtual OptionalEnum<CuttingDeviceIdentifier> getId() = 0;
        virtual OptionalEnum<CuttingDeviceType> getType() = 0;
        virtual CuttingDevicePhysicalLimits getPhysicalLimits() = 0;
        virtual bool deleteSnapshot(ICuttingDeviceSnapshot* snapshot) = 0;
        virtual bool subscribe(IStatusSubscriber* subscriber, const Distance& unit) = 0;
        virtual bool subscribe(IStatusSubscriber* subscriber) = 0;
        virtual IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) = 0;
        virtual ICuttingDeviceSnapshot* getSnapshot() = 0;
        virtual std::vector<ICutterModule*> getCutterModules() = 0;
        virtual bool getFlag1() = 0;
        virtual bool getFlag2() = 0;
        virtual ~ICuttingDevice() = default;
    };

    class IOutbin;

    class IOutbinSnapshot {
    public:
        virtual void getDynamicProperties(PropertyMap& properties) = 0;
        // The map is neither read nor written.
        virtual OutbinStatusSet getStatus(PropertyMap& unused) = 0;
        virtual IOutbin* getOutbin() = 0;
        virtual ~IOutbinSnapshot() = default;
    };

    class IOutbin {
    public:
        class IWorkingParameters {
        public:
            // Maximum first; the result says whether the printer reported them.
            virtual bool getPaperWidthLimits(Length& max, Length& min) = 0;
            virtual bool getPaperLengthLimits(Length& max, Length& min) = 0;
            virtual bool getCollectsFacingUp() = 0;
            virtual bool getSupportsManualMode() = 0;
            virtual int32_t getCapacityInSheets() = 0;
            virtual OptionalEnum<IMediaSystemTypes::InstallationType> getInstallationType() = 0;
            // Media identifiers joined with ",".
            virtual std::string getRestrictedCompatibleMedia() = 0;
            virtual ~IWorkingParameters() = default;
        };

        virtual ~IOutbin() = default;
        virtual IOutbinSnapshot* getSnapshot() = 0;
        virtual bool deleteSnapshot(IOutbinSnapshot* snapshot) = 0;
        virtual std::string getIdForPrn() = 0;
        virtual OptionalEnum<IMediaSystemTypes::OutbinId> getIdForUI() = 0;
        virtual void getStaticProperties(PropertyMap& properties) = 0;
        virtual IWorkingParameters* getWorkingParameters() = 0;
    };

    class IOutputDeviceSnapshot {
    public:
        // One reference is added to each outbin snapshot; give each back with
        // its outbin's deleteSnapshot.
        virtual void getOutbinSnapshots(std::vector<IOutbinSnapshot*>& snapshots) = 0;
        virtual void getDynamicProperties(PropertyMap& properties) = 0;
        // The map is neither read nor written.
        virtual OutputDeviceStatusSet getStatus(PropertyMap& unused) = 0;
        virtual OptionalEnum<OutputDeviceUserReportedStatus> getUserReportedStatus() = 0;
        virtual OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>
        getSeverityUserReportedStatus() = 0;
        virtual IOutputDevice* getOutputDevice() = 0;
        // A folder's remaining tabs; -1 while unknown.
        virtual int32_t getRemainingTabs() = 0;
        virtual ~IOutputDeviceSnapshot() = default;
    };

    class IOutputDevice {
    public:
        class IIdentification {
        public:
            virtual std::string getManufacturer() = 0;
            virtual std::string getModel() = 0;
            virtual std::string getVendor() = 0;
            virtual std::string getPartNumber() = 0;
            virtual std::string getSerialNumber() = 0;
            virtual std::string getFWVersion() = 0;
            virtual void getSupportedLocales(std::vector<OptionalEnum<ITolvane::Language>>& locales) = 0;
            // Kept for the interface's layout; always 0.
            virtual int32_t getReservedValue() = 0;
            virtual OptionalEnum<IMediaSystemTypes::InstallationType> getInstallationType() = 0;
            virtual ~IIdentification() = default;
        };

        virtual ~IOutputDevice() = default;
        virtual bool subscribe(IStatusSubscriber* subscriber, const Distance& unit) = 0;
        virtual IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) = 0;
        // The outbins in ascending id order.
        virtual void getOutbins(std::vector<IOutbin*>& outbins) = 0;
        virtual IOutputDeviceSnapshot* getSnapshot() = 0;
        virtual bool deleteSnapshot(IOutputDeviceSnapshot* snapshot) = 0;
        virtual std::string getIdForPrn() = 0;
        virtual OptionalEnum<IMediaSystemTypes::OutputId> getIdForUI() = 0;
        virtual OptionalEnum<IMediaSystemTypes::OutputDeviceType> getType() = 0;
        virtual IIdentification* getIdentification() = 0;
    };

    // Every output device is one; the folder properties mean something only
    // for a folder.
    class IFolderDevice : public IOutputDevice {
    public:
        virtual void getFolderProperties(FolderProperties& properties) = 0;
    };

    // A named entry of the media system's records; the model keeps none.
    struct MediaSystemRecord {
        std::string name;
        std::string text;
        int32_t data = 0;
    };

    virtual ~IMediaSystemStatus() = default;
    // Each replaces the caller's list with the printer's elements of one
    // kind in ascending key order; no reference is added.
    virtual void getInputDevices(std::vector<IInputDevice*>& devices) = 0;
    virtual void getOutputDevices(std::vector<IOutputDevice*>& devices) = 0;
    virtual void getDrawers(std::vector<IDrawer*>& drawers) = 0;
    virtual void getCuttingDevices(std::vector<ICuttingDevice*>& devices) = 0;
    // Logged under the input-device category as it is read.
    virtual OptionalEnum<MediaSystemStatus> getMediaSystemStatus() = 0;
    // The model keeps no records or texts: both lists are emptied.
    virtual void getMediaSystemRecords(std::vector<MediaSystemRecord>& records) = 0;
    virtual void getMediaSystemTexts(std::vector<std::string>& texts) = 0;
    // Logged under the input-device category as it is read.
    virtual bool isCutterEnabled() = 0;
};

template <>
struct OptionalEnumRange<IMediaSystemStatus::CuttingDeviceIdentifier> {
    static constexpr int32_t low = -1, high = 1;
};
template <>
struct OptionalEnumRange<IMediaSystemStatus::CuttingDeviceType> {
    static constexpr int32_t low = -1, high = 2;
};
template <>
struct OptionalEnumRange<IMediaSystemStatus::CuttingDeviceState> {
    static constexpr int32_t low = -1, high = 2;
};
template <>
struct OptionalEnumRange<IMediaSystemStatus::CutterModuleState> {
    static constexpr int32_t low = -1, high = 2;
};
template <>
struct OptionalEnumRange<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues> {
    static constexpr int32_t low = 0, high = 7;
};
template <>
struct OptionalEnumRange<IMediaSystemStatus::CutterModuleUserReportedStatusValues> {
    static constexpr int32_t low = 0, high = 3;
};

#endif
