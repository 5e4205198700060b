/*
 * Writes a device, a drawer or one of their snapshots to the detail log as a block of tagged
 * lines. A dump returns early if the log would drop the block or its pointer is null; otherwise it
 * takes the log lock, opens a record for each line and flushes at the end. The lock keeps a
 * block's lines together. Getters called here may take a device's own locks under the log lock, so
 * code that logs while holding a device lock would reverse that order and could deadlock.
 */
#include "printer/media/InputDeviceLog.h"

#include <sstream>

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/core/ISeverityUserReportedStatus.h"
#include "printer/core/LogLines.h"
#include "printer/core/PropertyRecord.h"
#include "printer/media/MediaLengthText.h"
#include "printer/media/MediaSystemText.h"
#include "printer/media/OutputDeviceText.h"

namespace {

// The space pads this tag to the eight characters of "(OutDev)", so the columns after both tags
// line up.
const char* const kInDevTag = "(InDev )";
const char* const kOutDevTag = "(OutDev)";

// A new record of the block; the caller holds the log lock.
std::ostringstream& blockLine(const char* tag, const std::string& printerName) {
    // The record stays open: callers append the rest of the line through the returned reference.
    std::ostringstream& out = createLogRecord(kLogDetail, printerName);
    out << tag << formatPrinterColumn(printerName);
    return out;
}

std::ostringstream& inDevLine(const std::string& printerName) {
    return blockLine(kInDevTag, printerName);
}

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

}  // namespace

void dumpInputDevice(IMediaSystemStatus::IInputDevice* device, const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    if (device == nullptr) {
        return;
    }
    lockLog();
    inDevLine(printerName) << "Device " << device->getType().toString("") << " {";
    inDevLine(printerName) << "\tIdForUI  = " << device->getIdForUI().toString("");
    inDevLine(printerName) << "\tIdForPrn = " << escapeControlCharacters(device->getIdForPrn());
    const auto installationType = device->getInstallationType();
    // An installation type not marked valid gets no line, unlike the type and ids above, which are
    // printed without looking at their valid flags.
    if (installationType.valid) {
        inDevLine(printerName) << "\tInstallation Type = " << installationType.toString("");
    }
    inDevLine(printerName) << "\tisRoll = " << device->isRoll();
    inDevLine(printerName) << "\tisSwitchable = " << device->isSwitchable();
    if (IMediaSystemStatus::IDrawer* drawer = device->getDrawer()) {
        inDevLine(printerName) << "\tdrawer = \"" << escapeControlCharacters(drawer->getName()) << "\"";
    }
    Length maxWidth, minWidth;
    // The flag is printed after the two lengths, the maximum first. For InputDeviceImpl it is true
    // even while the limits are still zero, so it does not tell whether they have been stored.
    const bool limits = device->getPaperLimits(maxWidth, minWidth);
    std::ostringstream& limitsLine = inDevLine(printerName);
    limitsLine << "\tPaper Limits = { ";
    writeStoredLength(limitsLine, maxWidth);
    limitsLine << " ";
    writeStoredLength(limitsLine, minWidth);
    limitsLine << " } (" << trueFalse(limits) << ")";
    Length top, left, bottom, right;
    const bool margins = device->getPaperMargins(top, left, bottom, right);
    std::ostringstream& marginsLine = inDevLine(printerName);
    marginsLine << "\tPaper Margins = { ";
    writeStoredLength(marginsLine, top);
    marginsLine << " ";
    writeStoredLength(marginsLine, left);
    marginsLine << " ";
    writeStoredLength(marginsLine, bottom);
    marginsLine << " ";
    writeStoredLength(marginsLine, right);
    marginsLine << " } (" << trueFalse(margins) << ")";
    flushLogRecords();
}

// The snapshot stays the caller's: its reference is not given back here, only the one this
// function takes on the media supply.
void dumpInputDeviceSnapshot(IMediaSystemStatus::IInputDeviceSnapshot* snapshot, bool withHeader,
                             const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    if (snapshot == nullptr) {
        return;
    }
    // The log lock is re-entrant: the shared line writers called below join
    // this block's records instead of letting other threads' lines in.
    lockLog();
    if (withHeader) {
        inDevLine(printerName) << "Input device changed! (printer " << printerName << ")";
    }
    inDevLine(printerName) << "\tDynamic Properties = {";
    // InputDeviceImpl's snapshot returns this map empty, so for it the closing brace follows the
    // opening line directly.
    PropertyMap properties;
    snapshot->getDynamicProperties(properties);
    for (const auto& property : properties) {
        logPropertyLine(property.first, property.second.value, "\t\t", LOG_CATEGORY_INDEV, printerName);
    }
    inDevLine(printerName) << "\t}";
    inDevLine(printerName) << "\tSupported Output = { ";
    for (const auto& output : snapshot->getSupportedOutput()) {
        inDevLine(printerName) << "\t\t" << output.toString("") << " ";
    }
    inDevLine(printerName) << "\t}";
    // Adds a reference, which deleteMediaSupplySnapshot gives back below. Without that, the supply
    // could never drop to 0 once replaced, and the next update would have to replace it rather
    // than write into it. While the reference is held, a supply newly requested for update is a
    // different object, so the lines below describe one medium.
    if (IMediaSystemStatus::IMediaSupplySnapshot* media = snapshot->getMediaSupplySnapshot()) {
        inDevLine(printerName) << "\tMedia = { ";
        inDevLine(printerName) << "\t\tMedium = " << escapeControlCharacters(media->getMedium());
        std::ostringstream& width = inDevLine(printerName);
        width << "\t\tWidth  = ";
        writeLengthWithInches(width, media->getWidth());
        std::ostringstream& thickness = inDevLine(printerName);
        thickness << "\t\tThickness  = ";
        writeLengthWithInches(thickness, media->getThickness());
        std::ostringstream& length = inDevLine(printerName);
        length << "\t\tLength = ";
        writeLengthWithInches(length, media->getLength());
        inDevLine(printerName) << "\t\tPages = " << media->getPages();
        inDevLine(printerName) << "\t}";
        snapshot->deleteMediaSupplySnapshot(media);
    }
    logDeviceStatusLines(snapshot, nullptr, printerName);
    logCompatibleOutputDevices(snapshot, printerName);
    flushLogRecords();
}

void dumpDrawer(IMediaSystemStatus::IDrawer* drawer, const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    if (drawer == nullptr) {
        return;
    }
    lockLog();
    // The name is escaped so that control characters in it do not break up the line.
    inDevLine(printerName) << "Drawer " << escapeControlCharacters(drawer->getName()) << " {";
    inDevLine(printerName) << "\tid        = " << drawer->getId();
    inDevLine(printerName) << "\tposition  = " << drawer->getPosition();
    flushLogRecords();
}

void dumpDrawerSnapshot(IMediaSystemStatus::IDrawerSnapshot* snapshot, bool withHeader,
                        const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    if (snapshot == nullptr) {
        return;
    }
    lockLog();
    if (withHeader) {
        inDevLine(printerName) << "Drawer changed! (printer " << printerName << ")";
    }
    // Read once, so the bitset line and the text line show the same status even if it changes
    // meanwhile.
    const DrawerStatusSet status = snapshot->getStatus();
    logStatusLineByCategory("\tStatus(bitset) = ", LOG_CATEGORY_INDEV, status.bits, printerName, "");
    inDevLine(printerName) << "\tStatus = " << status.toString("");
    flushLogRecords();
}

// Logs one snapshot: the input one if given, otherwise the output one. With both, the output one
// is ignored; with neither, nothing is written.
void logDeviceStatusLines(IMediaSystemStatus::IInputDeviceSnapshot* inputSnapshot,
                          IMediaSystemStatus::IOutputDeviceSnapshot* outputSnapshot,
                          const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    PropertyMap unused;
    if (inputSnapshot != nullptr) {
        const InputDeviceStatusSet status = inputSnapshot->getStatus(unused);
        // This line is written before the lock below is taken, so it is sure to stay next to the
        // others only if the caller already holds the log lock, as dumpInputDeviceSnapshot does.
        logStatusLineByCategory("\tStatus(bitset) = ", LOG_CATEGORY_INDEV, status.bits, printerName, "");
        lockLog();
        inDevLine(printerName) << "\tStatus = " << status.toString("");
        inDevLine(printerName) << "\tReported status = " << inputSnapshot->getReportedStatus().toString("");
        flushLogRecords();
    } else if (outputSnapshot != nullptr) {
        const OutputDeviceStatusSet status = outputSnapshot->getStatus(unused);
        logStatusLineByCategory("\tStatus(bitset) = ", LOG_CATEGORY_OUTDEV, status.bits, printerName, "");
        lockLog();
        blockLine(kOutDevTag, printerName) << "\tStatus = " << status.toString("");
        blockLine(kOutDevTag, printerName)
            << "\tUserReportedStatus = " << outputSnapshot->getUserReportedStatus().toString("");
        blockLine(kOutDevTag, printerName) << "\tSeverityUserReportedStatus = "
                                           << outputSnapshot->getSeverityUserReportedStatus().toString("");
        flushLogRecords();
    }
}

// Takes no lock and flushes nothing itself: the caller must hold the log lock and call
// flushLogRecords afterwards, as dumpInputDeviceSnapshot does. With no ids, only the opening and
// closing lines are written.
void logCompatibleOutputDevices(IMediaSystemStatus::IInputDeviceSnapshot* snapshot,
                                const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    if (snapshot == nullptr) {
        return;
    }
    inDevLine(printerName) << "\tCompatibleOutputDevicesId = { ";
    for (const std::string& id : snapshot->getCompatibleOutputDevicesId()) {
        inDevLine(printerName) << "\t\t" << id << " ";
    }
    inDevLine(printerName) << "\t}";
}
