/*
 * Writes the ink system's change-log blocks, one record per line, each starting with the ink tag
 * and the printer column. A dump function first asks logDropsBlock and leaves before touching lock
 * or snapshot; otherwise it opens a section with lockLog and closes it with flushLogRecords.
 * Values are read through the interface getters while the log lock is held. Snapshots fetched here
 * are given back here, while the supply group snapshot is the caller's and stays so.
 */
#include "printer/ink/InkSystemLog.h"

#include <sstream>

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"

namespace {

const char* const kInkTag = "(Ink   )";

// Each call starts a new record, so a statement beginning with line() yields one log line. The
// reference is for that statement's text only.
std::ostringstream& line(const std::string& printerName) {
    std::ostringstream& record = createLogRecord(kLogDetail, printerName);
    record << kInkTag << formatPrinterColumn(printerName);
    return record;
}

// The two parts are printed side by side and not added up: 12 ml and 500 pl give "(12,500)", which
// is not a decimal number.
std::ostream& operator<<(std::ostream& out, const Volume& volume) {
    return out << "(" << volume.millilitres << "," << volume.picolitres << ")";
}

const char* yesNo(bool value) {
    return value ? "yes" : "no";
}

}  // namespace

void dumpInkSlotGroup(IInkSystemStatus::ISlotGroup* group, const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    lockLog();
    line(printerName) << "Group Slot " << group->getId() << " {";
    line(printerName) << "\tcolor        = " << escapeControlCharacters(group->getColor());
    line(printerName) << "\tagent        = " << escapeControlCharacters(group->getAgent());
    IInkSystemStatus::ISlotGroupSnapshot* snapshot = group->getSnapshot();
    line(printerName) << "\tcumulative ink    = " << snapshot->getCumulativeInk();
    line(printerName) << "\tcumulative ZV ink = " << snapshot->getCumulativeZVInk();
    // Given back only after the last getter; the snapshot must not be used past this point.
    group->deleteSnapshot(snapshot);
    flushLogRecords();
}

// Takes no reference of its own, so the caller must hold one until this returns and give it back
// afterwards.
void dumpInkSupplyGroupSnapshot(IInkSystemStatus::ISupplyGroupSnapshot* snapshot, bool withHeader,
                                const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    lockLog();
    if (withHeader) {
        line(printerName) << "Ink supply group changed! (printer " << printerName << ")";
    }
    line(printerName) << "\tcapacity     =  " << snapshot->getCapacity();
    line(printerName) << "\tlevel        =  " << snapshot->getLevel();
    line(printerName) << "\t% level      = " << snapshot->getPercentLevel();
    line(printerName) << "\tUstatus      = " << snapshot->getUserStatus().toString("");
    flushLogRecords();
}

void dumpInkSlot(IInkSystemStatus::ISlot* slot, const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    lockLog();
    line(printerName) << "Slot " << slot->getId() << " {";
    line(printerName) << "\tcolor        = " << escapeControlCharacters(slot->getColor());
    line(printerName) << "\tagent        = " << escapeControlCharacters(slot->getAgent());
    IInkSystemStatus::ISlotSnapshot* snapshot = slot->getSnapshot();
    // Read once, so the "present" line and the branch below agree even if the slot changes in
    // between.
    const bool present = snapshot->getPresent();
    line(printerName) << "\tpresent      = " << yesNo(present);
    line(printerName) << "\tvisible      = " << yesNo(snapshot->getVisible());
    line(printerName) << "\tSlot supply type = " << snapshot->getSlotSupplyType().toString("");
    if (present) {
        line(printerName) << "\tcumulative ink    = " << snapshot->getCumulativeInk();
        line(printerName) << "\tcumulative ZV ink = " << snapshot->getCumulativeZVInk();
        // Requested only while a supply is present, hence the matching give-back inside the same
        // branch.
        IInkSystemStatus::ISupplySnapshot* supply = snapshot->getInkSupplySnapshot();
        line(printerName) << "\tStatus code  = " << supply->getStatusCode();
        line(printerName) << "\tbrand        = " << escapeControlCharacters(supply->getBrand());
        line(printerName) << "\torder        = " << escapeControlCharacters(supply->getOrder());
        line(printerName) << "\tpart         = " << escapeControlCharacters(supply->getPart());
        line(printerName) << "\tserial       = " << escapeControlCharacters(supply->getSerial());
        line(printerName) << "\tcapacity     =  " << supply->getCapacity();
        line(printerName) << "\tlevel        =  " << supply->getLevel();
        line(printerName) << "\t% level      = " << supply->getPercentLevel();
        line(printerName) << "\tmanufactured = " << supply->getManufactured();
        line(printerName) << "\texpiration   = " << supply->getExpiration();
        line(printerName) << "\tinstall      = " << supply->getInstall();
        line(printerName) << "\tinwarranty   = " << yesNo(supply->getInWarranty());
        line(printerName) << "\tSupply type  = " << supply->getSupplyType().toString("");
        line(printerName) << "\tUserStatus   = " << supply->getUserStatus().toString("");
        line(printerName) << "\tSeverity     = " << supply->getSeverity().toString("");
        // The supply goes back through the slot snapshot that handed it out, so this has to come
        // before that snapshot is released.
        snapshot->deleteInkSupplySnapshot(supply);
    }
    slot->deleteSnapshot(snapshot);
    flushLogRecords();
}
