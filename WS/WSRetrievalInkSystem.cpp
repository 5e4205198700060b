// The InkSystem tree reader (slot groups, slots and supplies).

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include "WS/SchemaTextLookUp.h"

#include "WS/ParseStreamValue.h"
#include "WS/WSRetrieval.h"
#include "WS/WSSchemaConverter.h"
#include "WS/WSSession.h"
#include "WS/WsInkTexts.h"
#include "printer/core/ColorText.h"
#include "printer/core/CoreLog.h"
#include "printer/core/DecimalText.h"
#include "printer/ink/ISlotGroupSetter.h"
#include "printer/ink/ISlotSetter.h"
#include "printer/ink/InkSystemLog.h"
#include "printer/ink/SlotGroupImpl.h"
#include "printer/ink/SlotImpl.h"
#include "soap10H.h"
#include "soap20H.h"

namespace WebServiceHost {

namespace {

const char kUnit[] = "WS/WSRetrievalInkSystem";

using soap20::qmows2ns__InkSlotGroupType;
using soap20::qmows2ns__InkSlotType;

}  // namespace

// One document's walk: the converters and value readers with the context and
// the printer's name at hand.
class qmowsRetrieval::InkSystemReader {
public:
    // Borrows what it works with: printer_ refers to the retrieval's own address string and soap_
    // is the session's tree context, so both must outlive the reader. updateInkSystem_20() and
    // updateInkSystem_10() use it as a temporary for one document.
    explicit InkSystemReader(qmowsRetrieval& retrieval)
        : r_(retrieval), soap_(retrieval.m_session->getTreeContext()), printer_(retrieval.m_printerAddress) {}

    int readDocument(const soap20::qmows2ns__InkSystem* document) {
        // A missing tree is asserted, a missing group collection is only a warning, and both give
        // ReadFailed. Once the groups have been walked the result is ReadOk, even if some of them
        // were skipped for a bad id.
        if (document == nullptr) {
            assertion(__LINE__, "Error: WS didn't return an inkTree object!");
            return ReadFailed;
        }
        if (document->InkSlotGroupCollection == nullptr) {
            logInk("Warning: attribute inkSlotGroupCollction not set in ink system", printer_, LOG_WARNING);
            return ReadFailed;
        }
        for (const qmows2ns__InkSlotGroupType& group : document->InkSlotGroupCollection->InkSlotGroup) {
            updateSlotGroup(group);
        }
        return ReadOk;
    }

    int readDocument(const soap10::qmowsns20__InkSystem* document) {
        // The same walk for the first generation. The element type alone selects the matching
        // updateSlotGroup() overload, so the two generations do not mix.
        if (document == nullptr) {
            assertion(__LINE__, "Error: WS didn't return an inkTree object!");
            return ReadFailed;
        }
        if (document->InkSlotGroupCollection == nullptr) {
            logInk("Warning: attribute inkSlotGroupCollction not set in ink system", printer_, LOG_WARNING);
            return ReadFailed;
        }
        for (const soap10::qmowsns20__InkSlotGroupType& group :
             document->InkSlotGroupCollection->InkSlotGroup) {
            updateSlotGroup(group);
        }
        return ReadOk;
    }

private:
    // ---- first generation ----

    void updateSlotGroup(const soap10::qmowsns20__InkSlotGroupType& in) {
        // Without a readable id the group cannot be looked up, so it is skipped together with its
        // slots. parseStreamValue() ignores what follows the number: "7a" is group 7.
        int32_t id = 0;
        if (in.SlotGroupId == nullptr || !parseStreamValue(*in.SlotGroupId, id)) {
            assertion(__LINE__, "invalid id");
            return;
        }
        Tolvane::SlotGroupImpl* group = r_.m_slotGroupSetter->getSlotGroup(static_cast<uint32_t>(id));
        const bool existed = group != nullptr;
        // Agent, colour and id are set only when the group is first seen; later documents update
        // just its snapshot and its slots.
        if (!existed) {
            group = new Tolvane::SlotGroupImpl();
            group->setAgent(agentText10(in.InkAgentType));
            const std::string color = colorText10(in.Color);
            group->setColor(color);
            // The colour value is parsed from the converted text here, whereas the second
            // generation parses the text as received.
            group->setColorValue(parseColor(&color));
            group->setId(static_cast<uint32_t>(id));
            r_.m_slotGroupSetter->addSlotGroup(group);
        }
        // The group's snapshot is written, and its subscribers are notified, before its slots are
        // read. A subscriber that looks at the slots at once still finds their earlier values.
        updateSlotGroupSnapshot(in, group, existed);
        dumpInkSlotGroup(group, printer_);
        // The group stays registered with its new snapshot even when its slot collection is
        // missing.
        if (in.InkSlotCollection == nullptr) {
            assertion(__LINE__, "missing required ink slot collection");
            return;
        }
        for (const soap10::qmowsns20__InkSlotType& slot : in.InkSlotCollection->InkSlot) {
            updateSlot(slot, group);
        }
    }

    void updateSlotGroupSnapshot(const soap10::qmowsns20__InkSlotGroupType& in, Tolvane::SlotGroupImpl* group,
                                 bool existed) {
        // The values are gathered in fresh, with supply as a part of it, and handed to the group
        // in one go by finishSlotGroupSnapshot().
        Tolvane::SlotGroupImpl::SlotGroupSnapshotImpl fresh(group);
        Tolvane::SlotGroupImpl::SupplyGroupSnapshotImpl& supply = fresh.supplyGroup();
        // Missing parts read as absent: their fields keep the start values.
        if (const auto* info = in.InkSlotGroupInfo) {
            fresh.cumulativeInk = volume(info->InkUsed);
            fresh.cumulativeZVInk = volume(info->ZVInkUsed);
            if (const auto* group10 = info->InkSupplyGroupInfo) {
                // Ready stands unless the printer reports a flag, and only the first flag of the
                // list is used.
                supply.userStatus = OptionalEnum<InkGroupUserReportedStatus>(true, InkGroupReady);
                supply.capacity = volume(group10->Capacity);
                supply.level = volume(group10->Level);
                double percent = 0.0;
                if (group10->LevelPercentage != nullptr &&
                    !parseStreamValue(*group10->LevelPercentage, percent)) {
                    TLAssert(__LINE__, kUnit, "parsedOk");
                    // parseStreamValue() leaves its target unspecified on failure, hence the
                    // reset. The rest of the group's reading is kept, while updateSlotSnapshot()
                    // drops the whole reading for a bad percentage.
                    percent = 0.0;
                }
                supply.percentLevel = percent;
                if (group10->UserReportedStatus != nullptr && !group10->UserReportedStatus->Flag.empty()) {
                    supply.userStatus = qmowsConverter::fromSchemaToTL(
                        qmowsConverter::schemaCode(soap_, group10->UserReportedStatus->Flag.front(),
                                                   soap10::soap_s2qmowsns20__UserReportedSlotGroupStatusFlag),
                        printer_);
                }
            }
        }
        finishSlotGroupSnapshot(fresh, group, existed);
    }

    void updateSlot(const soap10::qmowsns20__InkSlotType& in, Tolvane::SlotGroupImpl* group) {
        int32_t id = 0;
        if (in.SlotId == nullptr || !parseStreamValue(*in.SlotId, id)) {
            assertion(__LINE__, "invalid id");
            return;
        }
        Tolvane::SlotImpl* slot = r_.m_slotSetter->getSlot(static_cast<uint32_t>(id));
        // A known slot only gets new readings. Returning here also keeps it from being added to
        // the setter and appended to the group a second time.
        if (slot != nullptr) {
            updateSlotSnapshot(in, slot, true);
            dumpInkSlot(slot, printer_);
            return;
        }
        slot = new Tolvane::SlotImpl();
        const std::string color = colorText10(in.Color);
        slot->setColor(color);
        slot->setColorValue(parseColor(&color));
        slot->setAgent(agentText10(in.InkAgentType));
        newSlot(slot, id, in.SlotGroupId, in.SlotTubeId, group);
        // The first reading goes in before the slot is registered, so the setter receives the slot
        // with its values. Passing false suppresses the notification.
        updateSlotSnapshot(in, slot, false);
        r_.m_slotSetter->addSlot(slot);
        dumpInkSlot(slot, printer_);
        group->appendSlot(slot);
    }

    void updateSlotSnapshot(const soap10::qmowsns20__InkSlotType& in, Tolvane::SlotImpl* slot, bool existed) {
        Tolvane::SlotImpl::SlotSnapshotImpl fresh(slot);
        Tolvane::SlotImpl::SupplySnapshotImpl& supply = fresh.supply();
        // No severity is read from this generation, so it is marked as unknown instead of keeping
        // the snapshot's start value.
        supply.severity = OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>(
            true, ISeverityUserReportedStatus::UnknownByTLH);
        // Missing parts read as absent: their fields keep the start values.
        const auto* info = in.SlotInfo != nullptr ? in.SlotInfo->InkSupplyInfo : nullptr;
        if (info != nullptr) {
            // As for groups, ready stands until a first flag replaces it. A slot without supply
            // information skips this and keeps the start value.
            supply.userStatus = OptionalEnum<InkCartridgeUserReportedStatus>(true, InkCartridgeReady);
            if (info->UserReportedStatus != nullptr && !info->UserReportedStatus->Flag.empty()) {
                supply.userStatus = qmowsConverter::fromSchemaToTL(
                    qmowsConverter::schemaCode(soap_, info->UserReportedStatus->Flag.front(),
                                               soap10::soap_s2qmowsns20__UserReportedStatusFlag),
                    printer_);
            }
            supply.brand = text(info->Brand);
            supply.order = text(info->OrderNumber);
            supply.part = text(info->PartNumber);
            supply.serial = text(info->SerialNumber);
            supply.capacity = volume(info->Capacity);
            supply.level = volume(info->Level);
            // Parsing straight into the snapshot works because a failure discards the snapshot.
            // updateSlot() carries on regardless: a new slot is still registered, with none of
            // this reading in it.
            if (info->LevelPercentage != nullptr &&
                !parseStreamValue(*info->LevelPercentage, supply.percentLevel)) {
                // Nothing of this reading is written.
                TLAssert(__LINE__, kUnit, "parsedOk");
                return;
            }
            supply.manufactured = date(info->ManufacturerDate);
            supply.expiration = date(info->ExpirationDate);
            supply.install = date(info->InstallDate);
            supply.inWarranty = info->InWarranty != nullptr && *info->InWarranty;
        }
        // The counters are read even when the supply information is missing; in the second
        // generation they need a present supply.
        if (const auto* counters = in.SlotInfo != nullptr ? in.SlotInfo->InkSlotCumulativeInfo : nullptr) {
            fresh.cumulativeInk = volume(counters->InkUsed);
            fresh.cumulativeZVInk = volume(counters->ZVInkUsed);
            fresh.numberOfInsertions =
                counters->NumberOfInsertions != nullptr ? *counters->NumberOfInsertions : 0;
        }
        // writeSnapshot() comes first in the condition, so the reading is stored for a new slot as
        // well; only a known slot whose reading differs notifies.
        if (slot->writeSnapshot(fresh) && existed) {
            slot->notifySubscribers();
        }
    }

    std::string colorText10(const std::string* in) {
        // An absent text is passed on as kUnlistedCode, so the converter still decides which text
        // results.
        const SchemaCode<soap10::qmowsns15__Color> code =
            in != nullptr ? qmowsConverter::schemaCode(soap_, *in, soap10::soap_s2qmowsns15__Color)
                          : SchemaCode<soap10::qmowsns15__Color>{qmowsConverter::kUnlistedCode};
        return qmowsConverter::fromSchemaToTL(code, printer_);
    }

    std::string agentText10(const std::string* in) {
        const SchemaCode<soap10::qmowsns20__InkAgentType> code =
            in != nullptr ? qmowsConverter::schemaCode(soap_, *in, soap10::soap_s2qmowsns20__InkAgentType)
                          : SchemaCode<soap10::qmowsns20__InkAgentType>{qmowsConverter::kUnlistedCode};
        return qmowsConverter::fromSchemaToTL(code, printer_);
    }

    // An absent volume becomes a default-made Volume, so optional elements need no test at the
    // call.
    Volume volume(const soap10::qmowsns15__Volume* in) {
        return in != nullptr ? qmowsConverter::fromCapacityToVolume(*in, printer_) : Volume();
    }

    // ---- second generation ----

    void updateSlotGroup(const qmows2ns__InkSlotGroupType& in) {
        // Takes the same steps as the first-generation overload, with the same rules for bad ids,
        // known groups and missing slot collections.
        int32_t id = 0;
        if (in.SlotGroupId == nullptr || !parseStreamValue(*in.SlotGroupId, id)) {
            assertion(__LINE__, "invalid id");
            return;
        }
        Tolvane::SlotGroupImpl* group = r_.m_slotGroupSetter->getSlotGroup(static_cast<uint32_t>(id));
        const bool existed = group != nullptr;
        if (!existed) {
            group = new Tolvane::SlotGroupImpl();
            group->setAgent(inkAgentTypeText(in.InkAgentType));
            group->setColor(colorText(in.Color));
            group->setColorValue(parseColor(in.Color));
            group->setId(static_cast<uint32_t>(id));
            r_.m_slotGroupSetter->addSlotGroup(group);
        }
        updateSlotGroupSnapshot(in, group, existed);
        dumpInkSlotGroup(group, printer_);
        if (in.InkSlotCollection == nullptr) {
            assertion(__LINE__, "missing required ink slot collection");
            return;
        }
        for (const qmows2ns__InkSlotType& slot : in.InkSlotCollection->InkSlot) {
            updateSlot(slot, group);
        }
    }

    void updateSlotGroupSnapshot(const qmows2ns__InkSlotGroupType& in, Tolvane::SlotGroupImpl* group,
                                 bool existed) {
        Tolvane::SlotGroupImpl::SlotGroupSnapshotImpl fresh(group);
        // A group without its counters reads them as zero.
        if (in.InkSlotGroupInfo != nullptr) {
            fresh.cumulativeInk = volume(in.InkSlotGroupInfo->InkUsed);
            fresh.cumulativeZVInk = volume(in.InkSlotGroupInfo->ZVInkUsed);
        }
        Tolvane::SlotGroupImpl::SupplyGroupSnapshotImpl& supply = fresh.supplyGroup();
        // Null at either level leads to the else branch below.
        const auto* info = in.InkSlotGroupInfo != nullptr ? in.InkSlotGroupInfo->InkSupplyGroupInfo : nullptr;
        if (info != nullptr) {
            supply.capacity = volume(info->Capacity);
            supply.level = volume(info->Level);
            // The second argument only names the field in the error line.
            supply.percentLevel = percentage(info->LevelPercentage, "InkSupplyGroupInfo/LevelPercentage");
            supply.userStatus = groupUserStatus(info->UserReportedStatus);
            supply.severity = getSeverityUserReportedStatus(soap_, info->UserReportedSeverity, printer_);
        } else {
            // A group without supply information is shown as out of agent with informative
            // severity; the first generation leaves the start values instead.
            supply.userStatus = OptionalEnum<InkGroupUserReportedStatus>(true, InkGroupOutOfAgent);
            supply.severity = OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>(
                true, ISeverityUserReportedStatus::Informative);
        }
        finishSlotGroupSnapshot(fresh, group, existed);
    }

    // Writes a reading that differs, logs the supply group, and notifies a
    // group that existed.
    void finishSlotGroupSnapshot(const Tolvane::SlotGroupImpl::SlotGroupSnapshotImpl& fresh,
                                 Tolvane::SlotGroupImpl* group, bool existed) {
        // A reading that changes nothing ends here, so it is neither logged nor notified.
        if (!group->writeSnapshot(fresh)) {
            return;
        }
        // The log shows what the group now holds, read back from it. Both snapshots have to be
        // handed back: the supply one first, through the snapshot that gave it, and then that
        // snapshot through the group.
        IInkSystemStatus::ISlotGroupSnapshot* current = group->getSnapshot();
        IInkSystemStatus::ISupplyGroupSnapshot* currentSupply = current->getSupplyGroupSnapshot();
        dumpInkSupplyGroupSnapshot(currentSupply, existed, printer_);
        current->deleteSupplyGroupSnapshot(currentSupply);
        group->deleteSnapshot(current);
        // A new group is logged but does not notify.
        if (existed) {
            group->notifySubscribers();
        }
    }

    void updateSlot(const qmows2ns__InkSlotType& in, Tolvane::SlotGroupImpl* group) {
        int32_t id = 0;
        if (in.SlotId == nullptr || !parseStreamValue(*in.SlotId, id)) {
            assertion(__LINE__, "invalid id");
            return;
        }
        Tolvane::SlotImpl* slot = r_.m_slotSetter->getSlot(static_cast<uint32_t>(id));
        if (slot != nullptr) {
            updateSlotSnapshot(in, slot, true);
            dumpInkSlot(slot, printer_);
            return;
        }
        slot = new Tolvane::SlotImpl();
        slot->setColor(colorText(in.Color));
        slot->setColorValue(parseColor(in.Color));
        slot->setAgent(in.InkAgentType != nullptr ? *in.InkAgentType : std::string());
        newSlot(slot, id, in.SlotGroupId, in.SlotTubeId, group);
        updateSlotSnapshot(in, slot, false);
        r_.m_slotSetter->addSlot(slot);
        dumpInkSlot(slot, printer_);
        group->appendSlot(slot);
    }

    void updateSlotSnapshot(const qmows2ns__InkSlotType& in, Tolvane::SlotImpl* slot, bool existed) {
        Tolvane::SlotImpl::SlotSnapshotImpl fresh(slot);
        // Absent flags read as false, so a slot that does not say it is present is treated as
        // having no supply below.
        fresh.present = in.isPresent != nullptr && *in.isPresent;
        fresh.slotSupplyType = supplyType(in.SupplyType);
        fresh.visible = in.isVisible != nullptr && *in.isVisible;
        Tolvane::SlotImpl::SupplySnapshotImpl& supply = fresh.supply();
        const auto* info = in.SlotInfo != nullptr ? in.SlotInfo->InkSupplyInfo : nullptr;
        // Supply details count only for a present slot. Details sent with isPresent false are
        // ignored, and a present slot without details reads as a missing cartridge with error
        // severity.
        if (fresh.present && info != nullptr) {
            supply.userStatus = supplyUserStatus(info->UserReportedStatus);
            supply.severity = getSeverityUserReportedStatus(soap_, info->UserReportedSeverity, printer_);
            supply.supplyType = supplyType(info->SupplyType);
            supply.brand = text(info->Brand);
            supply.order = text(info->OrderNumber);
            supply.part = text(info->PartNumber);
            supply.serial = text(info->SerialNumber);
            supply.statusCode = text(info->StatusCode);
            supply.capacity = volume(info->Capacity);
            supply.level = volume(info->Level);
            supply.percentLevel = percentage(info->LevelPercentage, "InkSupplyInfo/LevelPercentage");
            supply.manufactured = date(info->ManufacturerDate);
            supply.expiration = date(info->ExpirationDate);
            supply.install = date(info->InstallDate);
            supply.inWarranty = info->InWarranty != nullptr && *info->InWarranty;
            // A supply without its counters reads them as zero.
            if (const auto* counters = in.SlotInfo->InkSlotCumulativeInfo) {
                fresh.cumulativeInk = volume(counters->InkUsed);
                fresh.cumulativeZVInk = volume(counters->ZVInkUsed);
                fresh.numberOfInsertions =
                    counters->NumberOfInsertions != nullptr ? *counters->NumberOfInsertions : 0;
            }
        } else {
            // Only these two supply fields are set; the others keep the start values of the
            // snapshot.
            supply.userStatus = OptionalEnum<InkCartridgeUserReportedStatus>(true, InkCartridgeMissing);
            supply.severity = OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>(
                true, ISeverityUserReportedStatus::Error);
        }
        if (slot->writeSnapshot(fresh) && existed) {
            slot->notifySubscribers();
        }
    }

    // The ids of a new slot; one that cannot be read, or a group id other
    // than the group's, is asserted and the slot is made all the same.
    void newSlot(Tolvane::SlotImpl* slot, int32_t id, const std::string* groupText,
                 const std::string* tubeText, Tolvane::SlotGroupImpl* group) {
        uint32_t groupId = 0;
        int32_t tubeId = 0;
        const bool groupRead = groupText != nullptr && parseStreamValue(*groupText, groupId);
        const bool tubeRead = tubeText != nullptr && parseStreamValue(*tubeText, tubeId);
        // A failed parse leaves its target unspecified, so the ids go back to 0 before they are
        // used.
        if (!groupRead) {
            groupId = 0;
        }
        if (!tubeRead) {
            tubeId = 0;
        }
        // One assertion covers all three cases. The slot keeps the group id from its own text: "4"
        // inside group 3 is asserted and still stored as 4, though updateSlot() appends the slot
        // to group 3.
        if (!groupRead || !tubeRead || groupId != group->getId()) {
            assertion(__LINE__, "invalid id");
        }
        slot->setId(static_cast<uint32_t>(id));
        slot->setSlotTubeId(static_cast<uint32_t>(tubeId));
        slot->setSlotGroupId(groupId);
    }

    // ---- converters of the schema texts ----

    std::string colorText(const std::string* in) { return inkColorText(soap_, in, printer_); }

    // The leading :: is needed: without it the name finds this one-argument member, which hides
    // the free function.
    std::string inkAgentTypeText(const std::string* in) { return ::inkAgentTypeText(soap_, in, printer_); }

    // A text for which the look-up fails gives the unknown status, marked as valid, so that it
    // replaces the start value.
    OptionalEnum<InkGroupUserReportedStatus> groupUserStatus(const std::string* in) {
        soap20::qmows2ns__InkSupplyGroupUserReportedStatusValues code;
        if (!lookUpSchemaCode(soap_, in, soap20::soap_s2qmows2ns__InkSupplyGroupUserReportedStatusValues,
                              code)) {
            return OptionalEnum<InkGroupUserReportedStatus>(true, InkGroupUnknownByTLH);
        }
        return qmowsConverter::fromSchemaToTL(code, printer_);
    }

    // Works like groupUserStatus() with the cartridge values. It is asked only for a present
    // supply; otherwise updateSlotSnapshot() sets InkCartridgeMissing without a look-up.
    OptionalEnum<InkCartridgeUserReportedStatus> supplyUserStatus(const std::string* in) {
        soap20::qmows2ns__InkSupplyUserReportedStatusValues code;
        if (!lookUpSchemaCode(soap_, in, soap20::soap_s2qmows2ns__InkSupplyUserReportedStatusValues, code)) {
            return OptionalEnum<InkCartridgeUserReportedStatus>(true, InkCartridgeUnknownByTLH);
        }
        return qmowsConverter::fromSchemaToTL(code, printer_);
    }

    // Serves both the slot's own supply type and that of the supply in it, as both use the same
    // value list.
    OptionalEnum<Tolvane::IInkSystemTypes::SupplyType> supplyType(const std::string* in) {
        soap20::qmows2ns__InkSupplyTypeValues code;
        if (!lookUpSchemaCode(soap_, in, soap20::soap_s2qmows2ns__InkSupplyTypeValues, code)) {
            return OptionalEnum<Tolvane::IInkSystemTypes::SupplyType>(
                true, Tolvane::IInkSystemTypes::SupplyTypeUnknownByTLH);
        }
        return qmowsConverter::fromSchemaToTL(code, printer_);
    }

    // The colour enumeration of the text as received; {invalid, -2} for a
    // text outside the colour names, also for an absent one.
    static OptionalEnum<ITolvane::Color> parseColor(const std::string* in) {
        // A new value is returned on failure, so nothing that fromString() may have left in color
        // gets out. Unlike in the status converters, the unknown value is marked invalid here.
        OptionalEnum<ITolvane::Color> color(false, ITolvane::ColorUnknownByTLH);
        if (in == nullptr || !ITolvane::fromString(color, *in, "")) {
            return OptionalEnum<ITolvane::Color>(false, ITolvane::ColorUnknownByTLH);
        }
        return color;
    }

    // ---- plain values; an absent element reads as zero or empty ----

    Volume volume(const soap20::qmows2ns__Volume* in) {
        return in != nullptr ? qmowsConverter::fromCapacityToVolume(soap_, *in, printer_) : Volume();
    }

    // The schema's single-precision percentage, widened; a text that is no
    // such number reads as 0 with an error line.
    double percentage(const std::string* in, const char* field) {
        // An absent element is a normal case and gives 0 without a log line; a text that is no
        // usable number also gives 0 but is logged.
        if (in == nullptr) {
            return 0.0;
        }
        const char* context = "qmowsRetrieval::updateInkSystem_20";
        const double value = parseDecimalText(*in, context, field, printer_);
        // Tested before narrowing, as a double beyond FLT_MAX does not fit a float: 1e39 is finite
        // here but still reads as 0.
        if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
            logCore(std::string("Error: ") + context + ". Invalid decimal value for " + field + ": \"" + *in +
                        "\"",
                    printer_, LOG_ERROR);
            return 0.0;
        }
        // Going through float keeps the schema's precision: 33.3 becomes about 33.29999924.
        return static_cast<double>(static_cast<float>(value));
    }

    static uint32_t date(const LONG64* in) {
        // An absent and a negative value both give 0, so they look the same afterwards. Larger
        // values keep their low 32 bits: 4294967297 becomes 1.
        if (in == nullptr || *in < 0) {
            return 0;
        }
        return static_cast<uint32_t>(static_cast<uint64_t>(*in) & 0xFFFFFFFFu);
    }

    static std::string text(const std::string* in) { return in != nullptr ? *in : std::string(); }

    // Adds the unit and the printer, so a caller passes only its line and message. It does not end
    // the walk; the caller decides whether to return.
    void assertion(int line, const std::string& message) const {
        reportAssertion(kUnit, line, message, printer_);
    }

    qmowsRetrieval& r_;
    struct soap* soap_;
    const std::string& printer_;
};

int qmowsRetrieval::updateInkSystem(const std::string& uri) {
    // getTree() gives an untyped root and its type number. The number must be tested before the
    // cast, as the two generations use different structures. No root gives 1, a root of another
    // type gives 3, and otherwise the reader's result is returned.
    int type = 0;
    void* root = m_session->getTree(uri, type, "InkSystem");
    if (root == nullptr) {
        return 1;
    }
    if (type == SOAP_TYPE_soap20_qmows2ns__InkSystem) {
        logInk("Using Inksystem", m_printerAddress, LOG_INFO);
        return updateInkSystem_20(root);
    }
    if (type == SOAP_TYPE_soap10_qmowsns20__InkSystem) {
        logInk("Using Inksystem", m_printerAddress, LOG_INFO);
        return updateInkSystem_10(root);
    }
    reportAssertion(kUnit, __LINE__, "Error: WS return an unknown inkTree object!", m_printerAddress);
    return 3;
}

int qmowsRetrieval::updateInkSystem_20(const void* root) {
    // The cast is unchecked, so root must be a second-generation InkSystem tree or null, which
    // readDocument() answers with ReadFailed.
    return InkSystemReader(*this).readDocument(static_cast<const soap20::qmows2ns__InkSystem*>(root));
}

int qmowsRetrieval::updateInkSystem_10(const void* root) {
    // The same holds for a first-generation root.
    return InkSystemReader(*this).readDocument(static_cast<const soap10::qmowsns20__InkSystem*>(root));
}

}  // namespace WebServiceHost
