/*
 * Writes one printhead slot, and the printhead in it if there is one, as indented lines of the
 * client dump log. showPHSlot opens its lines under the dump lock, takes a slot snapshot and from
 * that a printhead snapshot, and gives them back in reverse order. For the status bits it calls
 * writeStatusSection, which ends the current section, writes the raw number to the core log and
 * starts a new section with the names. User-reported bits are turned back into core bits through a
 * table, so that the core type can name them.
 */
#include "vrelkit/PrinterVrel/dumps/PrintheadDumps.h"

#include <vector>

#include "printer/core/ColorText.h"
#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/core/LogLines.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"

namespace {

// Client user-reported bit n -> core bit.
const uint64_t kUserReportedCoreBits[] = {0x100,  0x80,  0x40, 0x8, 0x10,  0x20, 0x200,
                                          0x2000, 0x400, 0x4,  0x2, 0x800, 0x1};

// Writes the open lines, the client bits to the core log, then the names.
void writeStatusSection(const char* coreLabel, uint64_t bits, const char* textLabel, const std::string& text,
                        const std::string& indent, const std::string& printer) {
    // The caller must hold the dump lock here. The flush writes the lines opened so far and
    // releases the lock, so they come out before the core-log line, which is written unlocked. The
    // lock is taken again below and is still held on return, so the caller can go on opening
    // lines.
    flushVrelLogRecords();
    logStatusLineByCategory(coreLabel, LOG_CATEGORY_PH, bits, printer, indent.c_str());
    lockVrelLog();
    // The extra tab is added here, so callers pass the head indent and not the one that is already
    // a level deeper.
    createVrelDumpLine(kLogInfo, kTagPH, printer, (indent + "\t").c_str()) << textLabel << text;
}

}  // namespace

// Takes n as the client bit number and collects the matching core bits in a new word. For example
// 0x9 has client bits 0 and 3 set, which select 0x100 and 0x8, so the core word is 0x108. The
// table has 13 entries, so bits from 13 up are not looked at, and zero gives zero.
PrintheadUserReportedStatusSet userReportedStatusFromVrel(uint64_t bits) {
    uint64_t core = 0;
    for (size_t n = 0; n < sizeof(kUserReportedCoreBits) / sizeof(kUserReportedCoreBits[0]); ++n) {
        // The one is 64 bits wide before the shift, so the mask has the same width as the status
        // word.
        if ((bits & (uint64_t{1} << n)) != 0) {
            core |= kUserReportedCoreBits[n];
        }
    }
    return PrintheadUserReportedStatusSet(core);
}

// Once the lock is taken, every way out goes through flushVrelLogRecords, which writes the open
// lines and releases the lock. A new early return needs that call too, and must first give back
// the snapshots taken by then.
void showPHSlot(IPrintheadsSystemVrel::IPrintheadSlot* slot, const char* indent, const std::string& printer) {
    if (slot == nullptr) {
        return;
    }
    // A null indent counts as an empty one, since a std::string must not be built from a null
    // pointer.
    const std::string head = indent != nullptr ? indent : "";
    const std::string one = head + "\t";
    const std::string two = head + "\t\t";
    // Opens a new line at the given depth and hands back its stream, so it may be called only
    // while the dump lock is held.
    auto line = [&printer](const std::string& prefix) -> std::ostringstream& {
        return createVrelDumpLine(kLogInfo, kTagPH, printer, prefix.c_str());
    };

    lockVrelLog();
    line(head) << "SlotPH " << slot->getId() << " {";
    IPrintheadsSystemVrel::IPrintheadSlotSnapshot* snapshot = slot->getSnapshot();
    // The head line is already open at this point, so it is flushed and not dropped.
    if (snapshot == nullptr) {
        flushVrelLogRecords();
        return;
    }
    // The printhead is asked for only when the slot flag is set; an unset flag and a missing
    // printhead snapshot both end up as null and skip the whole block below.
    IPrintheadsSystemVrel::IPrintheadSnapshot* printhead =
        snapshot->getSlotFlag() ? snapshot->getPrintheadSnapshot() : nullptr;
    if (printhead != nullptr) {
        double x = 0;
        double y = 0;
        snapshot->getPosition(&x, &y);
        line(one) << "position X " << x;
        line(one) << "position Y " << y;
        std::vector<std::string> colors;
        std::vector<TLH_INK_COLOR> colorValues;
        std::vector<std::string> agents;
        snapshot->getColors(colors);
        snapshot->getColorsEnumerator(colorValues);
        snapshot->getAgents(agents);
        line(one) << "Colors "
                  << " {";
        for (const std::string& color : colors) {
            line(two) << escapeControlCharacters(color);
        }
        line(one) << "}";
        line(one) << "Colors Enumerator "
                  << " {";
        for (TLH_INK_COLOR value : colorValues) {
            // The client number is converted back to the core colour, whose toString supplies the
            // word.
            line(two) << TLHconverter::fromVrelToTL<ITolvane::Color>(value).toString("");
        }
        line(one) << "}";
        line(one) << "Agents "
                  << " {";
        for (const std::string& agent : agents) {
            line(two) << escapeControlCharacters(agent);
        }
        line(one) << "}";
        line(one) << "UUID                   = " << escapeControlCharacters(printhead->getUUID());
        line(one) << "State                  = " << printhead->getState();
        line(one) << "Severity               = " << printhead->getSeverity();
        line(one) << "part number            = " << escapeControlCharacters(printhead->getPartNumber());
        line(one) << "serial number          = " << escapeControlCharacters(printhead->getSerialNumber());
        line(one) << "order number           = " << escapeControlCharacters(printhead->getOrderNumber());
        line(one) << "Ink consumption        = " << printhead->getInkConsumption() << " pl";
        line(one) << "Install date           = " << printhead->getInstallDate();
        line(one) << "Usage time             = " << printhead->getUsageTime();
        line(one) << "Max recovery level     = " << printhead->getMaxRecoveryLevel();
        line(one) << "Last error code        = " << printhead->getLastErrorCode();
        line(one) << "Last error time stamp  = " << printhead->getLastErrorTimeStamp();
        line(one) << "Paper jams             = " << printhead->getPaperJams();
        line(one) << "Non zv ink used        = " << printhead->getNonZvInkUsed();
        line(one) << "Expired ink used       = " << printhead->getExpiredInkUsed();
        line(one) << "Warranty exp date      = " << printhead->getWarrantyExpDate();
        line(one) << "In warranty            = " << (printhead->getInWarranty() ? "true" : "false");
        line(one) << "Health gauge level     = " << printhead->getHealthGaugeLevel();
        line(one) << "Nominal life           = " << printhead->getNominalLife();
        line(one) << "Expiration date        = " << printhead->getExpirationDate();
        line(one) << "Manufacturer           = " << escapeControlCharacters(printhead->getManufacturer());
        line(one) << "Manufacturering date   = " << printhead->getManufacturingDate();

        // The bits are read once into a local, so the number in the core log and the names in the
        // dump come from the same reading. The three sections below do the same.
        const uint64_t slotBits = snapshot->getSlotStatus();
        writeStatusSection("\tSlot Status(bitset) = ", slotBits, " Slot status = ",
                           TLHconverter::fromVrelToTL<PrintheadSlotStatusSet>(slotBits).toString(""), head,
                           printer);
        const uint64_t statusBits = printhead->getStatus();
        writeStatusSection("\tStatus(bitset) = ", statusBits, "Status = ",
                           TLHconverter::fromVrelToTL<PrintheadStatusSet>(statusBits).toString(""), head,
                           printer);
        const uint64_t detailedBits = printhead->getDetailedStatus();
        writeStatusSection("\tDetailedStatus(bitset) = ", detailedBits, "DetailedStatus = ",
                           TLHconverter::fromVrelToTL<PrintheadDetailedStatusSet>(detailedBits).toString(""),
                           head, printer);
        // These bits go through the table above and not through TLHconverter like the other three
        // sets, because the client numbers them in a different order from the core.
        const uint64_t userBits = printhead->getUserReportedStatus();
        writeStatusSection("\tUserReportedStatus(bitset) = ", userBits,
                           "UserReportedStatus = ", userReportedStatusFromVrel(userBits).toString(""), head,
                           printer);
        // The last status section returned with the lock held, so this line opens a part that the
        // final flush writes.
        line(one)
            << "Healthstatus = "
            << TLHconverter::fromVrelToTL<PrintheadHealthStatus>(printhead->getHealthStatus()).toString("");
        // The printhead snapshot is given back through the slot snapshot it came from, so this has
        // to happen before the slot snapshot itself is given back.
        snapshot->deletePrintheadSnapshot(printhead);
    }
    slot->deleteSnapshot(snapshot);
    flushVrelLogRecords();
}
