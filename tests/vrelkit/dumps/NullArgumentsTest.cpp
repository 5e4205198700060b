// Every dump export with a null object writes nothing to either log and
// leaves the dump lock free, so the next dump works.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

#include "support/DumpJournal.h"
#include "support/FinishesWithin.h"
#include "zvtlhost/Diagnostics.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Pairs an export, called with null, with the name its test gets. The call is wrapped in a
// function because the exports take different arguments.
struct NullCase {
    const char* name;
    std::function<void()> dump;
    // GoogleTest finds this friend through the argument's type and prints the name in failure
    // messages instead of the raw bytes of the object.
    friend void PrintTo(const NullCase& c, std::ostream* os) { *os << c.name; }
};

// At namespace scope, so the lambdas below can use it without a capture.
const std::string kPrinter = "P1";

class NullArgumentTest : public ::testing::TestWithParam<NullCase> {};

// Works in two steps: the null dump must leave the journal empty, and then an ordinary dump must
// get through, which it could not do if the first had returned with the lock held.
TEST_P(NullArgumentTest, WritesNothingAndLeavesTheDumpLockFree) {
    DumpJournal journal;
    GetParam().dump();
    EXPECT_THAT(journal.take(), IsEmpty());
    // The time limit turns a lock that is still held into a failure after two seconds instead of a
    // test run that hangs. ASSERT ends the test there, as the line expected below would not have
    // been written.
    ASSERT_TRUE(
        finishesWithin(std::chrono::seconds(2), [] { TLBpub_showMediaOutputItem("next", kPrinter); }));
    // Exactly one line, so this also catches output of the null dump that would arrive only with
    // the next one.
    EXPECT_THAT(journal.take(), ElementsAre("vrel 0 (P1) (OutDev)(P1)                 next|"));
}

// The last argument turns each case's name into the end of its test name, as in
// AllExports/NullArgumentTest.WritesNothingAndLeavesTheDumpLockFree/Drawer. GoogleTest wants these
// to be unique and made of letters, digits and underscores, so a new case needs a name without
// spaces.
INSTANTIATE_TEST_SUITE_P(
    AllExports, NullArgumentTest,
    ::testing::Values(
        NullCase{"DeviceStatusOverview", [] { TLBpub_showDeviceStatusOverview(nullptr, kPrinter); }},
        NullCase{"DeviceStatusActivitiesOverview",
                 [] { TLBpub_showDeviceStatusActivitiesOverview(nullptr, true, kPrinter); }},
        NullCase{"DiscoveredPrinter", [] { TLBpub_showDiscoveredPrinter(nullptr, true); }},
        NullCase{"Drawer", [] { TLBpub_showDrawer(nullptr, kPrinter); }},
        NullCase{"DrawerSnapshot", [] { TLBpub_showDrawerSnapshot(nullptr, true, kPrinter); }},
        NullCase{"MediaInput", [] { TLBpub_showMediaInput(nullptr, kPrinter); }},
        NullCase{"MediaInputSnapshot", [] { TLBpub_showMediaInputSnapshot(nullptr, "", true, kPrinter); }},
        NullCase{"MediaOutbin", [] { TLBpub_showMediaOutbin(nullptr, kPrinter); }},
        NullCase{"MediaOutbinSnapshot", [] { TLBpub_showMediaOutbinSnapshot(nullptr, true, kPrinter); }},
        NullCase{"MediaOutput", [] { TLBpub_showMediaOutput(nullptr, kPrinter); }},
        NullCase{"MediaOutputInstalledInfo", [] { TLBpub_showMediaOutputInstalledInfo(nullptr, kPrinter); }},
        NullCase{"MediaOutputSnapshot", [] { TLBpub_showMediaOutputSnapshot(nullptr, true, kPrinter); }},
        NullCase{"MediaCuttingDevice", [] { TLBpub_showMediaCuttingDevice(nullptr, kPrinter); }},
        NullCase{"MediaCuttingSnapshot", [] { TLBpub_showMediaCuttingSnapshot(nullptr, true, kPrinter); }},
        NullCase{"InkSlot", [] { TLBpub_showInkSlot(nullptr, "", kPrinter); }},
        NullCase{"InkSlotGroup", [] { TLBpub_showInkSlotGroup(nullptr, kPrinter); }},
        NullCase{"InkSupplyGroupSnapshot",
                 [] { TLBpub_showInkSupplyGroupSnapshot(nullptr, true, kPrinter); }},
        NullCase{"PHSlot", [] { TLBpub_showPHSlot(nullptr, "", kPrinter); }},
        NullCase{"MaintenanceCondensateCollector",
                 [] { TLBpub_showMaintenanceCondensateCollector(nullptr, "", kPrinter); }},
        NullCase{"MaintenanceAirflowsKit", [] { TLBpub_showMaintenanceAirflowsKit(nullptr, "", kPrinter); }},
        NullCase{"MaintenancePreventiveKit",
                 [] { TLBpub_showMaintenancePreventiveKit(nullptr, "", kPrinter); }},
        NullCase{"MaintenanceCartridge", [] { TLBpub_showMaintenanceCartridge(nullptr, "", kPrinter); }},
        NullCase{"MaintenanceTank", [] { TLBpub_showMaintenanceTank(nullptr, "", kPrinter); }},
        NullCase{"MaintenanceFilter", [] { TLBpub_showMaintenanceFilter(nullptr, "", kPrinter); }}),
    [](const ::testing::TestParamInfo<NullCase>& info) { return std::string(info.param.name); });

// Kept out of the table above because this export does answer a null object, with one line of
// text; the rule about the lock is the same.
TEST(NullIdentificationTest, KeepsItsOneLineAndFreesTheLock) {
    DumpJournal journal;
    TLBpub_showIdentification(nullptr, kPrinter);
    // The two literals join into one string: the padded line start and then the message.
    EXPECT_THAT(journal.take(),
                ElementsAre("vrel 1 (P1) (Ident )(P1)                 "
                            "This printer does not implement the IIdentification interface.|"));
    ASSERT_TRUE(
        finishesWithin(std::chrono::seconds(2), [] { TLBpub_showMediaOutputItem("next", kPrinter); }));
}

}  // namespace
