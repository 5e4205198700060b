/*
 * Turns the printer's JSON bodies and supply entries into model values. The read functions resolve
 * a JSON Pointer and touch their output only on success, and the code above them relies on this: a
 * failed read leaves the field as it was. The two supply parsers copy a slot's current snapshot
 * into a fresh one, overwrite the fields the entries supply and hand the result to the slot's
 * writer, while EntryReader logs each missing member without stopping the parse. The
 * identification parser instead parses its three documents first and skips absent members
 * silently.
 */
#include "rlx/RlxParser.h"

#include <rapidjson/pointer.h>

#include <cstdio>
#include <ctime>
#include <limits>
#include <map>

#include "platform/HexDigit.h"
#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/core/ISeverityUserReportedStatus.h"
#include "printer/core/Versatype.h"
#include "printer/core/Volume.h"
#include "printer/ink/SlotImpl.h"
#include "printer/ink/SlotPHImpl.h"
#include "printer/status/IIdentificationSetter.h"

namespace Tolvane {

namespace {

void logError(const std::string& message, const std::string& printerName) {
    logCore(message, printerName, kLogError);
}

// The current slot snapshot (with its supply) copied into a fresh one, so
// that a reading changes only the fields it names.
void copySlotSnapshot(const SlotImpl::SlotSnapshotImpl& from, SlotImpl::SlotSnapshotImpl& to) {
    // A field added to the snapshot types must be copied here too, or each reading would reset it
    // to the default of the fresh snapshot.
    to.cumulativeInk = from.cumulativeInk;
    to.cumulativeZVInk = from.cumulativeZVInk;
    to.numberOfInsertions = from.numberOfInsertions;
    to.present = from.present;
    to.slotSupplyType = from.slotSupplyType;
    to.visible = from.visible;
    // The supply is nested in the slot snapshot. Both sides are taken by reference, so a write to
    // b lands in to itself.
    const SlotImpl::SupplySnapshotImpl& a = from.supply();
    SlotImpl::SupplySnapshotImpl& b = to.supply();
    b.userStatus = a.userStatus;
    b.order = a.order;
    b.brand = a.brand;
    b.part = a.part;
    b.serial = a.serial;
    b.capacity = a.capacity;
    b.level = a.level;
    b.percentLevel = a.percentLevel;
    b.manufactured = a.manufactured;
    b.expiration = a.expiration;
    b.install = a.install;
    b.inWarranty = a.inWarranty;
    b.statusCode = a.statusCode;
    b.severity = a.severity;
    b.supplyType = a.supplyType;
}

// Printhead counterpart of copySlotSnapshot. Several of these fields, such as usageTime,
// inkConsumption and healthGaugeLevel, are not set by parsePrintheadSupply, so this copy is what
// carries them from one reading to the next.
void copyPrintheadSlotSnapshot(const SlotPHImpl::SlotSnapshotPHImpl& from,
                               SlotPHImpl::SlotSnapshotPHImpl& to) {
    to.agents = from.agents;
    to.colors = from.colors;
    to.positionX = from.positionX;
    to.positionY = from.positionY;
    to.present = from.present;
    to.slotStatus = from.slotStatus;
    const SlotPHImpl::PrintheadSnapshotImpl& a = from.printhead();
    SlotPHImpl::PrintheadSnapshotImpl& b = to.printhead();
    b.severity = a.severity;
    b.uuid = a.uuid;
    b.expiredInkUsed = a.expiredInkUsed;
    b.nonZvInkUsed = a.nonZvInkUsed;
    b.paperJams = a.paperJams;
    b.lastErrorTimeStamp = a.lastErrorTimeStamp;
    b.lastErrorCode = a.lastErrorCode;
    b.maxRecoveryLevel = a.maxRecoveryLevel;
    b.usageTime = a.usageTime;
    b.installDate = a.installDate;
    b.inkConsumption = a.inkConsumption;
    b.orderNumber = a.orderNumber;
    b.serialNumber = a.serialNumber;
    b.partNumber = a.partNumber;
    b.state = a.state;
    b.detailedStatus = a.detailedStatus;
    b.status = a.status;
    b.userReportedStatus = a.userReportedStatus;
    b.manufacturingDate = a.manufacturingDate;
    b.manufacturer = a.manufacturer;
    b.expirationDate = a.expirationDate;
    b.nominalLife = a.nominalLife;
    b.healthStatus = a.healthStatus;
    b.healthGaugeLevel = a.healthGaugeLevel;
    b.inWarranty = a.inWarranty;
    b.warrantyExpDate = a.warrantyExpDate;
}

// Hexadecimal text, with or without "0x", into an unsigned 32-bit value.
bool parseHex(const std::string& text, uint32_t& value) {
    size_t i = 0;
    // The prefix is skipped only when something follows it; a bare "0x" is scanned from its first
    // character like other text.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        i = 2;
    }
    // Reached only by an empty text, since skipping the prefix leaves at least one character.
    if (i == text.size()) {
        return false;
    }
    uint64_t result = 0;
    for (; i < text.size(); ++i) {
        const int digit = HexDigit::value(text[i]);
        if (digit < 0) {
            return false;
        }
        result = result * 16 + static_cast<uint64_t>(digit);
        // Tested after each digit, so the 64-bit result cannot wrap: it is at most 0xFFFFFFFF
        // before a step and stays below 2^36 after it. "0x1F" gives 1 * 16 + 15 = 31, while
        // "100000000" is refused at its ninth digit.
        if (result > std::numeric_limits<uint32_t>::max()) {
            return false;
        }
    }
    value = static_cast<uint32_t>(result);
    return true;
}

// Reads one member of a supply entry, or logs what is missing.
class EntryReader {
public:
    EntryReader(std::string prefix, std::string suffix, const std::string& printerName)
        : prefix_(std::move(prefix)), suffix_(std::move(suffix)), printerName_(printerName) {}

    // The read runs first, as an argument; report then logs a failure and passes the result
    // through, so callers can log and test in one expression.
    bool text(const RlxParser::Json& entry, const char* pointer, const char* what, std::string& out) const {
        return report(RlxParser::readText(entry, pointer, out), what);
    }
    bool integer(const RlxParser::Json& entry, const char* pointer, const char* what, int32_t& out) const {
        return report(RlxParser::readInt(entry, pointer, out), what);
    }
    bool flag(const RlxParser::Json& entry, const char* pointer, const char* what, bool& out) const {
        return report(RlxParser::readFlag(entry, pointer, out), what);
    }
    // Either of two steps can fail, each with its own log line: text reports an absent member,
    // parseDate an unreadable date. In both cases out keeps its value.
    void date(const RlxParser::Json& entry, const char* pointer, const char* what, uint32_t& out) const {
        std::string value;
        if (text(entry, pointer, what, value)) {
            RlxParser::parseDate(value, out, printerName_);
        }
    }
    // Puts the line together around the member's description: with the ink parser's prefix and
    // slot 3, "the brand" ends as "Could not retrieve the brand for ink slot 3".
    void missing(const std::string& what) const {
        logError(prefix_ + "Could not retrieve " + what + suffix_, printerName_);
    }

private:
    bool report(bool found, const char* what) const {
        if (!found) {
            missing(what);
        }
        return found;
    }

    const std::string prefix_;
    const std::string suffix_;
    // A reference, unlike the prefix and suffix, which are owned: the reader must not outlive the
    // caller's string.
    const std::string& printerName_;
};

}  // namespace

bool RlxParser::parseDocument(const std::string& text, rapidjson::Document& document) {
    if (text.empty()) {
        return false;
    }
    // The length is passed, so parsing runs to the end of the text and not to a terminator.
    // Anything but white space after the root value is a parse error.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return !document.HasParseError();
}

// Walks nested objects one name at a time: "/makeAndModel/name" takes makeAndModel, then name
// inside it. The result points into the entry's own document and is valid only as long as that
// document is neither changed nor destroyed.
const RlxParser::Json* RlxParser::find(const Json& entry, const char* pointer) {
    const rapidjson::Pointer path(pointer);
    // Get requires a valid pointer, so a malformed pointer text is turned into an absent member
    // here.
    if (!path.IsValid()) {
        return nullptr;
    }
    return path.Get(entry);
}

bool RlxParser::readInt(const Json& entry, const char* pointer, int32_t& value) {
    const Json* found = find(entry, pointer);
    // IsInt looks at how the number was parsed as well as at its size: 3000000000 is out of range
    // and 5.0 is a double, so both count as missing.
    if (found == nullptr || !found->IsInt()) {
        return false;
    }
    value = found->GetInt();
    return true;
}

bool RlxParser::readText(const Json& entry, const char* pointer, std::string& value) {
    const Json* found = find(entry, pointer);
    if (found == nullptr || !found->IsString()) {
        return false;
    }
    // The length is given explicitly, so a text with an embedded null character is kept whole.
    value.assign(found->GetString(), found->GetStringLength());
    return true;
}

bool RlxParser::readFlag(const Json& entry, const char* pointer, bool& value) {
    const Json* found = find(entry, pointer);
    if (found == nullptr) {
        return false;
    }
    // A string always counts as found, and only the exact text "true" gives true: "True" and "yes"
    // read as false. A number, null, array or object is missing and leaves value alone.
    if (found->IsBool()) {
        value = found->GetBool();
    } else if (found->IsString()) {
        value = std::string(found->GetString(), found->GetStringLength()) == "true";
    } else {
        return false;
    }
    return true;
}

bool RlxParser::parseIdentification(const std::string& identity, const std::string& configuration,
                                    const std::string& jobTicketDefaults,
                                    IIdentificationSetter& identification, const std::string& printerName) {
    // The three bodies are checked before the first setter runs, so a bad one cannot leave
    // identification half filled. The first that fails is the one logged.
    rapidjson::Document identityDoc;
    if (!parseDocument(identity, identityDoc)) {
        logError("Error trying to parse the identity RLX subsystem.", printerName);
        return false;
    }
    rapidjson::Document configurationDoc;
    if (!parseDocument(configuration, configurationDoc)) {
        logError("Error trying to parse the configuration RLX subsystem.", printerName);
        return false;
    }
    rapidjson::Document defaultsDoc;
    if (!parseDocument(jobTicketDefaults, defaultsDoc)) {
        logError("Error trying to parse the job tickets defaults list RLX subsystem.", printerName);
        return false;
    }

    // One buffer serves all the reads below. Each setter sits behind its own successful read, so
    // the text of an earlier member cannot slip into a later field.
    std::string text;
    if (readText(configurationDoc, "/countryRegion", text)) {
        identification.setDeviceRegion(text.c_str());
    }
    if (readText(identityDoc, "/makeAndModel/name", text)) {
        identification.setModelName(text.c_str());
        identification.setPrinterName(text.c_str());
    }
    if (readText(identityDoc, "/modelNumber", text)) {
        identification.setModelNumber(text.c_str());
    }
    if (readText(identityDoc, "/productNumber", text)) {
        identification.setPartNumber(text.c_str());
    }
    if (readText(identityDoc, "/manufacturer", text)) {
        identification.setManufacturer(text);
    }
    if (readText(identityDoc, "/serialNumber", text)) {
        identification.setSerialNumber(text.c_str());
    }
    if (readText(identityDoc, "/firmwareVersion", text)) {
        identification.setReleaseName(text.c_str());
    }
    if (readText(identityDoc, "/firmwareDate", text)) {
        identification.setReleaseDate(text.c_str());
    }
    if (readText(identityDoc, "/deviceUuid", text)) {
        identification.setDeviceUuid(text);
    }
    const Json* links = find(defaultsDoc, "/links");
    // With no links, or an empty list, the feature is not set at all, rather than set to an empty
    // map. A link without a rel is skipped, and a repeated rel only assigns the same entry again.
    if (links != nullptr && links->IsArray() && !links->Empty()) {
        IIdentification::FeatureMap workflows;
        for (const Json& link : links->GetArray()) {
            std::string rel;
            if (readText(link, "/rel", rel)) {
                workflows[rel] = Versatype(true);
            }
        }
        identification.setFeature("workflows", workflows);
    }
    return true;
}

// The supply type is checked before the slot is touched, so a refused entry leaves the slot as it
// was. From there on a missing member is logged and its field keeps the value copied from the
// current snapshot, without changing the result.
bool RlxParser::parseInkSupply(SlotImpl& slot, const Json& publicEntry, const Json& privateEntry,
                               const std::string& printerName) {
    const std::string slotId = std::to_string(slot.getId());
    std::string supplyType;
    if (!readText(publicEntry, "/supplyType", supplyType)) {
        logError("RlxParser::parseInkSupply: Could not retrieve the supplyType for ink slot " + slotId,
                 printerName);
        return false;
    }
    if (supplyType != "inkCartridge") {
        // The text comes from the printer, so its control characters are escaped before it goes
        // into a log line.
        logError("RlxParser::parseInkSupply: Expected 'inkCartridge' as the supply type but got " +
                     escapeControlCharacters(supplyType),
                 printerName);
        return false;
    }

    SlotImpl::SlotSnapshotImpl fresh(&slot);
    // The copy has to finish before current is given to deleteSnapshot, after which the pointer is
    // not used again. With no current snapshot, fresh keeps its defaults and only the members
    // found below are filled in.
    if (SlotImpl::SlotSnapshotImpl* current = slot.getSlotSnapshot(1)) {
        copySlotSnapshot(*current, fresh);
        slot.deleteSnapshot(current);
    }
    fresh.present = true;
    SlotImpl::SupplySnapshotImpl& supply = fresh.supply();

    const EntryReader read("RlxParser::parseInkSupply: ", " for ink slot " + slotId, printerName);
    std::string text;
    int32_t number = 0;
    // The colour belongs to the slot and not to the snapshot, so it is set at once, ahead of
    // writeSnapshot.
    if (read.text(publicEntry, "/supplyColorCode", "the color code", text)) {
        slot.setColor(text);
    }
    if (read.integer(publicEntry, "/statusCode", "the status code", number)) {
        supply.statusCode = std::to_string(number);
    }
    // Texts are read straight into their fields. The result needs no test, because a failed read
    // leaves the field untouched and is already logged.
    read.text(publicEntry, "/brand", "the brand", supply.brand);
    read.text(publicEntry, "/orderNumber", "the order number", supply.order);
    read.text(publicEntry, "/installedPartNumber", "the installed part number", supply.part);
    if (read.integer(publicEntry, "/nominalLife", "the nominal life", number)) {
        supply.capacity = Volume(number, 0);
    }
    read.date(publicEntry, "/manufacturingDate", "the manufacturing date", supply.manufactured);
    read.date(publicEntry, "/expirationDate", "the expiration date", supply.expiration);
    read.date(publicEntry, "/firstInstallDate", "the install date", supply.install);
    read.flag(publicEntry, "/warrantyExpired", "the warranty status", supply.inWarranty);
    // The level, its percentage and the serial number are in the private entry, while the capacity
    // came from the public one.
    if (read.integer(privateEntry, "/lifeCount", "the life count", number)) {
        supply.level = Volume(number, 0);
    }
    if (read.integer(privateEntry, "/percentLifeDisplay", "the percent life display", number)) {
        supply.percentLevel = static_cast<double>(static_cast<uint32_t>(number));
    }
    read.text(privateEntry, "/serialNumber", "the serial number", supply.serial);

    // Comes last, when fresh holds both the values carried over and the new ones.
    slot.writeSnapshot(fresh);
    return true;
}

// Checks no supply type and always returns true, unlike parseInkSupply: the caller must pass only
// printhead entries, which buildPrintheadSlots ensures through forEachSupply.
bool RlxParser::parsePrintheadSupply(SlotPHImpl& slot, const Json& publicEntry, const Json& privateEntry,
                                     const std::string& printerName) {
    const std::string slotId = std::to_string(slot.getId());
    SlotPHImpl::SlotSnapshotPHImpl fresh(&slot);
    if (SlotPHImpl::SlotSnapshotPHImpl* current = slot.getPrintheadSnapshot(1)) {
        copyPrintheadSlotSnapshot(*current, fresh);
        slot.deleteSnapshot(current);
    }
    fresh.present = true;
    SlotPHImpl::PrintheadSnapshotImpl& printhead = fresh.printhead();

    const EntryReader read("RlxParser::parsePrintheadSupply: ", " for printhead slot " + slotId, printerName);
    std::string text;
    int32_t number = 0;
    if (read.text(publicEntry, "/supplyState", "the user reported severity", text)) {
        // An unrecognised state still yields a text, so a supplyState that is present always
        // replaces the severity; only an absent one keeps the old value.
        printhead.severity = toSeverityText(text);
    }
    read.text(publicEntry, "/installedPartNumber", "the installed part number", printhead.partNumber);
    read.text(publicEntry, "/orderNumber", "the order number", printhead.orderNumber);
    if (read.integer(publicEntry, "/maxRecoveryLevel", "the maximum recovery level", number)) {
        printhead.maxRecoveryLevel = static_cast<uint32_t>(number);
    }
    // The conversion is tried only after a successful read, so an absent code and one that is not
    // hexadecimal log different lines. Either way lastErrorCode keeps its copied value.
    if (read.text(publicEntry, "/lastErrorCode", "the latest error code", text) &&
        !parseHex(text, printhead.lastErrorCode)) {
        logError(
            "RlxParser::parsePrintheadSupply: Could not convert hexadecimal to decimal the latest error code "
            "for printhead slot " +
                slotId,
            printerName);
    }
    read.date(publicEntry, "/lastErrorTimestamp", "the latest error timestamp", printhead.lastErrorTimeStamp);
    if (read.integer(publicEntry, "/paperJams", "the number of paper jams", number)) {
        printhead.paperJams = static_cast<uint32_t>(number);
    }
    read.flag(publicEntry, "/nonZVInkUsed", "if ink is from zv", printhead.nonZvInkUsed);
    read.flag(publicEntry, "/expiredInkUsed", "if ink is expired", printhead.expiredInkUsed);
    read.text(publicEntry, "/brand", "the brand", printhead.manufacturer);
    read.text(privateEntry, "/serialNumber", "the serial number", printhead.serialNumber);
    // The install and manufacturing dates are taken from the private entry here, whereas
    // parseInkSupply reads them from the public one.
    read.date(privateEntry, "/firstInstallDate", "the first install date", printhead.installDate);
    read.date(privateEntry, "/warrantyEndDate", "the warranty end date", printhead.warrantyExpDate);
    read.date(privateEntry, "/manufacturingDate", "the manufacturing date", printhead.manufacturingDate);

    slot.writeSnapshot(fresh);
    return true;
}

int32_t RlxParser::monthIndex(const std::string& name) {
    // Built once; a function-local static is safe for concurrent first use.
    // Never destroyed: a polling thread may still read it during the exit.
    static const std::map<std::string, int32_t>& months = *new const std::map<std::string, int32_t>{
        {"January", 0}, {"February", 1}, {"March", 2},     {"April", 3},   {"May", 4},       {"June", 5},
        {"July", 6},    {"August", 7},   {"September", 8}, {"October", 9}, {"November", 10}, {"December", 11},
    };
    // The match is case-sensitive and needs the full name: "march" and "Mar" both give -1, which
    // parseDate treats as a failure.
    auto it = months.find(name);
    return it != months.end() ? it->second : -1;
}

bool RlxParser::parseDate(const std::string& text, uint32_t& value, const std::string& printerName) {
    int day = 0;
    int year = 0;
    // Room for the 12 characters that the scan allows plus the terminator; the two numbers must
    // change together. The longest month name, September, has nine.
    char month[13] = {};
    // All three parts must convert. "15 March 2019" gives 15, "March" and 2019; text after the
    // year is not looked at.
    const bool scanned = std::sscanf(text.c_str(), "%d %12s %d", &day, month, &year) == 3;
    const int32_t monthNumber = scanned ? monthIndex(month) : -1;
    if (monthNumber >= 0) {
        std::tm calendar{};
        calendar.tm_mday = day;
        calendar.tm_mon = monthNumber;
        // tm_year counts from 1900, so 2019 is stored as 119. The time of day stays zero from the
        // initialisation, and the -1 below lets mktime work out whether daylight saving time
        // applies on that day.
        calendar.tm_year = year - 1900;
        calendar.tm_isdst = -1;
        // mktime normalises a day beyond the end of its month: 31 February 2019 becomes 3 March
        // 2019.
        const std::time_t seconds = std::mktime(&calendar);
        // The lower bound catches both the -1 that mktime returns on failure and moments before
        // 1970 in UTC. The upper bound keeps the cast from cutting off high bits, which dates from
        // February 2106 on would need.
        if (seconds >= 0 && static_cast<uint64_t>(seconds) <= std::numeric_limits<uint32_t>::max()) {
            value = static_cast<uint32_t>(seconds);
            return true;
        }
    }
    logError("RlxParser::parseDate: Could not parse the date '" + escapeControlCharacters(text) + "'",
             printerName);
    return false;
}

std::string RlxParser::toSeverityText(const std::string& state) {
    // Starts as unknown, so a state that matches no branch, an empty one included, still gets a
    // text.
    ISeverityUserReportedStatus::SeverityUserReportedStatus severity =
        ISeverityUserReportedStatus::UnknownByTLH;
    if (state == "ok" || state == "inform") {
        severity = ISeverityUserReportedStatus::Informative;
    } else if (state == "warning") {
        severity = ISeverityUserReportedStatus::Warning;
    } else if (state == "error") {
        severity = ISeverityUserReportedStatus::Error;
    }
    return toString(severity, "");
}

// Knows fewer states than toSeverityText: "inform" and "warning" come out as unknown here.
OptionalEnum<InputDeviceUserReportedStatus> RlxParser::toInputDeviceStatus(const std::string& state) {
    if (state == "ok") {
        return {true, InputDeviceUserReportedStatusOk};
    }
    if (state == "error") {
        return {true, InputDeviceUserReportedStatusGenericError};
    }
    return {true, InputDeviceUserReportedStatusUnknownByTLH};
}

OptionalEnum<IMediaSystemTypes::InputId> RlxParser::toInputId(const std::string& mediaSourceId) {
    // Never destroyed: a polling thread may still read it during the exit.
    static const std::map<std::string, IMediaSystemTypes::InputId>& ids =
        *new const std::map<std::string, IMediaSystemTypes::InputId>{
            {"roll", IMediaSystemTypes::InputIdRoll},    {"roll_1", IMediaSystemTypes::InputIdRoll1},
            {"roll_2", IMediaSystemTypes::InputIdRoll2}, {"roll_3", IMediaSystemTypes::InputIdRoll3},
            {"roll_4", IMediaSystemTypes::InputIdRoll4}, {"roll_5", IMediaSystemTypes::InputIdRoll5},
            {"roll_6", IMediaSystemTypes::InputIdRoll6}, {"manual", IMediaSystemTypes::InputIdManualSheet},
            {"tray_1", IMediaSystemTypes::InputIdTray1}, {"tray_2", IMediaSystemTypes::InputIdTray2},
        };
    auto it = ids.find(mediaSourceId);
    // The flag is true even for a name not in the table, so callers must tell an unknown source by
    // its value: "roll_2" gives InputIdRoll2, "tray_9" gives InputIdUnknownByTLH.
    return {true, it != ids.end() ? it->second : IMediaSystemTypes::InputIdUnknownByTLH};
}

}  // namespace Tolvane
