// The media system of a connected printer: input devices (rolls, sheet
// feeds, trays) with the loaded medium, the drawers that hold them, cutting
// devices with their cutter modules, and output devices with their outbins
// and, for a folder, its folder properties.
//
//   struct InputWatcher : IMediaSystemStatusVrel::IStatusSubscriber {
//       void onInputStatusChange(IMediaSystemStatusVrel::IInputDeviceSnapshot*) override {}
//       void onDrawerStatusChange(IMediaSystemStatusVrel::IDrawerSnapshot*) override {}
//       void onOutputStatusChange(IMediaSystemStatusVrel::IOutputDeviceSnapshot*) override {}
//       void onCuttingDeviceStatusChange(IMediaSystemStatusVrel::ICuttingDeviceSnapshot*) override {}
//   } mySubscriber;
//   std::vector<IMediaSystemStatusVrel::IInputDevice*> devices;
//   handle.mediaSystem->getInputDevices(devices);
//   for (auto* device : devices) device->subscribe(&mySubscriber);   // onInputStatusChange only
//   // ... later, before mySubscriber goes:
//   for (auto* device : devices) device->unsubscribe(&mySubscriber);
//
// Numbers: enumerations are plain integers whose meaning each getter names;
// -1 stands for a value the library does not know. Lengths are microns.
// subscribe is false for a null subscriber; unsubscribe says whether the
// subscriber had an entry. Snapshots: getSnapshot hands out the element's
// one snapshot object with a reference for the caller; give it back with the
// element's deleteSnapshot.
// A snapshot passed to a subscriber is valid during the callback only.
// Ownership: elements belong to the library and live until the printer's
// last disconnect; outbins from getOutbins and their snapshots belong to the
// caller until given back.
// Threads: any client thread; subscribers are called on the printer's
// polling thread and must not block it. A C++ interface: clients build with
// the same compiler and standard library as the library.
//
// Freeing a subscriber: once unsubscribe has returned on a thread that is
// not inside a callback of the library, no callback reaches that subscriber
// again (unsubscribe waits for a call to it under way on another thread), and
// the client may free it. Inside a callback unsubscribe does not wait, so a
// call under way on another thread may still reach the subscriber; an
// unsubscribe of it made later off every callback waits for that call too.
#ifndef ZVTLHOST_IMEDIASYSTEMSTATUSVREL_H
#define ZVTLHOST_IMEDIASYSTEMSTATUSVREL_H

#include <cstdint>
#include <string>
#include <vector>

#include "zvtlhost/CuttingDeviceErrorVrel.h"
#include "zvtlhost/CuttingDevicePhysicalLimitsVrel.h"
#include "zvtlhost/FolderPropertiesVrel.h"
#include "zvtlhost/PropertyMapVrel.h"

class IMediaSystemStatusVrel {
public:
    // -1 unknown, 0 informative, 1 warning, 2 error.
    using TLH_SeverityUserReportedStatus = int32_t;

    class IDrawerSnapshot;
    class IInputDeviceSnapshot;
    class IOutputDeviceSnapshot;
    class ICuttingDeviceSnapshot;

    // One subscriber interface for the four element kinds; each element calls
    // only the callback of its own kind.
    class IStatusSubscriber {
    public:
        virtual ~IStatusSubscriber() = default;
        virtual void onDrawerStatusChange(IDrawerSnapshot* snapshot) = 0;
        virtual void onInputStatusChange(IInputDeviceSnapshot* snapshot) = 0;
        virtual void onOutputStatusChange(IOutputDeviceSnapshot* snapshot) = 0;
        virtual void onCuttingDeviceStatusChange(ICuttingDeviceSnapshot* snapshot) = 0;
    };

    // The medium loaded in an input device; lengths in microns.
    class IMediaSupplySnapshot {
    public:
        virtual std::string getMedium() = 0;
        virtual double getWidth() = 0;
        virtual double getThickness() = 0;
        // The remaining length.
        virtual double getLength() = 0;
        virtual int32_t getPages() = 0;
        virtual ~IMediaSupplySnapshot() = default;
    };

    class IDrawer;
    class IInputDevice;

    class IInputDeviceSnapshot {
    public:
        // The same object on every call, with one reference for the caller:
        // give it back with deleteMediaSupplySnapshot.
        virtual IMediaSupplySnapshot* getMediaSupplySnapshot() = 0;
        // 0 unknown, then the printer's reported states in the library's order.
        virtual int32_t getReportedStatus() = 0;
        virtual bool deleteMediaSupplySnapshot(IMediaSupplySnapshot* mediaSupply) = 0;
        virtual void clearDynamicProperties(PropertyMapVrel& properties) = 0;
        virtual void getDynamicProperties(PropertyMapVrel& properties) = 0;
        // Appends the supported output-device types (numbered as
        // IOutputDevice::getType); the list is not emptied first.
        virtual void getSupportedOutputs(std::vector<int32_t>& outputs) = 0;
        // The status bits; the map is neither read nor written.
        virtual uint32_t getStatus(PropertyMapVrel& unused) = 0;
        virtual IInputDevice* getInputDevice() = 0;
        virtual ~IInputDeviceSnapshot() = default;
    };

    class IInputDevice {
    public:
        virtual ~IInputDevice() = default;
        virtual bool subscribe(IStatusSubscriber* subscriber) = 0;
        virtual bool unsubscribe(IStatusSubscriber* subscriber) = 0;
        virtual IInputDeviceSnapshot* getSnapshot() = 0;
        virtual bool deleteSnapshot(IInputDeviceSnapshot* snapshot) = 0;
        virtual std::string getIdForPrn() = 0;
        // -1 unknown, 0 default, 1 roll, 2 to 7 rolls 1 to 6, 8 manual sheet,
        // 9 tray 1, 10 tray 2, 11 rigid.
        virtual int32_t getIdForUI() = 0;
        // -1 unknown, 0 roll, 1 sheet, 2 manual, 3 rigid table, 4 multi-sheet tray.
        virtual int32_t getType() = 0;
        // -1 unknown, 0 built in, 1 user installable, 2 service installable.
        virtual int32_t getInstallationType() = 0;
        virtual bool isRoll() = 0;
        virtual bool isSwitchable() = 0;
        // Maximum width first; always true.
        virtual bool getPaperLimits(double& maxWidth, double& minWidth) = 0;
        virtual bool getPaperMargins(double& top, double& left, double& bottom, double& right) = 0;
        // The drawer holding the device, or null.
        virtual IDrawer* getDrawer() = 0;
    };

    class IDrawerSnapshot {
    public:
        // Bits 0 to 6: unknown, installed, error, open, jam door open, busy, detected.
        virtual uint32_t getStatus() = 0;
        virtual IDrawer* getDrawer() = 0;
        virtual ~IDrawerSnapshot() = default;
    };

    class IDrawer {
    public:
        virtual ~IDrawer() = default;
        virtual bool subscribe(IStatusSubscriber* subscriber) = 0;
        virtual bool unsubscribe(IStatusSubscriber* subscriber) = 0;
        virtual int32_t getId() = 0;
        virtual int32_t getPosition() = 0;
        virtual std::string getName() = 0;
        virtual IDrawerSnapshot* getSnapshot() = 0;
        virtual bool deleteSnapshot(IDrawerSnapshot* snapshot) = 0;
        // The drawer's own input-device objects (distinct from those of
        // getInputDevices of the media system), built once on the first call
        // that finds devices; a copy of the list.
        virtual void getInputDevices(std::vector<IInputDevice*>& devices) = 0;
    };

    class ICutterModule;

    class ICutterModuleSnapshot {
    public:
        virtual ~ICutterModuleSnapshot() = default;
        // -1 unknown, 0 module 0, 1 module 1.
        virtual int32_t getParentDevice() = 0;
        // -1 unknown, 0 not initialised, 1 ok, 2 error.
        virtual int32_t getState() = 0;
        // Bits 0 to 2: unknown, hardware error, module not present.
        virtual uint32_t getStatus() = 0;
        // -1 unknown, 0 ready, 1 hardware error, 2 not present.
        virtual int32_t getUserReportedStatus() = 0;
        virtual TLH_SeverityUserReportedStatus getSeverity() = 0;
        virtual ICutterModule* getCutterModule() = 0;
    };

    class ICutterModule {
    public:
        virtual int32_t getId() = 0;
        virtual ICutterModuleSnapshot* getSnapshot() = 0;
        virtual bool deleteSnapshot(ICutterModuleSnapshot* snapshot) = 0;
        virtual ~ICutterModule() = default;
    };

    class ICuttingDevice;

    class ICuttingDeviceSnapshot {
    public:
        virtual ~ICuttingDeviceSnapshot() = default;
        // -1 unknown, 0 horizontal cutter 0, 1 vertical cutter 0.
        virtual int32_t getCuttingDevParent() = 0;
        // -1 unknown, 0 not initialised, 1 ok, 2 error.
        virtual int32_t getState() = 0;
        // Bits 0 to 5: unknown, hardware error, a module not present,
        // calibration pending, check pending, disabled.
        virtual uint32_t getStatus() = 0;
        // -1 unknown, 0 ready, 1 check pending, 2 disabled, 3 hardware error,
        // 4 a module not present, 5 calibration pending, 6 not initialised.
        virtual int32_t getUserReportedStatus() = 0;
        virtual TLH_SeverityUserReportedStatus getSeverity() = 0;
        // Appends the device's errors; the list is not emptied first.
        virtual void getErrors(std::vector<CuttingDeviceErrorVrel>& errors) = 0;
        // Always empty: reach the modules' snapshots through
        // ICuttingDevice::getCutterModules and each module's getSnapshot.
        virtual void getCutterModuleSnapshots(std::vector<ICutterModuleSnapshot*>& snapshots) = 0;
        virtual ICuttingDevice* getCuttingDevice() = 0;
    };

    class ICuttingDevice {
    public:
        virtual std::string getName() = 0;
        // -1 unknown, 0 horizontal cutter 0, 1 vertical cutter 0.
        virtual int32_t getId() = 0;
        // -1 unknown, 0 x axis, 1 y axis, 2 both axes.
        virtual int32_t getType() = 0;
        virtual void getPhysicalLimits(CuttingDevicePhysicalLimitsVrel& limits) = 0;
        virtual bool deleteSnapshot(ICuttingDeviceSnapshot* snapshot) = 0;
        virtual bool subscribe(IStatusSubscriber* subscriber) = 0;
        virtual bool unsubscribe(IStatusSubscriber* subscriber) = 0;
        virtual ICuttingDeviceSnapshot* getSnapshot() = 0;
        // The modules known when the device was first listed.
        virtual void getCutterModules(std::vector<ICutterModule*>& modules) = 0;
        virtual bool queryFlag1() = 0;
        virtual bool queryFlag2() = 0;
        virtual ~ICuttingDevice() = default;
    };

    class IOutbin;

    class IOutbinSnapshot {
    public:
        virtual void getDynamicProperties(PropertyMapVrel& properties) = 0;
        // Bits 0 to 10: unknown, ready, empty, full, almost full, jammed,
        // attended, error, pickup required, installed, disabled. The map is
        // emptied.
        virtual uint32_t getStatus(PropertyMapVrel& details) = 0;
        virtual IOutbin* getOutbin() = 0;
        virtual ~IOutbinSnapshot() = default;
    };

    class IOutbin {
    public:
        // Limits in microns, maximum first; the result says whether the
        // printer reported them.
        class IWorkingParameters {
        public:
            virtual bool getPaperWidthLimits(double& max, double& min) = 0;
            virtual bool getPaperLengthLimits(double& max, double& min) = 0;
            virtual bool getCollectsFacingUp() = 0;
            virtual bool getSupportsManualMode() = 0;
            virtual int32_t getCapacityInSheets() = 0;
            // Numbered as IInputDevice::getInstallationType.
            virtual int32_t getInstallationType() = 0;
            // The restricted compatible media, joined with ",".
            virtual std::string getWorkingParametersText() = 0;
            virtual ~IWorkingParameters() = default;
        };

        virtual ~IOutbin() = default;
        // A new snapshot per call; give each back with deleteSnapshot.
        virtual IOutbinSnapshot* getSnapshot() = 0;
        // Always false.
        virtual bool deleteSnapshot(IOutbinSnapshot* snapshot) = 0;
        virtual std::string getIdForPrn() = 0;
        // -1 no value, 0 default, 1 to 3 bins 1 to 3, 4 no-fold tray,
        // 5 cross-fold tray, 6 fan-fold tray, 7 pass-through tray.
        virtual int32_t getIdForUI() = 0;
        virtual void getStaticProperties(PropertyMapVrel& properties) = 0;
        virtual IWorkingParameters* getWorkingParameters() = 0;
    };

    class IOutputDevice;

    class IOutputDeviceSnapshot {
    public:
        virtual TLH_SeverityUserReportedStatus getSeverity() = 0;
        // Replaces the list with the snapshots of the device's outbins; give
        // them back together with deleteOutbinSnapshots.
        virtual void getOutbinSnapshots(std::vector<IOutbinSnapshot*>& snapshots) = 0;
        // The pointers in the list are invalid afterwards.
        virtual void deleteOutbinSnapshots(std::vector<IOutbinSnapshot*>& snapshots) = 0;
        virtual void getDynamicProperties(PropertyMapVrel& properties) = 0;
        // Bits 0 to 30 of the device status; the map is emptied.
        virtual uint32_t getStatus(PropertyMapVrel& details) = 0;
        // 0 unknown, then the printer's reported states in the library's order.
        virtual int32_t getUserReportedStatus() = 0;
        virtual IOutputDevice* getOutputDevice() = 0;
        // A folder's remaining tabs; -1 while unknown.
        virtual int32_t getIntegerAttribute() = 0;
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
            virtual std::string getFwVersion() = 0;
            // Appends the locales: -1 unknown, 1 en_US, 2 es_ES, 3 ca_ES, 4 zh_TW,
            // 5 ja_JP, 6 de_DE, 7 fr_FR, 8 it_IT, 9 ko_KR, 10 pt_PT, 11 ru_RU,
            // 12 zh_CH, 13 pl_PL, 14 pt_BR, 15 nl_NL, 16 sv_SE.
            virtual void getLanguages(std::vector<int32_t>& languages) = 0;
            // Always 0.
            virtual int32_t getIntegerAttribute() = 0;
            virtual int32_t getInstallationType() = 0;
            virtual ~IIdentification() = default;
        };

        virtual ~IOutputDevice() = default;
        virtual bool subscribe(IStatusSubscriber* subscriber) = 0;
        virtual bool unsubscribe(IStatusSubscriber* subscriber) = 0;
        // Replaces the list with new outbin objects, the caller's until
        // deleteOutbins.
        virtual void getOutbins(std::vector<IOutbin*>& outbins) = 0;
        virtual void deleteOutbins(std::vector<IOutbin*>& outbins) = 0;
        virtual IOutputDeviceSnapshot* getSnapshot() = 0;
        virtual bool deleteSnapshot(IOutputDeviceSnapshot* snapshot) = 0;
        virtual std::string getIdForPrn() = 0;
        // -1 unknown, 0 default, 1 stacker, 2 stacker accessory, 3 stacker 3,
        // 4 stacker 4, 5 basket, 6 take-up reel, 7 to 10 folders 1 to 4,
        // 11 generic accessory.
        virtual int32_t getIdForUI() = 0;
        // -1 unknown, 0 bin, 1 stacker, 2 take-up reel, 3 folder, 4 generic accessory.
        virtual int32_t getType() = 0;
        virtual IIdentification* getIdentification() = 0;
    };

    // Every output device is one; only a folder (type 3) fills the record,
    // any other leaves it as it was.
    class IFolderDevice : public IOutputDevice {
    public:
        virtual void getFolderProperties(FolderPropertiesVrel& properties) = 0;
    };

    virtual ~IMediaSystemStatusVrel() = default;
    // Each replaces the list with the printer's elements of one kind, built
    // once, at the end of the first poll that reads the printer's media
    // system (empty until then); devices the printer lists later are not
    // added.
    virtual void getInputDevices(std::vector<IInputDevice*>& devices) = 0;
    virtual void getOutputDevices(std::vector<IOutputDevice*>& devices) = 0;
    virtual void getDrawers(std::vector<IDrawer*>& drawers) = 0;
    virtual void getCuttingDevices(std::vector<ICuttingDevice*>& devices) = 0;
    // Always 0.
    virtual int32_t getMediaSystemStatus() = 0;
    // Always empties the list.
    virtual void getMediaSystemTexts(std::vector<std::string>& texts) = 0;
    // Always true.
    virtual bool isCutterEnabled() = 0;
};

#endif
