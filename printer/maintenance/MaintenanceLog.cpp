/*
 * Writes the current values of a maintenance element to the detail log as a block of records
 * between braces. The dump functions follow one sequence: leave if the log drops the block, lock
 * the log, get the element's snapshot, write one record per value, give the snapshot back and
 * flush. Records are started by line() and aligned by label(), with a width chosen for each block.
 * Their common signature lets updateMaintenanceElement take one as its dump argument.
 */
#include "printer/maintenance/MaintenanceLog.h"

#include <iomanip>
#include <sstream>

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"

using Tolvane::IPrinterMaintenanceStatus;

namespace {

// Starts a new record at each call and returns its stream, so the caller appends the rest of the
// text in the same statement. Two values meant for one line must therefore share one call.
std::ostringstream& line(const std::string& printerName) {
    std::ostringstream& record = createLogRecord(kLogDetail, printerName);
    record << "(Maint)" << formatPrinterColumn(printerName);
    return record;
}

// A tab and the label padded with blanks to the block's width.
std::string label(const std::string& name, size_t width) {
    // The width counts the name without the tab: "Level" at width 20 becomes a tab, five letters
    // and 15 blanks.
    std::string text = "\t" + name;
    // The sizes are unsigned, so without this test a name longer than the width would make the
    // subtraction wrap round to a huge count. Such a name is kept whole and its value follows with
    // no blank between.
    if (name.size() < width) {
        text.append(width - name.size(), ' ');
    }
    return text;
}

// Writes the two parts side by side, not as one decimal number: 5 millilitres and 20 picolitres
// give (5,20).
std::ostream& operator<<(std::ostream& out, const Volume& volume) {
    return out << "(" << volume.millilitres << "," << volume.picolitres << ")";
}

// Reals in fixed notation with six decimals.
struct Fixed {
    double value;
};

// 12.5 is written as 12.500000. Both settings stay on the stream after the value, which is why a
// Fixed comes last in its record here; reals written without it keep the format the record's
// stream already has.
std::ostream& operator<<(std::ostream& out, Fixed fixed) {
    return out << std::fixed << std::setprecision(6) << fixed.value;
}

// A distance holds either a float pair or a value and resolution pair, and isFloat tells which one
// counts. The resolution is the number of units per inch and must not be zero.
float inches(const Distance& distance) {
    if (distance.isFloat) {
        return distance.floatValue / distance.floatResolution;
    }
    // The casts come before the division so that the fraction survives: 300 at resolution 600
    // gives 0.5, where whole-number division would give 0.
    return static_cast<float>(distance.value) / static_cast<float>(distance.resolution);
}

}  // namespace

void dumpCartridge(IPrinterMaintenanceStatus::ICartridgeElement* element, const std::string& printerName) {
    // Tested before the lock and the snapshot, so a dropped block takes neither and has nothing to
    // give back.
    if (logDropsBlock()) {
        return;
    }
    const size_t w = 28;
    lockLog();
    // Must be paired with the deleteSnapshot call at the end of the block, so a return added in
    // between would have to hand the snapshot back first.
    IPrinterMaintenanceStatus::ICartridgeSnapshot* snapshot = element->getSnapshot();
    line(printerName) << "Cartridge " << element->getId() << " {";
    line(printerName) << label("Spittoon Level percentage", w) << snapshot->getSpittoonLevelPercentage();
    line(printerName) << label("Web Level percentage", w) << snapshot->getWebLevelPercentage();
    line(printerName) << label("Level percentage", w) << snapshot->getLevelPercentage();
    line(printerName) << label("Is present", w) << snapshot->getIsPresent();
    // The empty prefix leaves the bare text of the state.
    line(printerName) << label("State", w) << snapshot->getState().toString("");
    // The status is a set, so each text in the list gets its own "Status" line, and an empty list
    // writes no such line at all.
    for (const std::string& status : toStringList(snapshot->getStatus(), "")) {
        line(printerName) << label("Status", w) << status;
    }
    line(printerName) << element->getId() << " }";
    // By now the values have been written into the records, so the flush that follows no longer
    // needs the snapshot.
    element->deleteSnapshot(snapshot);
    flushLogRecords();
}

void dumpFilter(IPrinterMaintenanceStatus::IFilterElement* element, const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    const size_t w = 24;
    lockLog();
    IPrinterMaintenanceStatus::IFilterSnapshot* snapshot = element->getSnapshot();
    line(printerName) << "Filter " << element->getId() << " {";
    // Texts taken from the snapshot are escaped first, so that control characters such as line
    // breaks do not reach the log raw and upset the layout of one value per line.
    line(printerName) << label("Name", w) << escapeControlCharacters(snapshot->getName());
    line(printerName) << label("Part Number", w) << escapeControlCharacters(snapshot->getPartNumber());
    line(printerName) << label("Serial Number", w) << escapeControlCharacters(snapshot->getSerialNumber());
    line(printerName) << label("Manufacturer", w) << escapeControlCharacters(snapshot->getManufacturer());
    line(printerName) << label("Selectibility Number", w)
                      << escapeControlCharacters(snapshot->getSelectabilityNumber());
    line(printerName) << label("Can Be Cleaned", w) << snapshot->getCanBeCleaned();
    line(printerName) << label("Is Present", w) << snapshot->getIsPresent();
    line(printerName) << label("Installation Date", w) << snapshot->getInstallationDate();
    line(printerName) << label("Level Percentage", w) << snapshot->getLevelPercentage();
    line(printerName) << label("Usage Time", w) << snapshot->getUsageTime();
    // The filter's status is written as a single text, not expanded into one line per flag as the
    // cartridge's is.
    line(printerName) << label("Status", w) << toString(snapshot->getStatus(), "");
    line(printerName) << label("State", w) << snapshot->getState().toString("");
    line(printerName) << element->getId() << " }";
    element->deleteSnapshot(snapshot);
    flushLogRecords();
}

void dumpCondensateCollector(IPrinterMaintenanceStatus::ICondensateCollectorElement* element,
                             const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    // The longest label here, "Usage percentage", has 16 characters and so leaves four blanks
    // before its value. A new label should stay shorter than the width to keep the column.
    const size_t w = 20;
    lockLog();
    IPrinterMaintenanceStatus::ICondensateCollectorSnapshot* snapshot = element->getSnapshot();
    line(printerName) << "CondensateCollector " << element->getId() << " {";
    line(printerName) << label("State", w) << snapshot->getState().toString("");
    line(printerName) << label("Is present", w) << snapshot->getIsPresent();
    line(printerName) << label("Level", w) << snapshot->getLevel();
    line(printerName) << label("Total capacity", w) << snapshot->getTotalCapacity();
    line(printerName) << label("Usage percentage", w) << snapshot->getUsagePercentage();
    line(printerName) << element->getId() << " }";
    element->deleteSnapshot(snapshot);
    flushLogRecords();
}

void dumpAirflowsKit(IPrinterMaintenanceStatus::IAirflowsKitElement* element,
                     const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    // "Remaining Capacity Percentage" has 29 characters, so this width leaves it just one blank; a
    // label of 30 or more would run into its value.
    const size_t w = 30;
    lockLog();
    IPrinterMaintenanceStatus::IAirflowsKitSnapshot* snapshot = element->getSnapshot();
    line(printerName) << "Airflows Kit " << element->getId() << " {";
    line(printerName) << label("State", w) << snapshot->getState().toString("");
    line(printerName) << label("Is present", w) << snapshot->getIsPresent();
    line(printerName) << label("Manufacturer", w) << escapeControlCharacters(snapshot->getManufacturer());
    line(printerName) << label("Part Number", w) << escapeControlCharacters(snapshot->getPartNumber());
    line(printerName) << label("Selectability Number", w)
                      << escapeControlCharacters(snapshot->getSelectabilityNumber());
    line(printerName) << label("Level Percentage", w) << snapshot->getLevelPercentage();
    line(printerName) << label("Remaining Capacity Percentage", w)
                      << snapshot->getRemainingCapacityPercentage();
    line(printerName) << label("Installation Date", w) << snapshot->getInstallationDate();
    line(printerName) << element->getId() << " }";
    element->deleteSnapshot(snapshot);
    flushLogRecords();
}

void dumpWasteCollector(IPrinterMaintenanceStatus::IWasteCollectorElement* element,
                        const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    const size_t w = 30;
    lockLog();
    IPrinterMaintenanceStatus::IWasteCollectorSnapshot* snapshot = element->getSnapshot();
    line(printerName) << "Waste collector " << element->getId() << " {";
    line(printerName) << label("Is present", w) << snapshot->getIsPresent();
    line(printerName) << label("Part number", w) << escapeControlCharacters(snapshot->getPartNumber());
    line(printerName) << label("serial number", w) << escapeControlCharacters(snapshot->getSerialNumber());
    line(printerName) << label("Manufacturer", w) << escapeControlCharacters(snapshot->getManufacturer());
    line(printerName) << label("Selectability number", w)
                      << escapeControlCharacters(snapshot->getSelectabilityNumber());
    line(printerName) << label("Installation date", w) << snapshot->getInstallationDate();
    // Writes only the whole millilitres and leaves out the picolitres, unlike the tank's capacity:
    // 5 millilitres and 20 picolitres appear as 5.
    line(printerName) << label("Capacity", w) << snapshot->getCapacity().millilitres;
    line(printerName) << label("Level percentage", w) << snapshot->getLevelPercentage();
    line(printerName) << label("Status", w) << snapshot->getStatus().toString("");
    // The identifier is a value of the snapshot, separate from the element's key in the opening
    // line, so the two are logged independently.
    line(printerName) << label("Identifier", w) << snapshot->getIdentifier().toString("");
    line(printerName) << label("Remaining capacity percentage", w)
                      << snapshot->getRemainingCapacityPercentage();
    // This block closes without the element's key, so a search for the key finds the opening line
    // but not the end.
    line(printerName) << " }";
    element->deleteSnapshot(snapshot);
    flushLogRecords();
}

void dumpLiquidTank(IPrinterMaintenanceStatus::ILiquidTankElement* element, const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    const size_t w = 22;
    lockLog();
    IPrinterMaintenanceStatus::ILiquidTankSnapshot* snapshot = element->getSnapshot();
    line(printerName) << "LiquidTank " << element->getId() << " {";
    // Each getter takes the element's data lock for itself while the log is already locked. Code
    // that held the data lock while waiting for the log would reverse that order and could
    // deadlock. An update between two getters would also show in the later lines only.
    line(printerName) << label("Liquid type", w) << snapshot->getLiquidType().toString("");
    line(printerName) << label("Supported Liquid type", w) << snapshot->getSupportedLiquidType().toString("");
    line(printerName) << label("Name", w) << escapeControlCharacters(snapshot->getName());
    line(printerName) << label("Is visible", w) << snapshot->getIsVisible();
    line(printerName) << label("Is present", w) << snapshot->getIsPresent();
    line(printerName) << label("State", w) << snapshot->getState().toString("");
    // Several flags can be set at once: a status of 0x6 combines 0x2 and 0x4 and is listed as
    // "BadInserted" and "Leakage" on two lines.
    for (const std::string& status : toStringList(snapshot->getStatus(), "")) {
        line(printerName) << label("Status", w) << status;
    }
    line(printerName) << label("Order number", w) << escapeControlCharacters(snapshot->getOrderNumber());
    line(printerName) << label("Part number", w) << escapeControlCharacters(snapshot->getPartNumber());
    line(printerName) << label("Serial number", w) << escapeControlCharacters(snapshot->getSerialNumber());
    // Uses the Volume operator above, so capacity and level show both parts in parentheses.
    line(printerName) << label("Capacity", w) << snapshot->getCapacity();
    line(printerName) << label("Level", w) << snapshot->getLevel();
    line(printerName) << label("Level percentage", w) << snapshot->getLevelPercentage();
    line(printerName) << element->getId() << " }";
    element->deleteSnapshot(snapshot);
    flushLogRecords();
}

void dumpWiper(IPrinterMaintenanceStatus::IPrintheadWiperElement* element, const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    const size_t w = 20;
    lockLog();
    IPrinterMaintenanceStatus::IPrintheadWiperSnapshot* snapshot = element->getSnapshot();
    // A wiper's key is an enumeration value, so it is turned into text first; value 1 appears as
    // "Wiper0".
    line(printerName) << "Wiper " << element->getId().toString("") << " {";
    line(printerName) << label("Part Number", w) << escapeControlCharacters(snapshot->getPartNumber());
    line(printerName) << label("Manufacturer", w) << escapeControlCharacters(snapshot->getManufacturer());
    // Opens a nested group. Its braces are written even when the list is empty, so a wiper without
    // status texts still shows an empty array.
    line(printerName) << label("Status array {", w);
    for (const std::string& status : toStringList(snapshot->getStatus(), "")) {
        // The additional tab indents the entry below the array's heading. "Status:" has seven
        // characters, so seven blanks follow it.
        line(printerName) << "\t" << label("Status:", 14) << status;
    }
    line(printerName) << "\t}";
    line(printerName) << label("Percentage", w) << Fixed{snapshot->getPercentage()};
    line(printerName) << label("Selectability", w) << snapshot->getSelectability();
    line(printerName) << label("Serial number", w) << escapeControlCharacters(snapshot->getSerialNumber());
    line(printerName) << label("Installation date", w) << snapshot->getInstallationDate();
    line(printerName) << label("State", w) << snapshot->getState().toString("");
    line(printerName) << label("Present", w) << snapshot->getPresent();
    line(printerName) << label("Remaining capacity", w) << Fixed{snapshot->getRemainingCapacity()};
    // The length is converted to inches first, so wipers that report in different resolutions can
    // be compared in the log.
    line(printerName) << label("Total length", w) << Fixed{inches(snapshot->getTotalLength())};
    line(printerName) << " }";
    element->deleteSnapshot(snapshot);
    flushLogRecords();
}

void dumpPreventiveKit(IPrinterMaintenanceStatus::IPreventiveKitElement* element,
                       const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    const size_t w = 20;
    lockLog();
    IPrinterMaintenanceStatus::IPreventiveKitSnapshot* snapshot = element->getSnapshot();
    line(printerName) << "PreventiveKit " << element->getId() << " {";
    line(printerName) << label("Part Number", w) << escapeControlCharacters(snapshot->getPartNumber());
    line(printerName) << label("Description", w) << escapeControlCharacters(snapshot->getDescription());
    line(printerName) << label("PMK Id", w) << snapshot->getPMKId();
    line(printerName) << label("Service Id", w) << escapeControlCharacters(snapshot->getServiceId());
    // Read once and kept, so the summary on the heading line and the list below it describe the
    // same reading even if an update comes in between.
    const PMK_Status statuses = snapshot->getStatuses();
    // The width is one less than elsewhere in the block: "Statuses {" has 10 characters and gets
    // nine blanks, so the summary starts one column to the left of the other values.
    line(printerName) << label("Statuses {", w - 1) << toString(statuses, "");
    for (const std::string& status : toStringList(statuses, "")) {
        line(printerName) << "\t\t  " << status;
    }
    // Closes the brace that is part of the "Statuses {" label, whether or not the loop wrote a
    // line.
    line(printerName) << "\t}";
    line(printerName) << label("Percentage Consumed", w) << snapshot->getPercentageConsumed();
    line(printerName) << element->getId() << " }";
    element->deleteSnapshot(snapshot);
    flushLogRecords();
}
