/*
 * Checks an input device and a drawer on one thread, above all how they count references to the
 * snapshot each one owns. The device owns a snapshot, and that snapshot in turn owns a media
 * supply; both levels count in the same way, starting from one reference kept by the owner. Tests
 * write through the concrete snapshot class, read back through the getters and return what they
 * took, except where a wrong balance is the point of the test. In those tests a LogCapture is
 * declared ahead of the element, so that it also collects what destruction reports.
 */
#include "printer/media/InputDeviceImpl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "printer/media/DrawerImpl.h"
#include "support/LogCapture.h"

namespace {

using Tolvane::DrawerImpl;
using Tolvane::InputDeviceImpl;
using Types = IMediaSystemTypes;
using Snapshot = InputDeviceImpl::InputDeviceSnapshotImpl;

// The type defaults to 0, which the device counts as a roll; the id and installation type are
// fixed because no test using this helper depends on them.
InputDeviceImpl makeDevice(int32_t type = 0, IMediaSystemStatus::IDrawer* drawer = nullptr) {
    return InputDeviceImpl(OptionalEnum<Types::InputId>(true, 3), "roll-1",
                           OptionalEnum<Types::InputType>(true, type),
                           OptionalEnum<Types::InstallationType>(true, 1), drawer);
}

// Adding zero references hands back the snapshot without changing its count, so the probe needs no
// matching deleteSnapshot. A result of 1 means that only the device itself still holds the
// snapshot.
uint32_t references(InputDeviceImpl& device) {
    return device.addSnapshotReferences(0)->referenceCount();
}

// Both parts must be zero: Length(0, 914400), as used for the limits below, does not pass.
bool isZero(const Length& length) {
    return length.unitsPerInch == 0.0 && length.value == 0.0;
}

// The lines an assertion of the short form delivers: the core line and its
// "(WARNING)" echo, no "(ASSERT) " record.
std::vector<std::string> shortAssertion(const std::string& text) {
    // Tests compare the whole vector, so an additional line, another order or a different number
    // of blanks makes them fail.
    return {"(N/A) (Core  )(N/A)" + blanks(16) + "TLAssert, ASSERTION FAILED: " + text,
            "(N/A) (WARNING)" + blanks(16) + "(TL    )(N/A)" + blanks(16) +
                "TLAssert, ASSERTION FAILED: " + text};
}

TEST(InputDeviceTest, NewDeviceHasZeroGeometryAndAnEmptySnapshot) {
    // Built by hand because makeDevice always passes a valid installation type, and this test
    // needs an invalid one.
    InputDeviceImpl device(OptionalEnum<Types::InputId>(true, 3), "roll-1",
                           OptionalEnum<Types::InputType>(true, 0),
                           OptionalEnum<Types::InstallationType>(false, 0), nullptr);
    // Starting from nonzero lengths proves that the getters write zeros, rather than leaving their
    // arguments untouched.
    Length maxWidth(1, 1), minWidth(1, 1), top(1, 1), left(1, 1), bottom(1, 1), right(1, 1);
    EXPECT_TRUE(device.getPaperLimits(maxWidth, minWidth));
    EXPECT_TRUE(device.getPaperMargins(top, left, bottom, right));
    for (const Length& length : {maxWidth, minWidth, top, left, bottom, right}) {
        EXPECT_TRUE(isZero(length));
    }
    EXPECT_EQ(device.getIdForPrn(), "roll-1");
    EXPECT_EQ(device.getIdForUI().value, 3);
    EXPECT_FALSE(device.getInstallationType().valid);
    EXPECT_TRUE(device.isSwitchable());
    EXPECT_EQ(device.getDrawer(), nullptr);

    IMediaSystemStatus::IInputDeviceSnapshot* snapshot = device.getSnapshot();
    // The stale entry shows that the getter replaces the map's content instead of adding to it.
    PropertyMap properties{{"left over", PropertyRecord("left over", Versatype(int32_t(1)))}};
    snapshot->getDynamicProperties(properties);
    EXPECT_TRUE(properties.empty());
    const InputDeviceStatusSet status = snapshot->getStatus(properties);
    EXPECT_TRUE(status.set);
    EXPECT_EQ(status.bits, 0u);
    EXPECT_TRUE(snapshot->getReportedStatus().valid);
    EXPECT_EQ(snapshot->getReportedStatus().value, 0);
    EXPECT_TRUE(snapshot->getSupportedOutput().empty());
    EXPECT_TRUE(snapshot->getCompatibleOutputDevicesId().empty());
    EXPECT_EQ(snapshot->getInputDevice(), &device);
    IMediaSystemStatus::IMediaSupplySnapshot* media = snapshot->getMediaSupplySnapshot();
    EXPECT_EQ(media->getMedium(), "");
    EXPECT_TRUE(isZero(media->getWidth()) && isZero(media->getLength()) && isZero(media->getThickness()));
    EXPECT_EQ(media->getPages(), 0);
    // False means that the object was not freed, because its owner still holds it; the reference
    // taken above is returned all the same, as the final count of 1 shows for the device snapshot.
    EXPECT_FALSE(snapshot->deleteMediaSupplySnapshot(media));
    EXPECT_FALSE(device.deleteSnapshot(snapshot));
    EXPECT_FALSE(device.deleteSnapshot(nullptr));
    EXPECT_EQ(references(device), 1u);
}

TEST(InputDeviceTest, MarginsAndLimitsAreStoredMaximumFirst) {
    InputDeviceImpl device = makeDevice();
    // Four different values make any exchange of two sides visible; the order is top, left,
    // bottom, right in setter and getter alike.
    device.setPaperMargins(Length(0, 1), Length(0, 2), Length(0, 3), Length(0, 4));
    device.setPaperLimits(Length(0, 914400), Length(0, 279400));
    Length maxWidth, minWidth, top, left, bottom, right;
    device.getPaperLimits(maxWidth, minWidth);
    device.getPaperMargins(top, left, bottom, right);
    EXPECT_EQ(maxWidth.value, 914400);
    EXPECT_EQ(minWidth.value, 279400);
    EXPECT_EQ(std::vector<double>({top.value, left.value, bottom.value, right.value}),
              std::vector<double>({1, 2, 3, 4}));
}

TEST(InputDeviceTest, IsRollByTypeValueAlone) {
    struct Row {
        bool valid;
        int32_t type;
        bool roll;
    };
    // The second row is the telling one: type 0 marked as not valid still counts as a roll, so the
    // flag plays no part.
    const Row rows[] = {
        {true, 0, true}, {false, 0, true}, {true, 1, false}, {false, -1, false}, {true, 4, false}};
    for (const Row& row : rows) {
        InputDeviceImpl device(OptionalEnum<Types::InputId>(true, 2), "",
                               OptionalEnum<Types::InputType>(row.valid, row.type),
                               OptionalEnum<Types::InstallationType>(true, 1), nullptr);
        EXPECT_EQ(device.isRoll(), row.roll) << row.valid << " " << row.type;
    }
}

// The fields the comparison looks at; each row changes one of them on the
// second snapshot.
struct ComparedFields {
    std::vector<std::string> ids{"out-a", "out-b"};
    InputDeviceImpl::OutputTypeList outputs{{true, Types::OutputDeviceTypeBin},
                                            {true, Types::OutputDeviceTypeFolder}};
    OptionalBitset<28> status{0x8};
    OptionalEnum<InputDeviceUserReportedStatus> reported{true, 17};
    // Filled in like the rest, but the "medium" row expects snapshots that differ only here to
    // compare equal.
    std::string medium;

    void fill(Snapshot& snapshot) const {
        snapshot.setCompatibleOutputDevicesId(ids);
        // The swap works on a copy because fill is const and the same fields are used for two
        // snapshots in turn.
        InputDeviceImpl::OutputTypeList copy = outputs;
        snapshot.swapSupportedOutput(copy);
        snapshot.setStatus(status);
        snapshot.setReportedStatus(reported);
        snapshot.getMediaSupplySnapshotForUpdate()->setMedium(medium);
    }
};

TEST(InputDeviceTest, SnapshotEqualityComparesValuesNotFlagsNorOrder) {
    struct Row {
        const char* change;
        std::function<void(ComparedFields&)> apply;
        bool equal;
        bool otherDevice;
    };
    const Row rows[] = {
        {"nothing", [](ComparedFields&) {}, true, false},
        {"ids in another order",
         [](ComparedFields& f) {
             f.ids = {"out-b", "out-a"};
         },
         true, false},
        {"one id duplicated",
         [](ComparedFields& f) {
             // Order is ignored but repetition is not: three ids against two differ, although both
             // lists name the same two devices.
             f.ids = {"out-a", "out-b", "out-a"};
         },
         false, false},
        {"another id",
         [](ComparedFields& f) {
             f.ids = {"out-a", "out-c"};
         },
         false, false},
        {"output valid flags",
         [](ComparedFields& f) {
             // Reverses the order and clears both valid flags at once, yet the same two output
             // types remain, so the lists match.
             f.outputs = {{false, Types::OutputDeviceTypeFolder}, {false, Types::OutputDeviceTypeBin}};
         },
         true, false},
        {"another output",
         [](ComparedFields& f) {
             f.outputs[1] = {true, Types::OutputDeviceTypeStacker};
         },
         false, false},
        {"one output fewer", [](ComparedFields& f) { f.outputs.pop_back(); }, false, false},
        {"status set flag", [](ComparedFields& f) { f.status.set = false; }, true, false},
        {"status bits", [](ComparedFields& f) { f.status.bits = 0x9; }, false, false},
        {"reported valid flag", [](ComparedFields& f) { f.reported.valid = false; }, true, false},
        {"reported value", [](ComparedFields& f) { f.reported.value = 16; }, false, false},
        {"medium", [](ComparedFields& f) { f.medium = "glossy"; }, true, false},
        {"parent device", [](ComparedFields&) {}, false, true},
    };
    InputDeviceImpl device = makeDevice();
    InputDeviceImpl otherDevice = makeDevice();
    for (const Row& row : rows) {
        // These snapshots live on the stack and only refer to their device, so the devices are
        // declared outside the loop and outlive them.
        Snapshot first(&device);
        Snapshot second(row.otherDevice ? &otherDevice : &device);
        ComparedFields fields;
        fields.fill(first);
        // The change has to come between the two fills, so that the first snapshot keeps the
        // default values and only the second one differs.
        row.apply(fields);
        fields.fill(second);
        EXPECT_EQ(first == second, row.equal) << row.change;
    }
}

TEST(InputDeviceTest, MediaSupplyForUpdateReplacesOnlyASupplyOthersHold) {
    InputDeviceImpl device = makeDevice();
    // Returns the concrete class, so no cast is needed to reach the update methods, and takes one
    // reference that the last line gives back.
    Snapshot* snapshot = device.addSnapshotReferences(1);

    // Only the snapshot holds it: written in place.
    InputDeviceImpl::MediaSupplySnapshotImpl* first = snapshot->getMediaSupplySnapshotForUpdate();
    first->setMedium("glossy");
    first->setPages(12);
    EXPECT_EQ(snapshot->getMediaSupplySnapshotForUpdate(), first);

    // This client reference gives the supply a second holder, and from here on an update may no
    // longer write into it.
    IMediaSystemStatus::IMediaSupplySnapshot* held = snapshot->getMediaSupplySnapshot();
    ASSERT_EQ(held, first);
    // The replacement starts empty and is not a copy: the medium "glossy" and the 12 pages stay
    // with the old supply. A writer therefore has to set each field it needs again after this
    // call.
    InputDeviceImpl::MediaSupplySnapshotImpl* second = snapshot->getMediaSupplySnapshotForUpdate();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getMedium(), "");
    EXPECT_EQ(second->getPages(), 0);
    EXPECT_EQ(held->getMedium(), "glossy");
    EXPECT_EQ(held->getPages(), 12);

    IMediaSystemStatus::IMediaSupplySnapshot* current = snapshot->getMediaSupplySnapshot();
    EXPECT_EQ(current, second);
    EXPECT_FALSE(snapshot->deleteMediaSupplySnapshot(current));
    // The client's reference was the last one of the old supply (ASan/LSan
    // check that it is freed exactly once).
    EXPECT_TRUE(snapshot->deleteMediaSupplySnapshot(held));
    device.deleteSnapshot(snapshot);
}

TEST(InputDeviceTest, OverReleaseIsReportedAndTheElementStaysUsable) {
    LogCapture capture;
    {
        InputDeviceImpl device = makeDevice();
        IMediaSystemStatus::IInputDeviceSnapshot* snapshot = device.getSnapshot();
        // Returns the reference from getSnapshot, leaving the count at the device's own 1. The
        // next call would take that last one away, so it is refused, returns false and logs an
        // assertion.
        device.deleteSnapshot(snapshot);
        EXPECT_FALSE(device.deleteSnapshot(snapshot));  // one too many
        // Reading the texts must also empty the capture, since the second comparison below expects
        // the lines of its own assertion alone.
        EXPECT_EQ(capture.texts(), shortAssertion("inputDeviceSnapshot != inputDeviceSnapshot_"));

        EXPECT_EQ(device.getSnapshot(), snapshot);
        EXPECT_EQ(snapshot->getReportedStatus().value, 0);
        IMediaSystemStatus::IMediaSupplySnapshot* media = snapshot->getMediaSupplySnapshot();
        snapshot->deleteMediaSupplySnapshot(media);
        EXPECT_FALSE(snapshot->deleteMediaSupplySnapshot(media));  // one too many
        EXPECT_EQ(capture.texts(), shortAssertion("mediaSupplySnapshot_ != mediaSupplySnapshot"));
        // The refused release left the supply in place, so the same pointer comes back with a new
        // reference, which is returned two lines further on.
        EXPECT_EQ(snapshot->getMediaSupplySnapshot(), media);
        EXPECT_EQ(media->getPages(), 0);
        snapshot->deleteMediaSupplySnapshot(media);
        device.deleteSnapshot(snapshot);
        EXPECT_EQ(references(device), 1u);
    }
    // Balanced again: the device goes without a "still references" report.
    LogCapture::flushPending();
    EXPECT_TRUE(capture.texts().empty());
}

TEST(InputDeviceTest, DestroyingWithReferencesHeldReportsDeviceAndMediaCounts) {
    LogCapture capture;
    {
        InputDeviceImpl device = makeDevice();
        IMediaSystemStatus::IInputDeviceSnapshot* snapshot = device.getSnapshot();
        // Neither these two references nor the one on the device snapshot is given back, so
        // destruction finds 2 and 1 outstanding. The owner's own reference is not part of the
        // reported numbers.
        snapshot->getMediaSupplySnapshot();
        snapshot->getMediaSupplySnapshot();
    }
    LogCapture::flushPending();
    // The text is expected three times, against the two lines of the short form above.
    EXPECT_EQ(capture.count("Error: in the InputDeviceImpl system - when deleting inputDeviceSnapshot, still "
                            "references pointing to the object. Number of references: 1"),
              3u);
    EXPECT_EQ(capture.count("Error: in the InputDeviceImpl system - when deleting mediaSupplySnapshot, still "
                            "references pointing to the object. Number of references: 2"),
              3u);
}

TEST(DrawerTest, NewDrawerKeepsItsIdentityAndCollectsItsDevices) {
    DrawerImpl drawer(7, 2, "Drawer A");
    EXPECT_EQ(drawer.getId(), 7u);
    EXPECT_EQ(drawer.getPosition(), 2u);
    EXPECT_EQ(drawer.getName(), "Drawer A");
    EXPECT_TRUE(drawer.getInputDevices().empty());
    IMediaSystemStatus::IDrawerSnapshot* snapshot = drawer.getSnapshot();
    EXPECT_TRUE(snapshot->getStatus().set);
    EXPECT_EQ(snapshot->getStatus().bits, 0u);
    EXPECT_EQ(snapshot->getDrawer(), &drawer);
    drawer.deleteSnapshot(snapshot);

    // The link has two halves: the constructor tells the device its drawer, and addInputDevice
    // enters the device in the drawer's list, which keeps the order of the calls.
    InputDeviceImpl first = makeDevice(1, &drawer);
    InputDeviceImpl second = makeDevice(4, &drawer);
    drawer.addInputDevice(&first);
    drawer.addInputDevice(&second);
    EXPECT_EQ(drawer.getInputDevices(), (std::vector<IMediaSystemStatus::IInputDevice*>{&first, &second}));
    EXPECT_EQ(first.getDrawer(), &drawer);
}

// A drawer has no text for it: the release is refused silently and the
// snapshot stays the drawer's.
TEST(DrawerTest, OverReleaseKeepsTheSnapshot) {
    LogCapture capture;
    {
        DrawerImpl drawer(1, 0, "D");
        // Takes no reference, so the deleteSnapshot below is already one too many.
        auto* snapshot = drawer.addSnapshotReferences(0);
        snapshot->setStatus(OptionalBitset<7>(0x3));
        EXPECT_FALSE(drawer.deleteSnapshot(snapshot));
        EXPECT_EQ(drawer.getSnapshot(), snapshot);
        EXPECT_EQ(snapshot->getStatus().bits, 0x3u);
        // The two are the drawer's own reference and the one taken by getSnapshot inside the check
        // above.
        EXPECT_EQ(snapshot->referenceCount(), 2u);
        drawer.deleteSnapshot(snapshot);
    }
    LogCapture::flushPending();
    EXPECT_TRUE(capture.texts().empty());
}

}  // namespace
