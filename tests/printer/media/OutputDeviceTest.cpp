/*
 * Checks reference counting on the snapshots of an output device and its outbins, along with the
 * folder settings and identification data the device keeps. An object holds one reference on its
 * own snapshot, getSnapshot adds one for the caller and deleteSnapshot gives it back. A device
 * snapshot also holds references on outbin snapshots once refreshOutbinSnapshots has run. Where
 * logging matters, a LogCapture is created before the device and flushed before it is read, so
 * messages from destruction and late records are included.
 */
#include "printer/media/OutputDeviceImpl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "printer/media/OutbinImpl.h"
#include "support/LogCapture.h"

namespace {

using Tolvane::OutbinImpl;
using Tolvane::OutputDeviceImpl;
using Status = IMediaSystemStatus;
using Types = IMediaSystemTypes;

// Id 8 and installation value 1 are the same for every device made here, so the tests differ in
// the device type they pass.
std::unique_ptr<OutputDeviceImpl> makeDevice(int32_t type, bool installationValid = true) {
    return std::make_unique<OutputDeviceImpl>(OptionalEnum<Types::OutputId>(true, 8), "folder-1",
                                              OptionalEnum<Types::OutputDeviceType>(true, type),
                                              OptionalEnum<Types::InstallationType>(installationValid, 1));
}

// Passing false keeps the value but clears the flag, which lets a test show that lookups go by
// value alone.
OptionalEnum<Types::OutbinId> outbinId(int32_t value, bool valid = true) {
    return OptionalEnum<Types::OutbinId>(valid, value);
}

// The name is derived from the id, so id 3 gives "bin-3", the text getIdForPrn later returns. The
// result is null when the device already has an outbin with that id value.
OutbinImpl* addOutbin(OutputDeviceImpl& device, int32_t id) {
    return device.addOutbin("bin-" + std::to_string(id), outbinId(id),
                            OptionalEnum<Types::InstallationType>(true, 1));
}

// The outbin snapshot's count, apart from the reference taken to read it.
uint32_t references(OutbinImpl* outbin) {
    // Reading the count needs a reference of its own, hence the subtraction. With the outbin's and
    // the device snapshot's references in place, acquiring makes 3 and the result is 2.
    OutbinImpl::OutbinSnapshotImpl* snapshot = outbin->acquireSnapshot();
    const uint32_t count = snapshot->referenceCount() - 1;
    // Without this release each call would raise the count by one, and destroying the outbin would
    // report a reference still held.
    outbin->deleteSnapshot(snapshot);
    return count;
}

// The lines of an assertion report: core line, its echo, then (after the
// next flush) the "(ASSERT) " record.
std::vector<std::string> assertionReport(const std::string& message) {
    // The shared tail of all three records. The column widths are part of the expected text, so a
    // change in the log layout has to be repeated here.
    const std::string text = blanks(14) + "(TL    )()" + blanks(19) + message;
    return {
        "(N/A) (Core  )(N/A)" + blanks(16) + "TLAssert, ASSERTION FAILED: " + text,
        "(N/A) (WARNING)" + blanks(16) + "(TL    )(N/A)" + blanks(16) + "TLAssert, ASSERTION FAILED: " + text,
        "(n/a) (ASSERT) " + text};
}

TEST(OutputDeviceTest, NewDeviceAndOutbinStartInitializingAndEmpty) {
    auto device = makeDevice(Types::OutputDeviceTypeFolder);
    Status::IOutputDeviceSnapshot* snapshot = device->getSnapshot();
    // One entry is put in beforehand so that an untouched map (size 1 after getStatus) can be told
    // from a cleared one (empty after getDynamicProperties).
    PropertyMap properties{{"x", PropertyRecord("x", Versatype(true))}};
    const OutputDeviceStatusSet status = snapshot->getStatus(properties);
    EXPECT_TRUE(status.set);
    // Bit 4, value 16, is the one set on a new device, and toString names it "initializing". A new
    // outbin instead starts with no bits, though its set flag is already true.
    EXPECT_EQ(status.bits, 1u << 4);
    EXPECT_EQ(status.toString(""), "initializing");
    EXPECT_EQ(properties.size(), 1u);  // the status map is not touched
    EXPECT_EQ(snapshot->getUserReportedStatus().value, 0);
    EXPECT_EQ(snapshot->getSeverityUserReportedStatus().value, 0);
    EXPECT_EQ(snapshot->getRemainingTabs(), -1);
    EXPECT_EQ(snapshot->getOutputDevice(), device.get());
    snapshot->getDynamicProperties(properties);
    EXPECT_TRUE(properties.empty());
    // The null entry stands for stale content: the call must replace the list, not append to it.
    std::vector<Status::IOutbinSnapshot*> outbinSnapshots{nullptr};
    snapshot->getOutbinSnapshots(outbinSnapshots);
    EXPECT_TRUE(outbinSnapshots.empty());
    // This release leaves the device's own reference in place and returns false. A null snapshot
    // is accepted too, with the same answer.
    EXPECT_FALSE(device->deleteSnapshot(snapshot));
    EXPECT_FALSE(device->deleteSnapshot(nullptr));

    Status::IOutputDevice::IIdentification* identification = device->getIdentification();
    ASSERT_NE(identification, nullptr);
    EXPECT_EQ(identification->getManufacturer(), "");
    EXPECT_EQ(identification->getInstallationType().value, 1);
    EXPECT_EQ(identification->getReservedValue(), 0);

    OutbinImpl* outbin = addOutbin(*device, 1);
    Status::IOutbinSnapshot* outbinSnapshot = outbin->getSnapshot();
    EXPECT_TRUE(outbinSnapshot->getStatus(properties).set);
    EXPECT_EQ(outbinSnapshot->getStatus(properties).bits, 0u);
    EXPECT_EQ(outbinSnapshot->getOutbin(), outbin);
    // Both lengths start at 1 for units and value, so the zeros read afterwards prove that the
    // limits are overwritten even though the call returns false.
    Length max(1, 1), min(1, 1);
    EXPECT_FALSE(outbin->getWorkingParameters()->getPaperWidthLimits(max, min));
    EXPECT_EQ(max.value, 0.0);
    EXPECT_EQ(min.unitsPerInch, 0.0);
    EXPECT_FALSE(outbin->getWorkingParameters()->getPaperLengthLimits(max, min));
    EXPECT_EQ(outbin->getWorkingParameters()->getInstallationType().value, 1);
    EXPECT_FALSE(outbin->deleteSnapshot(outbinSnapshot));
}

TEST(OutputDeviceTest, OutbinsAreKeyedAndListedByIdValue) {
    auto device = makeDevice(Types::OutputDeviceTypeBin);
    // Added in the order 5, 1, 3 so that the listing 1, 3, 5 can only come from sorting by id.
    OutbinImpl* five = addOutbin(*device, 5);
    OutbinImpl* one = addOutbin(*device, 1);
    OutbinImpl* three = addOutbin(*device, 3);
    // The cleared flag does not make id 3 a new key. The addition is refused with null, and the
    // outbin already there keeps its name "bin-3" instead of taking "again".
    EXPECT_EQ(device->addOutbin("again", outbinId(3, false), OptionalEnum<Types::InstallationType>(true, 2)),
              nullptr);
    EXPECT_EQ(device->getOutbin(outbinId(3, false)), three);
    EXPECT_EQ(three->getIdForPrn(), "bin-3");
    EXPECT_EQ(device->getOutbin(outbinId(2)), nullptr);
    std::vector<Status::IOutbin*> outbins{nullptr};
    device->getOutbins(outbins);
    EXPECT_EQ(outbins, (std::vector<Status::IOutbin*>{one, three, five}));
}

TEST(OutputDeviceTest, OutbinStatusComparisonSeesAddedOutbinsAndStatusChangesOnly) {
    auto device = makeDevice(Types::OutputDeviceTypeStacker);
    // The comparison sets the outbin snapshots held by this device snapshot against the current
    // ones of the device's outbins. Adding an outbin makes the lists differ until the held list is
    // refreshed.
    OutputDeviceImpl::OutputDeviceSnapshotImpl* snapshot = device->acquireSnapshot(0);
    EXPECT_TRUE(snapshot->isOutbinStatusUnchanged());  // two empty lists

    OutbinImpl* first = addOutbin(*device, 1);
    EXPECT_FALSE(snapshot->isOutbinStatusUnchanged());  // an outbin was added
    // Takes a reference on the current snapshot of each outbin, which is why the count below is 2
    // and not 1.
    snapshot->refreshOutbinSnapshots();
    EXPECT_TRUE(snapshot->isOutbinStatusUnchanged());
    EXPECT_EQ(references(first), 2u);  // the outbin's own and the device snapshot's

    OutbinImpl::OutbinSnapshotImpl* outbinSnapshot = first->acquireSnapshot();
    // Dynamic properties do not count as a status change.
    outbinSnapshot->setDynamicProperties({{"level", PropertyRecord("level", Versatype(int32_t(3)))}});
    EXPECT_TRUE(snapshot->isOutbinStatusUnchanged());
    // Same bits as before but with the set flag cleared, to show that the flag alone makes no
    // difference.
    OutbinStatusSet flagOnly(0);
    flagOnly.set = false;
    outbinSnapshot->setStatus(flagOnly);
    EXPECT_TRUE(snapshot->isOutbinStatusUnchanged());
    outbinSnapshot->setStatus(OutbinStatusSet(0x2));
    // The held snapshot is the outbin's current one, so a status written in
    // place is seen by both lists alike.
    EXPECT_TRUE(snapshot->isOutbinStatusUnchanged());
    first->deleteSnapshot(outbinSnapshot);
    EXPECT_EQ(references(first), 2u);  // the comparison gave its references back

    std::vector<Status::IOutbinSnapshot*> held;
    // The caller receives a reference with each listed snapshot, raising the count from 2 to 3,
    // and has to give every one back.
    snapshot->getOutbinSnapshots(held);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(references(first), 3u);
    // The release goes through the outbin the snapshot belongs to, not through the device that
    // listed it.
    held[0]->getOutbin()->deleteSnapshot(held[0]);
}

TEST(OutputDeviceTest, FoldingStylesCompareByValueAndPosition) {
    auto device = makeDevice(Types::OutputDeviceTypeFolder);
    FoldingStyle a;
    a.id = 1;
    a.name = "A1";
    // At 25400 units per inch one unit is a micron, so this is 100 microns. The row with units 0
    // and value 100 compares equal, while 101 at the same scale does not.
    a.titleBlockWidth = Length(25400, 100);
    FoldingStyle b;
    b.id = 2;
    FolderProperties properties;
    properties.foldingStyles = {a, b};
    // The call exchanges the list of styles, so properties no longer holds them afterwards. The
    // rows therefore start from a and b.
    device->setFolderProperties(properties);

    struct Row {
        const char* change;
        std::function<void(std::vector<FoldingStyle>&)> apply;
        bool equal;
    };
    const Row rows[] = {
        {"nothing", [](std::vector<FoldingStyle>&) {}, true},
        {"valid flags",
         [](std::vector<FoldingStyle>& s) {
             // All five optional values lose their valid flag while keeping their value, and the
             // styles must still be equal.
             for (FoldingStyle& style : s) {
                 style.config.valid = style.titleBlockPosition.valid = style.outputFaceUpDown.valid = false;
                 style.edgeFirst.valid = style.compatibleOutbin.valid = false;
             }
         },
         true},
        {"same width in microns", [](std::vector<FoldingStyle>& s) { s[0].titleBlockWidth = Length(0, 100); },
         true},
        {"title width", [](std::vector<FoldingStyle>& s) { s[0].titleBlockWidth = Length(25400, 101); },
         false},
        {"title position", [](std::vector<FoldingStyle>& s) { s[1].titleBlockPosition.value = 2; }, false},
        {"name", [](std::vector<FoldingStyle>& s) { s[0].name = "A2"; }, false},
        {"a finishing flag", [](std::vector<FoldingStyle>& s) { s[1].finishingUnit3Applicable = true; },
         false},
        {"order", [](std::vector<FoldingStyle>& s) { std::swap(s[0], s[1]); }, false},
        {"one style fewer", [](std::vector<FoldingStyle>& s) { s.pop_back(); }, false},
    };
    for (const Row& row : rows) {
        // Each row changes a fresh copy, so one row's edit cannot affect the next. The row's text
        // is printed when its expectation fails.
        std::vector<FoldingStyle> styles{a, b};
        row.apply(styles);
        EXPECT_EQ(device->equalFoldingStyles(styles), row.equal) << row.change;
    }
    FolderProperties none;
    auto empty = makeDevice(Types::OutputDeviceTypeFolder);
    // Two empty lists are equal, even on a device that was never given folder properties.
    EXPECT_TRUE(empty->equalFoldingStyles(none.foldingStyles));
}

TEST(OutputDeviceTest, FolderPropertiesAreTakenOverAndReadOnlyFromFolders) {
    LogCapture capture;
    auto folder = makeDevice(Types::OutputDeviceTypeFolder);
    FolderProperties written;
    written.minPacketWidth = Length(25400, 80000);
    written.minInterPageTimeInMs = 250;
    written.restrictedCustomCrossFoldLengths = {Length(0, 297000)};
    written.finishingUnits = {{0, {true, 0}}};
    written.foldingStyles = {FoldingStyle()};
    written.diagnostics = {{4, "fold test"}};
    // Exchanging empties the caller's lists of units, styles and diagnostics. A caller that needs
    // them afterwards must copy them first.
    folder->setFolderProperties(written);
    // The lists were exchanged, the rest copied.
    EXPECT_TRUE(written.finishingUnits.empty() && written.foldingStyles.empty() &&
                written.diagnostics.empty());
    // This list is among the copied members, so both sides end up with its one entry.
    EXPECT_EQ(written.restrictedCustomCrossFoldLengths.size(), 1u);
    FolderProperties read;
    folder->getFolderProperties(read);
    EXPECT_EQ(read.minPacketWidth.value, 80000);
    EXPECT_EQ(read.minInterPageTimeInMs, 250u);
    EXPECT_EQ(read.finishingUnits.size(), 1u);
    EXPECT_EQ(read.diagnostics[0].name, "fold test");
    EXPECT_EQ(read.restrictedCustomCrossFoldLengths.size(), 1u);
    // Needed before the check for silence: a record still pending would otherwise go unseen and
    // the test would pass wrongly.
    LogCapture::flushPending();
    EXPECT_TRUE(capture.texts().empty());

    auto bin = makeDevice(Types::OutputDeviceTypeBin);
    FolderProperties fromBin;
    // A value other than the default, so that the 0 read later shows the structure was reset.
    fromBin.minInterPageTimeInMs = 9;
    // On a device that is not a folder the call logs an assertion but still returns, leaving
    // default properties instead of the caller's old values.
    bin->getFolderProperties(fromBin);
    LogCapture::flushPending();
    EXPECT_EQ(capture.texts(),
              assertionReport("Invalid call to getFolderProperties for non-folder output device!"));
    EXPECT_EQ(fromBin.minInterPageTimeInMs, 0u);
    EXPECT_EQ(fromBin.minPacketWidth.unitsPerInch, 0.0);
    EXPECT_TRUE(fromBin.foldingStyles.empty());
}

TEST(OutputDeviceTest, IdentificationExchangesTextsAndListsEachLocaleOnce) {
    auto device = makeDevice(Types::OutputDeviceTypeBin);
    auto* identification =
        static_cast<OutputDeviceImpl::OutputDeviceIdentificationImpl*>(device->getIdentification());
    // Named variables are needed because setFields exchanges its arguments: the device takes these
    // texts and the variables receive the previous ones, empty on a new device.
    std::string manufacturer = "ZV", model = "F40", vendor = "V", part = "P-1", serial = "S-1",
                firmware = "1.2";
    identification->setFields(manufacturer, model, vendor, part, serial, firmware);
    EXPECT_EQ(identification->getModel(), "F40");
    EXPECT_EQ(identification->getFWVersion(), "1.2");
    EXPECT_EQ(model, "");  // the caller received the old text
    EXPECT_TRUE(identification->addSupportedLocale({true, ITolvane::LanguageDeDE}));
    // A locale already listed is refused by value, whatever its flag, so the list ends with two
    // entries and not three.
    EXPECT_FALSE(identification->addSupportedLocale({false, ITolvane::LanguageDeDE}));
    EXPECT_TRUE(identification->addSupportedLocale({true, ITolvane::LanguageEnUS}));
    std::vector<OptionalEnum<ITolvane::Language>> locales;
    identification->getSupportedLocales(locales);
    ASSERT_EQ(locales.size(), 2u);
    EXPECT_EQ(locales[0].value, ITolvane::LanguageDeDE);
}

TEST(OutputDeviceTest, OverReleaseIsReportedAndDeviceAndOutbinStayUsable) {
    LogCapture capture;
    {
        // The inner scope destroys the device while the capture is still active, so that a report
        // from destruction would be seen at the end.
        auto device = makeDevice(Types::OutputDeviceTypeBin);
        Status::IOutputDeviceSnapshot* snapshot = device->getSnapshot();
        device->deleteSnapshot(snapshot);
        // The first release brought the count back to the device's own reference. This second one
        // is refused with an assertion, since honouring it would take away the reference the
        // device itself relies on.
        EXPECT_FALSE(device->deleteSnapshot(snapshot));
        LogCapture::flushPending();
        EXPECT_EQ(capture.texts(), assertionReport("outputDeviceSnapshot != outputDeviceSnapshot_"));
        // The same object comes back, so the refused release has not destroyed or replaced the
        // snapshot.
        EXPECT_EQ(device->getSnapshot(), snapshot);
        EXPECT_EQ(snapshot->getRemainingTabs(), -1);
        device->deleteSnapshot(snapshot);

        OutbinImpl* outbin = addOutbin(*device, 2);
        Status::IOutbinSnapshot* outbinSnapshot = outbin->getSnapshot();
        outbin->deleteSnapshot(outbinSnapshot);
        EXPECT_FALSE(outbin->deleteSnapshot(outbinSnapshot));
        LogCapture::flushPending();
        // Only the outbin's report is expected, because reading the texts above already took out
        // the device's.
        EXPECT_EQ(capture.texts(), assertionReport("outbinSnapshot != outbinSnapshot_"));
        EXPECT_EQ(outbin->getSnapshot(), outbinSnapshot);
        outbin->deleteSnapshot(outbinSnapshot);
    }
    LogCapture::flushPending();
    EXPECT_TRUE(capture.texts().empty());
}

// The device snapshot holds references on the outbin snapshots; it goes
// first and gives them back, so no outbin sees a reference left.
TEST(OutputDeviceTest, DestroyingADeviceWhoseSnapshotHoldsOutbinsReportsNothing) {
    LogCapture capture;
    {
        auto device = makeDevice(Types::OutputDeviceTypeFolder);
        addOutbin(*device, 1);
        addOutbin(*device, 2);
        // This reference is not given back and no report is expected, so an acquire with argument
        // 0 leaves nothing to release, unlike getSnapshot.
        device->acquireSnapshot(0)->refreshOutbinSnapshots();
    }
    LogCapture::flushPending();
    EXPECT_TRUE(capture.texts().empty());
}

TEST(OutputDeviceTest, DestroyingWithAReferenceHeldReportsTheCount) {
    LogCapture capture;
    {
        auto device = makeDevice(Types::OutputDeviceTypeBin);
        // The result is dropped on purpose: the reference stays held when the device is destroyed,
        // and the same goes for the outbin below.
        device->getSnapshot();
        addOutbin(*device, 1)->getSnapshot();
    }
    LogCapture::flushPending();
    // One held reference gives the number 1 in the text, but the text is counted 3 times, as many
    // as the records listed in assertionReport for one failure.
    EXPECT_EQ(
        capture.count("Error: in the OutputDeviceImpl system - when deleting outputDeviceSnapshot, still "
                      "references pointing to the object. Number of references: 1"),
        3u);
    EXPECT_EQ(
        capture.count("Error: in the OutbinImpl system - when deleting outbinSnapshot, still references "
                      "pointing to the object. Number of references: 1"),
        3u);
}

}  // namespace
