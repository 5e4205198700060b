// Stateless conversions from the REST printer's JSON documents to model
// values: the identification from three documents, the ink supply and the
// printhead of one slot from its public and private supply entries, dates
// written with month names, and the small text codes of severities,
// input-device states and media sources.
//
// Value rules: a member is read through a JSON Pointer on the entry it names;
// an integer must be a JSON integer in the signed 32-bit range, a text a JSON
// string, a flag the text "true" or JSON true (anything else reads false).
// A member that is absent or of another type counts as missing: its line is
// logged and the model field keeps its value. Lines go to the core log at
// level 3 with the printer name given.
//
// Threads: no state but the month-name table, which is built once, safely,
// on first use. The supply parsers write the slot's current snapshots
// through the slot's own writer; callers are on the printer's updater thread.
#ifndef ZVTL_RLX_RLXPARSER_H
#define ZVTL_RLX_RLXPARSER_H

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

#include "printer/core/OptionalEnum.h"
#include "zvtlhost/IMediaSystemTypes.h"

namespace Tolvane {

class IIdentificationSetter;
class SlotImpl;
class SlotPHImpl;

class RlxParser {
public:
    using Json = rapidjson::Value;

    // Fills identification from the identity, configuration and job-ticket
    // defaults bodies; false (and nothing written) unless all three parse.
    static bool parseIdentification(const std::string& identity, const std::string& configuration,
                                    const std::string& jobTicketDefaults,
                                    IIdentificationSetter& identification, const std::string& printerName);
    // Writes the slot's colour, present flag and supply fields; false only
    // when the public entry is not an ink cartridge.
    static bool parseInkSupply(SlotImpl& slot, const Json& publicEntry, const Json& privateEntry,
                               const std::string& printerName);
    // Writes the printhead slot's present flag and printhead fields.
    static bool parsePrintheadSupply(SlotPHImpl& slot, const Json& publicEntry, const Json& privateEntry,
                                     const std::string& printerName);

    // "15 March 2019": local midnight of that day into value. A text without
    // day, month name and year, or with an unknown month name, leaves value
    // unchanged, is logged and gives false.
    static bool parseDate(const std::string& text, uint32_t& value, const std::string& printerName);
    // "January" 0 .. "December" 11 (exact); -1 for any other name.
    static int32_t monthIndex(const std::string& name);

    // "ok" and "inform" "Informative", "warning" "Warning", "error" "Error",
    // else "Unknown By TLH".
    static std::string toSeverityText(const std::string& state);
    // "ok" Ok, "error" GenericError, else unknown; always valid.
    static OptionalEnum<InputDeviceUserReportedStatus> toInputDeviceStatus(const std::string& state);
    // "roll", "roll_1".."roll_6", "manual", "tray_1", "tray_2"; else unknown
    // (0); always valid.
    static OptionalEnum<IMediaSystemTypes::InputId> toInputId(const std::string& mediaSourceId);

    // A whole document; false for an empty or malformed text. Nesting depth
    // does not use the stack.
    static bool parseDocument(const std::string& text, rapidjson::Document& document);
    // The value at pointer in entry, or null.
    static const Json* find(const Json& entry, const char* pointer);
    static bool readInt(const Json& entry, const char* pointer, int32_t& value);
    static bool readText(const Json& entry, const char* pointer, std::string& value);
    static bool readFlag(const Json& entry, const char* pointer, bool& value);
};

}  // namespace Tolvane

#endif
