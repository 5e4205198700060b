/*
 * Builds media model objects in memory (rolls, trays, drawers, cutters, folders, bins), hands them
 * to the dump functions and compares the records that reach a LogCapture with the expected lines,
 * in order and with exact spacing. A test fills the model first, creates the capture before the
 * first dump, and then reads the records through blockLines, which also checks their level.
 * Snapshots are counted references, so tests that take one from an input device or a drawer return
 * it to the element it came from. Two further groups check that other threads can log between the
 * sections of a cutting device block, and that text supplied by the printer is escaped in the log
 * while the model keeps it unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "printer/media/CuttingDeviceImpl.h"
#include "printer/media/CuttingDeviceLog.h"
#include "printer/media/DrawerImpl.h"
#include "printer/media/InputDeviceImpl.h"
#include "printer/media/InputDeviceLog.h"
#include "printer/media/OutbinImpl.h"
#include "printer/media/OutputDeviceImpl.h"
#include "printer/media/OutputDeviceLog.h"
#include "support/LogCapture.h"
#include "support/PrinterTextLines.h"

namespace {

using namespace Tolvane;
using Status = IMediaSystemStatus;
using Types = IMediaSystemTypes;
using Lines = std::vector<std::string>;

// The printer name P is fixed inside the tag, so a dump whose lines are compared through this
// helper has to be called with "P" as well. The 18 blanks are part of the compared text.
std::string inDev(const std::string& text) {
    return "(P) (InDev )(P)" + blanks(18) + text;
}
std::string outDev(const std::string& text) {
    return "(P) (OutDev)(P)" + blanks(18) + text;
}

// The tag is passed as a plain function pointer, inDev or outDev, so one helper serves both
// families of blocks. The order of the texts is kept, because the comparisons are made on whole
// vectors.
Lines withTag(std::string (*tag)(const std::string&), const Lines& texts) {
    Lines lines;
    for (const std::string& text : texts) {
        lines.push_back(tag(text));
    }
    return lines;
}

// Every line of a block is a detail record.
Lines blockLines(LogCapture& capture) {
    // Taking the records empties the capture, so a second call in the same test sees only what was
    // logged since the first. A wrong level is reported without stopping, and the line is still
    // returned, so the text comparison runs too.
    Lines lines;
    for (const auto& line : capture.take()) {
        EXPECT_EQ(line.first, kLogDetail) << line.second;
        lines.push_back(line.second);
    }
    return lines;
}

// Writes the highest bit first and always 32 digits, whatever the size of the status set: 0xA
// gives 28 zeros followed by 1010.
std::string bits32(uint32_t bits) {
    std::string text;
    for (int bit = 31; bit >= 0; --bit) {
        text += ((bits >> bit) & 1u) ? '1' : '0';
    }
    return text;
}

// ---- input devices and drawers

TEST(InputDeviceLogTest, DeviceWithoutDrawerOrValidInstallationTypeSkipsThoseLines) {
    // The installation type holds the value 2 but is flagged invalid, and the drawer pointer is
    // null. Both lines must be missing from the block, not printed with a placeholder. Input id 3
    // appears as Roll1 and input type 0 as roll.
    InputDeviceImpl device(OptionalEnum<Types::InputId>(true, 3), "roll-1",
                           OptionalEnum<Types::InputType>(true, 0),
                           OptionalEnum<Types::InstallationType>(false, 2), nullptr);
    LogCapture capture;
    dumpInputDevice(&device, "P");
    EXPECT_EQ(blockLines(capture),
              withTag(inDev, {"Device roll {", "\tIdForUI  = Roll1", "\tIdForPrn = roll-1", "\tisRoll = 1",
                              "\tisSwitchable = 1", "\tPaper Limits = { 0 0 } (true)",
                              "\tPaper Margins = { 0 0 0 0 } (true)"}));
}

TEST(InputDeviceLogTest, DeviceInADrawerNamesItAndItsInstallationType) {
    DrawerImpl drawer(7, 2, "Drawer A");
    InputDeviceImpl device(OptionalEnum<Types::InputId>(true, 10), "tray-1",
                           OptionalEnum<Types::InputType>(true, 4),
                           OptionalEnum<Types::InstallationType>(true, 2), &drawer);
    // A Length takes its resolution first and its value second. The block prints value@resolution,
    // and the value alone when the resolution is 0: (25400, 914400) becomes 914400@25400, while
    // (0, 5080) becomes 5080.
    device.setPaperLimits(Length(25400, 914400), Length(0, 5080));
    // The third margin has a fraction, so the expected 3.5 shows that values are not cut to whole
    // numbers on their way into the text.
    device.setPaperMargins(Length(0, 1), Length(600, 2), Length(0, 3.5), Length(0, 4));
    LogCapture capture;
    dumpInputDevice(&device, "P");
    EXPECT_EQ(blockLines(capture),
              withTag(inDev, {"Device Multi-sheet-tray {", "\tIdForUI  = Tray1", "\tIdForPrn = tray-1",
                              "\tInstallation Type = user-installable", "\tisRoll = 0", "\tisSwitchable = 1",
                              "\tdrawer = \"Drawer A\"", "\tPaper Limits = { 914400@25400 5080 } (true)",
                              "\tPaper Margins = { 1 2@600 3.5 4 } (true)"}));
}

TEST(InputDeviceLogTest, SnapshotBlockWritesMediaStatusAndCompatibleDevices) {
    InputDeviceImpl device(OptionalEnum<Types::InputId>(true, 3), "roll-1",
                           OptionalEnum<Types::InputType>(true, 0),
                           OptionalEnum<Types::InstallationType>(true, 1), nullptr);
    // Adds one reference that belongs to this test. It is returned by deleteSnapshot at the end,
    // after the last use of the snapshot and its media supply.
    InputDeviceImpl::InputDeviceSnapshotImpl* snapshot = device.addSnapshotReferences(1);
    // The folder entry is flagged invalid, yet its name is still expected in the block: the list
    // prints the stored type and does not look at the flag.
    InputDeviceImpl::OutputTypeList outputs{{true, Types::OutputDeviceTypeBin},
                                            {false, Types::OutputDeviceTypeFolder}};
    snapshot->swapSupportedOutput(outputs);
    snapshot->setCompatibleOutputDevicesId({"stacker-1", "folder-1"});
    // Bits 1 and 3 make 0xA. The block shows them twice, as 32 binary digits and as the names
    // no-media|ready.
    snapshot->setStatus(OptionalBitset<28>((1u << 1) | (1u << 3)));
    snapshot->setReportedStatus({true, 17});
    InputDeviceImpl::MediaSupplySnapshotImpl* media = snapshot->getMediaSupplySnapshotForUpdate();
    media->setMedium("glossy");
    // The three lengths check the conversion to inches. With no resolution the value counts as
    // 25400 per inch, so 5080 gives 0.2 in; 120 at 600 also gives 0.2 in; 1.5e6 at 25400 gives
    // 59.0551 in, with the value itself printed as 1.5e+06.
    media->setWidth(Length(0, 5080));
    media->setThickness(Length(600, 120));
    media->setLength(Length(25400, 1.5e6));
    media->setPages(3);

    LogCapture capture;
    dumpInputDeviceSnapshot(snapshot, true, "P");
    EXPECT_EQ(blockLines(capture), withTag(inDev, {"Input device changed! (printer P)",
                                                   "\tDynamic Properties = {",
                                                   "\t}",
                                                   "\tSupported Output = { ",
                                                   "\t\tbin ",
                                                   "\t\tfolder ",
                                                   "\t}",
                                                   "\tMedia = { ",
                                                   "\t\tMedium = glossy",
                                                   "\t\tWidth  = 5080 (0.2 in )",
                                                   "\t\tThickness  = 120@600 (0.2 in )",
                                                   "\t\tLength = 1.5e+06@25400 (59.0551 in )",
                                                   "\t\tPages = 3",
                                                   "\t}",
                                                   "\tStatus(bitset) = " + bits32(0xA),
                                                   "\tStatus = no-media|ready",
                                                   "\tReported status = Ok",
                                                   "\tCompatibleOutputDevicesId = { ",
                                                   "\t\tstacker-1 ",
                                                   "\t\tfolder-1 ",
                                                   "\t}"}));
    // The block gave its media reference back: the supply is written in place again.
    EXPECT_EQ(snapshot->getMediaSupplySnapshotForUpdate(), media);

    // Without the header flag the block starts directly at the dynamic properties. Looking at the
    // first line is enough here, since the rest of the block was compared above.
    dumpInputDeviceSnapshot(snapshot, false, "P");
    EXPECT_EQ(blockLines(capture).front(), inDev("\tDynamic Properties = {"));
    device.deleteSnapshot(snapshot);
}

TEST(InputDeviceLogTest, DrawerBlocks) {
    DrawerImpl drawer(7, 2, "Drawer A");
    // Adding zero references gives access to the drawer's current snapshot without taking one that
    // would have to be returned. 0x12 has bits 1 and 4 set, which read installed|jam-door-open.
    drawer.addSnapshotReferences(0)->setStatus(OptionalBitset<7>(0x12));
    LogCapture capture;
    dumpDrawer(&drawer, "P");
    // Unlike the call above, getSnapshot takes a reference, which is handed back once both dumps
    // are done. The three dumps are read as one list: the drawer block, the status with its
    // header, then the same status without it.
    Status::IDrawerSnapshot* snapshot = drawer.getSnapshot();
    dumpDrawerSnapshot(snapshot, true, "P");
    dumpDrawerSnapshot(snapshot, false, "P");
    drawer.deleteSnapshot(snapshot);
    EXPECT_EQ(blockLines(capture),
              withTag(inDev, {"Drawer Drawer A {", "\tid        = 7", "\tposition  = 2",
                              "Drawer changed! (printer P)", "\tStatus(bitset) = " + bits32(0x12),
                              "\tStatus = installed|jam-door-open", "\tStatus(bitset) = " + bits32(0x12),
                              "\tStatus = installed|jam-door-open"}));
}

// Covers the entry points for input, cutting and output elements with one capture, so a single
// stray line from any of these calls fails the test. Passing true for the header flag matters:
// even the "changed!" line must not appear for a null snapshot.
TEST(InputDeviceLogTest, NullElementsWriteNothing) {
    LogCapture capture;
    dumpInputDevice(nullptr, "P");
    dumpInputDeviceSnapshot(nullptr, true, "P");
    dumpDrawer(nullptr, "P");
    dumpDrawerSnapshot(nullptr, true, "P");
    logDeviceStatusLines(nullptr, nullptr, "P");
    dumpCuttingDevice(nullptr, "P");
    dumpCuttingDeviceSnapshot(nullptr, true, "P");
    dumpCutterModuleSnapshot(nullptr, "P", true);
    dumpOutputDevice(nullptr, "P");
    dumpOutputDeviceInstalledInfo(nullptr, "P");
    dumpOutbin(nullptr, "P");
    dumpOutputDeviceSnapshot(nullptr, true, "P");
    EXPECT_TRUE(capture.take().empty());
}

// ---- cutting devices

std::unique_ptr<CuttingDeviceImpl> makeCutter() {
    // The limits use three kinds of resolution, so the block has to convert each one: 5080 without
    // a resolution and 120 at 600 both give 0.2 in, and 25400 at 25400 gives 1 in.
    CuttingDevicePhysicalLimits limits;
    limits.minLeftWasteWidth = Length(0, 5080);
    limits.minRightWasteWidth = Length(600, 120);
    limits.minPageWidth = Length(25400, 25400);
    return std::make_unique<CuttingDeviceImpl>(OptionalEnum<Status::CuttingDeviceIdentifier>(true, 0),
                                               OptionalEnum<Status::CuttingDeviceType>(true, 0),
                                               "HorizontalCutter0", limits);
}

// The lines expected for a module filled by addModuleOne, shared by the device block and the
// snapshot block. The line naming the module is left out, because the two blocks word it
// differently. Change these texts together with the values set in addModuleOne.
const Lines kModuleOneLines = {"\tcutter mod state  = ok", "\tcutter mod status = hardware-error",
                               "\tcutter mod usrRpt = HardwareError", "\tcutter mod usrSev = Error", "\t--"};

// Adds a module with id 1 and fills its snapshot through the implementation class, which is where
// the setters are called. The reference taken by getSnapshot is returned at the end; the values
// stay, because the module keeps its snapshot and later dumps read it again.
CuttingDeviceImpl::CutterModuleImpl* addModuleOne(CuttingDeviceImpl& device) {
    CuttingDeviceImpl::CutterModuleImpl* module = device.addCutterModule({true, 1});
    auto* snapshot = static_cast<CuttingDeviceImpl::CutterModuleSnapshotImpl*>(module->getSnapshot());
    snapshot->setState({true, 1});
    // 0x2 sets bit 1, printed as hardware-error. The user report value 2 reads HardwareError here,
    // while a cutting device uses 4 for the same text: the two have separate tables.
    snapshot->setStatus(OptionalBitset<3>(0x2));
    snapshot->setUserReportedStatus({true, 2});
    snapshot->setSeverity({true, 3});
    module->deleteSnapshot(snapshot);
    return module;
}

TEST(CuttingDeviceLogTest, DeviceWithTwoModulesListsEachAfterOneSeparator) {
    auto device = makeCutter();
    // This module is left as created, so the block shows the defaults: state, user report and
    // severity are unknown, and the status without any bit reads ok.
    CuttingDeviceImpl::CutterModuleImpl* zero = device->addCutterModule({true, 0});
    // The block must list the modules in the order given here, CutterModule0 before CutterModule1.
    device->setCutterModules({zero, addModuleOne(*device)});
    LogCapture capture;
    dumpCuttingDevice(device.get(), "P");
    // The total of module snapshots is 0 although the device has two modules: it counts the
    // snapshots attached to the device snapshot, and none was attached here. One separator
    // precedes the first module and one follows each module.
    Lines expected = {"Cutting device HorizontalCutter0 {",
                      "\ttype      = x-axis",
                      "\tphysical limits:",
                      "\tmin left waste  = 5080 (0.2 in )",
                      "\tmin right waste = 120@600 (0.2 in )",
                      "\tmin page width  = 25400@25400 (1 in )",
                      "\tstatus    = ok",
                      "\tstate     = Unknown By TLH",
                      "\tuserRpt   = Unknown by TLH",
                      "\tseverity  = Unknown By TLH",
                      "\terrors    = 0",
                      "\tcutting dev parent = HorizontalCutter0",
                      "\ttotal cutter module snapshots = 0 for this device",
                      "\t--",
                      "\tcutter mod = CutterModule0",
                      "\tcutter mod state  = Unknown By TLH",
                      "\tcutter mod status = ok",
                      "\tcutter mod usrRpt = Unknown by TLH",
                      "\tcutter mod usrSev = Unknown By TLH",
                      "\t--",
                      "\tcutter mod = CutterModule1"};
    expected.insert(expected.end(), kModuleOneLines.begin(), kModuleOneLines.end());
    expected.push_back("}");
    EXPECT_EQ(blockLines(capture), withTag(inDev, expected));
    // Every reference the block took was given back.
    EXPECT_EQ(device->addSnapshotReferences(0)->referenceCount(), 1u);
}

// Logs a line from another thread and waits for it, for a bounded time: a
// block that still holds the log lock keeps the line until the block ends.
class ForeignLines {
public:
    // Waits for lines still on their way, so no thread started here outlives the object, even when
    // a test ends early.
    ~ForeignLines() { finish(); }
    void log(const std::string& text) {
        // The future has to be stored: the destructor of a future from std::async waits for the
        // thread, so dropping it here would block the dump for good if the dump still held the log
        // lock. The text is captured by copy, because the thread may run after log has returned.
        pending_.push_back(std::async(std::launch::async, [text] { logInDev(text, "P", kLogDetail); }));
        // The result of the wait is ignored on purpose. Running out of time is no error in itself;
        // the line then lands later in the capture, and the position checks of the test notice it.
        pending_.back().wait_for(std::chrono::milliseconds(300));
    }
    // Waits without a limit, so it must be called when the caller does not hold the log lock. The
    // list is cleared afterwards, which makes a second call, such as the one from the destructor,
    // do nothing.
    void finish() {
        for (std::future<void>& line : pending_) {
            line.wait();
        }
        pending_.clear();
    }

private:
    std::vector<std::future<void>> pending_;
};

// A module that logs from another thread whenever its snapshot is taken.
class ProbedModule : public Status::ICutterModule {
public:
    // Keeps references to the wrapped module and to the line logger; both have to live longer than
    // this object.
    ProbedModule(Status::ICutterModule& module, ForeignLines& lines) : module_(module), lines_(lines) {}
    OptionalEnum<CutterModuleIdentifier> getId() override { return module_.getId(); }
    Status::ICutterModuleSnapshot* getSnapshot() override {
        // The foreign line is sent before the call is forwarded, so its place in the log marks the
        // moment the dump asks for the snapshot.
        lines_.log("module snapshot taken");
        return module_.getSnapshot();
    }
    // Forwarded unchanged, so the reference taken through getSnapshot goes back to the module that
    // gave it out.
    bool deleteSnapshot(Status::ICutterModuleSnapshot* snapshot) override {
        return module_.deleteSnapshot(snapshot);
    }
    Status::ICuttingDevice* getCuttingDevice() override { return module_.getCuttingDevice(); }

private:
    Status::ICutterModule& module_;
    ForeignLines& lines_;
};

// A device whose snapshot and module snapshots, when taken, log from
// another thread.
class ProbedDevice : public CuttingDeviceImpl {
public:
    // The base class is complete before the members are built, so addModuleOne can already add a
    // module to this object. That module is then wrapped by module_, and the dump meets the
    // wrapper through getCutterModules.
    explicit ProbedDevice(ForeignLines& lines)
        : CuttingDeviceImpl(OptionalEnum<Status::CuttingDeviceIdentifier>(true, 0),
                            OptionalEnum<Status::CuttingDeviceType>(true, 0), "HorizontalCutter0",
                            CuttingDevicePhysicalLimits()),
          lines_(lines),
          module_(*addModuleOne(*this), lines) {}
    Status::ICuttingDeviceSnapshot* getSnapshot() override {
        lines_.log("device snapshot taken");
        return CuttingDeviceImpl::getSnapshot();
    }
    // Returns the wrapper in place of the real module. With the base class version the dump would
    // reach the real module directly, and no line would be logged when the module snapshot is
    // taken.
    std::vector<Status::ICutterModule*> getCutterModules() override { return {&module_}; }

private:
    ForeignLines& lines_;
    ProbedModule module_;
};

// The snapshot block and each module block of a cutting device are sections
// of their own: between them the log lock is free for other threads.
TEST(CuttingDeviceLogTest, OtherThreadsLogBetweenTheSectionsOfADeviceBlock) {
    // Declared before the device, which keeps a reference to it, so it is destroyed after the
    // device.
    ForeignLines foreign;
    ProbedDevice device(foreign);
    LogCapture capture;
    dumpCuttingDevice(&device, "P");
    // Has to come before the capture is read: a line that was held back by the lock would
    // otherwise be missing from the list, or arrive after it was taken.
    foreign.finish();
    const Lines lines = blockLines(capture);
    // Gives the index of the first matching line, or the number of lines if there is none, so a
    // missing foreign line makes the position checks below fail.
    auto at = [&lines](const std::string& text) {
        return std::find(lines.begin(), lines.end(), inDev(text)) - lines.begin();
    };
    // The heading of the limits is followed by three limit lines, at +1 to +3. The foreign line
    // must come at +4, ahead of the status lines. If the dump held the lock across both sections,
    // it would land further down.
    EXPECT_EQ(at("device snapshot taken"), at("\tphysical limits:") + 4);
    // The module name is written before the module snapshot is taken, so the foreign line sits
    // between the name and the state of the module.
    EXPECT_EQ(at("module snapshot taken"), at("\tcutter mod = CutterModule1") + 1);
    EXPECT_EQ(lines.back(), inDev("}"));
}

TEST(CuttingDeviceLogTest, SnapshotWithErrorsAndModuleSnapshots) {
    auto device = makeCutter();
    CuttingDeviceImpl::CuttingDeviceSnapshotImpl* snapshot = device->addSnapshotReferences(0);
    // 0x22 has bits 1 and 5 set, which read hardware-error|disabled. State 2 reads error, user
    // report 4 HardwareError and severity 3 Error.
    snapshot->setStatus(OptionalBitset<6>(0x22));
    snapshot->setState({true, 2});
    snapshot->setUserReportedStatus({true, 4});
    snapshot->setSeverity({true, 3});
    // The code is the largest unsigned 64-bit number. Printed through a signed or a narrower type
    // it would come out as something else, such as -1.
    snapshot->setErrors({{18446744073709551615ull, "81:01", "cutter.jam"}});
    CuttingDeviceImpl::CutterModuleImpl* module = addModuleOne(*device);
    Status::ICutterModuleSnapshot* moduleSnapshot = module->getSnapshot();
    // The module snapshot is attached to the device snapshot, and then the test returns its own
    // reference. The dump that follows must still find it and count it as 1.
    snapshot->addCutterModuleSnapshot(moduleSnapshot);
    module->deleteSnapshot(moduleSnapshot);

    LogCapture capture;
    dumpCuttingDeviceSnapshot(snapshot, true, "P");
    Lines expected = {"Cutting device changed! (printer P)",
                      "\tstatus    = hardware-error|disabled",
                      "\tstate     = error",
                      "\tuserRpt   = HardwareError",
                      "\tseverity  = Error",
                      "\terrors    = 1",
                      "\t--",
                      "\t- code     = 18446744073709551615",
                      "\t- customer = 81:01",
                      "\t- l10n     = cutter.jam",
                      "\t--",
                      "\tcutting dev parent = HorizontalCutter0",
                      "\ttotal cutter module snapshots = 1 for this device",
                      "\t----",
                      "\tdevice module snapshot #1",
                      "\tcutter mod parent device = CutterModule1"};
    expected.insert(expected.end(), kModuleOneLines.begin(), kModuleOneLines.end());
    expected.push_back("\t----");
    EXPECT_EQ(blockLines(capture), withTag(inDev, expected));

    // A snapshot without a device: the parent is printed as N/A and the count as 0, with no access
    // through the null pointer.
    CuttingDeviceImpl::CuttingDeviceSnapshotImpl orphan(nullptr);
    dumpCuttingDeviceSnapshot(&orphan, false, "P");
    const Lines lines = blockLines(capture);
    // This check stops the test when the count differs, because the indexes below would otherwise
    // run past the end. The seven lines are four status lines, the error count, the parent and the
    // snapshot total.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4], inDev("\terrors    = 0"));
    EXPECT_EQ(lines[5], inDev("\tcutting dev parent = N/A"));
    EXPECT_EQ(lines[6], inDev("\ttotal cutter module snapshots = 0 for this device"));
}

// ---- output devices

std::unique_ptr<OutputDeviceImpl> makeFolder(int32_t type = Types::OutputDeviceTypeFolder,
                                             bool installationValid = true) {
    // Despite the name, the caller picks the type, so bins and stackers are built here too. The
    // output id, the printer id folder-1 and the identification stay the same for every type.
    auto device = std::make_unique<OutputDeviceImpl>(
        OptionalEnum<Types::OutputId>(true, 8), "folder-1", OptionalEnum<Types::OutputDeviceType>(true, type),
        OptionalEnum<Types::InstallationType>(installationValid, 1));
    std::string manufacturer = "ZV", model = "F40", vendor = "V", part = "P-1", serial = "S-1",
                firmware = "1.2";
    static_cast<OutputDeviceImpl::OutputDeviceIdentificationImpl*>(device->getIdentification())
        ->setFields(manufacturer, model, vendor, part, serial, firmware);
    // The properties are stored whatever the type is. For a bin or a stacker they are therefore
    // present in the model, and the tests show that the blocks still leave them out.
    FolderProperties properties;
    // The lengths mix resolution 25400 with none, and both must give the same unit in the
    // installed info: 80000 at 25400 becomes 80mm, and 914000 without a resolution becomes 914mm.
    properties.minPacketWidth = Length(25400, 80000);
    properties.maxPacketWidth = Length(0, 914000);
    properties.minCrossFoldLength = Length(0, 210000);
    properties.maxCrossFoldLength = Length(25400, 1189000);
    properties.maxMarginWidth = Length(0, 5000);
    properties.minInterPageTimeInMs = 250;
    properties.finishingUnits = {{0, {true, 0}}};
    FoldingStyle style;
    // The other fields of the style keep their defaults. The id is printed as an unsigned 32-bit
    // number, so -1 appears as 4294967295.
    style.id = -1;
    properties.foldingStyles = {style};
    properties.supportsCustomFoldingStyle = true;
    properties.diagnostics = {{4, "fold test"}};
    device->setFolderProperties(properties);
    return device;
}

// Matches the texts set in makeFolder, and is shared by the folder and the bin tests because these
// lines do not depend on the type.
const Lines kIdentificationLines = {"\tManufacturer  = ZV",  "\tModel         = F40",
                                    "\tVendor        = V",   "\tPart Number   = P-1",
                                    "\tSerial Number = S-1", "\tFW Version    = 1.2"};

TEST(OutputDeviceLogTest, NewDeviceLines) {
    auto device = makeFolder();
    LogCapture capture;
    dumpOutputDevice(device.get(), "P");
    EXPECT_EQ(blockLines(capture), withTag(outDev, {"Device folder {", "\tIdForUI  = Folder",
                                                    "\tIdForPrn = folder-1", "Device  }"}));
}

TEST(OutputDeviceLogTest, InstalledInfoOfAFolderGivesMillimetresAndItsOutbins) {
    auto device = makeFolder();
    // Neither the outbin's name nor the last four working parameters given below appear in the
    // expected block; only the paper limits and the static properties do.
    OutbinImpl* outbin = device->addOutbin("tray", {true, 1}, {true, 1});
    outbin->setStaticProperties({{"capacity", PropertyRecord("capacity", Versatype(int32_t(500)))}});
    // The first group holds the width limits, 210000 and 914400 at 25400, giving 210 mm and 914.4
    // mm with the flag true. The empty group stands for the length limits and prints 0 mm twice
    // with the flag false.
    static_cast<OutbinImpl::OutbinWorkingParametersImpl*>(outbin->getWorkingParameters())
        ->setWorkingParameters({Length(0, 210000), Length(25400, 914400), true}, {}, true, false, 500, "a,b");
    LogCapture capture;
    dumpOutputDeviceInstalledInfo(device.get(), "P");
    Lines expected = kIdentificationLines;
    const Lines rest = {"\tInstallation Type = built-in",
                        "\tPacket Width       = 80mm - 914mm",
                        "\tCrossFold Length   = 210mm - 1189mm",
                        "\tMax Margin Width   = 5mm",
                        "\tMin Interpage Time = 250ms",
                        "\tOutbin {",
                        "\tPaper Width Limits = { 210 mm 914.4 mm } (true)",
                        "\tPaper Length Limits = { 0 mm 0 mm } (false)",
                        "\t\tStatic Properties = {",
                        "\t\t\tcapacity = 500",
                        "\t\t}",
                        "\t}"};
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(blockLines(capture), withTag(outDev, expected));
}

// No folder lines, no installation line for an invalid type, and no
// assertion: the folder properties of a bin are never asked for.
TEST(OutputDeviceLogTest, InstalledInfoOfABinHasNoFolderLines) {
    auto device = makeFolder(Types::OutputDeviceTypeBin, false);
    LogCapture capture;
    dumpOutputDeviceInstalledInfo(device.get(), "P");
    // Pending records are flushed before the comparison, so a late one would show up as an extra
    // line and fail the test.
    LogCapture::flushPending();
    EXPECT_EQ(blockLines(capture), withTag(outDev, kIdentificationLines));
}

TEST(OutputDeviceLogTest, SnapshotOfAFolderGivesItsPropertiesAsStored) {
    auto device = makeFolder();
    OutputDeviceImpl::OutputDeviceSnapshotImpl* snapshot = device->acquireSnapshot(0);
    // No status is set in this test, so the end of the block shows how a new snapshot starts: bit
    // 4 alone, which reads initializing, with user report and severity unknown.
    snapshot->setDynamicProperties({{"tabs", PropertyRecord("tabs", Versatype(uint32_t(12)))}});
    LogCapture capture;
    // The stored numbers are printed without conversion to millimetres, with up to six significant
    // digits: 914000 stays as it is, while 1189000 turns into 1.189e+06.
    dumpOutputDeviceSnapshot(snapshot, false, "P");
    EXPECT_EQ(
        blockLines(capture),
        withTag(outDev, {"\tDynamic Properties = {",
                         "\t\ttabs = 12",
                         "\t}",
                         "\tPacket Width Limits = { 80000@25400 914000 }",
                         "\tCrossfold Length Limits = { 210000 1.189e+06@25400 }",
                         "\tMaximum Margin Width = { 5000 }",
                         "\tMinimum Inter-Page Time = { 250 }",
                         "\tFinishing Units = {",
                         "\t\t{ id = 0 name = \"fan-fold\" }",
                         "\t}",
                         "\tFolding Styles = {",
                         "\t\t{ id = 4294967295 name = \"UNINITIALIZED\" config = \"not-folded\" title pos = "
                         "\"bottom-left\" title width = 0@25400 title height = 0@25400 }",
                         "\t\tSupported Custom Folding Styles = true",
                         "\t}",
                         "\tDiagnostics = {",
                         "\t\t{ id = 4 name = \"fold test\" }",
                         "\t}",
                         "\tStatus(bitset) = " + bits32(1u << 4),
                         "\tStatus = initializing",
                         "\tUserReportedStatus = UNKNOWN_BY_TLH",
                         "\tSeverityUserReportedStatus = Unknown By TLH"}));
}

TEST(OutputDeviceLogTest, SnapshotOfABinWithHeader) {
    auto device = makeFolder(Types::OutputDeviceTypeStacker);
    OutputDeviceImpl::OutputDeviceSnapshotImpl* snapshot = device->acquireSnapshot(0);
    // Bits 3 and 12 read ready|installed. User report 24 reads Ready and severity 1 Informative.
    snapshot->setStatus(OptionalBitset<31>((1u << 3) | (1u << 12)));
    snapshot->setUserReportedStatus({true, 24});
    snapshot->setSeverityUserReportedStatus({true, 1});
    LogCapture capture;
    dumpOutputDeviceSnapshot(snapshot, true, "P");
    LogCapture::flushPending();
    EXPECT_EQ(
        blockLines(capture),
        withTag(outDev, {"Output device changed! (printer P)", "\tDynamic Properties = {", "\t}",
                         "\tStatus(bitset) = " + bits32((1u << 3) | (1u << 12)), "\tStatus = ready|installed",
                         "\tUserReportedStatus = Ready", "\tSeverityUserReportedStatus = Informative"}));
}

// ---- printer texts

// The installed-info block of a folder whose identification holds the text as
// field `index` (manufacturer, model, vendor, part, serial, firmware), and
// that field as the model keeps it.
std::string installedInfoWith(size_t index, const std::string& text) {
    // Needs a LogCapture set up by the caller, since the block is written here but checked there.
    // The index must be 0 to 5, in the order in which setFields takes the texts.
    auto device = makeFolder();
    std::vector<std::string> fields = {"ZV", "F40", "V", "P-1", "S-1", "1.2"};
    fields[index] = text;
    static_cast<OutputDeviceImpl::OutputDeviceIdentificationImpl*>(device->getIdentification())
        ->setFields(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    dumpOutputDeviceInstalledInfo(device.get(), "P");
    // Read only after the dump, so a dump that escaped the model's own text instead of a copy
    // would be noticed by the caller.
    Status::IOutputDevice::IIdentification* kept = device->getIdentification();
    const std::vector<std::string> keptFields = {kept->getManufacturer(), kept->getModel(),
                                                 kept->getVendor(),       kept->getPartNumber(),
                                                 kept->getSerialNumber(), kept->getFWVersion()};
    return keptFields.at(index);
}

// Each row puts the printer text into one field a block prints and returns
// what the model's getter gives back afterwards.
TEST(MediaLogEscapeTest, PrinterTextsAppearEscapedWhileTheModelKeepsThem) {
    struct Row {
        const char* field;
        std::function<std::string(const std::string&)> dump;
    };
    // Makes the dump function for one identification field. The inner lambda copies the index,
    // because it is called long after this one has returned.
    auto identification = [](size_t index) {
        return [index](const std::string& text) { return installedInfoWith(index, text); };
    };
    const std::vector<Row> rows = {
        {"input id for the printer",
         [](const std::string& text) {
             InputDeviceImpl device(OptionalEnum<Types::InputId>(true, 3), text,
                                    OptionalEnum<Types::InputType>(true, 0),
                                    OptionalEnum<Types::InstallationType>(false, 2), nullptr);
             dumpInputDevice(&device, "P");
             return device.getIdForPrn();
         }},
        {"drawer name in the device block",
         [](const std::string& text) {
             // The text goes into the drawer, not the device, so it is the drawer's getter that
             // has to return it unchanged. The drawer comes first because the device is given a
             // pointer to it.
             DrawerImpl drawer(7, 2, text);
             InputDeviceImpl device(OptionalEnum<Types::InputId>(true, 10), "tray-1",
                                    OptionalEnum<Types::InputType>(true, 4),
                                    OptionalEnum<Types::InstallationType>(true, 2), &drawer);
             dumpInputDevice(&device, "P");
             return drawer.getName();
         }},
        {"drawer name in its own block",
         [](const std::string& text) {
             DrawerImpl drawer(7, 2, text);
             dumpDrawer(&drawer, "P");
             return drawer.getName();
         }},
        {"medium",
         [](const std::string& text) {
             InputDeviceImpl device(OptionalEnum<Types::InputId>(true, 3), "roll-1",
                                    OptionalEnum<Types::InputType>(true, 0),
                                    OptionalEnum<Types::InstallationType>(true, 1), nullptr);
             InputDeviceImpl::InputDeviceSnapshotImpl* snapshot = device.addSnapshotReferences(1);
             InputDeviceImpl::MediaSupplySnapshotImpl* media = snapshot->getMediaSupplySnapshotForUpdate();
             media->setMedium(text);
             dumpInputDeviceSnapshot(snapshot, false, "P");
             // Copied before the snapshot is given back, since the media supply is reached through
             // that snapshot.
             const std::string kept = media->getMedium();
             device.deleteSnapshot(snapshot);
             return kept;
         }},
        {"cutting error text",
         [](const std::string& text) {
             auto device = makeCutter();
             CuttingDeviceImpl::CuttingDeviceSnapshotImpl* snapshot = device->addSnapshotReferences(0);
             snapshot->setErrors({{1, "81:01", text}});
             dumpCuttingDeviceSnapshot(snapshot, false, "P");
             return snapshot->getErrors().at(0).l10n;
         }},
        {"output id for the printer",
         [](const std::string& text) {
             OutputDeviceImpl device(OptionalEnum<Types::OutputId>(true, 8), text,
                                     OptionalEnum<Types::OutputDeviceType>(true, Types::OutputDeviceTypeBin),
                                     OptionalEnum<Types::InstallationType>(true, 1));
             dumpOutputDevice(&device, "P");
             return device.getIdForPrn();
         }},
        {"output manufacturer", identification(0)},
        {"output model", identification(1)},
        {"output vendor", identification(2)},
        {"output part number", identification(3)},
        {"output serial number", identification(4)},
        {"output firmware", identification(5)},
        {"folding style name",
         [](const std::string& text) {
             auto device = makeFolder();
             FolderProperties properties;
             // The properties are read into a local copy, changed and stored again, so the style
             // made by makeFolder stays complete apart from its name. The second read, after the
             // dump, overwrites the copy and so returns what the device holds.
             device->getFolderProperties(properties);
             properties.foldingStyles.at(0).name = text;
             device->setFolderProperties(properties);
             dumpOutputDeviceSnapshot(device->acquireSnapshot(0), false, "P");
             device->getFolderProperties(properties);
             return properties.foldingStyles.at(0).name;
         }},
        {"folder diagnostic name",
         [](const std::string& text) {
             auto device = makeFolder();
             FolderProperties properties;
             device->getFolderProperties(properties);
             // Uses the one diagnostic entry that makeFolder stores; at() would throw if that list
             // were ever empty.
             properties.diagnostics.at(0).name = text;
             device->setFolderProperties(properties);
             dumpOutputDeviceSnapshot(device->acquireSnapshot(0), false, "P");
             device->getFolderProperties(properties);
             return properties.diagnostics.at(0).name;
         }},
    };
    for (const Row& row : rows) {
        // Each row gets its own capture, so the text of one field cannot make the check of another
        // one pass.
        LogCapture capture;
        const std::string kept = row.dump(kPrinterText);
        LogCapture::flushPending();
        // The log must show the escaped form, while the getter's result below must equal the
        // original text. Both messages carry the field name, because all rows run in one test.
        expectPrinterTextEscaped(capture.texts(), row.field);
        EXPECT_EQ(kept, kPrinterText) << row.field;
    }
}

}  // namespace
