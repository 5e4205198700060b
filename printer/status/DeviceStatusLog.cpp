/*
 * Writes the device status to the log as blocks of detail records, one block for each function.
 * Each first asks whether the block would be dropped, which saves the locking and copying, then
 * ignores a null argument, and then writes from lockLog to flushLogRecords. Values come from the
 * snapshot's getters, which take the data lock briefly inside the log lock. Callers must therefore
 * not hold the data lock when they call.
 */
#include "printer/status/DeviceStatusLog.h"

#include <optional>
#include <sstream>
#include <vector>

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"

namespace {

const char* const kTag = "(Status)";

// Starts a new record with the tag and printer column already in it; the caller appends the rest.
// Each call makes a separate record, so one call stands for one log line.
std::ostream& line(const std::string& printerName) {
    return createLogRecord(kLogDetail, printerName) << kTag << formatPrinterColumn(printerName);
}

}  // namespace

void dumpDeviceStatus(const Tolvane::IDeviceStatus::IStatusSnapshot::IStatusOverview* overview,
                      const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    if (overview == nullptr) {
        return;
    }
    // Keeps the lines of this block together when several threads log; an early return must come
    // before this point, as flushLogRecords is reached only at the end.
    lockLog();
    // Read once, so that the printed status and the choice of the legacy line rest on the same
    // value.
    OptionalEnum<PrinterStatus> status = overview->getMostRelevantStatus();
    line(printerName) << "Device status changed! (printer " << printerName << ")"
                      << " most relevant status = " << status.toString("")
                      << "; severity = " << overview->getSeverity().toString("");
    // The legacy getter reports an assertion for other statuses, so it is asked only in this case.
    if (status.value == PrinterStatusLegacyUserReportedTopLevelStatus) {
        std::string message;
        OptionalEnum<PrinterStatusLegacyCategory> category;
        overview->getUserReportedTopLevelStatus(message, category);
        // The message is free text, so control characters such as line breaks are escaped and it
        // cannot split the record.
        line(printerName) << "Legacy printer. Message = " << escapeControlCharacters(message)
                          << " category = " << category.toString("");
    }
    line(printerName) << "->Device statuses list ";
    std::vector<OptionalEnum<PrinterStatus>> statuses;
    // Works on a copy, so the data lock is not held while the entries are formatted. An empty list
    // still gives the opening and closing lines.
    overview->getDeviceStatuses(statuses);
    for (const auto& entry : statuses) {
        line(printerName) << "\tDevice status = " << entry.toString("");
    }
    line(printerName) << "<-Device statuses list ";
    flushLogRecords();
}

void dumpDeviceStatusActivities(const Tolvane::IDeviceStatus::IStatusSnapshot* snapshot,
                                const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    if (snapshot == nullptr) {
        return;
    }
    lockLog();
    std::optional<DeviceActivity> mostRelevant = snapshot->getMostRelevantActivity();
    // The interface allows an empty result, though DeviceSnapshotImpl returns a value. The empty
    // case is raised to warning level and the activity list still follows.
    if (mostRelevant) {
        line(printerName) << "Device status activities changed! (printer " << printerName << ")"
                          << " most relevant activity name = " << mostRelevant->getName().toString("")
                          << "; type = " << mostRelevant->getType().toString("");
    } else {
        createLogRecord(kLogWarning, printerName)
            << "(WARNING)" << std::string(16, ' ') << "(TL    )" << formatPrinterColumn(printerName)
            << "Most relevant activity returns NULL!!!";
    }
    line(printerName) << "Activities list ->";
    std::vector<DeviceActivity> activities;
    snapshot->getActivities(activities);
    for (const DeviceActivity& activity : activities) {
        // Only name and type are printed; the activity's two further numbers do not appear in the
        // log.
        line(printerName) << "\tActivity name = " << activity.getName().toString("")
                          << "; type = " << activity.getType().toString("");
    }
    line(printerName) << "Activities list <-";
    flushLogRecords();
}

// Takes the concrete snapshot class, because the ready list as a whole is not offered by the
// IStatusSnapshot overrides.
void dumpReadyToExecuteActivities(const Tolvane::DeviceSnapshotImpl* snapshot,
                                  const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    if (snapshot == nullptr) {
        return;
    }
    lockLog();
    line(printerName) << "Ready to execute activities list ->";
    // The getter returns its own copy, which lives until the loop ends, so a writer may swap the
    // list meanwhile.
    for (const auto& name : snapshot->getReadyToExecuteActivities()) {
        line(printerName) << "\tActivity name = " << name.toString("");
    }
    line(printerName) << "Ready to execute activities list <-";
    flushLogRecords();
}
