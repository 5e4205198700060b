/*
 * Writes a cutting device, its snapshot and its cutter modules to the log as indented text, one
 * record per line. dumpCuttingDevice writes the static part and calls the two snapshot functions;
 * the device snapshot's dump in turn goes through the module snapshots it lists. Each dump
 * function takes the log lock itself and ends with flushLogRecords, so a caller flushes before
 * calling one and locks again before its own next line.
 */
#include "printer/media/CuttingDeviceLog.h"

#include <sstream>
#include <vector>

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/core/ISeverityUserReportedStatus.h"
#include "printer/media/MediaLengthText.h"
#include "printer/media/MediaSystemText.h"

namespace {

// A new record of the block; the caller holds the log lock. A block holds it
// for one section at a time: flushLogRecords writes a section out and gives
// the lock up.
std::ostringstream& inDevLine(const std::string& printerName) {
    std::ostringstream& out = createLogRecord(kLogDetail, printerName);
    out << "(InDev )" << formatPrinterColumn(printerName);
    return out;
}

// Label and value share one line because the value is appended to the same record that inDevLine
// returned.
void lengthLine(const char* label, const Length& length, const std::string& printerName) {
    std::ostringstream& out = inDevLine(printerName);
    out << label;
    writeLengthWithInches(out, length);
}

}  // namespace

void dumpCuttingDevice(IMediaSystemStatus::ICuttingDevice* device, const std::string& printerName) {
    // Both early returns come before lockLog, so a dropped or null call leaves without holding the
    // lock.
    if (logDropsBlock()) {
        return;
    }
    if (device == nullptr) {
        return;
    }
    // The snapshot block and each module block are sections of their own:
    // the lock is flushed and given up around them, so lines of other threads
    // may come between the sections.
    lockLog();
    inDevLine(printerName) << "Cutting device " << device->getName() << " {";
    inDevLine(printerName) << "\ttype      = " << device->getType().toString("");
    inDevLine(printerName) << "\tphysical limits:";
    const CuttingDevicePhysicalLimits limits = device->getPhysicalLimits();
    lengthLine("\tmin left waste  = ", limits.minLeftWasteWidth, printerName);
    lengthLine("\tmin right waste = ", limits.minRightWasteWidth, printerName);
    lengthLine("\tmin page width  = ", limits.minPageWidth, printerName);
    flushLogRecords();
    // The reference added by getSnapshot is held while the dump reads the snapshot, then given
    // back by deleteSnapshot. No header is asked for, as the name line above has already opened
    // the block.
    IMediaSystemStatus::ICuttingDeviceSnapshot* snapshot = device->getSnapshot();
    dumpCuttingDeviceSnapshot(snapshot, false, printerName);
    device->deleteSnapshot(snapshot);
    lockLog();
    const std::vector<IMediaSystemStatus::ICutterModule*> modules = device->getCutterModules();
    if (!modules.empty()) {
        inDevLine(printerName) << "\t--";
    }
    for (IMediaSystemStatus::ICutterModule* module : modules) {
        inDevLine(printerName) << "\tcutter mod = " << module->getId().toString("");
        flushLogRecords();
        IMediaSystemStatus::ICutterModuleSnapshot* moduleSnapshot = module->getSnapshot();
        dumpCutterModuleSnapshot(moduleSnapshot, printerName, false);
        module->deleteSnapshot(moduleSnapshot);
        // Taken again on each pass, so that the next module's line, or the closing brace after the
        // last one, is written under the lock.
        lockLog();
    }
    inDevLine(printerName) << "}";
    flushLogRecords();
}

void dumpCuttingDeviceSnapshot(IMediaSystemStatus::ICuttingDeviceSnapshot* snapshot, bool withHeader,
                               const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    if (snapshot == nullptr) {
        return;
    }
    lockLog();
    if (withHeader) {
        inDevLine(printerName) << "Cutting device changed! (printer " << printerName << ")";
    }
    inDevLine(printerName) << "\tstatus    = " << snapshot->getStatus().toString("");
    inDevLine(printerName) << "\tstate     = " << snapshot->getState().toString("");
    inDevLine(printerName) << "\tuserRpt   = " << snapshot->getUserReportedStatus().toString("");
    inDevLine(printerName) << "\tseverity  = " << snapshot->getSeverity().toString("");
    const std::vector<CuttingDeviceError> errors = snapshot->getErrors();
    inDevLine(printerName) << "\terrors    = " << errors.size();
    if (!errors.empty()) {
        inDevLine(printerName) << "\t--";
        // Each error's lines are a section of their own.
        for (const CuttingDeviceError& error : errors) {
            // For the first error this flush writes out the status lines and the error count. The
            // lockLog that ends a pass serves the next pass or, after the last error, the parent
            // line below the loop.
            flushLogRecords();
            lockLog();
            inDevLine(printerName) << "\t- code     = " << error.code;
            inDevLine(printerName) << "\t- customer = " << error.customer;
            inDevLine(printerName) << "\t- l10n     = " << escapeControlCharacters(error.l10n);
            inDevLine(printerName) << "\t--";
            flushLogRecords();
            lockLog();
        }
    }
    // A snapshot without a device still gets its line, with N/A in place of the id.
    IMediaSystemStatus::ICuttingDevice* parent = snapshot->getCuttingDevice();
    inDevLine(printerName) << "\tcutting dev parent = "
                           << (parent != nullptr ? parent->getId().toString("") : "N/A");
    // These pointers carry no added reference, so nothing is given back here, unlike the snapshots
    // dumpCuttingDevice gets from getSnapshot.
    const std::vector<IMediaSystemStatus::ICutterModuleSnapshot*> modules =
        snapshot->getCutterModuleSnapshots();
    inDevLine(printerName) << "\ttotal cutter module snapshots = " << modules.size() << " for this device";
    if (!modules.empty()) {
        inDevLine(printerName) << "\t----";
        int32_t number = 1;
        for (IMediaSystemStatus::ICutterModuleSnapshot* module : modules) {
            // A null entry still uses up its number, since this line is written before
            // dumpCutterModuleSnapshot returns early: three entries with the second null give #1,
            // #2 and #3, with no module lines under #2.
            inDevLine(printerName) << "\tdevice module snapshot #" << number++;
            flushLogRecords();
            dumpCutterModuleSnapshot(module, printerName, true);
            lockLog();
        }
        inDevLine(printerName) << "\t----";
    }
    flushLogRecords();
}

void dumpCutterModuleSnapshot(IMediaSystemStatus::ICutterModuleSnapshot* snapshot,
                              const std::string& printerName, bool withParentLine) {
    if (logDropsBlock()) {
        return;
    }
    if (snapshot == nullptr) {
        return;
    }
    lockLog();
    // The loop over a device's snapshots writes only a number, so it asks for this line to
    // identify the module; dumpCuttingDevice has already written the module's id and does not.
    if (withParentLine) {
        IMediaSystemStatus::ICutterModule* module = snapshot->getCutterModule();
        inDevLine(printerName) << "\tcutter mod parent device = "
                               << (module != nullptr ? module->getId().toString("") : "N/A");
    }
    inDevLine(printerName) << "\tcutter mod state  = " << snapshot->getState().toString("");
    inDevLine(printerName) << "\tcutter mod status = " << snapshot->getStatus().toString("");
    inDevLine(printerName) << "\tcutter mod usrRpt = " << snapshot->getUserReportedStatus().toString("");
    inDevLine(printerName) << "\tcutter mod usrSev = " << snapshot->getSeverity().toString("");
    inDevLine(printerName) << "\t--";
    flushLogRecords();
}
