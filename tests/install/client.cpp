// A client of the installed package: starts the library, writes one report
// line through the dump log and checks what its callback received; builds and
// uses every public value type; and refers to every exported function, so
// that a member the shared object does not export fails this link.
#include <zvtlhost/AbridgedPrinterStatus.h>
#include <zvtlhost/Diagnostics.h>
#include <zvtlhost/Discovery.h>
#include <zvtlhost/Distance.h>
#include <zvtlhost/IMediaSystemTypes.h>
#include <zvtlhost/LegacyPrinters.h>
#include <zvtlhost/Length.h>
#include <zvtlhost/Lifetime.h>
#include <zvtlhost/OptionalBitset.h>
#include <zvtlhost/OptionalEnum.h>
#include <zvtlhost/PrinterVrelHandle.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The latest line that onLogLine kept; a later match replaces it, so each check on it has to
// follow its own dump call.
std::string received;
// Starts at -1, a level main never expects, so a callback that never ran cannot pass for a line of
// level 0.
int receivedLevel = -1;
int failures = 0;

// main installs this both at initialisation and as the SDK log callback. Lines without "hello" are
// ignored, so other output of the library cannot replace the line under test. The text is copied
// into a string, so it can still be read after the callback has returned.
void onLogLine(int level, const char* line) {
    if (std::string(line).find("hello") != std::string::npos) {
        received = line;
        receivedLevel = level;
    }
}

// Counts a failure and carries on, so one run reports every failed check; main turns the count
// into the exit code. Code after a failed check must therefore still cope with what that check
// found wrong.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

using Device = IPrinterAbridged::IInputDeviceAbridged;

// The callbacks do nothing: checkLegacyPrinter needs only an object whose address it can pass to
// both the create and the matching disconnect.
class Subscriber : public IPrinterAbridged::IPrinterAbridgedSubscriber {
public:
    void onPrinterAbridgedChange(uint32_t, IIdentificationAbridged*, std::vector<Device*>&,
                                 const OptionalEnum<AbridgedPrinterStatus>&) override {}
    void onIdentificationChange(IIdentificationAbridged*) override {}
    void onInputDevicesChange(std::vector<Device*>&) override {}
    void onMostRelevantStatusChange(const OptionalEnum<AbridgedPrinterStatus>&) override {}
};

// Every dump export, with null objects: each writes nothing, except the
// identification dump's one line.
void checkDumpExports() {
    // No check follows these calls. They show that each export links and returns when given a null
    // object.
    const std::string printer = "P1";
    TLBpub_showIdentification(nullptr, printer);
    TLBpub_showDeviceStatusOverview(nullptr, printer);
    TLBpub_showDeviceStatusActivitiesOverview(nullptr, false, printer);
    TLBpub_showDiscoveredPrinter(nullptr, false);
    TLBpub_showDrawer(nullptr, printer);
    TLBpub_showDrawerSnapshot(nullptr, false, printer);
    TLBpub_showMediaInput(nullptr, printer);
    TLBpub_showMediaInputSnapshot(nullptr, "", false, printer);
    TLBpub_showMediaOutbin(nullptr, printer);
    TLBpub_showMediaOutbinSnapshot(nullptr, false, printer);
    TLBpub_showMediaOutput(nullptr, printer);
    TLBpub_showMediaOutputInstalledInfo(nullptr, printer);
    TLBpub_showMediaOutputSnapshot(nullptr, false, printer);
    TLBpub_showMediaCuttingDevice(nullptr, printer);
    TLBpub_showMediaCuttingSnapshot(nullptr, false, printer);
    TLBpub_showInkSlot(nullptr, "", printer);
    TLBpub_showInkSlotGroup(nullptr, printer);
    TLBpub_showInkSupplyGroupSnapshot(nullptr, false, printer);
    TLBpub_showPHSlot(nullptr, "", printer);
    TLBpub_showMaintenanceCondensateCollector(nullptr, "", printer);
    TLBpub_showMaintenanceAirflowsKit(nullptr, "", printer);
    TLBpub_showMaintenancePreventiveKit(nullptr, "", printer);
    TLBpub_showMaintenanceCartridge(nullptr, "", printer);
    TLBpub_showMaintenanceTank(nullptr, "", printer);
    TLBpub_showMaintenanceFilter(nullptr, "", printer);
}

void checkValueTypes() {
    Distance unit;
    check(!unit.isFloat && unit.value == 0 && unit.resolution == 9600u, "Distance()");
    Distance inch(9600, 9600u);
    // 9600 steps at 9600 per unit are one whole unit, which is 600 steps at resolution 600.
    check(inch.valueAt(600) == 600, "Distance::valueAt");
    // The operands differ in resolution: 300 at 600 is half a unit, or 4800 at 9600, so the sum is
    // 9600 + 4800 = 14400.
    inch += Distance(300, 600u);
    check(inch.valueAt(9600) == 14400, "Distance::operator+=");
    // Equality goes by the length, not by the fields: 1/600 equals 16/9600.
    check(Distance(1, 600u) == Distance(16, 9600u), "Distance::operator==");
    // 17/9600 is one step above 1/600, the smallest difference at that resolution; the equal pair
    // covers the other half of <=.
    check(Distance(1, 600u) < Distance(17, 9600u) && Distance(1, 600u) <= Distance(16, 9600u),
          "Distance::operator< and <=");
    const Distance half(0.5f, 1.0f);
    // The float form scales in the same way: 0.5 / 1.0 * 600 = 300.
    check(half.isFloat && half.valueAt(600) == 300, "Distance(float, float)");

    const Length inchInMicrons(0.0, 25400.0);
    check(Length() == Length(25400.0, 0.0), "Length()");
    // Not a comparison field by field: (0.0, 25400.0) equals (600.0, 600.0), yet differs from
    // (1.0, 25400.0), where only the first argument has changed.
    check(inchInMicrons == Length(600.0, 600.0) && inchInMicrons != Length(1.0, 25400.0),
          "Length::operator==, !=");

    const OptionalEnum<IMediaSystemTypes::InputId> roll(IMediaSystemTypes::InputIdRoll1);
    const OptionalEnum<IMediaSystemTypes::InputId> outOfRange(40);
    check(roll.valid && roll.value == IMediaSystemTypes::InputIdRoll1, "OptionalEnum in range");
    // A number outside the enumeration is not kept: 40 leaves valid false and value at the unknown
    // member.
    check(!outOfRange.valid && outOfRange.value == IMediaSystemTypes::InputIdUnknownByTLH,
          "OptionalEnum out of range");
    // Both are built with true, so only the values 4 and 3 can make them differ.
    check(OptionalEnum<AbridgedPrinterStatus>(true, 4) != OptionalEnum<AbridgedPrinterStatus>(true, 3),
          "OptionalEnum::operator!=");
    check(isFolder(
              OptionalEnum<IMediaSystemTypes::OutputDeviceType>(IMediaSystemTypes::OutputDeviceTypeFolder)),
          "isFolder");

    const OutbinStatusSet full(uint64_t(1) << 3 | uint64_t(1) << 20);
    // Bit 20 lies outside the set and is dropped, leaving 1 << 3 = 8. The result therefore equals
    // a set built from 8 alone, and differs from a default one, which holds no value.
    check(full.set && full.bits == 8 && full == OutbinStatusSet(8) && full != OutbinStatusSet(),
          "OptionalBitset");
}

// A legacy printer on loopback, polled for a subscriber and read once without
// one; nothing needs to answer.
void checkLegacyPrinter() {
    // A local object, so the disconnect that names it must come before this function returns, or
    // polling could call a destroyed subscriber.
    Subscriber subscriber;
    const Distance unit(5000, 9600u);
    PrinterAbridgedHandle polled;
    check(printerAbridgedCreate("127.0.0.1", 20000, polled, PrinterAbridgedTreeAll, &subscriber, &unit),
          "printerAbridgedCreate with a subscriber");
    // The interfaces must be there as soon as the create returns, even though no printer has
    // answered.
    check(polled.deviceStatus != nullptr && polled.identification != nullptr && polled.mediaSystem != nullptr,
          "abridged handle filled");
    PrinterAbridgedHandle once;
    // A second create for the same address, this time without a subscriber; it needs a disconnect
    // of its own below.
    check(printerAbridgedCreate("127.0.0.1", 20000, once, PrinterAbridgedTreeDeviceStatus, nullptr, nullptr),
          "printerAbridgedCreate without a subscriber");
    // A failed check above does not stop the function, so the pointer is tested again. The status
    // itself is ignored, since it depends on whether anything answers.
    if (polled.deviceStatus != nullptr) {
        polled.deviceStatus->getMostRelevantStatus();
    }
    // Two creates take two disconnects: the null one pairs with the create without a subscriber,
    // the next with the subscriber's. A third finds no printer left and must return false.
    check(printerAbridgedDisconnect("127.0.0.1", nullptr), "first printerAbridgedDisconnect");
    check(printerAbridgedDisconnect("127.0.0.1", &subscriber), "last printerAbridgedDisconnect");
    check(!printerAbridgedDisconnect("127.0.0.1", nullptr), "printerAbridgedDisconnect of no printer");
}

}  // namespace

int main() {
    // Without a started library none of the later checks would mean anything, so this ends the run
    // instead of counting a failure.
    if (!initZvtlhost(&onLogLine)) {
        std::fprintf(stderr, "initZvtlhost failed\n");
        return 1;
    }
    TLBpub_setSDKLogCallback(&onLogLine);
    zvtlSetLogLevel(0);
    check(zvtlGetLogLevel() == 0, "zvtlGetLogLevel");
    // The result is read straight after this call, so the line has to reach the callback before
    // the call returns.
    TLBpub_showMediaInputItem("hello", "P1");
    // The whole line is compared, so a change to the prefix or to the 17 spaces of padding fails
    // here.
    const std::string expected = "(P1) (InDev )(P1)" + std::string(17, ' ') + "hello";
    if (received != expected || receivedLevel != 0) {
        std::fprintf(stderr, "callback received level %d, line \"%s\"\n", receivedLevel, received.c_str());
        ++failures;
    }
    // The text contains "hello" so that onLogLine keeps it. If no line arrived, received would
    // still hold the "(InDev )" line and the next check would fail.
    TLBpub_showMediaOutputItem("hello out", "P1");
    check(received.find("(OutDev)") != std::string::npos, "TLBpub_showMediaOutputItem");

    PrinterVrelHandle handle;
    handle.connection.url = "printer.local";
    // Filling in the connection parameters connects nothing, so the identification stays null.
    check(handle.getConnectionParameters().url == "printer.local" && handle.identification == nullptr,
          "printer handle");
    PrinterAbridgedHandle abridged;
    // Nothing has been connected yet, so both disconnects must return false.
    check(!printerDisconnect("fake://P") && !printerAbridgedDisconnect("192.0.2.1", nullptr) &&
              abridged.deviceStatus == nullptr,
          "no legacy printer");

    checkValueTypes();
    checkLegacyPrinter();
    checkDumpExports();

    // A discovery would probe the host's networks: it is linked, not started.
    bool (*volatile discover)(const std::vector<std::string>&, uint64_t, uint64_t,
                              IDiscovery::IDiscoveryListener*) = &discoverPrintersVrel;
    // The pointer is volatile, so the compiler cannot settle the comparison by itself and drop the
    // reference to the export. The cancel must return true even though no discovery was started.
    check(discover != nullptr && cancelDiscoverPrintersVrel(), "discovery exports");

    // The stop is tested before the failure count, so it runs even when earlier checks have
    // failed.
    if (!terminateZvtlhost()) {
        std::fprintf(stderr, "terminateZvtlhost failed\n");
        return 1;
    }
    if (failures != 0) {
        return 1;
    }
    std::puts("C++ client: ok");
    return 0;
}
