/*
 * Writes ink slots, slot groups and supply group snapshots to the dump log, one record per value.
 * Each show function turns away a null object before locking, holds the dump lock while it queries
 * the object, and ends with the flush that delivers the records and releases the lock. The slot
 * and slot group dumps fetch a snapshot themselves and give it back, whereas the supply group dump
 * works on its caller's snapshot and leaves it with the caller.
 */
#include "vrelkit/PrinterVrel/dumps/InkDumps.h"

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"
#include "vrelkit/PrinterVrel/status/StatusConverter.h"

namespace {

const char* yesOrNo(bool value) {
    return value ? "yes" : "no";
}

// The four element lines that open a slot or group block.
template <class Element>
void writeElementHead(Element& element, const char* word, const char* indent, const std::string& printer) {
    // The cast makes the id print as a number even if getId returns a character-sized type. The
    // head stands at the given indent and the fields one tab deeper: with an indent of one tab,
    // "Slot 3 {" follows one tab and its color line follows two.
    createVrelDumpLine(kLogDetail, kTagInk, printer, indent)
        << word << static_cast<uint32_t>(element.getId()) << " {";
    // Kept in a named string because c_str() points into it and the three calls below use that
    // pointer.
    std::string tabbed = std::string(indent) + "\t";
    createVrelDumpLine(kLogDetail, kTagInk, printer, tabbed.c_str())
        << "color        = " << escapeControlCharacters(element.getColor());
    createVrelDumpLine(kLogDetail, kTagInk, printer, tabbed.c_str())
        << "color(enum)  = " << element.getColorEnum();
    createVrelDumpLine(kLogDetail, kTagInk, printer, tabbed.c_str())
        << "agent        = " << escapeControlCharacters(element.getAgent());
}

}  // namespace

// Serves both the supply type of a slot and that of the supply in it. Zero has a text of its own,
// so a dump tells it apart from a value outside 0 to 2: 2 gives "Reservoir", while 7 falls to the
// default text.
std::string supplyTypeText(int32_t value) {
    switch (value) {
        case 0:
            return "Unkown by TLH";
        case 1:
            return "Supply";
        case 2:
            return "Reservoir";
        default:
            return "Unknwon";
    }
}

void showInkSlot(IInkSystemStatusVrel::ISlot* slot, const char* indent, const std::string& printer) {
    if (slot == nullptr) {
        return;
    }
    // A null indent counts as empty, since a std::string must not be built from a null pointer.
    const std::string tabbed = std::string(indent != nullptr ? indent : "") + "\t";
    // Each call opens a new record and returns its stream, so one call makes one line of the dump.
    // It may only be used between the lock and the flush below.
    auto line = [&printer, &tabbed]() -> std::ostringstream& {
        return createVrelDumpLine(kLogDetail, kTagInk, printer, tabbed.c_str());
    };
    // From here on nothing returns early: a null snapshot, an empty slot or a null supply only
    // skips its lines, so that control still reaches the flush that releases the lock.
    lockVrelLog();
    writeElementHead(*slot, "Slot ", indent != nullptr ? indent : "", printer);
    IInkSystemStatusVrel::ISlotSnapshot* snapshot = slot->getSnapshot();
    if (snapshot != nullptr) {
        line() << "Slot supply type = " << supplyTypeText(snapshot->getSlotSupplyType());
        // Read once, so that the printed word and the branch below agree; a snapshot getter reads
        // the core state at the moment of the call, and a second call could answer differently.
        const bool present = snapshot->getPresent();
        line() << "present      = " << yesOrNo(present);
        if (present) {
            line() << "cumulative ink    = " << snapshot->getCumulativeInk();
            line() << "cumulative ZV ink = " << snapshot->getCumulativeZvInk();
            IInkSystemStatusVrel::ISupplySnapshot* supply = snapshot->getInkSupplySnapshot();
            if (supply != nullptr) {
                line() << "Status code  = " << supply->getStatusCode();
                line() << "brand        = " << escapeControlCharacters(supply->getBrand());
                line() << "order        = " << escapeControlCharacters(supply->getOrder());
                line() << "part         = " << escapeControlCharacters(supply->getPart());
                line() << "serial       = " << escapeControlCharacters(supply->getSerial());
                line() << "capacity     =  (" << supply->getCapacity() << ")";
                line() << "level        =  (" << supply->getLevel() << ")";
                line() << "% level      = " << supply->getPercentLevel();
                // This value and the next two are printed as plain unsigned numbers, without
                // conversion to a calendar date.
                line() << "manufactured = " << static_cast<uint32_t>(supply->getManufactured());
                line() << "expiration   = " << static_cast<uint32_t>(supply->getExpiration());
                line() << "install      = " << static_cast<uint32_t>(supply->getInstall());
                line() << "supply type  = " << supplyTypeText(supply->getSupplyType());
                line() << "inwarranty   = " << yesOrNo(supply->getInwarranty());
                // The client-layer value is first converted to the status type named in the
                // template argument, whose toString supplies the text.
                line() << "UserStatus   = "
                       << TLHconverter::fromVrelToTL<InkCartridgeUserReportedStatus>(supply->getUserStatus())
                              .toString("");
                line() << "Severity     = "
                       << TLHconverter::fromVrelToTL<ISeverityUserReportedStatus::SeverityUserReportedStatus>(
                              supply->getSeverity())
                              .toString("");
                // The supply snapshot came from the slot snapshot and is given back through it, so
                // this must happen before the slot snapshot itself is given back below.
                snapshot->deleteInkSupplySnapshot(supply);
            }
        }
        slot->deleteSnapshot(snapshot);
    }
    flushVrelLogRecords();
}

void showInkSlotGroup(IInkSystemStatusVrel::ISlotGroup* group, const std::string& printer) {
    if (group == nullptr) {
        return;
    }
    lockVrelLog();
    writeElementHead(*group, "Group Slot ", "", printer);
    IInkSystemStatusVrel::ISlotGroupSnapshot* snapshot = group->getSnapshot();
    // Without a snapshot the block consists of the four head lines alone, as those come from the
    // group itself and the ink totals do not.
    if (snapshot != nullptr) {
        createVrelDumpLine(kLogDetail, kTagInk, printer, "\t")
            << "cumulative ink    = " << snapshot->getCumulativeInk();
        createVrelDumpLine(kLogDetail, kTagInk, printer, "\t")
            << "cumulative ZV ink = " << snapshot->getCumulativeZvInk();
        group->deleteSnapshot(snapshot);
    }
    flushVrelLogRecords();
}

void showInkSupplyGroupSnapshot(IInkSystemStatusVrel::ISupplyGroupSnapshot* snapshot, bool changed,
                                const std::string& printer) {
    if (snapshot == nullptr) {
        return;
    }
    lockVrelLog();
    // The flag only adds a heading line; the values below are written in either case, so an
    // unchanged snapshot can be dumped too.
    if (changed) {
        createVrelDumpLine(kLogDetail, kTagInk, printer)
            << "Ink supply group changed! (printer " << printer << ")";
    }
    createVrelDumpLine(kLogDetail, kTagInk, printer, "\t")
        << "capacity     =  (" << snapshot->getCapacity() << "," << snapshot->getCapacity() << ")";
    createVrelDumpLine(kLogDetail, kTagInk, printer, "\t")
        << "level        =  (" << snapshot->getLevel() << "," << snapshot->getLevel() << ")";
    createVrelDumpLine(kLogDetail, kTagInk, printer, "\t")
        << "% level      = " << snapshot->getPercentLevel();
    createVrelDumpLine(kLogDetail, kTagInk, printer, "\t")
        << "Ustatus      = "
        << TLHconverter::fromVrelToTL<InkGroupUserReportedStatus>(snapshot->getUstatus()).toString("");
    flushVrelLogRecords();
}
