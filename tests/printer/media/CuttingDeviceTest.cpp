/*
 * Exercises cutting devices, their cutter modules and the reference-counted snapshots of both.
 * getSnapshot on a device or module takes a reference that deleteSnapshot gives back, and a device
 * snapshot also lists module snapshots, which are added or replaced by id. The tests go from the
 * values of a new snapshot through replacing and comparing to modules that a report no longer
 * lists. The last one leaves a device reference open and checks the errors written when the device
 * is destroyed. Modules belong to their device, so pointers to them must not be used after it is
 * gone.
 */
#include "printer/media/CuttingDeviceImpl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "printer/media/MediaSystemText.h"
#include "support/LogCapture.h"

namespace {

using Tolvane::CuttingDeviceImpl;
using Status = IMediaSystemStatus;
using DeviceSnapshot = CuttingDeviceImpl::CuttingDeviceSnapshotImpl;

// Returned by pointer so that a test can end the device's life at a chosen point with reset.
std::unique_ptr<CuttingDeviceImpl> makeDevice() {
    return std::make_unique<CuttingDeviceImpl>(OptionalEnum<Status::CuttingDeviceIdentifier>(true, 0),
                                               OptionalEnum<Status::CuttingDeviceType>(true, 0),
                                               "HorizontalCutter0", CuttingDevicePhysicalLimits());
}

// valid can be turned off to show that ids are matched by value alone.
OptionalEnum<CutterModuleIdentifier> moduleId(int32_t value, bool valid = true) {
    return OptionalEnum<CutterModuleIdentifier>(valid, value);
}

// Keeps the order of the list, since the replacement test checks positions as well as ids.
std::vector<int32_t> idsOf(const std::vector<Status::ICutterModuleSnapshot*>& snapshots) {
    std::vector<int32_t> ids;
    for (Status::ICutterModuleSnapshot* snapshot : snapshots) {
        ids.push_back(snapshot->getId().value);
    }
    return ids;
}

TEST(CuttingDeviceTest, NewSnapshotIsUnknownOkAndEmpty) {
    auto device = makeDevice();
    EXPECT_EQ(device->getName(), "HorizontalCutter0");
    EXPECT_TRUE(device->getFlag1());
    EXPECT_TRUE(device->getFlag2());
    EXPECT_TRUE(device->getCutterModules().empty());
    Status::ICuttingDeviceSnapshot* snapshot = device->getSnapshot();
    // The device was made with identifier 0, yet its new snapshot still has -1. A module's
    // snapshot carries the id of its module at once, as the check for 1 further down shows.
    EXPECT_EQ(snapshot->getId().value, -1);
    EXPECT_EQ(snapshot->getState().value, -1);
    EXPECT_TRUE(snapshot->getState().valid);
    EXPECT_TRUE(snapshot->getStatus().set);
    EXPECT_TRUE(snapshot->getErrors().empty());
    EXPECT_TRUE(snapshot->getCutterModuleSnapshots().empty());
    EXPECT_EQ(snapshot->getCuttingDevice(), device.get());
    EXPECT_EQ(snapshot->getStatus().toString(""), "ok");
    EXPECT_EQ(snapshot->getState().toString(""), "Unknown By TLH");
    EXPECT_EQ(snapshot->getUserReportedStatus().toString(""), "Unknown by TLH");
    EXPECT_EQ(snapshot->getSeverity().toString(""), "Unknown By TLH");
    // Gives back the reference from getSnapshot. The result is false here as well as for a null
    // pointer.
    EXPECT_FALSE(device->deleteSnapshot(snapshot));
    EXPECT_FALSE(device->deleteSnapshot(nullptr));

    CuttingDeviceImpl::CutterModuleImpl* module = device->addCutterModule(moduleId(1));
    Status::ICutterModuleSnapshot* moduleSnapshot = module->getSnapshot();
    EXPECT_EQ(moduleSnapshot->getId().value, 1);
    EXPECT_EQ(moduleSnapshot->getState().value, -1);
    EXPECT_EQ(moduleSnapshot->getStatus().toString(""), "ok");
    EXPECT_EQ(moduleSnapshot->getUserReportedStatus().toString(""), "Unknown by TLH");
    EXPECT_EQ(moduleSnapshot->getCutterModule(), module);
    EXPECT_EQ(module->getCuttingDevice(), device.get());
    EXPECT_FALSE(module->deleteSnapshot(moduleSnapshot));
}

TEST(CuttingDeviceTest, ReplacingAModuleSnapshotMovesItToTheEnd) {
    auto device = makeDevice();
    // Asks for the snapshot with 0 references, so no deleteSnapshot belongs to this pointer.
    DeviceSnapshot* snapshot = device->addSnapshotReferences(0);
    std::vector<Status::ICutterModuleSnapshot*> modules;
    for (int32_t id : {0, 1, -1}) {
        Status::ICutterModuleSnapshot* module = device->addCutterModule(moduleId(id))->getSnapshot();
        modules.push_back(module);
        // The return value is the new length of the list, which grows in step with modules: 1, 2,
        // 3.
        EXPECT_EQ(snapshot->addCutterModuleSnapshot(module), modules.size());
    }
    // Ids match by value: the valid flag of the replacing module's id differs.
    CuttingDeviceImpl other(OptionalEnum<Status::CuttingDeviceIdentifier>(true, 1),
                            OptionalEnum<Status::CuttingDeviceType>(true, 1), "VerticalCutter0",
                            CuttingDevicePhysicalLimits());
    Status::ICutterModuleSnapshot* replacement = other.addCutterModule(moduleId(0, false))->getSnapshot();
    // The replacement has id 0, so the old entry with id 0 goes and the new one is appended: 0, 1,
    // -1 becomes 1, -1, 0. It may come from another device.
    EXPECT_TRUE(snapshot->replaceCutterModuleSnapshot(replacement));
    EXPECT_EQ(idsOf(snapshot->getCutterModuleSnapshots()), (std::vector<int32_t>{1, -1, 0}));
    EXPECT_EQ(snapshot->getCutterModuleSnapshots().back(), replacement);

    // Replacing the last one by itself keeps the order.
    EXPECT_TRUE(snapshot->replaceCutterModuleSnapshot(replacement));
    EXPECT_EQ(idsOf(snapshot->getCutterModuleSnapshots()), (std::vector<int32_t>{1, -1, 0}));

    DeviceSnapshot fresh(device.get());
    fresh.addCutterModuleSnapshot(modules[0]);
    EXPECT_FALSE(fresh.replaceCutterModuleSnapshot(modules[1]));  // unknown id: appended
    EXPECT_EQ(idsOf(fresh.getCutterModuleSnapshots()), (std::vector<int32_t>{0, 1}));

    // Matches each getSnapshot above with one deleteSnapshot, called through the snapshot's own
    // module; the replacement follows separately because its module belongs to the other device.
    for (Status::ICutterModuleSnapshot* module : modules) {
        module->getCutterModule()->deleteSnapshot(module);
    }
    replacement->getCutterModule()->deleteSnapshot(replacement);
}

// Each row changes the second of two equal snapshots and says whether they still compare equal.
// The order of errors does not count, but their fields do.
TEST(CuttingDeviceTest, SnapshotEqualityIgnoresIdModulesFlagsAndErrorOrder) {
    const std::vector<CuttingDeviceError> errors{{7, "C7", "key.seven"}, {9, "C9", "key.nine"}};
    struct Row {
        const char* change;
        std::function<void(DeviceSnapshot&)> apply;
        bool equal;
    };
    auto device = makeDevice();
    Status::ICutterModuleSnapshot* module = device->addCutterModule(moduleId(0))->getSnapshot();
    const Row rows[] = {
        {"nothing", [](DeviceSnapshot&) {}, true},
        {"errors in another order",
         [&](DeviceSnapshot& s) {
             s.setErrors({errors[1], errors[0]});
         },
         true},
        {"a module snapshot", [&](DeviceSnapshot& s) { s.addCutterModuleSnapshot(module); }, true},
        {"flags only",
         [](DeviceSnapshot& s) {
             // The same bits and values as in the common setup in the loop below, with only the
             // set and valid flags turned off.
             OptionalBitset<6> status(0x2);
             status.set = false;
             s.setStatus(status);
             s.setState({false, 1});
             s.setUserReportedStatus({false, 4});
             s.setSeverity({false, 3});
         },
         true},
        {"status bits", [](DeviceSnapshot& s) { s.setStatus(OptionalBitset<6>(0x3)); }, false},
        {"state",
         [](DeviceSnapshot& s) {
             s.setState({true, 2});
         },
         false},
        {"user-reported status",
         [](DeviceSnapshot& s) {
             s.setUserReportedStatus({true, 5});
         },
         false},
        {"severity",
         [](DeviceSnapshot& s) {
             s.setSeverity({true, 2});
         },
         false},
        {"one error fewer", [&](DeviceSnapshot& s) { s.setErrors({errors[0]}); }, false},
        {"error customer",
         [&](DeviceSnapshot& s) {
             // Only the second field differs, C10 for C9; number and key are unchanged, so this
             // field must take part in the comparison by itself.
             s.setErrors({errors[0], {9, "C10", "key.nine"}});
         },
         false},
        {"error key",
         [&](DeviceSnapshot& s) {
             s.setErrors({errors[0], {9, "C9", "key.ten"}});
         },
         false},
    };
    for (const Row& row : rows) {
        DeviceSnapshot first(device.get());
        DeviceSnapshot second(nullptr);  // another parent does not count
        // Gives both the values that the rows are built against: status 0x2, state 1,
        // user-reported status 4, severity 3 and two errors.
        for (DeviceSnapshot* s : {&first, &second}) {
            s->setStatus(OptionalBitset<6>(0x2));
            s->setState({true, 1});
            s->setUserReportedStatus({true, 4});
            s->setSeverity({true, 3});
            s->setErrors(errors);
        }
        row.apply(second);
        EXPECT_EQ(first == second, row.equal) << row.change;
    }
    module->getCutterModule()->deleteSnapshot(module);
}

// A report that drops a module takes it out of the device's list; the
// module and its snapshot, still listed in the device snapshot and possibly
// held by a client, stay valid until the device goes (ASan/LSan check both).
TEST(CuttingDeviceTest, ModuleDroppedFromAReportLivesAsLongAsItsDevice) {
    auto device = makeDevice();
    DeviceSnapshot* snapshot = device->addSnapshotReferences(0);
    CuttingDeviceImpl::CutterModuleImpl* first = device->addCutterModule(moduleId(0));
    CuttingDeviceImpl::CutterModuleImpl* second = device->addCutterModule(moduleId(1));
    // A second module with id 1 is refused with a null pointer, although its valid flag differs.
    EXPECT_EQ(device->addCutterModule(moduleId(1, false)), nullptr);
    for (CuttingDeviceImpl::CutterModuleImpl* module : {first, second}) {
        Status::ICutterModuleSnapshot* moduleSnapshot = module->getSnapshot();
        snapshot->addCutterModuleSnapshot(moduleSnapshot);
        // The reference from getSnapshot is given back here, while the device snapshot goes on
        // listing the module's snapshot.
        module->deleteSnapshot(moduleSnapshot);
    }
    device->setCutterModules({first, second});
    Status::ICutterModuleSnapshot* clientHeld = first->getSnapshot();

    // The next report lists only the second module (and a foreign pointer is ignored).
    CuttingDeviceImpl other(OptionalEnum<Status::CuttingDeviceIdentifier>(true, 1),
                            OptionalEnum<Status::CuttingDeviceType>(true, 1), "VerticalCutter0",
                            CuttingDevicePhysicalLimits());
    // The foreign module has id 0, the same as first, yet it must not bring first back into the
    // list: belonging to this device counts, not the id.
    device->setCutterModules({second, other.addCutterModule(moduleId(0))});
    EXPECT_EQ(device->getCutterModules(), (std::vector<Status::ICutterModule*>{second}));

    // A copy of the list, so listed[0] stays usable while the replacement below changes the
    // original.
    const auto listed = snapshot->getCutterModuleSnapshots();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]->getState().value, -1);
    EXPECT_EQ(clientHeld->getId().value, 0);
    // A later report of the same id finds the same module again.
    EXPECT_EQ(device->getCutterModule(moduleId(0)), first);
    // True because an entry with id 0 is still in the device snapshot, even though its module has
    // left the device's list.
    EXPECT_TRUE(snapshot->replaceCutterModuleSnapshot(listed[0]));
    first->deleteSnapshot(clientHeld);
}

TEST(CuttingDeviceTest, DestroyingWithADeviceReferenceHeldReportsTheCount) {
    LogCapture capture;
    auto device = makeDevice();
    device->addCutterModule(moduleId(0))->getSnapshot();  // modules go without a report
    // This reference is not given back before reset and is the 1 at the end of the expected
    // message. The open reference to the module's snapshot does not add to it.
    device->getSnapshot();
    device.reset();
    LogCapture::flushPending();
    EXPECT_EQ(
        capture.count("Error: in the CuttingDeviceImpl system - when deleting CuttingDeviceSnapshot, still "
                      "references pointing to the object. Number of references: 1"),
        3u);
    EXPECT_EQ(capture.count("ASSERTION FAILED"), 2u);
}

}  // namespace
