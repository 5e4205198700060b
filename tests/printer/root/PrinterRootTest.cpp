// The printer root: hand-over to a back-end, keys of the device maps and
// lists, what it answers directly, its destruction, and the getter gate that
// lets a hand-over wait for requests still running in the earlier back-end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "printer/ink/SlotGroupImpl.h"
#include "printer/ink/SlotImpl.h"
#include "printer/ink/SlotPHImpl.h"
#include "printer/maintenance/AirflowsKitImpl.h"
#include "printer/maintenance/CartridgeImpl.h"
#include "printer/maintenance/CondensateCollectorImpl.h"
#include "printer/maintenance/FilterImpl.h"
#include "printer/maintenance/LiquidTankImpl.h"
#include "printer/maintenance/MaintenanceList.h"
#include "printer/maintenance/MaintenanceLog.h"
#include "printer/maintenance/PreventiveKitImpl.h"
#include "printer/maintenance/PrintheadWiperImpl.h"
#include "printer/maintenance/WasteCollectorImpl.h"
#include "printer/root/Printer.h"
#include "support/LogCapture.h"
#include "support/RecordingPrinterUpdater.h"

namespace {

using Tolvane::Printer;
using InputId = OptionalEnum<IMediaSystemTypes::InputId>;
using OutputId = OptionalEnum<IMediaSystemTypes::OutputId>;
using CutterId = OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier>;

// Flag and value are passed separately so a test can repeat a value with the flag cleared.
InputId inputId(bool valid, int32_t value) {
    return InputId(valid, value);
}

// The member order matters. The printer calls the updater while it is being constructed, so the
// updater has to exist first, and destruction in reverse order removes the printer before it.
struct PrinterFixture {
    RecordingUpdater updater;
    // With empty getters there is no back-end to forward requests to, so the printer answers on
    // its own.
    Printer printer{"P", &updater, Tolvane::PrinterGetters{}};

    // Type and installation are fixed at 0, leaving the id and the drawer as what a test varies. A
    // null drawer means the device belongs to none, and a null result means the id is taken.
    Tolvane::InputDeviceImpl* addInput(InputId id, Tolvane::DrawerImpl* drawer = nullptr) {
        return printer.addInputDevice(id, "in", OptionalEnum<IMediaSystemTypes::InputType>(true, 0),
                                      OptionalEnum<IMediaSystemTypes::InstallationType>(true, 0), drawer);
    }
};

// The names RecordingUpdater notes, in the order a hand-over must call them. The sequence is
// compared as a whole, so adding, dropping or moving a call in the printer has to be matched here.
const std::vector<std::string> kHandOverOrder = {"identification",
                                                 "input",
                                                 "output",
                                                 "cutting",
                                                 "paperList",
                                                 "slotGroup",
                                                 "slotPH",
                                                 "slot",
                                                 "mediaSystem",
                                                 "deviceStatus",
                                                 "printerSettings",
                                                 "alerts",
                                                 "liquidTanks",
                                                 "filters",
                                                 "cartridges",
                                                 "preventiveKits",
                                                 "condensateCollectors",
                                                 "wasteCollectors",
                                                 "airflowsKits",
                                                 "printheadWipers"};

TEST(PrinterRootTest, HandOverCallsTheTwentySlotsInOrderAndResetsTheMediaSystem) {
    PrinterFixture f;
    // Constructing the printer already performs a full hand-over. Taking the calls also empties
    // the record, which lets the later check show that the first updater was not called again.
    EXPECT_EQ(f.updater.takeCalls(), kHandOverOrder);
    // The printer itself is the setter for input devices, whereas identification and device status
    // are objects it owns. The casts give both sides the same interface type, so that the
    // addresses can be compared.
    EXPECT_EQ(f.updater.inputDevices, static_cast<Tolvane::IInputDeviceSetter*>(&f.printer));
    EXPECT_EQ(f.updater.identification,
              static_cast<Tolvane::IIdentificationSetter*>(&f.printer.identification()));
    EXPECT_EQ(f.updater.deviceStatus, static_cast<Tolvane::IDeviceStatusSetter*>(&f.printer.deviceStatus()));

    // The back-end's values are replaced by the next hand-over.
    f.updater.mediaSystem->setCutterEnabled(true);
    f.updater.mediaSystem->setMediaSystemStatus(
        OptionalEnum<MediaSystemStatus>(true, MediaSystemStatusReady));
    RecordingUpdater next;
    // A hand-over goes to the new updater and resets the media system values, so nothing the
    // earlier back-end wrote shows through.
    f.printer.setUpdater(&next, Tolvane::PrinterGetters{});
    EXPECT_EQ(next.takeCalls(), kHandOverOrder);
    EXPECT_TRUE(f.updater.takeCalls().empty());

    // Started after the hand-over, so it holds just the lines the two getters below write.
    LogCapture capture;
    const OptionalEnum<MediaSystemStatus> status = f.printer.getMediaSystemStatus();
    // The reset status is a valid value meaning not initialized, not an optional without a value.
    EXPECT_TRUE(status.valid);
    EXPECT_EQ(status.value, MediaSystemStatusNotInitialized);
    EXPECT_FALSE(f.printer.isCutterEnabled());
    const std::string prefix = "(P) (InDev )" + formatPrinterColumn("P");
    // Asking is what produces these lines: each getter logs its answer. Taking them empties the
    // capture, so the last check sees one new line.
    EXPECT_EQ(capture.take(),
              (std::vector<LogCapture::Line>{{0, prefix + "Media System Status: not-initialized"},
                                             {0, prefix + "Media System Cutter: Not enabled"}}));

    // The setter given to the first updater still reaches the printer after the second hand-over.
    f.updater.mediaSystem->setCutterEnabled(true);
    EXPECT_TRUE(f.printer.isCutterEnabled());
    EXPECT_EQ(capture.texts(), std::vector<std::string>{prefix + "Media System Cutter: Enabled"});
}

TEST(PrinterRootTest, DeviceKeysCompareByValueAlone) {
    PrinterFixture f;
    Tolvane::InputDeviceImpl* first = f.addInput(inputId(true, 3));
    ASSERT_NE(first, nullptr);
    // The same value with the flag cleared is the same key. The answer is null and not the device
    // already there, so a caller can tell a refused addition from a successful one.
    EXPECT_EQ(f.addInput(inputId(false, 3)), nullptr);
    EXPECT_EQ(f.printer.getInputDevice(inputId(false, 3)), first);
    EXPECT_EQ(f.printer.getInputDevice(inputId(true, 4)), nullptr);

    auto output = OptionalEnum<IMediaSystemTypes::OutputDeviceType>(true, 0);
    auto installation = OptionalEnum<IMediaSystemTypes::InstallationType>(true, 0);
    Tolvane::OutputDeviceImpl* stacker =
        f.printer.addOutputDevice(OutputId(true, 2), "out", output, installation);
    ASSERT_NE(stacker, nullptr);
    // Same rule for output devices: value 2 is taken, and neither the other flag nor the other
    // name makes it new.
    EXPECT_EQ(f.printer.addOutputDevice(OutputId(false, 2), "other", output, installation), nullptr);
    EXPECT_EQ(f.printer.getOutputDevice(OutputId(false, 2)), stacker);

    auto type = OptionalEnum<IMediaSystemStatus::CuttingDeviceType>(true, 0);
    Tolvane::CuttingDeviceImpl* cutter = f.printer.addCuttingDevice(CutterId(true, 1), type, "c", {});
    ASSERT_NE(cutter, nullptr);
    EXPECT_EQ(f.printer.addCuttingDevice(CutterId(false, 1), type, "d", {}), nullptr);
    EXPECT_EQ(f.printer.getCuttingDevice(CutterId(true, 1)), cutter);
    // Id 0 is an ordinary key that was not added, so it gives null.
    EXPECT_EQ(f.printer.getCuttingDevice(CutterId(true, 0)), nullptr);

    Tolvane::DrawerImpl* drawer = f.printer.addDrawer(7, 1, "tray");
    ASSERT_NE(drawer, nullptr);
    // The first argument alone is the key. A different second argument and name do not help, and
    // the existing drawer keeps the name "tray".
    EXPECT_EQ(f.printer.addDrawer(7, 2, "again"), nullptr);
    EXPECT_EQ(f.printer.getDrawer(7), drawer);
    EXPECT_EQ(drawer->getName(), "tray");
    EXPECT_EQ(f.printer.getDrawer(8), nullptr);
}

TEST(PrinterRootTest, AnInputDeviceJoinsItsDrawerOnceAndDevicesListInKeyOrder) {
    PrinterFixture f;
    Tolvane::DrawerImpl* drawer = f.printer.addDrawer(1, 0, "tray");
    // Passing the drawer links both ways: the drawer lists the device and the device returns the
    // drawer.
    Tolvane::InputDeviceImpl* five = f.addInput(inputId(true, 5), drawer);
    Tolvane::InputDeviceImpl* one = f.addInput(inputId(true, 1));
    Tolvane::InputDeviceImpl* three = f.addInput(inputId(true, 3));
    // The refusal has to come before the device joins the drawer. Otherwise the drawer would list
    // a second device, or the same one twice.
    EXPECT_EQ(f.addInput(inputId(true, 5), drawer), nullptr);
    EXPECT_EQ(drawer->getInputDevices(), std::vector<IMediaSystemStatus::IInputDevice*>{five});
    EXPECT_EQ(five->getDrawer(), drawer);

    // Five stale entries, more than the three devices, show that the list is replaced and cut to
    // size. The keys were added as 5, 1, 3 and come back as 1, 3, 5.
    std::vector<IMediaSystemStatus::IInputDevice*> devices{nullptr, nullptr, nullptr, nullptr, nullptr};
    f.printer.getInputDevices(devices);
    EXPECT_EQ(devices, (std::vector<IMediaSystemStatus::IInputDevice*>{one, three, five}));

    std::vector<IMediaSystemStatus::IDrawer*> drawers;
    f.printer.getDrawers(drawers);
    EXPECT_EQ(drawers, std::vector<IMediaSystemStatus::IDrawer*>{drawer});
}

TEST(PrinterRootTest, ListsKeepEveryAdditionAndFindTheOldest) {
    PrinterFixture f;
    // Slots are allocated with new and left to the printer: no test deletes one after adding it.
    // Unlike the device maps, this list accepts a second element with the same id.
    auto* older = new Tolvane::SlotImpl();
    older->setId(4);
    auto* newer = new Tolvane::SlotImpl();
    newer->setId(4);
    f.printer.addSlot(older);
    f.printer.addSlot(newer);
    // A null slot is ignored, so the list below has two entries.
    f.printer.addSlot(nullptr);
    // The search returns the first match in order of addition. The newer slot with id 4 can
    // therefore be reached through the full list but not by id.
    EXPECT_EQ(f.printer.getSlot(4), older);
    EXPECT_EQ(f.printer.getSlot(5), nullptr);
    std::vector<IInkSystemStatus::ISlot*> slots;
    f.printer.getSlots(slots);
    EXPECT_EQ(slots, (std::vector<IInkSystemStatus::ISlot*>{older, newer}));

    auto* group = new Tolvane::SlotGroupImpl();
    group->setId(2);
    f.printer.addSlotGroup(group);
    EXPECT_EQ(f.printer.getSlotGroup(2), group);
    std::vector<IInkSystemStatus::ISlotGroup*> groups;
    f.printer.getSlotGroups(groups);
    EXPECT_EQ(groups, std::vector<IInkSystemStatus::ISlotGroup*>{group});

    auto* head = new Tolvane::SlotPHImpl();
    head->setId(9);
    f.printer.addSlotPH(head);
    EXPECT_EQ(f.printer.getSlotPH(9), head);
    // Two lookups give the same object, one for the printer's own type and one through the
    // printhead interface. An unknown id gives null.
    EXPECT_EQ(f.printer.findPrintheadSlot(9), head);
    EXPECT_EQ(f.printer.findPrintheadSlot(1), nullptr);
    std::vector<IPrintheadsSystem::IPrintheadSlot*> heads;
    f.printer.getPrintheadSlots(heads);
    EXPECT_EQ(heads, std::vector<IPrintheadsSystem::IPrintheadSlot*>{head});

    // The printer has no texts or records of its own to offer, but it must still clear what the
    // caller passed in. Three texts and two records go in and none come out.
    std::vector<std::string> texts{"a", "b", "c"};
    f.printer.getMediaSystemTexts(texts);
    EXPECT_TRUE(texts.empty());
    std::vector<IMediaSystemStatus::MediaSystemRecord> records(2);
    f.printer.getMediaSystemRecords(records);
    EXPECT_TRUE(records.empty());
}

// A job-queue back-end that hands out the queues it was given.
class FakeJobQueueGetter : public Tolvane::IJobQueueGetter {
public:
    // Overwrites the caller's list with the prepared one and notes the client id, so a test can
    // check both directions of the forwarding.
    void getJobQueues(Tolvane::IJobQueueSystemStatus::JobQueueList& queues,
                      const std::string& clientUuid) override {
        queues = handOut;
        askedWith = clientUuid;
    }
    // The remaining calls are needed to make the class concrete and do nothing.
    bool findJobQueue(const std::string&, bool) override { return false; }
    void addJobQueue(const std::string&, const std::string&, Tolvane::IJobQueueSetter*, uint32_t,
                     bool) override {}
    void removeJobQueue(const std::string&) override {}
    uint32_t getJobs(const std::string&, Tolvane::IJobQueueSetter*, uint32_t) override { return 0; }
    Tolvane::IJobQueueSystemStatus::JobQueueList handOut;
    std::string askedWith;
};

TEST(PrinterRootTest, JobQueuesComeFromTheCurrentBackEnd) {
    PrinterFixture f;
    // A non-null address used only to give the list one entry. It does not point to a job queue
    // and must not be dereferenced.
    auto* marker = reinterpret_cast<Tolvane::IJobQueueSystemStatus::IJobQueue*>(&f);
    Tolvane::IJobQueueSystemStatus::JobQueueList queues{marker};
    f.printer.getJobQueues(queues, "client");
    EXPECT_EQ(queues.size(), 1u);  // no back-end: unchanged

    FakeJobQueueGetter getter;
    // The job-queue getter goes in the middle position, between two that stay null.
    f.printer.setUpdater(&f.updater, Tolvane::PrinterGetters{nullptr, &getter, nullptr});
    f.printer.getJobQueues(queues, "client");
    // The request now reaches the getter, whose prepared list is empty, so the entry that survived
    // the first call is gone.
    EXPECT_TRUE(queues.empty());
    EXPECT_EQ(getter.askedWith, "client");
}

// One element of every kind, each snapshot taken and given back.
void fillEveryKind(PrinterFixture& f) {
    // The drawer comes first because the input device is linked to it when it is added.
    Tolvane::DrawerImpl* drawer = f.printer.addDrawer(1, 0, "tray");
    auto* input = f.addInput(inputId(true, 0), drawer);
    // Each snapshot is taken and given back in one step, leaving the count where it was. A single
    // unbalanced pair here would show up as a report when the printer is destroyed.
    input->deleteSnapshot(input->getSnapshot());
    drawer->deleteSnapshot(drawer->getSnapshot());
    auto* output = f.printer.addOutputDevice(OutputId(true, 0), "out",
                                             OptionalEnum<IMediaSystemTypes::OutputDeviceType>(true, 0),
                                             OptionalEnum<IMediaSystemTypes::InstallationType>(true, 0));
    output->deleteSnapshot(output->getSnapshot());
    auto* cutter = f.printer.addCuttingDevice(
        CutterId(true, 0), OptionalEnum<IMediaSystemStatus::CuttingDeviceType>(true, 0), "c", {});
    cutter->deleteSnapshot(cutter->getSnapshot());
    auto* slot = new Tolvane::SlotImpl();
    f.printer.addSlot(slot);
    slot->deleteSnapshot(slot->getSnapshot());
    auto* group = new Tolvane::SlotGroupImpl();
    f.printer.addSlotGroup(group);
    group->deleteSnapshot(group->getSnapshot());
    auto* head = new Tolvane::SlotPHImpl();
    f.printer.addSlotPH(head);
    head->deleteSnapshot(head->getSnapshot());
    // The bridge name selects which getSnapshot is meant, since the printer offers one for device
    // status and one for printer settings.
    f.printer.deleteSnapshot(f.printer.PrinterDeviceStatusBridge::getSnapshot());
    f.printer.deleteSnapshot(f.printer.PrinterSettingsBridge::getSnapshot());

    // Accepts any element type and writes nothing, so a single lambda serves all eight maintenance
    // kinds.
    auto noFill = [](auto&) {};
    const std::string name = "P";
    // Elements enter through the setters the updater received at hand-over, the same way a
    // back-end adds them. The null argument means that no subscriber is told.
    Tolvane::updateMaintenanceElement<Tolvane::LiquidTankImpl>(*f.updater.liquidTanks, "tank", noFill,
                                                               nullptr, dumpLiquidTank, name);
    Tolvane::updateMaintenanceElement<Tolvane::FilterImpl>(*f.updater.filters, "filter", noFill, nullptr,
                                                           dumpFilter, name);
    Tolvane::updateMaintenanceElement<Tolvane::CartridgeImpl>(*f.updater.cartridges, "cart", noFill, nullptr,
                                                              dumpCartridge, name);
    // The key type depends on the kind: texts for some, numbers for preventive kits and waste
    // collectors, an optional enum for wipers.
    Tolvane::updateMaintenanceElement<Tolvane::PreventiveKitImpl>(*f.updater.preventiveKits, 1, noFill,
                                                                  nullptr, dumpPreventiveKit, name);
    Tolvane::updateMaintenanceElement<Tolvane::CondensateCollectorImpl>(
        *f.updater.condensateCollectors, "cc", noFill, nullptr, dumpCondensateCollector, name);
    Tolvane::updateMaintenanceElement<Tolvane::WasteCollectorImpl>(*f.updater.wasteCollectors, 2, noFill,
                                                                   nullptr, dumpWasteCollector, name);
    Tolvane::updateMaintenanceElement<Tolvane::AirflowsKitImpl>(*f.updater.airflowsKits, "air", noFill,
                                                                nullptr, dumpAirflowsKit, name);
    Tolvane::updateMaintenanceElement<Tolvane::PrintheadWiperImpl>(
        *f.updater.printheadWipers,
        OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WiperIdentifier>(
            true, Tolvane::IPrinterMaintenanceTypes::WiperId0),
        noFill, nullptr, dumpWiper, name);
}

TEST(PrinterRootTest, DestroyingAFullPrinterWithBalancedReferencesReportsNothing) {
    // Held by pointer so that the test decides when destruction happens, namely while the second
    // capture is active.
    auto f = std::make_unique<PrinterFixture>();
    {
        // Its scope ends before the destruction is observed, which keeps the output of filling out
        // of the capture that is judged.
        LogCapture quiet(kLogError);
        fillEveryKind(*f);
    }
    std::vector<Tolvane::IPrinterMaintenanceStatus::ILiquidTankElement*> tanks;
    f->printer.getLiquidTanks(tanks);
    std::vector<Tolvane::IPrinterMaintenanceStatus::IPrintheadWiperElement*> wipers;
    f->printer.getPrintheadWipers(wipers);
    // Confirms that the lists were really filled; an empty printer would pass the checks below
    // without proving anything.
    EXPECT_EQ(tanks.size(), 1u);
    EXPECT_EQ(wipers.size(), 1u);

    LogCapture capture;
    f.reset();
    LogCapture::flushPending();
    // Only these two texts are ruled out, so other lines written during destruction do not fail
    // the test.
    EXPECT_FALSE(capture.contains("still references"));
    EXPECT_FALSE(capture.contains("ASSERT"));
}

TEST(PrinterRootTest, AHeldDeviceStatusReferenceIsReportedAtDestruction) {
    auto f = std::make_unique<PrinterFixture>();
    // Going through this interface picks the device status snapshot without naming the bridge
    // class.
    Tolvane::IDeviceStatus& status = f->printer;
    // The result is dropped, so one reference is still held at destruction and the message must
    // give the number 1.
    status.getSnapshot();
    LogCapture capture;
    f.reset();
    // Flushes records still pending after the destruction, so that the report can be found.
    LogCapture::flushPending();
    EXPECT_TRUE(
        capture.contains("Error: in the SnapshotManager - when deleting Snapshot, still references pointing "
                         "to the object. Number of references: 1"));
}

// A maintenance element made by the back-end joins the printer's list right
// before it is announced; a known one is only written.
class AddedTanks : public Tolvane::MaintenanceSetter<Tolvane::IPrinterMaintenanceStatus::ILiquidTankElement,
                                                     std::string>::ISubscriber {
public:
    explicit AddedTanks(Printer& printer) : printer_(printer) {}
    // Reads the printer's list from inside the announcement and notes whether the new element is
    // already its last entry. The check for an empty list comes first because back() needs an
    // element.
    void onElementAdded(Tolvane::IPrinterMaintenanceStatus::ILiquidTankElement* element) override {
        std::vector<Tolvane::IPrinterMaintenanceStatus::ILiquidTankElement*> listed;
        printer_.getLiquidTanks(listed);
        listedWhenAnnounced.push_back(!listed.empty() && listed.back() == element);
    }
    // One entry per announcement, so its length also tells how many elements were announced.
    std::vector<bool> listedWhenAnnounced;

private:
    Printer& printer_;
};

TEST(PrinterRootTest, MaintenanceElementsJoinTheListBeforeTheyAreAnnounced) {
    PrinterFixture f;
    AddedTanks added(f.printer);
    LogCapture quiet(kLogError);
    auto noFill = [](auto&) {};
    auto* first = Tolvane::updateMaintenanceElement<Tolvane::LiquidTankImpl>(
        *f.updater.liquidTanks, "a", noFill, &added, dumpLiquidTank, "P");
    // The key "a" is known, so the existing element is returned and the subscriber is not called.
    // Three updates therefore give two announcements, one for "a" and one for "b".
    auto* again = Tolvane::updateMaintenanceElement<Tolvane::LiquidTankImpl>(
        *f.updater.liquidTanks, "a", noFill, &added, dumpLiquidTank, "P");
    Tolvane::updateMaintenanceElement<Tolvane::LiquidTankImpl>(*f.updater.liquidTanks, "b", noFill, &added,
                                                               dumpLiquidTank, "P");
    EXPECT_EQ(first, again);
    EXPECT_EQ(added.listedWhenAnnounced, (std::vector<bool>{true, true}));
    std::vector<Tolvane::IPrinterMaintenanceStatus::ILiquidTankElement*> tanks;
    f.printer.getLiquidTanks(tanks);
    // Stops the test here if the size is wrong, since the next lines index both entries.
    ASSERT_EQ(tanks.size(), 2u);
    EXPECT_EQ(tanks[0], first);
    EXPECT_EQ(tanks[1]->getId(), "b");
}

// A paper-list back-end whose request blocks until released.
class BlockingPaperListGetter : public Tolvane::IPaperListGetter {
public:
    // Signals that the request has arrived, then sleeps until the test releases it. Waiting gives
    // up the mutex, which is what lets the test read the flags and set released. The condition is
    // checked again on each wake-up, so a stray one does not let the request through.
    void getPaperList(IPaperListStatus::PaperList&, const IPaperListStatus::LocaleFilter&) override {
        std::unique_lock<std::mutex> lock(mutex);
        inside = true;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
        inside = false;
        left = true;
    }
    void getCategoryList(IPaperListStatus::CategoryList&) override {}
    bool doImportPaperPreset(const char*, int32_t&) override { return false; }
    // The answers true and 7 differ from the false and 0 expected without a back-end, so reaching
    // this getter by mistake would be noticed.
    bool checkImportStatus(int32_t& status) override {
        status = 7;
        return true;
    }

    // Guards the three flags below, which the client thread and the test thread share.
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false;
    bool released = false;
    bool left = false;
};

TEST(PrinterRootTest, AHandOverWaitsForARequestStillInTheEarlierBackEnd) {
    BlockingPaperListGetter earlier;
    RecordingUpdater updater;
    // Getter and updater are declared before the printer, so both outlive it.
    Printer printer("P", &updater, Tolvane::PrinterGetters{&earlier, nullptr, nullptr});

    // Runs on its own thread because the call stays blocked inside the getter until the test
    // releases it.
    std::thread client([&] {
        IPaperListStatus::PaperList papers;
        printer.getPaperList(papers, {});
    });
    {
        // Without this wait the hand-over could start before the request has entered the getter.
        // It would then have nothing to wait for, and the check below would fail.
        std::unique_lock<std::mutex> lock(earlier.mutex);
        earlier.changed.wait(lock, [&] { return earlier.inside; });
    }
    // Atomic because the test reads it while the other thread may be writing it.
    std::atomic<bool> handedOver{false};
    std::thread updaterThread([&] {
        // Must not return while the client is still inside the earlier getter, since a caller may
        // destroy that back-end once the hand-over is done.
        printer.setUpdater(&updater, Tolvane::PrinterGetters{});
        handedOver = true;
    });
    // Gives a hand-over that does not wait time to finish and be caught. A slow machine cannot
    // make a correct one fail here, because it stays blocked however long the pause lasts.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(handedOver);
    {
        // Set under the mutex so that the change cannot fall between the client's check of the
        // condition and its going to sleep, where the notification would be lost.
        std::lock_guard<std::mutex> guard(earlier.mutex);
        earlier.released = true;
    }
    earlier.changed.notify_all();
    // Can only finish now that the request has been released; joining before that point would
    // deadlock.
    updaterThread.join();
    client.join();
    EXPECT_TRUE(handedOver);
    {
        std::lock_guard<std::mutex> guard(earlier.mutex);
        EXPECT_TRUE(earlier.left);
    }
    // The earlier back-end is no longer reached.
    int32_t status = 0;
    // The new hand-over brought no getters, so the call returns false and leaves status at 0
    // instead of the 7 the earlier getter would have written.
    EXPECT_FALSE(printer.checkImportStatus(status));
    EXPECT_EQ(status, 0);
}

}  // namespace
