/*
 * Writes output devices, their installed details, outbins and snapshots to the dump log. Folder
 * devices get extra blocks: asFolder checks both the type number and the interface, and a null
 * result skips them. Property maps go through writeProperties, which needs the dump lock held and
 * leaves it held, though it lets go of it around each entry. The status lines of an output
 * snapshot come from showMediaStatusLines of the input dumps, called once this side has ended its
 * section.
 */
#include "vrelkit/PrinterVrel/dumps/MediaOutputDumps.h"

#include <cstdint>
#include <vector>

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/core/LogLines.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"
#include "vrelkit/PrinterVrel/dumps/MediaInputDumps.h"

namespace {

// The client output-device type of a folder.
const int32_t kFolderType = 3;

// Fixes level and tag, so the lines written here carry the same ones as the output half of
// showMediaStatusLines.
std::ostringstream& outDevLine(const std::string& printer, const char* indent = nullptr) {
    return createVrelDumpLine(kLogDetail, kTagOutDev, printer, indent);
}

const char* trueOrFalse(bool value) {
    return value ? "true" : "false";
}

// The folder interface of a device whose type says folder, else null.
IMediaSystemStatusVrel::IFolderDevice* asFolder(IMediaSystemStatusVrel::IOutputDevice* device) {
    // The type is tested first, so an object that has the folder interface but reports another
    // type counts as no folder. Null is accepted, which lets a caller pass a getter's result
    // straight in.
    if (device == nullptr || device->getType() != kFolderType) {
        return nullptr;
    }
    // The type number alone does not prove the interface. The cast gives null when the object
    // lacks it, where an unchecked cast would make later calls undefined.
    return dynamic_cast<IMediaSystemStatusVrel::IFolderDevice*>(device);
}

// Writes each entry through the status line, outside the dump lock.
void writeProperties(const PropertyMapVrel& properties, const char* indent, const std::string& printer) {
    // The map is walked while the lock is released, so it must not be shared with another thread;
    // the callers here pass local maps.
    for (const auto& entry : properties) {
        flushVrelLogRecords();
        showStatusLineByCategory(entry.first, entry.second, indent, LOG_CATEGORY_OUTDEV, printer);
        // Restores the lock for the next round and for the caller, whose closing brace and flush
        // follow.
        lockVrelLog();
    }
}

// The two limit lines of an outbin's working parameters: minimum first.
void writeLimits(IMediaSystemStatusVrel::IOutbin::IWorkingParameters& parameters,
                 const std::string& printer) {
    // The getter takes the maximum first, but the line prints the minimum first. With max 900 and
    // min 200 it reads "Paper Width Limits = { 200 microns 900 microns } (true)". Swapped
    // arguments would still compile, as both are doubles.
    double max = 0;
    double min = 0;
    bool valid = parameters.getPaperWidthLimits(max, min);
    outDevLine(printer, "\t") << "Paper Width Limits = { " << min << " microns " << max << " microns } ("
                              << trueOrFalse(valid) << ")";
    // Cleared again, so that a length getter that fails without setting them shows 0 and not the
    // width values.
    max = 0;
    min = 0;
    valid = parameters.getPaperLengthLimits(max, min);
    outDevLine(printer, "\t") << "Paper Length Limits = { " << min << " microns " << max << " microns } ("
                              << trueOrFalse(valid) << ")";
}

}  // namespace

void showMediaOutput(IMediaSystemStatusVrel::IOutputDevice* device, const std::string& printer) {
    if (device == nullptr) {
        return;
    }
    lockVrelLog();
    outDevLine(printer) << "Device " << device->getType() << " {";
    outDevLine(printer, "\t") << "IdForUI  = " << device->getIdForUI();
    outDevLine(printer, "\t") << "IdForPrn = " << escapeControlCharacters(device->getIdForPrn());
    outDevLine(printer) << "Device "
                        << " }";
    flushVrelLogRecords();
}

// Writes two sections, identification and folder data first and the outbins second, so lines of
// another thread may fall between them.
void showMediaOutputInstalledInfo(IMediaSystemStatusVrel::IOutputDevice* device, const std::string& printer) {
    if (device == nullptr) {
        return;
    }
    lockVrelLog();
    // A device without identification skips this block; the folder data and the outbins still
    // follow.
    IMediaSystemStatusVrel::IOutputDevice::IIdentification* identification = device->getIdentification();
    if (identification != nullptr) {
        outDevLine(printer, "\t") << "Manufacturer  = "
                                  << escapeControlCharacters(identification->getManufacturer());
        outDevLine(printer, "\t") << "Model         = "
                                  << escapeControlCharacters(identification->getModel());
        outDevLine(printer, "\t") << "Vendor        = "
                                  << escapeControlCharacters(identification->getVendor());
        outDevLine(printer, "\t") << "Part Number   = "
                                  << escapeControlCharacters(identification->getPartNumber());
        outDevLine(printer, "\t") << "Serial Number = "
                                  << escapeControlCharacters(identification->getSerialNumber());
        outDevLine(printer, "\t") << "FW Version    = "
                                  << escapeControlCharacters(identification->getFwVersion());
        const int32_t installationType = identification->getInstallationType();
        // As in showMediaInput, -1 leaves the line out.
        if (installationType != -1) {
            outDevLine(printer, "\t") << "Installation Type = " << installationType;
        }
    }
    if (IMediaSystemStatusVrel::IFolderDevice* folder = asFolder(device)) {
        // Filled by the folder into a local struct. Each range line pairs a minimum with its
        // maximum, while margin and interpage time are single limits.
        FolderPropertiesVrel properties;
        folder->getFolderProperties(properties);
        outDevLine(printer, "\t") << "Packet Width       = " << properties.minPacketWidth << " microns - "
                                  << properties.maxPacketWidth << " microns";
        outDevLine(printer, "\t") << "CrossFold Length   = " << properties.minCrossFoldLength << " microns - "
                                  << properties.maxCrossFoldLength << " microns";
        outDevLine(printer, "\t") << "Max Margin Width   = " << properties.maxMarginWidth << " microns";
        outDevLine(printer, "\t") << "Min Interpage Time = "
                                  << static_cast<uint32_t>(properties.minInterPageTimeInMs) << "ms";
    }
    // Ends the first section, so getOutbins runs without the dump lock.
    flushVrelLogRecords();

    std::vector<IMediaSystemStatusVrel::IOutbin*> outbins;
    // The pointers must go back through deleteOutbins on the same device, so a return added before
    // that call would leave them unreleased.
    device->getOutbins(outbins);
    lockVrelLog();
    for (IMediaSystemStatusVrel::IOutbin* outbin : outbins) {
        // A null outbin, or one without working parameters, is passed over whole, static
        // properties included. It stays in the vector and is handed back with the others.
        IMediaSystemStatusVrel::IOutbin::IWorkingParameters* parameters =
            outbin != nullptr ? outbin->getWorkingParameters() : nullptr;
        if (parameters == nullptr) {
            continue;
        }
        writeLimits(*parameters, printer);
        outDevLine(printer, "\t") << "Static Properties = {";
        PropertyMapVrel properties;
        outbin->getStaticProperties(properties);
        writeProperties(properties, "\t\t", printer);
        outDevLine(printer, "\t") << "}";
    }
    // Comes after the last use of the outbins and their parameters, and is also called for an
    // empty vector. The dump lock is still held here, as the flush follows.
    device->deleteOutbins(outbins);
    flushVrelLogRecords();
}

void showMediaOutputSnapshot(IMediaSystemStatusVrel::IOutputDeviceSnapshot* snapshot, bool changed,
                             const std::string& printer) {
    if (snapshot == nullptr) {
        return;
    }
    lockVrelLog();
    if (changed) {
        outDevLine(printer) << "Output device changed! (printer " << printer << ")";
    }
    PropertyMapVrel dynamic;
    snapshot->getDynamicProperties(dynamic);
    outDevLine(printer, "\t") << "Dynamic Properties = {";
    writeProperties(dynamic, "\t\t", printer);
    outDevLine(printer, "\t") << "}";
    // A null device and one that is no folder both end up as null here and skip the blocks below.
    // The folder data is read from the device and not from the snapshot, so it has the same source
    // as in showMediaOutputInstalledInfo.
    if (IMediaSystemStatusVrel::IFolderDevice* folder = asFolder(snapshot->getOutputDevice())) {
        FolderPropertiesVrel properties;
        folder->getFolderProperties(properties);
        outDevLine(printer, "\t") << "Packet Width Limits = { " << properties.minPacketWidth << " "
                                  << properties.maxPacketWidth << " }";
        outDevLine(printer, "\t") << "Crossfold Length Limits = { " << properties.minCrossFoldLength << " "
                                  << properties.maxCrossFoldLength << " }";
        outDevLine(printer, "\t") << "Maximum Margin Width = { " << properties.maxMarginWidth << " }";
        outDevLine(printer, "\t") << "Minimum Inter-Page Time = { "
                                  << static_cast<uint32_t>(properties.minInterPageTimeInMs) << " }";
        // Heading and brace are written even for an empty list, so a folder without finishing
        // units shows an empty block. The styles and diagnostics below work the same way.
        outDevLine(printer, "\t") << "Finishing Units = {";
        for (const FolderPropertiesVrel::FinishingUnit& unit : properties.finishingUnits) {
            // The cast keeps the id a number: if its type were char-sized, an id of 65 would be
            // printed as "A".
            outDevLine(printer, "\t\t")
                << "{ id = " << static_cast<uint32_t>(unit.id) << " name = \"" << unit.unit << "\" }";
        }
        outDevLine(printer, "\t") << "}";
        outDevLine(printer, "\t") << "Folding Styles = {";
        for (const FoldingStyleVrel& style : properties.foldingStyles) {
            outDevLine(printer, "\t\t")
                << "{ id = " << static_cast<uint32_t>(style.id) << " name = \""
                << escapeControlCharacters(style.name) << "\" config = \"" << style.configuration
                << "\" title pos = \"" << style.titleBlockPosition
                << "\" title width = " << style.titleBlockWidth
                << " title height = " << style.titleBlockHeight << " }";
        }
        // Stands after the loop but inside the braces, because it concerns the folder and not one
        // style; it is written with no styles too.
        outDevLine(printer, "\t\t") << "Supported Custom Folding Styles = "
                                    << trueOrFalse(properties.supportsCustomFoldingStyles);
        outDevLine(printer, "\t") << "}";
        outDevLine(printer, "\t") << "Diagnostics = {";
        for (const FolderPropertiesVrel::Diagnostic& diagnostic : properties.diagnostics) {
            outDevLine(printer, "\t\t") << "{ id = " << static_cast<uint32_t>(diagnostic.id) << " name = \""
                                        << escapeControlCharacters(diagnostic.name) << "\" }";
        }
        outDevLine(printer, "\t") << "}";
    }
    // The section has to end here, since the next call takes the lock itself. Its null first
    // argument selects the output lines alone.
    flushVrelLogRecords();
    showMediaStatusLines(nullptr, snapshot, printer);
}

// The outbin stays the caller's: it is read and not released, unlike the ones that
// showMediaOutputInstalledInfo fetches for itself.
void showMediaOutbin(IMediaSystemStatusVrel::IOutbin* outbin, const std::string& printer) {
    if (outbin == nullptr) {
        return;
    }
    lockVrelLog();
    outDevLine(printer, "\t") << "Outbin {";
    IMediaSystemStatusVrel::IOutbin::IWorkingParameters* parameters = outbin->getWorkingParameters();
    // Without working parameters the block is a heading and a brace; the static properties are
    // left out along with the limits.
    if (parameters != nullptr) {
        writeLimits(*parameters, printer);
        outDevLine(printer, "\t\t") << "Static Properties = {";
        PropertyMapVrel properties;
        outbin->getStaticProperties(properties);
        // Three tabs, because the heading stands at two here; in showMediaOutputInstalledInfo the
        // heading stands at one and the entries at two.
        writeProperties(properties, "\t\t\t", printer);
        outDevLine(printer, "\t\t") << "}";
    }
    outDevLine(printer, "\t") << "}";
    flushVrelLogRecords();
}

void showMediaOutbinSnapshot(IMediaSystemStatusVrel::IOutbinSnapshot* snapshot, bool /*changed*/,
                             const std::string& printer) {
    if (snapshot == nullptr) {
        return;
    }
    lockVrelLog();
    outDevLine(printer, "\t") << "OutbinSnapshot {";
    outDevLine(printer, "\t") << "-- pending ...}";
    outDevLine(printer, "\t") << "}";
    flushVrelLogRecords();
}
