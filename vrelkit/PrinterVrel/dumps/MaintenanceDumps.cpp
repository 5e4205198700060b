/*
 * Turns maintenance snapshots into indented, brace-delimited blocks of the dump log, and their
 * numeric states into words. Each show function returns at once on null and then puts a
 * MaintenanceBlock on the stack, whose lifetime is the log section: the constructor takes the dump
 * lock, head() and field() start lines, and the destructor closes the brace and flushes.
 * Single-valued states are looked up by enumText, status bit sets by bitsText, both over constant
 * tables kept inside the text functions. Apart from those tables nothing outlives a call.
 */
#include "vrelkit/PrinterVrel/dumps/MaintenanceDumps.h"

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"

namespace {

// One row of an exact-match table. The text points to a string literal, so a row owns nothing.
struct ValueText {
    int32_t value;
    const char* text;
};

// One row of a bit table. The rows are matched by mask and hold a single bit each, so several of
// them can match one value.
struct BitText {
    uint64_t bit;
    const char* text;
};

// N is deduced from the array, so a table can gain a row with no count to update. The first match
// wins; a second row with the same value would never be reached.
template <size_t N>
std::string enumText(const ValueText (&table)[N], int32_t value) {
    for (const ValueText& entry : table) {
        if (entry.value == value) {
            return entry.text;
        }
    }
    // Reached for a value without a row. This text has no full stop, so for the liquid tables,
    // whose row 0 reads "Unknown by TLH.", the log tells a real 0 from an unlisted number.
    return "Unknown by TLH";
}

// Walks the table and not the bits, so a bit without a row leaves no trace in the text. The
// separators are part of the row texts, and the trailing one is kept.
template <size_t N>
std::string bitsText(const BitText (&table)[N], uint64_t bits) {
    std::string text;
    for (const BitText& entry : table) {
        if ((bits & entry.bit) != 0) {
            text += entry.text;
        }
    }
    return text;
}

// The lines of one block: the indent on every line, one tab more inside.
class MaintenanceBlock {
public:
    // Members are initialised in declaration order, so indent_ is complete when inner_ is built
    // from it. An indent of "\t" gives one tab for head and brace and two for the fields; null
    // counts as "".
    MaintenanceBlock(const char* indent, const std::string& printer)
        : indent_(indent != nullptr ? indent : ""), inner_(indent_ + "\t"), printer_(printer) {
        // Taken last, when the strings are ready. From here to the destructor the snapshot's
        // getters run with the dump lock held.
        lockVrelLog();
    }
    // Runs on a normal return and also while an exception from a getter unwinds to a handler, so
    // the section is ended on both paths. The brace must be written before the flush, which ends
    // the section.
    ~MaintenanceBlock() {
        createVrelDumpLine(kLogInfo, kTagMaint, printer_, indent_.c_str()) << " }";
        flushVrelLogRecords();
    }
    // A copy would run the destructor a second time, writing another brace and flushing a section
    // that it never opened.
    MaintenanceBlock(const MaintenanceBlock&) = delete;
    MaintenanceBlock& operator=(const MaintenanceBlock&) = delete;

    // The caller streams the rest of the line into the returned reference, so each call starts a
    // new line.
    std::ostringstream& head() { return createVrelDumpLine(kLogInfo, kTagMaint, printer_, indent_.c_str()); }
    std::ostringstream& field() { return createVrelDumpLine(kLogInfo, kTagMaint, printer_, inner_.c_str()); }

private:
    // Owned copies, because each line needs a C string from them; the caller's indent pointer is
    // read during construction alone.
    const std::string indent_;
    const std::string inner_;
    // A reference, so the printer name must outlive the block. The show functions meet this by
    // passing on their own parameter.
    const std::string& printer_;
};

// Filter and tank snapshots hand out a pointer to their element, which may be null. The head line
// then reads "Filter  {", with nothing between the two spaces.
template <class Element>
std::string elementId(Element* element) {
    return element != nullptr ? element->getId() : std::string();
}

}  // namespace

// The table is static and constant, so it is set up once and concurrent callers can read it
// without a lock. The tank dump uses it for both the liquid type and the supported one.
std::string liquidTypeText(int32_t value) {
    static const ValueText table[] = {{0, "Unknown by TLH."}, {1, "Water."}, {2, "Distilled water."}};
    return enumText(table, value);
}

// Takes one exclusive state, unlike liquidTankStatusText: state 3 gives "Empty.", while status 0x3
// gives the texts of the two bits 0x1 and 0x2.
std::string liquidTankStateText(int32_t value) {
    static const ValueText table[] = {{0, "Unknown by TLH."}, {1, "OK."},
                                      {2, "Very low."},       {3, "Empty."},
                                      {4, "Error in tank."},  {5, "Not present."}};
    return enumText(table, value);
}

// The number 4 is "Error in cartridge" as a state but "Almost full, " as a status bit, so state
// and status must not be swapped between this function and cartridgeStatusText.
std::string cartridgeStateText(int32_t value) {
    static const ValueText table[] = {
        {0, "Unknown by TLH"}, {1, "Ready"}, {2, "Almost full"}, {3, "Full"}, {4, "Error in cartridge"}};
    return enumText(table, value);
}

std::string filterStateText(int32_t value) {
    static const ValueText table[] = {{0, "Unknown by TLH"}, {1, "Ok"}, {2, "Full"}, {3, "Error filter"}};
    return enumText(table, value);
}

// Matched as one value, not as a bit set: 2 gives "Almost full", and both 0 and 3 fall through to
// the unknown text.
std::string filterStatusText(int32_t value) {
    static const ValueText table[] = {{1, "Bad inserted"}, {2, "Almost full"}};
    return enumText(table, value);
}

// Values 0 to 3 read as in cartridgeStateText, but 4 names the condensate, so one table cannot
// serve both.
std::string condensateCollectorStateText(int32_t value) {
    static const ValueText table[] = {
        {0, "Unknown by TLH"}, {1, "Ready"}, {2, "Almost full"}, {3, "Full"}, {4, "Error condensate"}};
    return enumText(table, value);
}

std::string airflowsKitStateText(int32_t value) {
    static const ValueText table[] = {{0, "Unknown by TLH"}, {1, "Ready"},         {2, "Almost End of Life"},
                                      {3, "End of Life"},    {4, "Not Installed"}, {5, "Bad Status"}};
    return enumText(table, value);
}

// The unknown flag is a bit of its own and can appear beside others. A value of 0 sets no bit, so
// the field stays blank after its label.
std::string liquidTankStatusText(uint64_t bits) {
    static const BitText table[] = {
        {0x1, "Uknown by TLH, "}, {0x2, "Inserted, "}, {0x4, "Leakage, "}, {0x8, "Hardware error, "}};
    return bitsText(table, bits);
}

// The rows are not in numeric order, and the output follows the rows: 0x12 matches 0x10 first and
// 0x2 later, giving "Bad inserted, Ready, ". Sorting the table would change the printed text.
std::string cartridgeStatusText(uint64_t bits) {
    static const BitText table[] = {{0x1, "Uknown by TLH, "},
                                    {0x10, "Bad inserted, "},
                                    {0x4, "Almost full, "},
                                    {0x2, "Ready, "},
                                    {0x8, "Full, "}};
    return bitsText(table, bits);
}

// The separator here is " ,", and the row order counts again: 0xC gives "Exhausted ,Almost
// exhausted ,", the 0x8 row standing ahead of the 0x4 row.
std::string preventiveKitStatusText(uint64_t bits) {
    static const BitText table[] = {
        {0x2, "Ok ,"}, {0x8, "Exhausted ,"}, {0x4, "Almost exhausted ,"}, {0x1, "Unknown by TLH ,"}};
    return bitsText(table, bits);
}

// The snapshot is borrowed: it is read and not released. Name, numbers and manufacturer pass
// through escapeControlCharacters, while the state words come from the fixed tables and go out as
// they are.
void showMaintenanceFilter(IPrinterMaintenanceStatusVrel::IFilterSnapshot* snapshot, const char* indent,
                           const std::string& printer) {
    if (snapshot == nullptr) {
        return;
    }
    // Must follow the null check, since the destructor writes its brace with no condition.
    MaintenanceBlock block(indent, printer);
    block.head() << "Filter " << elementId(snapshot->getFilter()) << " {";
    block.field() << "Name                 " << escapeControlCharacters(snapshot->getName());
    block.field() << "Part Number          " << escapeControlCharacters(snapshot->getPartNumber());
    block.field() << "Serial Number        " << escapeControlCharacters(snapshot->getSerialNumber());
    block.field() << "Selectability Number " << escapeControlCharacters(snapshot->getSelectabilityNumber());
    block.field() << "Manufacturer         " << escapeControlCharacters(snapshot->getManufacturer());
    block.field() << "Is Present           " << snapshot->getIsPresent();
    block.field() << "Can Be Cleaned       " << snapshot->getCanBeCleaned();
    // Date and usage time are written as bare unsigned integers, with no conversion to a calendar
    // date or a unit.
    block.field() << "Installation Date    " << static_cast<uint64_t>(snapshot->getInstallationDate());
    block.field() << "Usage Time           " << static_cast<uint64_t>(snapshot->getUsageTime());
    block.field() << "Level Percentage     " << snapshot->getLevelPercentage();
    block.field() << "State                " << filterStateText(snapshot->getState());
    block.field() << "Status               " << filterStatusText(snapshot->getStatus());
}

void showMaintenanceTank(IPrinterMaintenanceStatusVrel::ILiquidTankSnapshot* snapshot, const char* indent,
                         const std::string& printer) {
    if (snapshot == nullptr) {
        return;
    }
    MaintenanceBlock block(indent, printer);
    block.head() << "LiquidTank " << elementId(snapshot->getLiquidTank()) << " {";
    block.field() << "Liquid type           " << liquidTypeText(snapshot->getLiquidType());
    block.field() << "Supported Liquid type " << liquidTypeText(snapshot->getSupportedLiquidType());
    block.field() << "Name                  " << escapeControlCharacters(snapshot->getName());
    block.field() << "Is visible            " << snapshot->getIsVisible();
    block.field() << "Is present            " << snapshot->getIsPresent();
    block.field() << "State                 " << liquidTankStateText(snapshot->getState());
    block.field() << "Status list           " << liquidTankStatusText(snapshot->getStatus());
    block.field() << "Order number          " << escapeControlCharacters(snapshot->getOrderNumber());
    block.field() << "Part number           " << escapeControlCharacters(snapshot->getPartNumber());
    block.field() << "Serial number         " << escapeControlCharacters(snapshot->getSerialNumber());
    // Capacity, level and percentage are three separate readings. The percentage is not worked out
    // from the other two, so the log can show them disagreeing.
    block.field() << "Capacity              " << snapshot->getCapacity();
    block.field() << "Level                 " << snapshot->getLevel();
    block.field() << "Level percentage      " << static_cast<float>(snapshot->getLevelPercentage());
}

void showMaintenanceCartridge(IPrinterMaintenanceStatusVrel::ICartridgeSnapshot* snapshot, const char* indent,
                              const std::string& printer) {
    if (snapshot == nullptr) {
        return;
    }
    MaintenanceBlock block(indent, printer);
    // The identifier comes from the snapshot itself, so the null guard of elementId is not needed
    // here.
    block.head() << "Cartridge " << snapshot->getId() << " {";
    block.field() << "Spittoon Level percentage  " << snapshot->getSpittoonLevelPercentage();
    block.field() << "Web Level percentage       " << snapshot->getWebLevelPercentage();
    block.field() << "Level percentage           " << snapshot->getLevelPercentage();
    block.field() << "Is present                 " << snapshot->getIsPresent();
    block.field() << "Status                     " << cartridgeStatusText(snapshot->getStatus());
    block.field() << "State                      " << cartridgeStateText(snapshot->getState());
}

void showMaintenancePreventiveKit(IPrinterMaintenanceStatusVrel::IPreventiveKitSnapshot* snapshot,
                                  const char* indent, const std::string& printer) {
    if (snapshot == nullptr) {
        return;
    }
    MaintenanceBlock block(indent, printer);
    block.head() << "PreventiveKit " << snapshot->getId() << " {";
    block.field() << "Part Number         " << escapeControlCharacters(snapshot->getPartNumber());
    block.field() << "Description         " << escapeControlCharacters(snapshot->getDescription());
    block.field() << "PMK Id              " << escapeControlCharacters(snapshot->getPmkId());
    block.field() << "Service Id          " << escapeControlCharacters(snapshot->getServiceId());
    block.field() << "Status              " << preventiveKitStatusText(snapshot->getStatus());
    block.field() << "Percentage Consumed " << snapshot->getPercentageConsumed();
}

void showMaintenanceCondensateCollector(IPrinterMaintenanceStatusVrel::ICondensateCollectorSnapshot* snapshot,
                                        const char* indent, const std::string& printer) {
    if (snapshot == nullptr) {
        return;
    }
    MaintenanceBlock block(indent, printer);
    block.head() << "CondensateCollector " << snapshot->getId() << " {";
    block.field() << "Is present         " << snapshot->getIsPresent();
    block.field() << "Level              " << snapshot->getLevel();
    block.field() << "Total capacity     " << snapshot->getTotalCapacity();
    block.field() << "State              " << condensateCollectorStateText(snapshot->getState());
    block.field() << "Usage percentage   " << snapshot->getUsagePercentage();
}

void showMaintenanceAirflowsKit(IPrinterMaintenanceStatusVrel::IAirflowsKitSnapshot* snapshot,
                                const char* indent, const std::string& printer) {
    if (snapshot == nullptr) {
        return;
    }
    MaintenanceBlock block(indent, printer);
    block.head() << "Airflows Kit " << snapshot->getId() << " {";
    block.field() << "Is present         " << snapshot->getIsPresent();
    block.field() << "Manufacturer       " << escapeControlCharacters(snapshot->getManufacturer());
    block.field() << "Level Percentage   " << snapshot->getLevelPercentage();
    block.field() << "Remaining Capacity Percentage" << snapshot->getRemainingCapacityPercentage();
    block.field() << "Selectability Number" << escapeControlCharacters(snapshot->getSelectabilityNumber());
    block.field() << "Installation Date  " << static_cast<uint32_t>(snapshot->getInstallationDate());
    // A state of 4, "Not Installed", does not shorten the block: the fields above are written
    // whatever the state or the presence flag says.
    block.field() << "State              " << airflowsKitStateText(snapshot->getState());
}
