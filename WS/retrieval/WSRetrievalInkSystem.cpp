// The InkSystem tree reader (slot groups, slots and supplies).

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/schema/ParseStreamValue.h"
#include "WS/schema/SchemaTextLookUp.h"
#include "WS/schema/WSSchemaConverter.h"
#include "WS/schema/WsInkTexts.h"
#include "printer/core/ColorText.h"
#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/core/DecimalText.h"
#include "printer/core/ListCap.h"
#include "printer/ink/ISlotGroupSetter.h"
#include "printer/ink/ISlotSetter.h"
#include "printer/ink/InkSystemLog.h"
#include "printer/ink/SlotGroupImpl.h"
#include "printer/ink/SlotImpl.h"
#include "soap10H.h"
#include "soap20H.h"

namespace WebServiceHost {

namespace {

// The unit name goes into the assertions, while the two context texts name the generation in
// messages about single unreadable values.
const char kUnit[] = "WS/WSRetrievalInkSystem";
const char kContext20[] = "qmowsRetrieval::updateInkSystem_20";
const char kContext10[] = "qmowsRetrieval::updateInkSystem_10";

using soap10::qmowsns20__InkSlotGroupType;
using soap10::qmowsns20__InkSlotType;
using soap20::qmows2ns__InkSlotGroupType;
using soap20::qmows2ns__InkSlotType;

// ---- plain values; an absent element reads as zero or empty ----

Volume volume(struct soap* soap, const soap20::qmows2ns__Volume* in, const std::string& printer) {
    // An absent element gives a default Volume without a message. This overload takes the soap
    // context because the second generation's conversion needs it; the one below does without.
    return in != nullptr ? qmowsConverter::fromCapacityToVolume(soap, *in, printer) : Volume();
}

Volume volume(const soap10::qmowsns15__Volume* in, const std::string& printer) {
    return in != nullptr ? qmowsConverter::fromCapacityToVolume(*in, printer) : Volume();
}

// The schema's single-precision percentage, widened; a text that is no such
// number reads as 0 with an error line.
double percentage(const std::string* in, const char* field, const std::string& printer) {
    // Absence is normal and stays silent; only a text that is present but unusable is logged
    // below.
    if (in == nullptr) {
        return 0.0;
    }
    const char* context = kContext20;
    const double value = parseDecimalText(*in, context, field, printer);
    // The range test has to come before the narrowing below, because converting a double outside
    // the range of float is undefined. A text such as 1e39 is a finite double but is refused here.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
        // The text comes from the printer, so its control characters are escaped to keep them from
        // breaking up the log line.
        logCore(std::string("Error: ") + context + ". Invalid decimal value for " + field + ": \"" +
                    escapeControlCharacters(*in) + "\"",
                printer, kLogError);
        return 0.0;
    }
    // Passing through float gives the value at the schema's precision: 0.1 comes back as about
    // 0.10000000149, not as the double nearest to 0.1.
    return static_cast<double>(static_cast<float>(value));
}

// The slot's counters; a count that is absent, or no number (with an error
// line), as 0.
template <class Counters, class ReadVolume>
void readCounters(const Counters& in, Tolvane::SlotImpl::SlotSnapshotImpl& fresh, ReadVolume&& volumeOf,
                  const char* context, const std::string& printer) {
    // The caller supplies the volume conversion because the two generations have different volume
    // types. The results go into the slot's snapshot, not into the supply inside it.
    fresh.cumulativeInk = volumeOf(in.InkUsed);
    fresh.cumulativeZVInk = volumeOf(in.ZVInkUsed);
    fresh.numberOfInsertions = readIntegerText<int32_t>(in.NumberOfInsertions, 0, context,
                                                        "InkSlotCumulativeInfo/NumberOfInsertions", printer);
}

// The three dates of a supply.
template <class Info>
void readSupplyDates(const Info& in, Tolvane::SlotImpl::SupplySnapshotImpl& supply, const char* context,
                     const std::string& printer) {
    supply.manufactured =
        readDateText(in.ManufacturerDate, context, "InkSupplyInfo/ManufacturerDate", printer);
    supply.expiration = readDateText(in.ExpirationDate, context, "InkSupplyInfo/ExpirationDate", printer);
    supply.install = readDateText(in.InstallDate, context, "InkSupplyInfo/InstallDate", printer);
}

// Makes an absent text equal to an empty one, so the snapshot fields filled through it cannot tell
// the two apart.
std::string text(const std::string* in) {
    return in != nullptr ? *in : std::string();
}

// The colour enumeration of the text as received; {invalid, -2} for a text
// outside the colour names, also for an absent one.
OptionalEnum<ITolvane::Color> parseColor(const std::string* in) {
    OptionalEnum<ITolvane::Color> color(false, ITolvane::ColorUnknownByTLH);
    // On failure a newly built value is returned in place of color, so nothing that fromString may
    // have written into it gets out.
    if (in == nullptr || !ITolvane::fromString(color, *in, "")) {
        return OptionalEnum<ITolvane::Color>(false, ITolvane::ColorUnknownByTLH);
    }
    return color;
}

// A generation-1 closed enumeration as the model's text.
template <class Code>
std::string modelText10(struct soap* soap, const std::string* in,
                        int (*find)(struct soap*, const char*, Code*), const std::string& printer) {
    // An absent text skips the look-up and takes the unlisted code, so it still passes through the
    // converter and ends as the converter's text for that code.
    const SchemaCode<Code> code = in != nullptr ? qmowsConverter::schemaCode(soap, *in, find)
                                                : SchemaCode<Code>{qmowsConverter::kUnlistedCode};
    return qmowsConverter::fromSchemaToTL(code, printer);
}

// The conversion of the first flag of a generation-1 user-status list, or
// otherwise when the list is absent or empty.
template <class Result, class Code>
Result firstFlag(struct soap* soap, const soap10::qmowsns20__UserReportedStatusList* flags,
                 int (*find)(struct soap*, const char*, Code*), Result otherwise,
                 const std::string& printer) {
    // The empty test protects front(), which is undefined on an empty list. Only the first flag
    // counts: of two reported flags the second has no effect on the result.
    if (flags == nullptr || flags->Flag.empty()) {
        return otherwise;
    }
    return qmowsConverter::fromSchemaToTL(qmowsConverter::schemaCode(soap, flags->Flag.front(), find),
                                          printer);
}

// A generation-2 enumerated text through its table; the start value for an
// absent text or one that is no schema value, without a message.
template <class Result, class Code>
Result schemaValue(struct soap* soap, const std::string* in, int (*find)(struct soap*, const char*, Code*),
                   Result start, const std::string& printer) {
    // Left uninitialised on purpose of the look-up: it is read only after lookUpSchemaCode has
    // succeeded, and otherwise start is returned untouched.
    Code code;
    if (!lookUpSchemaCode(soap, in, find, code)) {
        return start;
    }
    return qmowsConverter::fromSchemaToTL(code, printer);
}

// Writes a reading that differs, logs the supply group, and notifies a group
// that existed.
void writeSlotGroupSnapshot(const Tolvane::SlotGroupImpl::SlotGroupSnapshotImpl& fresh,
                            Tolvane::SlotGroupImpl* group, bool existed, const std::string& printer) {
    // writeSnapshot answers whether the reading differed. An unchanged reading ends here, so
    // repeated polling causes neither log lines nor notifications.
    if (!group->writeSnapshot(fresh)) {
        return;
    }
    // The snapshots obtained here must be given back by hand, in reverse order: the supply
    // snapshot through the group snapshot it came from, then that one through the group.
    IInkSystemStatus::ISlotGroupSnapshot* current = group->getSnapshot();
    IInkSystemStatus::ISupplyGroupSnapshot* currentSupply = current->getSupplyGroupSnapshot();
    dumpInkSupplyGroupSnapshot(currentSupply, existed, printer);
    current->deleteSupplyGroupSnapshot(currentSupply);
    group->deleteSnapshot(current);
    // A group made during this read is not announced from here, even though its first snapshot has
    // just been written.
    if (existed) {
        group->notifySubscribers();
    }
}

void writeSlotSnapshot(const Tolvane::SlotImpl::SlotSnapshotImpl& fresh, Tolvane::SlotImpl* slot,
                       bool existed) {
    // The order of the operands matters. The write must run for new slots too; with existed tested
    // first, a new slot would be left without its first snapshot.
    if (slot->writeSnapshot(fresh) && existed) {
        slot->notifySubscribers();
    }
}

// A new slot group with its fixed fields, handed to the setter.
Tolvane::SlotGroupImpl* addSlotGroup(Tolvane::ISlotGroupSetter* setter, int32_t id, const std::string& agent,
                                     const std::string& color,
                                     const OptionalEnum<ITolvane::Color>& colorValue) {
    // The fixed fields are filled in before the setter receives the group. The returned pointer is
    // the same object, which readSlotGroup goes on to use for the snapshot and the slots.
    auto* group = new Tolvane::SlotGroupImpl();
    group->setAgent(agent);
    group->setColor(color);
    group->setColorValue(colorValue);
    // The signed id is stored as unsigned, with the same cast that readSlotGroup uses for its
    // search, so a group is found again under the id it was stored with. An id of -1 becomes
    // 4294967295 in both places.
    group->setId(static_cast<uint32_t>(id));
    setter->addSlotGroup(group);
    return group;
}

// The ids of a new slot; one that cannot be read, or a group id other than
// the group's, is asserted and the slot is made all the same.
void setSlotIds(Tolvane::SlotImpl* slot, int32_t id, const std::string* groupText,
                const std::string* tubeText, const Tolvane::SlotGroupImpl* group,
                const std::string& printer) {
    uint32_t groupId = 0;
    int32_t tubeId = 0;
    // The null test comes first, so an absent text counts as unread without being dereferenced.
    const bool groupRead = groupText != nullptr && parseStreamValue(*groupText, groupId);
    const bool tubeRead = tubeText != nullptr && parseStreamValue(*tubeText, tubeId);
    // A failed parse may have left something in the variable, so it is set back to zero before it
    // is stored.
    if (!groupRead) {
        groupId = 0;
    }
    if (!tubeRead) {
        tubeId = 0;
    }
    // One assertion covers three cases: no group id, no tube id, or a group id that disagrees with
    // the enclosing group. A slot saying 3 inside group 2 is reported, yet keeps 3 as its group id
    // below.
    if (!groupRead || !tubeRead || groupId != group->getId()) {
        reportAssertion(kUnit, __LINE__, "invalid id", printer);
    }
    slot->setId(static_cast<uint32_t>(id));
    slot->setSlotTubeId(static_cast<uint32_t>(tubeId));
    slot->setSlotGroupId(groupId);
}

// The id of a group or slot: false, with the assertion, when it is no number.
bool readId(const std::string* in, int32_t& id, const std::string& printer) {
    // On false the id must not be used; both callers then skip the whole group or slot, because
    // without an id they can neither find it nor create it.
    if (in == nullptr || !parseStreamValue(*in, id)) {
        reportAssertion(kUnit, __LINE__, "invalid id", printer);
        return false;
    }
    return true;
}

// The steps both generations share over one document: its groups, and the
// slots of all of them, each up to the list cap.
template <class Document, class Reader>
int readInkSystem(const Document* document, Reader&& updateSlotGroup, const std::string& printer) {
    // The pointer is tested before the collection is reached. Nothing has been written when either
    // of these two tests fails.
    if (document == nullptr) {
        reportAssertion(kUnit, __LINE__, "Error: WS didn't return an inkTree object!", printer);
        return qmowsRetrieval::ReadFailed;
    }
    // Logged as a warning only, but the caller still gets ReadFailed, the same result as for a
    // missing document.
    if (document->InkSlotGroupCollection == nullptr) {
        logInk("Warning: attribute inkSlotGroupCollction not set in ink system", printer, kLogWarning);
        return qmowsRetrieval::ReadFailed;
    }
    // Both caps are created anew for each document. The slot cap is handed into every group, so it
    // counts slots over the whole document and not per group.
    Tolvane::ListCap groups("ink slot groups", printer);
    Tolvane::ListCap slots("ink slots", printer);
    for (const auto& group : document->InkSlotGroupCollection->InkSlotGroup) {
        // Reaching the cap ends the loop, not the read: the groups admitted so far stay written
        // and the result is still ReadOk.
        if (!groups.admit()) {
            break;
        }
        updateSlotGroup(group, slots);
    }
    return qmowsRetrieval::ReadOk;
}

// A slot group as both generations read it: made by make on first sight,
// its snapshot written by writeSnapshot, logged, then each of its slots that
// the read's cap admits read by readSlot; skipped when its id is no number.
template <class Group, class Make, class WriteSnapshot, class ReadSlot>
void readSlotGroup(const Group& in, Tolvane::ISlotGroupSetter* setter, Tolvane::ListCap& slots, Make&& make,
                   WriteSnapshot&& writeSnapshot, ReadSlot&& readSlot, const std::string& printer) {
    int32_t id = 0;
    if (!readId(in.SlotGroupId, id, printer)) {
        return;
    }
    // Groups persist between reads. A null result means first sight, and that decides both whether
    // make runs and whether subscribers are notified later.
    Tolvane::SlotGroupImpl* group = setter->getSlotGroup(static_cast<uint32_t>(id));
    const bool existed = group != nullptr;
    if (!existed) {
        // Only a new group goes through make, so the agent and colour of a known group stay as
        // first read, even if a later document gives others.
        group = make(id);
    }
    // Written before the slots are looked at, so a group without a slot collection still gets its
    // current readings, and only its slots are left out.
    writeSnapshot(group, existed);
    dumpInkSlotGroup(group, printer);
    if (in.InkSlotCollection == nullptr) {
        reportAssertion(kUnit, __LINE__, "missing required ink slot collection", printer);
        return;
    }
    for (const auto& slot : in.InkSlotCollection->InkSlot) {
        // This leaves the loop of the current group only. The caller goes on to the next group,
        // whose snapshot is still written, while its slots meet the same cap.
        if (!slots.admit()) {
            break;
        }
        readSlot(slot, group);
    }
}

// A slot of group as both generations read it: a new one gets its colour
// and agent from describe, its ids, its snapshot from writeSnapshot, and is
// handed to the setter and appended to the group; logged; skipped when its
// id is no number.
template <class Slot, class Describe, class WriteSnapshot>
void readSlot(const Slot& in, Tolvane::SlotGroupImpl* group, Tolvane::ISlotSetter* setter,
              Describe&& describe, WriteSnapshot&& writeSnapshot, const std::string& printer) {
    // Works like the group reader one level down, but it searches in the slot setter, which is not
    // divided by group: a slot is recognised by its id alone.
    int32_t id = 0;
    if (!readId(in.SlotId, id, printer)) {
        return;
    }
    Tolvane::SlotImpl* slot = setter->getSlot(static_cast<uint32_t>(id));
    // A known slot gets a new snapshot and nothing else. Its colour, agent and ids stay as they
    // were, and it is not appended again, which would list it twice in its group.
    if (slot != nullptr) {
        writeSnapshot(slot, true);
        dumpInkSlot(slot, printer);
        return;
    }
    slot = new Tolvane::SlotImpl();
    describe(*slot);
    // The ids are taken from the slot's own texts; the enclosing group serves only for comparison.
    setSlotIds(slot, id, in.SlotGroupId, in.SlotTubeId, group, printer);
    // A new slot has its description, ids and first snapshot before the setter sees it. Passing
    // false keeps the writer from notifying about a slot that has not been handed over yet.
    writeSnapshot(slot, false);
    setter->addSlot(slot);
    dumpInkSlot(slot, printer);
    // The setter and the group now hold the same object, so one later snapshot written through the
    // setter's slot is also what the group shows.
    group->appendSlot(slot);
}

}  // namespace

// Gives 1 when there is no tree, 3 when the tree is of neither generation, and otherwise the
// result of the generation's reader.
int qmowsRetrieval::updateInkSystem(const std::string& uri) {
    int type = 0;
    void* root = m_session->getTree(uri, type, "InkSystem");
    if (root == nullptr) {
        return 1;
    }
    if (type == SOAP_TYPE_soap20_qmows2ns__InkSystem) {
        logInk("Using Inksystem", m_printerAddress, kLogInfo);
        return updateInkSystem_20(root);
    }
    if (type == SOAP_TYPE_soap10_qmowsns20__InkSystem) {
        logInk("Using Inksystem", m_printerAddress, kLogInfo);
        return updateInkSystem_10(root);
    }
    reportAssertion(kUnit, __LINE__, "Error: WS return an unknown inkTree object!", m_printerAddress);
    return 3;
}

// ---- second generation ----

int qmowsRetrieval::updateInkSystem_20(const void* root) {
    // The cast relies on the type test in updateInkSystem. The lambda passes on the document's
    // slot cap, which links this generation's group reader to the shared loop.
    return readInkSystem(
        static_cast<const soap20::qmows2ns__InkSystem*>(root),
        [this](const qmows2ns__InkSlotGroupType& group, Tolvane::ListCap& slots) {
            updateSlotGroup_20(group, slots);
        },
        m_printerAddress);
}

void qmowsRetrieval::updateSlotGroup_20(const qmows2ns__InkSlotGroupType& in, Tolvane::ListCap& slots) {
    // The three lambdas supply what differs between the generations. They capture by reference,
    // which holds because readSlotGroup calls them before it returns and does not keep them.
    readSlotGroup(
        in, m_slotGroupSetter, slots,
        [&](int32_t id) {
            // The colour text is converted, but the colour value is parsed from the text as
            // received. In the first generation both come from the converted text.
            return addSlotGroup(m_slotGroupSetter, id, getInkAgentTypeText(in.InkAgentType),
                                getColorText(in.Color), parseColor(in.Color));
        },
        [&](Tolvane::SlotGroupImpl* group, bool existed) {
            updateSlotGroupCurrentSnapshot_20(in, group, existed);
        },
        [this](const qmows2ns__InkSlotType& slot, Tolvane::SlotGroupImpl* group) {
            updateSlot_20(slot, group);
        },
        m_printerAddress);
}

void qmowsRetrieval::updateSlotGroupCurrentSnapshot_20(const qmows2ns__InkSlotGroupType& in,
                                                       Tolvane::SlotGroupImpl* group, bool existed) {
    struct soap* soap = m_session->getTreeContext();
    // Starts as a separate snapshot for this group. The stored one is replaced only at the end,
    // when writeSlotGroupSnapshot has compared the complete reading.
    Tolvane::SlotGroupImpl::SlotGroupSnapshotImpl fresh(group);
    // A group without its counters reads them as zero.
    if (in.InkSlotGroupInfo != nullptr) {
        fresh.cumulativeInk = volume(soap, in.InkSlotGroupInfo->InkUsed, m_printerAddress);
        fresh.cumulativeZVInk = volume(soap, in.InkSlotGroupInfo->ZVInkUsed, m_printerAddress);
    }
    Tolvane::SlotGroupImpl::SupplyGroupSnapshotImpl& supply = fresh.supplyGroup();
    // Ends up null when either the group info or the supply part within it is missing, so one test
    // below covers both cases.
    const auto* info = in.InkSlotGroupInfo != nullptr ? in.InkSlotGroupInfo->InkSupplyGroupInfo : nullptr;
    if (info != nullptr) {
        supply.capacity = volume(soap, info->Capacity, m_printerAddress);
        supply.level = volume(soap, info->Level, m_printerAddress);
        // The single-precision reader is used, so an unreadable percentage becomes 0 with an error
        // line and the rest of the supply is still read.
        supply.percentLevel =
            percentage(info->LevelPercentage, "InkSupplyGroupInfo/LevelPercentage", m_printerAddress);
        supply.userStatus = getInkGroupUserReportedStatus(info->UserReportedStatus);
        supply.severity =
            qmowsConverter::getSeverityUserReportedStatus(soap, info->UserReportedSeverity, m_printerAddress);
    } else {
        // A group without supply information is reported as out of agent at informative severity.
        // Capacity, level and percentage are not assigned and keep their start values.
        supply.userStatus = OptionalEnum<InkGroupUserReportedStatus>(true, InkGroupOutOfAgent);
        supply.severity = OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>(
            true, ISeverityUserReportedStatus::Informative);
    }
    writeSlotGroupSnapshot(fresh, group, existed, m_printerAddress);
}

void qmowsRetrieval::updateSlot_20(const qmows2ns__InkSlotType& in, Tolvane::SlotGroupImpl* group) {
    readSlot(
        in, group, m_slotSetter,
        [&](Tolvane::SlotImpl& slot) {
            // Runs for new slots only, since readSlot calls it just after creating the slot.
            slot.setColor(getColorText(in.Color));
            slot.setColorValue(parseColor(in.Color));
            // The agent as received, unlike the group's.
            slot.setAgent(text(in.InkAgentType));
        },
        [&](Tolvane::SlotImpl* slot, bool existed) { updateSlotCurrentSnapshot_20(in, slot, existed); },
        m_printerAddress);
}

void qmowsRetrieval::updateSlotCurrentSnapshot_20(const qmows2ns__InkSlotType& in, Tolvane::SlotImpl* slot,
                                                  bool existed) {
    struct soap* soap = m_session->getTreeContext();
    Tolvane::SlotImpl::SlotSnapshotImpl fresh(slot);
    // Read first because it controls the supply part below: an absent or unreadable flag counts as
    // not present.
    fresh.present = readBooleanText(in.isPresent, false, kContext20, "InkSlot/isPresent", m_printerAddress);
    fresh.slotSupplyType = getInkSupplyType(in.SupplyType);
    fresh.visible = readBooleanText(in.isVisible, false, kContext20, "InkSlot/isVisible", m_printerAddress);
    Tolvane::SlotImpl::SupplySnapshotImpl& supply = fresh.supply();
    const auto* info = in.SlotInfo != nullptr ? in.SlotInfo->InkSupplyInfo : nullptr;
    // Both conditions are required. With isPresent false, supply data that the printer sends
    // anyway is ignored, and its brand, level, dates and counters do not reach the snapshot.
    if (fresh.present && info != nullptr) {
        supply.userStatus = getInkSupplyUserReportedStatus(info->UserReportedStatus);
        supply.severity =
            qmowsConverter::getSeverityUserReportedStatus(soap, info->UserReportedSeverity, m_printerAddress);
        // The type of the supply itself; the slot's own SupplyType was stored separately above and
        // is read even when no supply is present.
        supply.supplyType = getInkSupplyType(info->SupplyType);
        supply.brand = text(info->Brand);
        supply.order = text(info->OrderNumber);
        supply.part = text(info->PartNumber);
        supply.serial = text(info->SerialNumber);
        supply.statusCode = text(info->StatusCode);
        supply.capacity = volume(soap, info->Capacity, m_printerAddress);
        supply.level = volume(soap, info->Level, m_printerAddress);
        supply.percentLevel =
            percentage(info->LevelPercentage, "InkSupplyInfo/LevelPercentage", m_printerAddress);
        readSupplyDates(*info, supply, kContext20, m_printerAddress);
        supply.inWarranty = readBooleanText(info->InWarranty, false, kContext20, "InkSupplyInfo/InWarranty",
                                            m_printerAddress);
        // A supply without its counters reads them as zero.
        if (const auto* counters = in.SlotInfo->InkSlotCumulativeInfo) {
            readCounters(
                *counters, fresh,
                [&](const soap20::qmows2ns__Volume* amount) {
                    return volume(soap, amount, m_printerAddress);
                },
                kContext20, m_printerAddress);
        }
    } else {
        // Applies to an empty slot and equally to a slot marked present without supply
        // information: both read as a missing cartridge with error severity.
        supply.userStatus = OptionalEnum<InkCartridgeUserReportedStatus>(true, InkCartridgeMissing);
        supply.severity = OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>(
            true, ISeverityUserReportedStatus::Error);
    }
    writeSlotSnapshot(fresh, slot, existed);
}

// ---- first generation ----

int qmowsRetrieval::updateInkSystem_10(const void* root) {
    // Same shared loop as the second generation, with the casts and the group reader of the first.
    return readInkSystem(
        static_cast<const soap10::qmowsns20__InkSystem*>(root),
        [this](const qmowsns20__InkSlotGroupType& group, Tolvane::ListCap& slots) {
            updateSlotGroup_10(group, slots);
        },
        m_printerAddress);
}

void qmowsRetrieval::updateSlotGroup_10(const qmowsns20__InkSlotGroupType& in, Tolvane::ListCap& slots) {
    readSlotGroup(
        in, m_slotGroupSetter, slots,
        [&](int32_t id) {
            // The colour's text first: each conversion asserts on its own.
            struct soap* soap = m_session->getTreeContext();
            // A named local fixes the order, as C++ leaves the order of evaluating function
            // arguments open. It also gives parseColor below something to point to, and saves
            // converting the colour twice.
            const std::string color =
                modelText10(soap, in.Color, soap10::soap_s2qmowsns15__Color, m_printerAddress);
            return addSlotGroup(
                m_slotGroupSetter, id,
                modelText10(soap, in.InkAgentType, soap10::soap_s2qmowsns20__InkAgentType, m_printerAddress),
                color, parseColor(&color));
        },
        [&](Tolvane::SlotGroupImpl* group, bool existed) {
            updateSlotGroupCurrentSnapshot_10(in, group, existed);
        },
        [this](const qmowsns20__InkSlotType& slot, Tolvane::SlotGroupImpl* group) {
            updateSlot_10(slot, group);
        },
        m_printerAddress);
}

void qmowsRetrieval::updateSlotGroupCurrentSnapshot_10(const qmowsns20__InkSlotGroupType& in,
                                                       Tolvane::SlotGroupImpl* group, bool existed) {
    Tolvane::SlotGroupImpl::SlotGroupSnapshotImpl fresh(group);
    Tolvane::SlotGroupImpl::SupplyGroupSnapshotImpl& supply = fresh.supplyGroup();
    // Missing parts read as absent: their fields keep the start values.
    if (const auto* info = in.InkSlotGroupInfo) {
        // The counters are taken as soon as the group info exists, whether or not it contains a
        // supply part.
        fresh.cumulativeInk = volume(info->InkUsed, m_printerAddress);
        fresh.cumulativeZVInk = volume(info->ZVInkUsed, m_printerAddress);
        if (const auto* group10 = info->InkSupplyGroupInfo) {
            supply.capacity = volume(group10->Capacity, m_printerAddress);
            supply.level = volume(group10->Level, m_printerAddress);
            double percent = 0.0;
            // An absent percentage stays 0 without a message. An unreadable one is asserted and
            // set back to 0, and the group's other readings are still written; the slot reader
            // drops its whole reading in that case.
            if (group10->LevelPercentage != nullptr &&
                !parseStreamValue(*group10->LevelPercentage, percent)) {
                TLAssert(__LINE__, kUnit, "parsedOk");
                percent = 0.0;
            }
            supply.percentLevel = percent;
            // Ready is chosen only when the supply part exists but lists no flag. Without a supply
            // part this line is not reached and the status keeps its start value.
            supply.userStatus =
                firstFlag(m_session->getTreeContext(), group10->UserReportedStatus,
                          soap10::soap_s2qmowsns20__UserReportedSlotGroupStatusFlag,
                          OptionalEnum<InkGroupUserReportedStatus>(true, InkGroupReady), m_printerAddress);
        }
    }
    writeSlotGroupSnapshot(fresh, group, existed, m_printerAddress);
}

void qmowsRetrieval::updateSlot_10(const qmowsns20__InkSlotType& in, Tolvane::SlotGroupImpl* group) {
    readSlot(
        in, group, m_slotSetter,
        [&](Tolvane::SlotImpl& slot) {
            struct soap* soap = m_session->getTreeContext();
            // Converted once, then used for both the text and the value, so the two agree. As in
            // the group, the colour is converted before the agent.
            const std::string color =
                modelText10(soap, in.Color, soap10::soap_s2qmowsns15__Color, m_printerAddress);
            slot.setColor(color);
            slot.setColorValue(parseColor(&color));
            slot.setAgent(
                modelText10(soap, in.InkAgentType, soap10::soap_s2qmowsns20__InkAgentType, m_printerAddress));
        },
        [&](Tolvane::SlotImpl* slot, bool existed) { updateSlotCurrentSnapshot_10(in, slot, existed); },
        m_printerAddress);
}

void qmowsRetrieval::updateSlotCurrentSnapshot_10(const qmowsns20__InkSlotType& in, Tolvane::SlotImpl* slot,
                                                  bool existed) {
    Tolvane::SlotImpl::SlotSnapshotImpl fresh(slot);
    Tolvane::SlotImpl::SupplySnapshotImpl& supply = fresh.supply();
    // No severity is taken from the document in this generation, so it is set to the unknown value
    // explicitly, whether or not supply information follows.
    supply.severity = OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>(
        true, ISeverityUserReportedStatus::UnknownByTLH);
    // Missing parts read as absent: their fields keep the start values.
    const auto* info = in.SlotInfo != nullptr ? in.SlotInfo->InkSupplyInfo : nullptr;
    // There is no test for presence as in the second generation: this reader does not assign
    // present, visible or the slot's supply type, and supply data is taken whenever it is there.
    if (info != nullptr) {
        // With no flag listed the cartridge counts as ready; further flags after the first are not
        // considered.
        supply.userStatus = firstFlag(m_session->getTreeContext(), info->UserReportedStatus,
                                      soap10::soap_s2qmowsns20__UserReportedStatusFlag,
                                      OptionalEnum<InkCartridgeUserReportedStatus>(true, InkCartridgeReady),
                                      m_printerAddress);
        supply.brand = text(info->Brand);
        supply.order = text(info->OrderNumber);
        supply.part = text(info->PartNumber);
        supply.serial = text(info->SerialNumber);
        supply.capacity = volume(info->Capacity, m_printerAddress);
        supply.level = volume(info->Level, m_printerAddress);
        // Parsing straight into the snapshot is harmless because a failure leaves the method
        // before anything is written.
        if (info->LevelPercentage != nullptr &&
            !parseStreamValue(*info->LevelPercentage, supply.percentLevel)) {
            // Nothing of this reading is written.
            TLAssert(__LINE__, kUnit, "parsedOk");
            // A known slot keeps its previous snapshot and its subscribers hear nothing. For a new
            // slot readSlot carries on, so the slot is still added to the setter and the group,
            // without a first reading.
            return;
        }
        readSupplyDates(*info, supply, kContext10, m_printerAddress);
        supply.inWarranty = readBooleanText(info->InWarranty, false, kContext10, "InkSupplyInfo/InWarranty",
                                            m_printerAddress);
    }
    // Looked up apart from the supply information, so a slot with counters but no supply still
    // reports its ink use.
    if (const auto* counters = in.SlotInfo != nullptr ? in.SlotInfo->InkSlotCumulativeInfo : nullptr) {
        readCounters(
            *counters, fresh,
            [&](const soap10::qmowsns15__Volume* amount) { return volume(amount, m_printerAddress); },
            kContext10, m_printerAddress);
    }
    writeSlotSnapshot(fresh, slot, existed);
}

// ---- converters of the second generation's texts ----

std::string qmowsRetrieval::getColorText(const std::string* text) const {
    // The wrapper adds the context of the session's current tree and the printer's address; the
    // colour rules themselves are in inkColorText.
    return inkColorText(m_session->getTreeContext(), text, m_printerAddress);
}

std::string qmowsRetrieval::getInkAgentTypeText(const std::string* text) const {
    return inkAgentTypeText(m_session->getTreeContext(), text, m_printerAddress);
}

OptionalEnum<InkGroupUserReportedStatus> qmowsRetrieval::getInkGroupUserReportedStatus(
    const std::string* text) const {
    // The start value is marked valid and unknown, so an absent status and one outside the schema
    // give the same result. This differs from a missing supply group, which the caller reports as
    // out of agent.
    return schemaValue(
        m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__InkSupplyGroupUserReportedStatusValues,
        OptionalEnum<InkGroupUserReportedStatus>(true, InkGroupUnknownByTLH), m_printerAddress);
}

OptionalEnum<InkCartridgeUserReportedStatus> qmowsRetrieval::getInkSupplyUserReportedStatus(
    const std::string* text) const {
    // Unknown here means that a supply is present but its status was not understood; the missing
    // state is set by the caller alone.
    return schemaValue(
        m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__InkSupplyUserReportedStatusValues,
        OptionalEnum<InkCartridgeUserReportedStatus>(true, InkCartridgeUnknownByTLH), m_printerAddress);
}

OptionalEnum<Tolvane::IInkSystemTypes::SupplyType> qmowsRetrieval::getInkSupplyType(
    const std::string* text) const {
    // Serves both the slot's declared supply type and that of the supply inside it, so the two
    // fields use the same table and the same unknown value.
    return schemaValue(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__InkSupplyTypeValues,
                       OptionalEnum<Tolvane::IInkSystemTypes::SupplyType>(
                           true, Tolvane::IInkSystemTypes::SupplyTypeUnknownByTLH),
                       m_printerAddress);
}

}  // namespace WebServiceHost
