// A back-end's write slots for tests: records the name of every slot the
// printer calls, in order, and keeps what each slot was given. Base is the
// interface the fake implements (IPrinterUpdater or one derived from it).
#ifndef ZVTL_TESTS_SUPPORT_RECORDINGPRINTERUPDATER_H
#define ZVTL_TESTS_SUPPORT_RECORDINGPRINTERUPDATER_H

#include <mutex>
#include <string>
#include <vector>

#include "printer/root/IPrinterUpdater.h"

// Stands in for a back-end and lets a test see which model parts the printer handed over, and in
// what order. Every slot override passes a short name, its own public pointer field and the
// argument to keep, which stores the pointer, appends the name to the journal under the lock and
// then calls onSlot. A test drains the names with takeCalls and writes to the model through the
// stored pointers. The pointers are only borrowed: nothing here deletes them.
template <class Base = Tolvane::IPrinterUpdater>
class RecordingPrinterUpdater : public Base {
public:
    using PrintheadWiperList = Tolvane::IPrinterUpdater::PrintheadWiperList;
    using AirflowsKitList = Tolvane::IPrinterUpdater::AirflowsKitList;
    using WasteCollectorList = Tolvane::IPrinterUpdater::WasteCollectorList;
    using LiquidTankList = Tolvane::IPrinterUpdater::LiquidTankList;
    using FilterList = Tolvane::IPrinterUpdater::FilterList;
    using CartridgeList = Tolvane::IPrinterUpdater::CartridgeList;
    using PreventiveKitList = Tolvane::IPrinterUpdater::PreventiveKitList;
    using CondensateCollectorList = Tolvane::IPrinterUpdater::CondensateCollectorList;

    // The journal name is a literal of its own, not the field's name: this slot logs "output" but
    // fills outputDevices. Tests compare against the literal, so changing one changes what they
    // must expect.
    void setOutputDeviceSetter(Tolvane::IOutputDeviceSetter* setter) override {
        keep("output", outputDevices, setter);
    }
    void setInputDeviceSetter(Tolvane::IInputDeviceSetter* setter) override {
        keep("input", inputDevices, setter);
    }
    void setCuttingDeviceSetter(Tolvane::ICuttingDeviceSetter* setter) override {
        keep("cutting", cuttingDevices, setter);
    }
    void setIdentificationSetter(Tolvane::IIdentificationSetter* setter) override {
        keep("identification", identification, setter);
    }
    void setPaperListSetter(Tolvane::IPaperListSetter* setter) override {
        keep("paperList", paperList, setter);
    }
    void setSlotGroupSetter(Tolvane::ISlotGroupSetter* setter) override {
        keep("slotGroup", slotGroups, setter);
    }
    void setSlotSetter(Tolvane::ISlotSetter* setter) override { keep("slot", slots, setter); }
    // Logged as "slotPH" but kept in printheadSlots, apart from the "slot" entry and the slots
    // field of the setter above.
    void setSlotPHSetter(Tolvane::ISlotPHSetter* setter) override { keep("slotPH", printheadSlots, setter); }
    void setDeviceStatusSetter(Tolvane::IDeviceStatusSetter* setter) override {
        keep("deviceStatus", deviceStatus, setter);
    }
    void setMediaSystemSetter(Tolvane::IMediaSystemSetter* setter) override {
        keep("mediaSystem", mediaSystem, setter);
    }
    void setAlertsSetter(Tolvane::IAlertsSetter* setter) override { keep("alerts", alerts, setter); }
    void setPrinterSettingsSetter(Tolvane::IPrinterSettingsSetter* setter) override {
        keep("printerSettings", printerSettings, setter);
    }
    void setPrintheadWipers(PrintheadWiperList* list) override {
        keep("printheadWipers", printheadWipers, list);
    }
    void setAirflowsKits(AirflowsKitList* list) override { keep("airflowsKits", airflowsKits, list); }
    void setWasteCollectors(WasteCollectorList* list) override {
        keep("wasteCollectors", wasteCollectors, list);
    }
    void setLiquidTanks(LiquidTankList* list) override { keep("liquidTanks", liquidTanks, list); }
    void setFilters(FilterList* list) override { keep("filters", filters, list); }
    void setCartridges(CartridgeList* list) override { keep("cartridges", cartridges, list); }
    void setPreventiveKits(PreventiveKitList* list) override { keep("preventiveKits", preventiveKits, list); }
    void setCondensateCollectors(CondensateCollectorList* list) override {
        keep("condensateCollectors", condensateCollectors, list);
    }

    // Returns the names since the last take and leaves the journal empty, so a test can check one
    // phase at a time. The pointer fields keep their values. After setFilters and setAlertsSetter
    // the first take gives {"filters", "alerts"}, and a second one straight after gives {}.
    std::vector<std::string> takeCalls() {
        std::lock_guard<std::mutex> guard(mutex_);
        std::vector<std::string> out;
        out.swap(calls_);
        return out;
    }

    // Written by the thread that hands the model over, read by the thread
    // that writes the model afterwards; the hand-over orders the two.
    Tolvane::IOutputDeviceSetter* outputDevices = nullptr;
    // Null means either that the slot was never called or that it was given null; only the journal
    // tells the two apart.
    Tolvane::IInputDeviceSetter* inputDevices = nullptr;
    Tolvane::ICuttingDeviceSetter* cuttingDevices = nullptr;
    Tolvane::IIdentificationSetter* identification = nullptr;
    Tolvane::IPaperListSetter* paperList = nullptr;
    Tolvane::ISlotGroupSetter* slotGroups = nullptr;
    Tolvane::ISlotSetter* slots = nullptr;
    Tolvane::ISlotPHSetter* printheadSlots = nullptr;
    Tolvane::IDeviceStatusSetter* deviceStatus = nullptr;
    Tolvane::IMediaSystemSetter* mediaSystem = nullptr;
    Tolvane::IAlertsSetter* alerts = nullptr;
    Tolvane::IPrinterSettingsSetter* printerSettings = nullptr;
    PrintheadWiperList* printheadWipers = nullptr;
    AirflowsKitList* airflowsKits = nullptr;
    WasteCollectorList* wasteCollectors = nullptr;
    LiquidTankList* liquidTanks = nullptr;
    FilterList* filters = nullptr;
    CartridgeList* cartridges = nullptr;
    PreventiveKitList* preventiveKits = nullptr;
    CondensateCollectorList* condensateCollectors = nullptr;

protected:
    // Called after each slot has stored its pointer.
    virtual void onSlot(const std::string& /*name*/) {}

private:
    // T is deduced from both the field and the value, so pairing a slot with a field of another
    // type does not compile.
    template <class T>
    void keep(const char* name, T*& field, T* value) {
        // A repeated call overwrites the pointer but adds another name: setSlotSetter(a) then
        // setSlotSetter(b) leaves slots at b and the journal at {"slot", "slot"}.
        field = value;
        {
            // The inner block ends the lock before onSlot runs, so an override may call takeCalls;
            // with the mutex still held, that would lock it twice on one thread.
            std::lock_guard<std::mutex> guard(mutex_);
            calls_.push_back(name);
        }
        onSlot(name);
    }

    // Guards calls_ only, not the pointer fields.
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

// The recording updater as a plain object.
class RecordingUpdater final : public RecordingPrinterUpdater<> {};

#endif
