// Cost of one poll that changes nothing, from the updater thread's update
// call to its return: the chosen back-end finds every element of a filled
// model through the setters it was handed, compares the reading with each
// current snapshot and writes, logs and announces nothing, while subscribers
// are attached. The baseline the real back-ends are compared with.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "printer/core/CoreLog.h"
#include "printer/ink/SlotImpl.h"
#include "printer/maintenance/LiquidTankImpl.h"
#include "printer/maintenance/MaintenanceLog.h"
#include "printer/root/Printer.h"
#include "printer/status/IDeviceStatusSetter.h"
#include "updaterThread/IRetrievalBackEnd.h"
#include "updaterThread/TlwsRlxRetrievalManager.h"
#include "updaterThread/UpdaterThread.h"

namespace {

// Fills a model with eight input devices, eight slots and four tanks, subscribes one listener to
// the inputs, the slots and the device status, and times UpdaterThread::update(false).
// Constructing the Printer hands the back-end its setters and lists, so the model must exist
// before the tanks are filled or a poll is run. A poll then walks those objects, gives back each
// snapshot it takes, and adds differences to a running count that ends up in the report. One
// direct update and one through the thread come before the loop, which keeps first-time work out
// of the timing.
const int kInputDevices = 8;
const int kSlots = 8;
const int kTanks = 4;

// The index makes the keys distinct, tank0 to tank3, so each pass of the fill loop names an
// element of its own.
std::string tankKey(int i) {
    return "tank" + std::to_string(i);
}

// A back-end whose printer always reports what the model already holds.
class UnchangedBackEnd final : public Tolvane::IRetrievalBackEnd {
public:
    void setOutputDeviceSetter(Tolvane::IOutputDeviceSetter*) override {}
    void setInputDeviceSetter(Tolvane::IInputDeviceSetter* setter) override { inputs_ = setter; }
    void setCuttingDeviceSetter(Tolvane::ICuttingDeviceSetter*) override {}
    void setIdentificationSetter(Tolvane::IIdentificationSetter*) override {}
    void setPaperListSetter(Tolvane::IPaperListSetter*) override {}
    void setSlotGroupSetter(Tolvane::ISlotGroupSetter*) override {}
    void setSlotSetter(Tolvane::ISlotSetter* setter) override { slots_ = setter; }
    void setSlotPHSetter(Tolvane::ISlotPHSetter*) override {}
    void setDeviceStatusSetter(Tolvane::IDeviceStatusSetter* setter) override { status_ = setter; }
    void setMediaSystemSetter(Tolvane::IMediaSystemSetter*) override {}
    void setAlertsSetter(Tolvane::IAlertsSetter*) override {}
    void setPrinterSettingsSetter(Tolvane::IPrinterSettingsSetter*) override {}
    void setPrintheadWipers(PrintheadWiperList*) override {}
    void setAirflowsKits(AirflowsKitList*) override {}
    void setWasteCollectors(WasteCollectorList*) override {}
    void setLiquidTanks(LiquidTankList* list) override { tanks_ = list; }
    void setFilters(FilterList*) override {}
    void setCartridges(CartridgeList*) override {}
    void setPreventiveKits(PreventiveKitList*) override {}
    void setCondensateCollectors(CondensateCollectorList*) override {}

    uint32_t getPollingTime() override { return 0; }
    void setPollingTime(uint32_t) override {}
    // Ignores its argument, so a forced poll and an ordinary one do the same work: 8 + 8 + 4 = 20
    // elements and one status call. The three setters and the tank list are used without a null
    // check and must be set first.
    bool update(bool) override {
        for (int i = 0; i < kInputDevices; ++i) {
            // The ids 0 to 7 are the ones the benchmark gave to addInputDevice. The result is used
            // unchecked, so both loops must keep the same bound.
            auto* device = inputs_->getInputDevice(OptionalEnum<IMediaSystemTypes::InputId>(true, i));
            auto* snapshot = device->getSnapshot();
            // Adds 1 for a status other than 0; a single such device would raise the count by 1 in
            // every poll.
            changed_ += snapshot->getReportedStatus().value != 0;
            device->deleteSnapshot(snapshot);
        }
        for (int i = 0; i < kSlots; ++i) {
            auto* slot = slots_->getSlot(static_cast<uint32_t>(i));
            auto* snapshot = slot->getSnapshot();
            changed_ += snapshot->getPresent();
            slot->deleteSnapshot(snapshot);
        }
        for (auto* tank : tanks_->copy()) {
            // The cast is unchecked. It holds because the benchmark fills this list through
            // updateMaintenanceElement with LiquidTankImpl as the element type.
            auto* element = static_cast<Tolvane::LiquidTankImpl*>(tank);
            // Held until updateSnapshot has returned, so the snapshot that was current before the
            // comparison stays referenced during it.
            auto* reference = element->getSnapshot();
            Tolvane::LiquidTankSnapshotImpl fresh(element);
            changed_ += element->updateSnapshot(fresh);
            element->deleteSnapshot(reference);
        }
        // The status the printer reports is the current one: nothing written.
        status_->setTopLevelStatus(OptionalEnum<PrinterStatus>(true, PrinterStatusAwake), false);
        return true;
    }
    bool isRunning() override { return true; }
    bool isLastUpdateComplete() override { return true; }
    bool start() override { return true; }
    void stop() override {}
    bool isConnected() override { return true; }

    Tolvane::PrinterGetters getGetters() override { return {}; }
    void setUpdaterThread(Tolvane::UpdaterThread*) override {}
    std::string getAddress() const override { return "10.0.0.5"; }
    uint32_t getHttpsPort() const override { return 443; }
    uint32_t getHttpPort() const override { return 8080; }

    int changed() const { return changed_; }
    // Null until setLiquidTanks has run. The benchmark adds its tanks to this same list, so they
    // are the ones update walks.
    LiquidTankList* tanks() const { return tanks_; }

private:
    Tolvane::IInputDeviceSetter* inputs_ = nullptr;
    Tolvane::ISlotSetter* slots_ = nullptr;
    Tolvane::IDeviceStatusSetter* status_ = nullptr;
    LiquidTankList* tanks_ = nullptr;
    // Summed over all updates and not reset between them.
    int changed_ = 0;
};

// Each callback gives its snapshot back through the object it belongs to and must not touch it
// afterwards. A callback that skipped this would keep its reference for good.
class Listener : public IMediaSystemStatus::IStatusSubscriber,
                 public IInkSystemStatus::ISlot::IStatusSubscriber,
                 public Tolvane::IDeviceStatus::IDeviceStatusSubscriber {
public:
    void onDrawerStatusChange(IMediaSystemStatus::IDrawerSnapshot* s) override {
        s->getDrawer()->deleteSnapshot(s);
    }
    void onInputStatusChange(IMediaSystemStatus::IInputDeviceSnapshot* s) override {
        s->getInputDevice()->deleteSnapshot(s);
    }
    void onOutputStatusChange(IMediaSystemStatus::IOutputDeviceSnapshot* s) override {
        s->getOutputDevice()->deleteSnapshot(s);
    }
    void onCuttingDeviceStatusChange(IMediaSystemStatus::ICuttingDeviceSnapshot* s) override {
        s->getCuttingDevice()->deleteSnapshot(s);
    }
    void onStatusChange(IInkSystemStatus::ISlotSnapshot* s) override { s->getSlot()->deleteSnapshot(s); }
    void onStatusChange(Tolvane::IDeviceStatus::IStatusSnapshot* s) override {
        s->getDeviceStatus()->deleteSnapshot(s);
    }
};

void silentLog(int, const char*) {}

void BM_UnchangedPoll(benchmark::State& state) {
    // Set before the model is built, so that messages logged during the fill go to the empty sink
    // too.
    CoreLogSink::set(&silentLog, kLogError);
    auto* backEnd = new UnchangedBackEnd();
    Tolvane::Printer printer("P", backEnd, backEnd->getGetters());
    for (int i = 0; i < kInputDevices; ++i) {
        printer.addInputDevice(OptionalEnum<IMediaSystemTypes::InputId>(true, i), "in",
                               OptionalEnum<IMediaSystemTypes::InputType>(true, 0),
                               OptionalEnum<IMediaSystemTypes::InstallationType>(true, 0), nullptr);
    }
    for (int i = 0; i < kSlots; ++i) {
        auto* slot = new Tolvane::SlotImpl();
        // Ids 0 to 7 again match the lookups in update, which uses the slot it gets without a null
        // check.
        slot->setId(static_cast<uint32_t>(i));
        printer.addSlot(slot);
    }
    for (int i = 0; i < kTanks; ++i) {
        Tolvane::updateMaintenanceElement<Tolvane::LiquidTankImpl>(
            *backEnd->tanks(), tankKey(i), [](auto&) {}, nullptr, dumpLiquidTank, "P");
    }

    Listener listener;
    std::vector<IMediaSystemStatus::IInputDevice*> inputs;
    printer.getInputDevices(inputs);
    for (auto* device : inputs) {
        device->subscribe(&listener, Distance(5000, 9600u));
    }
    std::vector<IInkSystemStatus::ISlot*> slots;
    printer.getSlots(slots);
    for (auto* slot : slots) {
        slot->subscribe(&listener, Distance(5000, 9600u));
    }
    // The reference to the base selects the device status's own subscribe, apart from those of the
    // input devices and slots.
    Tolvane::IDeviceStatus& status = printer;
    status.subscribe(&listener, Distance(5000, 9600u));
    backEnd->update(true);  // the printer is awake from now on

    auto* thread = new Tolvane::UpdaterThread(nullptr, false, "P");
    Tolvane::TlwsRlxRetrievalManager chooser(thread, backEnd, nullptr, &printer, nullptr);
    // The chooser takes the thread in its constructor, so the thread is made first and learns of
    // the chooser here. The chooser lives on the stack, so the thread must not update after this
    // function ends.
    thread->setChooser(&chooser);
    thread->update(true);  // chooses the back-end
    for (auto _ : state) {
        benchmark::DoNotOptimize(thread->update(false));
    }
    // A total, not a value per iteration, and it includes the direct update before the loop. It
    // should read 0; one slot reported as present would add 1 for every poll run.
    state.counters["changes"] = backEnd->changed();
    CoreLogSink::set(nullptr, 0);
}
BENCHMARK(BM_UnchangedPoll);

}  // namespace
