/*
 * Writes input devices, drawers and their snapshots to the dump log, with the status lines that
 * the output dumps share. lockVrelLog opens a section and flushVrelLogRecords ends it; output that
 * takes another route, the core log or showStatusLineByCategory, is placed between a flush and a
 * new lock. The client interfaces give the numbers, while the status words of device snapshots
 * come from the core snapshot behind them, reached through wrappedCore. showMediaInputSnapshot
 * takes the longest path: it ends its own section before calling two helpers that open theirs.
 */
#include "vrelkit/PrinterVrel/dumps/MediaInputDumps.h"

#include <cstdint>
#include <vector>

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/core/LogLines.h"
#include "printer/media/DrawerStatusSet.h"
#include "printer/media/IMediaSystemStatus.h"
#include "printer/media/MediaSystemText.h"
#include "printer/media/OutputDeviceText.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"

namespace {

// Fixes level and tag for the input lines. Without an indent argument a null pointer is passed on.
std::ostringstream& inDevLine(const std::string& printer, const char* indent = nullptr) {
    return createVrelDumpLine(kLogDetail, kTagInDev, printer, indent);
}

const char* trueOrFalse(bool value) {
    return value ? "true" : "false";
}

// The core snapshot that a library snapshot wraps; null for another object.
template <class Core, class Client>
Core* wrappedCore(Client* snapshot) {
    // Client is deduced and Core is named by the caller; if the object is not a wrapper for
    // exactly this pair, the cast gives null. A null snapshot gives null too, so callers need to
    // test just the result.
    auto* wrapper = dynamic_cast<Tolvane::VrelSnapshot<Client, Core>*>(snapshot);
    return wrapper != nullptr ? wrapper->coreSnapshot() : nullptr;
}

// Flushes, writes the client bits to the core log, takes the dump lock again.
void writeStatusBits(int category, uint64_t bits, const std::string& printer) {
    // The dump lock must be held on entry and is held again on return. The flush ends the section
    // so that the core log is not written under the dump lock; without the final lock the caller's
    // next lines would run outside a section.
    flushVrelLogRecords();
    logStatusLineByCategory("\tStatus(bitset) = ", category, bits, printer, "");
    lockVrelLog();
}

}  // namespace

void showMediaInput(IMediaSystemStatusVrel::IInputDevice* device, const std::string& printer) {
    if (device == nullptr) {
        return;
    }
    // These three are read before the section opens; the remaining getters run under the dump
    // lock.
    const int32_t type = device->getType();
    const int32_t idForUI = device->getIdForUI();
    const int32_t installationType = device->getInstallationType();
    lockVrelLog();
    inDevLine(printer) << "Device " << type << " {";
    inDevLine(printer, "\t") << "IdForUI  = " << idForUI;
    inDevLine(printer, "\t") << "IdForPrn = " << escapeControlCharacters(device->getIdForPrn());
    // A value of -1 drops the line; any other value is printed, 0 included.
    if (installationType != -1) {
        inDevLine(printer, "\t") << "Installation Type = " << installationType;
    }
    inDevLine(printer, "\t") << "isRoll = " << device->isRoll();
    inDevLine(printer, "\t") << "isSwitchable = " << device->isSwitchable();
    // Borrowed for its name and not given back. A device without a drawer leaves the line out.
    IMediaSystemStatusVrel::IDrawer* drawer = device->getDrawer();
    if (drawer != nullptr) {
        inDevLine(printer, "\t") << "drawer = \"" << escapeControlCharacters(drawer->getName()) << "\"";
    }
    // Zeroed because success is reported apart from the values: if the getter returns false and
    // leaves its arguments alone, the line still shows defined numbers, "{ 0 0 } (false)".
    double first = 0;
    double second = 0;
    const bool limits = device->getPaperLimits(first, second);
    inDevLine(printer, "\t") << "Paper Limits = { " << first << " " << second << " } (" << trueOrFalse(limits)
                             << ")";
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    const bool margins = device->getPaperMargins(top, left, bottom, right);
    inDevLine(printer, "\t") << "Paper Margins = { " << top << " " << left << " " << bottom << " " << right
                             << " } (" << trueOrFalse(margins) << ")";
    flushVrelLogRecords();
}

void showMediaInputSnapshot(IMediaSystemStatusVrel::IInputDeviceSnapshot* snapshot, const char* indent,
                            bool changed, const std::string& printer) {
    if (snapshot == nullptr) {
        return;
    }
    // Owned strings, since the lines need C strings that stay valid through the function. With an
    // indent of "\t", one is two tabs and two is three.
    const std::string caller = indent != nullptr ? indent : "";
    const std::string one = caller + "\t";
    const std::string two = caller + "\t\t";
    lockVrelLog();
    if (changed) {
        inDevLine(printer) << "Input device changed! (printer " << printer << ")";
    }
    // A local map, so the loop below can let go of the lock between entries without another thread
    // changing what it walks.
    PropertyMapVrel properties;
    snapshot->getDynamicProperties(properties);
    inDevLine(printer, one.c_str()) << "Dynamic Properties = {";
    for (const auto& entry : properties) {
        // The lock is dropped and retaken for each entry, so another thread may write between two
        // of them. With an empty map the lock taken above stays held up to the closing brace.
        flushVrelLogRecords();
        showStatusLineByCategory(entry.first, entry.second, two.c_str(), LOG_CATEGORY_INDEV, printer);
        lockVrelLog();
    }
    inDevLine(printer, one.c_str()) << "}";
    std::vector<int32_t> outputs;
    snapshot->getSupportedOutputs(outputs);
    inDevLine(printer, one.c_str()) << "Supported Output = { ";
    for (int32_t output : outputs) {
        inDevLine(printer, two.c_str()) << output << " ";
    }
    inDevLine(printer, one.c_str()) << "}";
    inDevLine(printer, one.c_str()) << "Media = { ";
    // Taken from the snapshot and given back to the same snapshot after the last field is read; it
    // must not be touched after that. Without a supply the block is written empty.
    IMediaSystemStatusVrel::IMediaSupplySnapshot* supply = snapshot->getMediaSupplySnapshot();
    if (supply != nullptr) {
        inDevLine(printer, two.c_str()) << "Medium = " << escapeControlCharacters(supply->getMedium());
        const double width = supply->getWidth();
        inDevLine(printer, two.c_str()) << "Width  = " << width << " (" << width << " microns )";
        const double length = supply->getLength();
        inDevLine(printer, two.c_str()) << "Length = " << length << " (" << length << " microns )";
        snapshot->deleteMediaSupplySnapshot(supply);
    }
    inDevLine(printer, one.c_str()) << "}";
    // Ends the section first, because both calls below take the dump lock themselves.
    flushVrelLogRecords();
    // This helper has no indent parameter, so its lines stay at one tab whatever indent the caller
    // gave.
    showMediaStatusLines(snapshot, nullptr, printer);
    showCompatibleOutputDevices(snapshot, printer, caller.c_str());
}

// The input snapshot dump passes null for the output, and the output snapshot dump null for the
// input. With both null a section opens and closes without a line.
void showMediaStatusLines(IMediaSystemStatusVrel::IInputDeviceSnapshot* input,
                          IMediaSystemStatusVrel::IOutputDeviceSnapshot* output, const std::string& printer) {
    lockVrelLog();
    if (input != nullptr) {
        // getStatus requires a map argument; what it puts there is not used.
        PropertyMapVrel unused;
        const uint64_t bits = input->getStatus(unused);
        // The bits come from the client snapshot and the words from the core one. Without a core
        // snapshot the bits are still logged, and both texts stay empty.
        auto* core = wrappedCore<IMediaSystemStatus::IInputDeviceSnapshot>(input);
        PropertyMap scratch;
        const std::string text = core != nullptr ? core->getStatus(scratch).toString("") : std::string();
        // Releases and retakes the lock. The text was built beforehand, and the two lines below
        // rely on the lock being held again.
        writeStatusBits(LOG_CATEGORY_INDEV, bits, printer);
        inDevLine(printer, "\t") << "Status = " << text;
        inDevLine(printer, "\t") << "Reported status = "
                                 << (core != nullptr ? core->getReportedStatus().toString("")
                                                     : std::string());
    }
    // The same steps with the output category and tag, and with getUserReportedStatus in place of
    // getReportedStatus.
    if (output != nullptr) {
        PropertyMapVrel unused;
        const uint64_t bits = output->getStatus(unused);
        auto* core = wrappedCore<IMediaSystemStatus::IOutputDeviceSnapshot>(output);
        PropertyMap scratch;
        const std::string text = core != nullptr ? core->getStatus(scratch).toString("") : std::string();
        writeStatusBits(LOG_CATEGORY_OUTDEV, bits, printer);
        createVrelDumpLine(kLogDetail, kTagOutDev, printer, "\t") << "Status = " << text;
        createVrelDumpLine(kLogDetail, kTagOutDev, printer, "\t")
            << "UserReportedStatus = "
            << (core != nullptr ? core->getUserReportedStatus().toString("") : std::string());
    }
    flushVrelLogRecords();
}

void showCompatibleOutputDevices(IMediaSystemStatusVrel::IInputDeviceSnapshot* snapshot,
                                 const std::string& printer, const char* indent) {
    if (snapshot == nullptr) {
        return;
    }
    auto* core = wrappedCore<IMediaSystemStatus::IInputDeviceSnapshot>(snapshot);
    // Fetched before the lock is taken. A snapshot that wraps no core object gives an empty list,
    // so the braces have no lines between them.
    const std::vector<std::string> ids =
        core != nullptr ? core->getCompatibleOutputDevicesId() : std::vector<std::string>();
    // Adds the tab itself, so callers pass the indent of the surrounding block.
    const std::string one = std::string(indent != nullptr ? indent : "") + "\t";
    lockVrelLog();
    createVrelDumpLine(kLogDetail, kTagOutDev, printer, one.c_str()) << "CompatibleOutputDevicesId = { ";
    for (const std::string& id : ids) {
        createVrelDumpLine(kLogDetail, kTagOutDev, printer, "\t\t") << id << " ";
    }
    createVrelDumpLine(kLogDetail, kTagOutDev, printer, one.c_str()) << "}";
    flushVrelLogRecords();
}

void showDrawer(IMediaSystemStatusVrel::IDrawer* drawer, const std::string& printer) {
    if (drawer == nullptr) {
        return;
    }
    lockVrelLog();
    inDevLine(printer) << "Drawer " << escapeControlCharacters(drawer->getName()) << " {";
    // The casts make sure that numbers are printed: a char-sized integer sent to a stream would
    // come out as a character.
    inDevLine(printer, "\t") << "id        = " << static_cast<uint32_t>(drawer->getId());
    inDevLine(printer, "\t") << "position  = " << static_cast<uint32_t>(drawer->getPosition());
    flushVrelLogRecords();
}

void showDrawerSnapshot(IMediaSystemStatusVrel::IDrawerSnapshot* snapshot, bool changed,
                        const std::string& printer) {
    if (snapshot == nullptr) {
        return;
    }
    lockVrelLog();
    if (changed) {
        inDevLine(printer) << "Drawer changed! (printer " << printer << ")";
    }
    const uint64_t bits = snapshot->getStatus();
    // No core snapshot is needed here: the client bits are converted to a DrawerStatusSet, which
    // supplies the words.
    const std::string text = TLHconverter::fromVrelToTL<DrawerStatusSet>(bits).toString("");
    writeStatusBits(LOG_CATEGORY_INDEV, bits, printer);
    inDevLine(printer, "\t") << "Status = " << text;
    flushVrelLogRecords();
}
