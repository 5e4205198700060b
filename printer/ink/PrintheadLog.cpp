/*
 * Writes the change-log block of a printhead slot and, when one is present, its printhead. The
 * block is a chain of log sections: dumpPrintheadSlot opens the first with lockLog, bitsetLine
 * closes and reopens one around each bitset line, and the final flushLogRecords closes the last.
 * Slot and printhead snapshots are held across all sections and given back at the end, the
 * printhead's first. Lines of other threads can fall between two sections, but not inside one.
 */
#include "printer/ink/PrintheadLog.h"

#include <sstream>
#include <vector>

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/core/LogLines.h"

namespace {

std::ostringstream& line(const std::string& printerName) {
    std::ostringstream& record = createLogRecord(kLogDetail, printerName);
    record << "(PH    )" << formatPrinterColumn(printerName);
    return record;
}

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

// The label brings its own leading tab. Two entries make four lines: the opening one, two indented
// entries and the closing brace; an empty list still writes the opening and closing lines.
void listLines(const char* label, const std::vector<std::string>& entries, const std::string& printerName) {
    line(printerName) << label << " {";
    for (const std::string& entry : entries) {
        line(printerName) << "\t\t" << escapeControlCharacters(entry);
    }
    line(printerName) << "\t}";
}

// Ends the current section, writes the bitset line (which takes the log lock
// itself) and starts the next section.
void bitsetLine(const char* label, uint64_t bits, const std::string& printerName) {
    // The caller must be inside a section. It has to end here because the next call takes the log
    // lock itself, and flushing first also keeps the earlier lines ahead of the bitset line.
    flushLogRecords();
    logStatusLineByCategory(label, LOG_CATEGORY_PH, bits, printerName, "");
    // On return the caller is inside a section again, so it goes on calling line() and still owes
    // the final flush.
    lockLog();
}

}  // namespace

void dumpPrintheadSlot(IPrintheadsSystem::IPrintheadSlot* slot, const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    lockLog();
    line(printerName) << "SlotPH " << slot->getId() << " {";
    IPrintheadsSystem::IPrintheadSlotSnapshot* snapshot = slot->getSnapshot();
    // Filled by reference through getPosition; the zeros keep the printed numbers defined.
    double x = 0.0;
    double y = 0.0;
    snapshot->getPosition(x, y);
    line(printerName) << "\tposition X " << x;
    line(printerName) << "\tposition Y " << y;
    listLines("\tColors ", snapshot->getColors(), printerName);
    listLines("\tAgents ", snapshot->getAgents(), printerName);
    // An empty slot ends the block here. No printhead snapshot has been requested yet, so only the
    // slot snapshot goes back, and the section must be closed on this path too.
    if (!snapshot->getPresent()) {
        slot->deleteSnapshot(snapshot);
        flushLogRecords();
        return;
    }
    IPrintheadsSystem::IPrintheadSnapshot* head = snapshot->getPrintheadSnapshot();
    line(printerName) << "\tUUID                   = " << escapeControlCharacters(head->getUuid());
    line(printerName) << "\tState                  = " << head->getState();
    line(printerName) << "\tSeverity               = " << head->getSeverity();
    line(printerName) << "\tpart number            = " << escapeControlCharacters(head->getPartNumber());
    line(printerName) << "\tserial number          = " << escapeControlCharacters(head->getSerialNumber());
    line(printerName) << "\torder number           = " << escapeControlCharacters(head->getOrderNumber());
    line(printerName) << "\tInk consumption        = " << head->getInkConsumption() << " pl";
    line(printerName) << "\tInstall date           = " << head->getInstallDate();
    line(printerName) << "\tUsage time             = " << head->getUsageTime();
    line(printerName) << "\tMax recovery level     = " << head->getMaxRecoveryLevel();
    line(printerName) << "\tLast error code        = " << head->getLastErrorCode();
    line(printerName) << "\tLast error time stamp  = " << head->getLastErrorTimeStamp();
    line(printerName) << "\tPaper jams             = " << head->getPaperJams();
    line(printerName) << "\tNon zv ink used        = " << trueFalse(head->getNonZvInkUsed());
    // Written as 1 or 0, unlike the neighbouring flags, which use trueFalse.
    line(printerName) << "\tExpired ink used       = " << (head->getExpiredInkUsed() ? "1" : "0");
    line(printerName) << "\tWarranty exp date      = " << head->getWarrantyExpDate();
    line(printerName) << "\tIn warranty            = " << trueFalse(head->getInWarranty());
    line(printerName) << "\tHealth gauge level     = " << head->getHealthGaugeLevel();
    line(printerName) << "\tNominal life           = " << head->getNominalLife();
    line(printerName) << "\tExpiration date        = " << head->getExpirationDate();
    line(printerName) << "\tManufacturer           = " << escapeControlCharacters(head->getManufacturer());
    line(printerName) << "\tManufacturering date   = " << head->getManufacturingDate();

    // The set is copied once, so the number and the text below show the same bits although the log
    // lock is let go between them. The three sets that follow are handled the same way.
    const PrintheadSlotStatusSet slotStatus = snapshot->getSlotStatus();
    bitsetLine("\tSlot Status(bitset) = ", slotStatus.bits, printerName);
    line(printerName) << "\tSlot Status = " << slotStatus.toString("");
    const PrintheadStatusSet status = head->getStatus();
    bitsetLine("\tStatus(bitset) = ", status.bits, printerName);
    line(printerName) << "\tStatus = " << status.toString("");
    const PrintheadDetailedStatusSet detailed = head->getDetailedStatus();
    bitsetLine("\tDetailedStatus(bitset) = ", detailed.bits, printerName);
    line(printerName) << "\tDetailedStatus = " << detailed.toString("");
    const PrintheadUserReportedStatusSet user = head->getUserReportedStatus();
    bitsetLine("\tUserReportedStatus(bitset) = ", user.bits, printerName);
    line(printerName) << "\tUserReportedStatus = " << user.toString("");
    line(printerName) << "\tHealthstatus = " << head->getHealthStatus().toString("");

    // The printhead snapshot is returned through the slot snapshot, which must therefore still be
    // held; the slot snapshot follows.
    snapshot->deletePrintheadSnapshot(head);
    slot->deleteSnapshot(snapshot);
    // Closes the section that the last bitsetLine call opened.
    flushLogRecords();
}
