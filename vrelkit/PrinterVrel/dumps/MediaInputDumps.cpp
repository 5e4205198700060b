#include "vrelkit/PrinterVrel/dumps/MediaInputDumps.h"

#include <cstdint>

#include "printer/core/CoreLog.h"
#include "printer/core/LogLines.h"
#include "printer/media/DrawerStatusSet.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"

namespace {

std::ostringstream& inDevLine(const std::string& printer, const char* indent = nullptr) {
    return createVrelDumpLine(kLogDetail, kTagInDev, printer, indent);
}

const char* trueOrFalse(bool value) { return value ? "true" : "false"; }

}  // namespace

void showMediaInput(IMediaSystemStatusVrel::IInputDevice* device, const std::string& printer) {
    if (device == nullptr) {
        return;
    }
    const int32_t type = device->getType();
    const int32_t idForUI = device->getIdForUI();
    const int32_t installationType = device->getInstallationType();
    lockVrelLog();
    inDevLine(printer) << "Device " << type << " {";
    inDevLine(printer, "\t") << "IdForUI  = " << idForUI;
    inDevLine(printer, "\t") << "IdForPrn = " << device->getIdForPrn();
    if (installationType != -1) {
        inDevLine(printer, "\t") << "Installation Type = " << installationType;
    }
    inDevLine(printer, "\t") << "isRoll = " << device->isRoll();
    inDevLine(printer, "\t") << "isSwitchable = " << device->isSwitchable();
    IMediaSystemStatusVrel::IDrawer* drawer = device->getDrawer();
    if (drawer != nullptr) {
        inDevLine(printer, "\t") << "drawer = \"" << drawer->getName() << "\"";
    }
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

void showDrawer(IMediaSystemStatusVrel::IDrawer* drawer, const std::string& printer) {
    if (drawer == nullptr) {
        return;
    }
    lockVrelLog();
    inDevLine(printer) << "Drawer " << drawer->getName() << " {";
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
    const std::string text = TLHconverter::fromVrelToTL<DrawerStatusSet>(bits).toString("");
    flushVrelLogRecords();
    logStatusLineByCategory("\tStatus(bitset) = ", LOG_CATEGORY_INDEV, bits, printer, "");
    lockVrelLog();
    inDevLine(printer, "\t") << "Status = " << text;
    flushVrelLogRecords();
}
