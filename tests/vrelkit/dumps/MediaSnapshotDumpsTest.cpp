// The media snapshot and output dumps over a real core printer: the status
// texts and compatible ids come from the wrapped core snapshots, and every
// core reference a dump takes is given back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/DumpJournal.h"
#include "support/PrinterTextLines.h"
#include "vrelkit/PrinterVrel/dumps/MediaInputDumps.h"
#include "vrelkit/PrinterVrel/dumps/MediaOutputDumps.h"
#include "vrelkit/media/MediaRig.h"
#include "zvtlhost/Diagnostics.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::SizeIs;

const std::string kInDev = "vrel 1 (P1) (InDev )(P1)                 ";
// Start of the client log lines that the outbin test expects; the padding has to match exactly,
// since whole lines are compared.
const std::string kOutDev = "vrel 1 (P1) (OutDev)(P1)                 ";

// Fills the core roll and folder with known values and records the reference counts, so that a
// test can dump through the client objects and then prove that the counts came back to where they
// were.
class MediaSnapshotDumpTest : public ::testing::Test {
protected:
    MediaSnapshotDumpTest() {
        // The argument is 0 because only the returned snapshot is wanted here, to change it in
        // place.
        auto* roll = rig.roll->addSnapshotReferences(0);
        // Sets bits 0 and 2 of the core status, which the client snapshot later reads through its
        // wrapper.
        roll->setStatus(OptionalBitset<28>(5));
        roll->setCompatibleOutputDevicesId({"out8", "out2"});
        auto* supply = roll->getMediaSupplySnapshotForUpdate();
        supply->setMedium("Bond");
        supply->setWidth(Length(25400.0, 600.0));
        supply->setLength(Length(25400.0, 1066800.0));
        FolderProperties folder;
        // Each width, length and margin gets its own value, so a dump that mixed up two of them,
        // or a minimum with its maximum, would differ from the golden lines.
        folder.minPacketWidth = Length(25400.0, 100000.0);
        folder.maxPacketWidth = Length(25400.0, 400000.0);
        folder.minCrossFoldLength = Length(25400.0, 200000.0);
        folder.maxCrossFoldLength = Length(25400.0, 300000.0);
        folder.maxMarginWidth = Length(25400.0, 5000.0);
        folder.minInterPageTimeInMs = 250;
        rig.folder->setFolderProperties(folder);
        // Read last, after all of the set-up, so that references the rig itself holds are part of
        // the baseline. The tests therefore compare with these counts and not with zero.
        rollBaseline = rig.rollReferences();
        folderBaseline = rig.folderReferences();
        cutterBaseline = rig.cutterReferences();
    }
    // Call it after each client snapshot has gone back through deleteSnapshot(), since one still
    // open may hold core references. The checks are EXPECTs, so one run reports each device whose
    // count is off.
    void expectReferencesAtBaseline() {
        EXPECT_EQ(rig.rollReferences(), rollBaseline);
        EXPECT_EQ(rig.folderReferences(), folderBaseline);
        EXPECT_EQ(rig.cutterReferences(), cutterBaseline);
    }

    MediaRig rig;
    uint32_t rollBaseline = 0;
    uint32_t folderBaseline = 0;
    uint32_t cutterBaseline = 0;
};

// The two spaces passed as indent are part of the expected lines, which shows that the dump uses
// the caller's indent.
TEST_F(MediaSnapshotDumpTest, InputSnapshotGoldenWithCallerIndent) {
    DumpJournal journal;
    IMediaSystemStatusVrel::IInputDeviceSnapshot* snapshot = rig.input.getSnapshot();
    showMediaInputSnapshot(snapshot, "  ", true, "P1");
    // The dump does not take over the snapshot: the caller that got it gives it back, and to the
    // same device.
    rig.input.deleteSnapshot(snapshot);
    EXPECT_THAT(journal.take(), ElementsAreArray(DumpJournal::golden("media-input-snapshot.golden")));
    expectReferencesAtBaseline();
}

// Covers the device, its installed info and the snapshots in one golden sequence. The folder is
// shown with the changed flag set and the stacker with it clear, so both settings are exercised.
TEST_F(MediaSnapshotDumpTest, OutputDevicesAndSnapshotsGolden) {
    DumpJournal journal;
    showMediaOutput(&rig.folderVrel, "P1");
    showMediaOutputInstalledInfo(&rig.folderVrel, "P1");
    IMediaSystemStatusVrel::IOutputDeviceSnapshot* folder = rig.folderVrel.getSnapshot();
    showMediaOutputSnapshot(folder, true, "P1");
    rig.folderVrel.deleteSnapshot(folder);
    IMediaSystemStatusVrel::IOutputDeviceSnapshot* stacker = rig.stackerVrel.getSnapshot();
    showMediaOutputSnapshot(stacker, false, "P1");
    rig.stackerVrel.deleteSnapshot(stacker);
    EXPECT_THAT(journal.take(), ElementsAreArray(DumpJournal::golden("media-output.golden")));
    expectReferencesAtBaseline();
}

// Calls the exported functions rather than the inner ones, and checks which log is written rather
// than the exact text.
TEST_F(MediaSnapshotDumpTest, CuttingDeviceExportsWriteToTheCoreLogOnly) {
    DumpJournal journal;
    TLBpub_showMediaCuttingDevice(&rig.cutterVrel, "P1");
    IMediaSystemStatusVrel::ICuttingDeviceSnapshot* snapshot = rig.cutterVrel.getSnapshot();
    TLBpub_showMediaCuttingSnapshot(snapshot, true, "P1");
    rig.cutterVrel.deleteSnapshot(snapshot);
    const std::vector<std::string> lines = journal.take();
    // Without this the loop below would pass on an empty journal and prove nothing.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        // A search from position 0 backwards can match only at the start, so this is a prefix
        // test: a line that begins with "vrel " gives npos, not 0, even if "core " occurs later in
        // it.
        EXPECT_EQ(line.rfind("core ", 0), 0u) << line;
    }
    expectReferencesAtBaseline();
}

// Takes its snapshot when called, so a row must change the core model first and call this
// afterwards.
void showFolderSnapshot(MediaRig& rig) {
    IMediaSystemStatusVrel::IOutputDeviceSnapshot* snapshot = rig.folderVrel.getSnapshot();
    showMediaOutputSnapshot(snapshot, false, "P1");
    rig.folderVrel.deleteSnapshot(snapshot);
}

// Each row puts the printer text into one field of the core model and shows
// the client element over it.
TEST(MediaDumpEscapeTest, PrinterTextsAppearEscaped) {
    // Needs std::function, not a function pointer, because the identification rows capture their
    // index.
    struct Row {
        const char* field;
        std::function<void(MediaRig& rig, const std::string& text)> show;
    };
    // The folder's identification with the text as field `index`
    // (manufacturer, model, vendor, part, serial, firmware).
    auto identification = [](size_t index) {
        // The index is captured by value because the returned lambda runs after the outer call has
        // ended. With index 2, for example, the vendor "V" is replaced and the other five fields
        // keep their plain texts.
        return [index](MediaRig& rig, const std::string& text) {
            // Built anew on each call, so exactly one field carries the printer text and a failure
            // points to the row's own field.
            std::vector<std::string> fields = {"ZV", "F40", "V", "P-1", "S-1", "1.2"};
            fields[index] = text;
            // The cast is needed to reach setFields() on the implementation class; it is
            // unchecked, so it relies on the rig's folder having that class of identification.
            static_cast<Tolvane::OutputDeviceImpl::OutputDeviceIdentificationImpl*>(
                rig.folder->getIdentification())
                ->setFields(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
            showMediaOutputInstalledInfo(&rig.folderVrel, "P1");
        };
    };
    const std::vector<Row> rows = {
        {"medium",
         [](MediaRig& rig, const std::string& text) {
             // Changes the core supply before the client snapshot is taken, so the text travels
             // the whole way through the wrapper into the dump.
             rig.roll->addSnapshotReferences(0)->getMediaSupplySnapshotForUpdate()->setMedium(text);
             IMediaSystemStatusVrel::IInputDeviceSnapshot* snapshot = rig.input.getSnapshot();
             showMediaInputSnapshot(snapshot, "", false, "P1");
             rig.input.deleteSnapshot(snapshot);
         }},
        {"output id for the printer",
         [](MediaRig& rig, const std::string& text) {
             // The id for the printer is given when a device is added, so this row adds another
             // device instead of changing one of the rig's.
             Tolvane::OutputDeviceImpl* device =
                 rig.printer.addOutputDevice(OptionalEnum<IMediaSystemTypes::OutputId>(true, 5), text,
                                             OptionalEnum<IMediaSystemTypes::OutputDeviceType>(true, 0),
                                             OptionalEnum<IMediaSystemTypes::InstallationType>(true, 1));
             // Lives only for this row and ends before the rig whose device it points to.
             Tolvane::OutputDeviceVrelImpl client{device};
             showMediaOutput(&client, "P1");
         }},
        {"output manufacturer", identification(0)},
        {"output model", identification(1)},
        {"output vendor", identification(2)},
        {"output part number", identification(3)},
        {"output serial number", identification(4)},
        {"output firmware", identification(5)},
        {"folding style name",
         [](MediaRig& rig, const std::string& text) {
             FolderProperties properties;
             // Reads the current properties first, so that setting them back changes the style
             // list and leaves the rest as it was.
             rig.folder->getFolderProperties(properties);
             FoldingStyle style;
             style.name = text;
             properties.foldingStyles = {style};
             rig.folder->setFolderProperties(properties);
             showFolderSnapshot(rig);
         }},
        {"folder diagnostic name",
         [](MediaRig& rig, const std::string& text) {
             FolderProperties properties;
             rig.folder->getFolderProperties(properties);
             // Replaces the list with one entry whose name is the printer text; the number beside
             // it plays no part in the check.
             properties.diagnostics = {{4, text}};
             rig.folder->setFolderProperties(properties);
             showFolderSnapshot(rig);
         }},
        {"dynamic property name",
         [](MediaRig& rig, const std::string& text) {
             // The text is both the map key and the record's own name, so it has to appear escaped
             // whichever of the two the dump prints.
             rig.folder->acquireSnapshot(0)->setDynamicProperties(
                 {{text, PropertyRecord(text, Versatype(int32_t(12)))}});
             showFolderSnapshot(rig);
         }},
        {"dynamic property value",
         [](MediaRig& rig, const std::string& text) {
             // The reverse of the row above: a plain name with the text as a string value.
             rig.folder->acquireSnapshot(0)->setDynamicProperties(
                 {{"tabs", PropertyRecord("tabs", Versatype(text))}});
             showFolderSnapshot(rig);
         }},
    };
    for (const Row& row : rows) {
        // A new rig for each row, so the text one row leaves in the core model cannot show up in
        // the dump of the next.
        MediaRig rig;
        DumpJournal journal;
        row.show(rig, kPrinterText);
        expectPrinterTextEscaped(journal.take(), row.field);
    }
}

// Working parameters whose limit getters may fail.
class StubParameters : public IMediaSystemStatusVrel::IOutbin::IWorkingParameters {
public:
    // Shared by both limit getters, which write their values before they return it; false
    // therefore means failed, but with values filled in.
    bool valid = false;
    // Takes the maximum first, while the expected dump line shows the minimum first: { 279400
    // microns 914400 microns }.
    bool getPaperWidthLimits(double& max, double& min) override {
        max = 914400;
        min = 279400;
        return valid;
    }
    bool getPaperLengthLimits(double& max, double& min) override {
        // Seven digits, one more than the six a stream prints by default, so the expected text is
        // 1.0668e+06, while 914400 appears in full.
        max = 1066800;
        min = 600;
        return valid;
    }
    bool getCollectsFacingUp() override { return false; }
    bool getSupportsManualMode() override { return false; }
    int32_t getCapacityInSheets() override { return 0; }
    int32_t getInstallationType() override { return 0; }
    std::string getWorkingParametersText() override { return ""; }
};

class StubOutbin : public IMediaSystemStatusVrel::IOutbin {
public:
    // Null by default, which is the case of an outbin without working parameters. The stub does
    // not own the object a test puts here.
    StubParameters* parameters = nullptr;
    IMediaSystemStatusVrel::IOutbinSnapshot* getSnapshot() override { return nullptr; }
    bool deleteSnapshot(IMediaSystemStatusVrel::IOutbinSnapshot*) override { return false; }
    std::string getIdForPrn() override { return "bin"; }
    int32_t getIdForUI() override { return 1; }
    // Lists b before a on purpose of the check below, where a comes first.
    void getStaticProperties(PropertyMapVrel& properties) override { properties = {{"b", "2"}, {"a", "1"}}; }
    IWorkingParameters* getWorkingParameters() override { return parameters; }
};

class StubOutbinSnapshot : public IMediaSystemStatusVrel::IOutbinSnapshot {
public:
    void getDynamicProperties(PropertyMapVrel&) override {}
    uint32_t getStatus(PropertyMapVrel&) override { return 0; }
    IMediaSystemStatusVrel::IOutbin* getOutbin() override { return nullptr; }
};

// Runs three dumps against one journal. Each take() also removes the lines it returns, so each
// expectation sees only the dump just before it.
TEST(OutbinDumpTest, WithoutParametersTheFrameAloneAndFailedLimitsStillShowTheirValues) {
    DumpJournal journal;
    StubOutbin bare;
    showMediaOutbin(&bare, "P1");
    // Only the opening and closing lines are expected: without parameters the static properties
    // are left out as well, although this stub has two.
    EXPECT_THAT(journal.take(), ElementsAre(kOutDev + "\\tOutbin {|", kOutDev + "\\t}|"));

    StubParameters parameters;
    StubOutbin outbin;
    outbin.parameters = &parameters;
    showMediaOutbin(&outbin, "P1");
    // The limits appear with their numbers even though the getters returned false; that result is
    // only noted as (false) at the end of the line.
    EXPECT_THAT(journal.take(),
                ElementsAre(kOutDev + "\\tOutbin {|",
                            kOutDev + "\\tPaper Width Limits = { 279400 microns 914400 microns } (false)|",
                            kOutDev + "\\tPaper Length Limits = { 600 microns 1.0668e+06 microns } (false)|",
                            kOutDev + "\\t\\tStatic Properties = {|", kOutDev + "\\t\\t\\ta = 1|",
                            kOutDev + "\\t\\t\\tb = 2|", kOutDev + "\\t\\t}|", kOutDev + "\\t}|"));

    StubOutbinSnapshot snapshot;
    showMediaOutbinSnapshot(&snapshot, true, "P1");
    // The body is a fixed text, so neither the zero status nor the empty property map of the stub
    // can be seen in it.
    EXPECT_THAT(journal.take(), ElementsAre(kOutDev + "\\tOutbinSnapshot {|", kOutDev + "\\t-- pending ...}|",
                                            kOutDev + "\\t}|"));
}

}  // namespace
