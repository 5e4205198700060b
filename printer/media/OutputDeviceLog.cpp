/*
 * Turns output devices, outbins and device snapshots into indented, brace-delimited log records.
 * The four dump functions share one sequence: test whether the block would be dropped, test for
 * null, lock the log, create records through outDevLine, then flush. Both early returns stand
 * before lockLog, so no path takes the lock and leaves without flushLogRecords; a new return
 * between the two would break that pairing. Values are read through the media interfaces while the
 * block is being written, and folder data arrives as a local copy from folderPropertiesOf.
 */
#include "printer/media/OutputDeviceLog.h"

#include <sstream>
#include <vector>

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/core/LogLines.h"
#include "printer/core/PropertyRecord.h"
#include "printer/media/FolderProperties.h"
#include "printer/media/InputDeviceLog.h"
#include "printer/media/MediaLengthText.h"
#include "printer/media/MediaSystemText.h"
#include "printer/media/OutputDeviceText.h"

namespace {

// A new record of the block; the caller holds the log lock.
std::ostringstream& outDevLine(const std::string& printerName) {
    // The stream belongs to the log, and callers append to it through the returned reference.
    // Finish one record before asking for the next, as the callers here do.
    std::ostringstream& out = createLogRecord(kLogDetail, printerName);
    out << "(OutDev)" << formatPrinterColumn(printerName);
    return out;
}

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

// Identifiers are written unsigned: -1 reads 4294967295.
uint32_t asUnsigned(int32_t id) {
    return static_cast<uint32_t>(id);
}

// The folder properties of a folder device; false for any other device.
bool folderPropertiesOf(IMediaSystemStatus::IOutputDevice* device, FolderProperties& properties) {
    // The type test has to come before the cast. OutputDeviceImpl derives from IFolderDevice
    // whatever its type, so the cast would succeed for a stacker too, and getFolderProperties
    // reports a call on a device that is not a folder.
    if (device == nullptr || !isFolder(device->getType())) {
        return false;
    }
    auto* folder = dynamic_cast<IMediaSystemStatus::IFolderDevice*>(device);
    if (folder == nullptr) {
        return false;
    }
    folder->getFolderProperties(properties);
    return true;
}

void writePropertyLines(const PropertyMap& properties, const char* indent, const std::string& printerName) {
    for (const auto& property : properties) {
        logPropertyLine(property.first, property.second.value, indent, LOG_CATEGORY_OUTDEV, printerName);
    }
}

// The label brings the opening brace and this function writes the closing one. The getters fill
// max first and min second, while the text shows min first; swapping the arguments would print the
// limits reversed. The call is made ahead of the output statement so that both lengths are filled
// before they are formatted. They are printed even when the getter returns false, and the trailing
// (false) marks that case.
void writeLimitsLine(const char* label, IMediaSystemStatus::IOutbin::IWorkingParameters* parameters,
                     bool width, const std::string& printerName) {
    Length max, min;
    const bool present =
        width ? parameters->getPaperWidthLimits(max, min) : parameters->getPaperLengthLimits(max, min);
    outDevLine(printerName) << label << lengthInMillimetres(min) << " mm " << lengthInMillimetres(max)
                            << " mm } (" << trueFalse(present) << ")";
}

}  // namespace

void dumpOutputDevice(IMediaSystemStatus::IOutputDevice* device, const std::string& printerName) {
    // Tested first so that a dropped block costs neither the log lock nor any getter call on the
    // device.
    if (logDropsBlock()) {
        return;
    }
    if (device == nullptr) {
        return;
    }
    lockLog();
    outDevLine(printerName) << "Device " << device->getType().toString("") << " {";
    outDevLine(printerName) << "\tIdForUI  = " << device->getIdForUI().toString("");
    // The id is free text, unlike the enum names around it, so control characters are escaped to
    // keep them out of the log line.
    outDevLine(printerName) << "\tIdForPrn = " << escapeControlCharacters(device->getIdForPrn());
    outDevLine(printerName) << "Device "
                            << " }";
    flushLogRecords();
}

void dumpOutputDeviceInstalledInfo(IMediaSystemStatus::IOutputDevice* device,
                                   const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    if (device == nullptr) {
        return;
    }
    lockLog();
    // A device without an identification skips these lines, but its folder properties and outbins
    // are still written.
    if (IMediaSystemStatus::IOutputDevice::IIdentification* identification = device->getIdentification()) {
        outDevLine(printerName) << "\tManufacturer  = "
                                << escapeControlCharacters(identification->getManufacturer());
        outDevLine(printerName) << "\tModel         = "
                                << escapeControlCharacters(identification->getModel());
        outDevLine(printerName) << "\tVendor        = "
                                << escapeControlCharacters(identification->getVendor());
        outDevLine(printerName) << "\tPart Number   = "
                                << escapeControlCharacters(identification->getPartNumber());
        outDevLine(printerName) << "\tSerial Number = "
                                << escapeControlCharacters(identification->getSerialNumber());
        outDevLine(printerName) << "\tFW Version    = "
                                << escapeControlCharacters(identification->getFWVersion());
        const auto installationType = identification->getInstallationType();
        // An installation type that is not valid gets no line at all, whereas dumpOutputDevice
        // prints its type and UI id without looking at their valid flags.
        if (installationType.valid) {
            outDevLine(printerName) << "\tInstallation Type = " << installationType.toString("");
        }
    }
    // Stays local to this call: folderPropertiesOf fills it only when it returns true, so the
    // lines below run on copied values.
    FolderProperties folder;
    if (folderPropertiesOf(device, folder)) {
        outDevLine(printerName) << "\tPacket Width       = " << lengthInMillimetres(folder.minPacketWidth)
                                << "mm - " << lengthInMillimetres(folder.maxPacketWidth) << "mm";
        outDevLine(printerName) << "\tCrossFold Length   = " << lengthInMillimetres(folder.minCrossFoldLength)
                                << "mm - " << lengthInMillimetres(folder.maxCrossFoldLength) << "mm";
        outDevLine(printerName) << "\tMax Margin Width   = " << lengthInMillimetres(folder.maxMarginWidth)
                                << "mm";
        outDevLine(printerName) << "\tMin Interpage Time = " << folder.minInterPageTimeInMs << "ms";
    }
    // Ends the device's own block before the outbins are fetched. Each dumpOutbin call below then
    // opens and flushes a block of its own, so records of other threads can come between the
    // device and its outbins.
    flushLogRecords();
    std::vector<IMediaSystemStatus::IOutbin*> outbins;
    device->getOutbins(outbins);
    for (IMediaSystemStatus::IOutbin* outbin : outbins) {
        dumpOutbin(outbin, printerName);
    }
}

void dumpOutbin(IMediaSystemStatus::IOutbin* outbin, const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    if (outbin == nullptr) {
        return;
    }
    lockLog();
    outDevLine(printerName) << "\tOutbin {";
    // The static properties are nested in this branch as well, so an outbin without working
    // parameters yields just the opening and closing lines.
    if (IMediaSystemStatus::IOutbin::IWorkingParameters* parameters = outbin->getWorkingParameters()) {
        writeLimitsLine("\tPaper Width Limits = { ", parameters, true, printerName);
        writeLimitsLine("\tPaper Length Limits = { ", parameters, false, printerName);
        outDevLine(printerName) << "\t\tStatic Properties = {";
        PropertyMap properties;
        outbin->getStaticProperties(properties);
        writePropertyLines(properties, "\t\t\t", printerName);
        outDevLine(printerName) << "\t\t}";
    }
    outDevLine(printerName) << "\t}";
    flushLogRecords();
}

// Takes no reference on the snapshot and gives none back, so the caller's reference must last
// until this returns. The dynamic properties come from the snapshot, but the folder properties are
// read from its device at the time of the call.
void dumpOutputDeviceSnapshot(IMediaSystemStatus::IOutputDeviceSnapshot* snapshot, bool withHeader,
                              const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    if (snapshot == nullptr) {
        return;
    }
    // The log lock is re-entrant: the shared line writers called below join
    // this block's records.
    lockLog();
    if (withHeader) {
        outDevLine(printerName) << "Output device changed! (printer " << printerName << ")";
    }
    outDevLine(printerName) << "\tDynamic Properties = {";
    PropertyMap properties;
    // Fills a local map, which is then written as one line per property; an empty map leaves the
    // two brace lines with nothing between them.
    snapshot->getDynamicProperties(properties);
    writePropertyLines(properties, "\t\t", printerName);
    outDevLine(printerName) << "\t}";
    FolderProperties folder;
    if (folderPropertiesOf(snapshot->getOutputDevice(), folder)) {
        // Lengths go through writeStoredLength here, which appends to an open stream, so the
        // record is kept by reference and built in steps. Each of the three records is complete
        // before the next one is created.
        std::ostringstream& packet = outDevLine(printerName);
        packet << "\tPacket Width Limits = { ";
        writeStoredLength(packet, folder.minPacketWidth);
        packet << " ";
        writeStoredLength(packet, folder.maxPacketWidth);
        packet << " }";
        std::ostringstream& crossFold = outDevLine(printerName);
        crossFold << "\tCrossfold Length Limits = { ";
        writeStoredLength(crossFold, folder.minCrossFoldLength);
        crossFold << " ";
        writeStoredLength(crossFold, folder.maxCrossFoldLength);
        crossFold << " }";
        std::ostringstream& margin = outDevLine(printerName);
        margin << "\tMaximum Margin Width = { ";
        writeStoredLength(margin, folder.maxMarginWidth);
        margin << " }";
        outDevLine(printerName) << "\tMinimum Inter-Page Time = { " << folder.minInterPageTimeInMs << " }";
        outDevLine(printerName) << "\tFinishing Units = {";
        // Walks the copied list, so a concurrent setFolderProperties cannot change it during the
        // loop.
        for (const FinishingUnit& unit : folder.finishingUnits) {
            outDevLine(printerName) << "\t\t{ id = " << asUnsigned(unit.id) << " name = \""
                                    << unit.type.toString("") << "\" }";
        }
        outDevLine(printerName) << "\t}";
        outDevLine(printerName) << "\tFolding Styles = {";
        for (const FoldingStyle& style : folder.foldingStyles) {
            std::ostringstream& line = outDevLine(printerName);
            // The style name is text held by the record and gets escaped; config and title
            // position are enum values whose names come from fixed tables.
            line << "\t\t{ id = " << asUnsigned(style.id) << " name = \""
                 << escapeControlCharacters(style.name) << "\" config = \"" << style.config.toString("")
                 << "\" title pos = \"" << style.titleBlockPosition.toString("") << "\" title width = ";
            writeStoredLength(line, style.titleBlockWidth);
            line << " title height = ";
            writeStoredLength(line, style.titleBlockHeight);
            line << " }";
        }
        // Written inside the Folding Styles braces, after the last style, so it appears even when
        // the list is empty.
        outDevLine(printerName) << "\t\tSupported Custom Folding Styles = "
                                << trueFalse(folder.supportsCustomFoldingStyle);
        outDevLine(printerName) << "\t}";
        outDevLine(printerName) << "\tDiagnostics = {";
        for (const FolderDiagnostic& diagnostic : folder.diagnostics) {
            outDevLine(printerName) << "\t\t{ id = " << asUnsigned(diagnostic.id) << " name = \""
                                    << escapeControlCharacters(diagnostic.name) << "\" }";
        }
        outDevLine(printerName) << "\t}";
    }
    // Written for folders and other devices alike, and before the flush so that the status lines
    // belong to this block.
    logDeviceStatusLines(nullptr, snapshot, printerName);
    flushLogRecords();
}
