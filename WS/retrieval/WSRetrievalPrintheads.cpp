// The PrintheadsStatus tree reader (printhead slots and their printheads).

#include <cstdint>
#include <string>
#include "WS/schema/SchemaTextLookUp.h"

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/schema/ParseStreamValue.h"
#include "WS/schema/WSSchemaConverter.h"
#include "printer/core/CoreLog.h"
#include "printer/core/ListCap.h"
#include "printer/ink/ISlotPHSetter.h"
#include "printer/ink/PrintheadLog.h"
#include "printer/ink/SlotPHImpl.h"
#include "soap20H.h"

namespace WebServiceHost {

namespace {

const char kUnit[] = "WS/WSRetrievalPrintheads";

using soap20::qmows2ns__PrintheadInfoType;
using soap20::qmows2ns__PrintheadSlotType;
using soap20::qmows2ns__PrintheadStatusFlagList;

const char kContext[] = "qmowsRetrieval::updatePrintheads_20";

// Keeps the low half of a 64-bit value. A larger value wraps instead of stopping at the maximum:
// 4294967301, which is 2^32 + 5, gives 5.
uint32_t low32(uint64_t value) {
    return static_cast<uint32_t>(value & 0xFFFFFFFFu);
}

// The printhead's date-times and integers: absent, or unreadable (with an
// error line), as 0.
uint32_t date(const std::string* in, const char* element, const std::string& printer) {
    return readDateText(in, kContext, element, printer);
}

template <class T>
T integer(const std::string* in, const char* element, const std::string& printer) {
    return readIntegerText<T>(in, 0, kContext, element, printer);
}

std::string text(const std::string* in) {
    return in != nullptr ? *in : std::string();
}

// A flag's bits, or bit 0 for a text that is not a value of the list.
template <class Set, class Code>
Set flag(struct soap* soap, const std::string& in, int (*find)(struct soap*, const char*, Code*),
         const std::string& printer) {
    // Has no initial value, so it may be read only after the look-up has succeeded.
    Code code;
    if (!lookUpSchemaCode(soap, in, find, code)) {
        // The same bit that bitAfter in SchemaConversionSupport.h gives for an unlisted code.
        // There a listed code n takes bit n + 1, so code 2 becomes 8 and bit 0 stays free for the
        // unknown case.
        return Set(uint64_t{1});
    }
    return qmowsConverter::fromSchemaToTL(code, printer);
}

// The union of the flags' bits; an absent list gives the empty set.
template <class Set, class Code>
Set flags(struct soap* soap, const qmows2ns__PrintheadStatusFlagList* in,
          int (*find)(struct soap*, const char*, Code*), const std::string& printer) {
    Set out(uint64_t{0});
    if (in != nullptr) {
        for (const std::string& text : in->StatusFlag) {
            // Bits 2 and 8 join to 10. Order and repeated flags make no difference, and an
            // unreadable text adds bit 0 without losing the flags around it.
            out = Set(out.bits | flag<Set>(soap, text, find, printer).bits);
        }
    }
    return out;
}

// Unlike the printhead's lists, a text outside the slot status list is
// asserted and adds nothing.
PrintheadSlotStatusSet slotStatus(struct soap* soap, const qmows2ns__PrintheadStatusFlagList* in,
                                  const std::string& printer) {
    PrintheadSlotStatusSet out(uint64_t{0});
    if (in == nullptr) {
        return out;
    }
    for (const std::string& text : in->StatusFlag) {
        soap20::qmows2ns__PrintheadSlotStatusFlagValues code;
        if (!lookUpSchemaCode(soap, text, soap20::soap_s2qmows2ns__PrintheadSlotStatusFlagValues, code)) {
            reportAssertion(kUnit, __LINE__,
                            "Error: updateSlotPHCurrentSnapshot_20, undefined slot status print head!",
                            printer);
            // Only the unreadable text is lost; flags before and after it still join the union. A
            // list made up of such texts alone ends as the empty set, the same result as an absent
            // list.
            continue;
        }
        out = PrintheadSlotStatusSet(out.bits | qmowsConverter::fromSchemaToTL(code, printer).bits);
    }
    return out;
}

}  // namespace

// Picks the reader by the type number that getTree writes next to the untyped pointer;
// updatePrintheads_20 casts without checking again. A missing tree returns 1 with no log line from
// here, while a tree of another type is asserted and returns 3.
int qmowsRetrieval::updatePrintheads(const std::string& uri) {
    int type = 0;
    void* root = m_session->getTree(uri, type, "PrintheadsStatus");
    if (root == nullptr) {
        return 1;
    }
    if (type == SOAP_TYPE_soap20_qmows2ns__PrintheadsStatus) {
        logPH("Using Printheads", m_printerAddress, kLogInfo);
        return updatePrintheads_20(root);
    }
    reportAssertion(kUnit, __LINE__, "Error: WS return an unknown print heads tree object!",
                    m_printerAddress);
    return 3;
}

// ReadOk means that the slot collection was walked, not that each slot was stored: a slot with an
// unreadable id is skipped, and slots past the cap are left out. An empty collection is ReadOk
// too, whereas an absent one is ReadFailed.
int qmowsRetrieval::updatePrintheads_20(const void* root) {
    const auto* document = static_cast<const soap20::qmows2ns__PrintheadsStatus*>(root);
    if (document == nullptr) {
        reportAssertion(kUnit, __LINE__, "Error: WS didn't return print heads object!", m_printerAddress);
        return ReadFailed;
    }
    if (document->PrintheadSlotCollection == nullptr) {
        logPH("Warning: attribute PrintheadSlotCollection not set in print heads system", m_printerAddress,
              kLogWarning);
        return ReadFailed;
    }
    Tolvane::ListCap slots("printhead slots", m_printerAddress);
    for (const qmows2ns__PrintheadSlotType& slot : document->PrintheadSlotCollection->PrintheadSlot) {
        // Asked before the slot is handled, so the first refusal ends the loop and the slots
        // already updated keep their new values.
        if (!slots.admit()) {
            break;
        }
        updateSlotPH_20(slot);
    }
    return ReadOk;
}

// Updates the slot that has this id, or creates it on first sight, and then dumps it in both
// cases.
void qmowsRetrieval::updateSlotPH_20(const qmows2ns__PrintheadSlotType& in) {
    int32_t id = 0;
    // An unreadable id drops the whole slot instead of reading as 0 like the other integers,
    // because the id is the key and 0 would address some other slot. Only the leading number
    // counts: "3abc" reads as 3, while "abc" fails.
    if (in.SlotId == nullptr || !parseStreamValue(*in.SlotId, id)) {
        reportAssertion(kUnit, __LINE__, "invalid id adding print head slot", m_printerAddress);
        return;
    }
    Tolvane::SlotPHImpl* slot = m_slotPHSetter->getSlotPH(static_cast<uint32_t>(id));
    if (slot != nullptr) {
        updateSlotPHCurrentSnapshot_20(in, slot, true);
    } else {
        slot = new Tolvane::SlotPHImpl();
        slot->setId(static_cast<uint32_t>(id));
        // A new slot gets its id and its first values before addSlotPH makes it known to the
        // setter. Nothing here deletes the slot, and the dump below still uses the pointer, so it
        // must stay valid after that call.
        updateSlotPHCurrentSnapshot_20(in, slot, false);
        m_slotPHSetter->addSlotPH(slot);
    }
    dumpPrintheadSlot(slot, m_printerAddress);
}

// Collects the element's values in a local snapshot and passes them to the slot in a single
// writeSnapshot call, so a half-read slot is never written. The existed argument is false for a
// slot that the setter does not hold yet; it turns off both the comparison with the stored
// snapshot and the notification.
void qmowsRetrieval::updateSlotPHCurrentSnapshot_20(const qmows2ns__PrintheadSlotType& in,
                                                    Tolvane::SlotPHImpl* slot, bool existed) {
    // The look-ups below borrow the tree's context. lookUpSchemaCode puts the context's error back
    // after each one, so an unlisted text does not leave an error behind for later users of the
    // context.
    struct soap* soap = m_session->getTreeContext();
    Tolvane::SlotPHImpl::SlotSnapshotPHImpl fresh(slot);
    // A slot without its position, or with a coordinate that is no number
    // (with an error line), reads it as 0.
    if (in.Position != nullptr) {
        auto coordinate = [this](const soap20::qmows2ns__MetricDistance* axis, const char* element) {
            // Read within float's range and then widened, so "0.1" is stored as about
            // 0.1000000015, not as the nearest double. An absent axis gives 0 without an error
            // line.
            return axis != nullptr ? static_cast<double>(readDecimalText<float>(&axis->Value, 0.0f, kContext,
                                                                                element, m_printerAddress))
                                   : 0.0;
        };
        fresh.positionX = coordinate(in.Position->X, "PrintheadSlot/Position/X");
        fresh.positionY = coordinate(in.Position->Y, "PrintheadSlot/Position/Y");
    }
    if (in.ColorCollection != nullptr) {
        for (const std::string& color : in.ColorCollection->Color) {
            fresh.colors.push_back(getColorText(&color));
        }
    }
    if (in.InkAgentTypes != nullptr) {
        for (const std::string& agent : in.InkAgentTypes->InkAgentType) {
            fresh.agents.push_back(getInkAgentTypeText(&agent));
        }
    }
    fresh.slotStatus = slotStatus(soap, in.Status, m_printerAddress);
    fresh.present =
        readBooleanText(in.IsPresent, false, kContext, "PrintheadSlot/IsPresent", m_printerAddress);
    // Needs fresh.present, so IsPresent has to be read first. Printhead details sent along with a
    // slot that reports itself empty are ignored.
    if (fresh.present && in.PrintheadInfo != nullptr) {
        const qmows2ns__PrintheadInfoType& info = *in.PrintheadInfo;
        Tolvane::SlotPHImpl::PrintheadSnapshotImpl& head = fresh.printhead();
        head.uuid = text(info.UUID);
        head.status = flags<PrintheadStatusSet>(
            soap, info.Status, soap20::soap_s2qmows2ns__PrintheadStatusFlagValues, m_printerAddress);
        head.state = text(info.State);
        head.detailedStatus = flags<PrintheadDetailedStatusSet>(
            soap, info.DetailedStatus, soap20::soap_s2qmows2ns__PrintheadDetailedStatusFlagValues,
            m_printerAddress);
        // A single text here, not a list. Absent gives the empty set, while a text outside the
        // list gives bit 0, so the two cases stay distinguishable.
        head.userReportedStatus = PrintheadUserReportedStatusSet(uint64_t{0});
        if (info.UserReportedStatus != nullptr) {
            head.userReportedStatus = flag<PrintheadUserReportedStatusSet>(
                soap, *info.UserReportedStatus, soap20::soap_s2qmows2ns__PrintheadUserReportedStatusValues,
                m_printerAddress);
        }
        head.severity = text(info.UserReportedSeverity);
        head.partNumber = text(info.PartNumber);
        head.serialNumber = text(info.SerialNumber);
        head.orderNumber = text(info.OrderNumber);
        if (info.InkConsumption != nullptr) {
            // Picolitres: the millilitres times 10^9 and the picolitres.
            const Volume volume =
                qmowsConverter::fromCapacityToVolume(soap, *info.InkConsumption, m_printerAddress);
            // The cast comes before the multiplication so that the product is formed in 64 bits: 3
            // millilitres and 500 picolitres give 3000000500, already more than a signed 32-bit
            // integer holds.
            head.inkConsumption = static_cast<int64_t>(volume.millilitres) * 1000000000 + volume.picolitres;
        }
        const std::string& printer = m_printerAddress;
        head.installDate = date(info.InstallDate, "PrintheadInfo/InstallDate", printer);
        // readDurationText turns a negative duration into 0, so the conversion to unsigned never
        // changes a value; low32 then fits the milliseconds into the field.
        head.usageTime = low32(static_cast<uint64_t>(
            readDurationText(info.UsageTime, kContext, "PrintheadInfo/UsageTime", printer)));
        head.maxRecoveryLevel =
            integer<uint32_t>(info.MaxRecoveryLevel, "PrintheadInfo/MaxRecoveryLevel", printer);
        head.lastErrorCode = integer<uint32_t>(info.LastErrorCode, "PrintheadInfo/LastErrorCode", printer);
        head.lastErrorTimeStamp = low32(static_cast<uint64_t>(readDateTimeText(
            info.LastErrorTimestamp, kContext, "PrintheadInfo/LastErrorTimestamp", printer)));
        head.paperJams = integer<uint32_t>(info.PaperJams, "PrintheadInfo/PaperJams", printer);
        head.nonZvInkUsed =
            readBooleanText(info.NonZVInkUsed, false, kContext, "PrintheadInfo/NonZVInkUsed", printer);
        head.expiredInkUsed =
            readBooleanText(info.ExpiredInkUsed, false, kContext, "PrintheadInfo/ExpiredInkUsed", printer);
        head.warrantyExpDate =
            date(info.WarrantyExpirationDate, "PrintheadInfo/WarrantyExpirationDate", printer);
        head.inWarranty =
            readBooleanText(info.InWarranty, false, kContext, "PrintheadInfo/InWarranty", printer);
        head.expirationDate = date(info.ExpirationDate, "PrintheadInfo/ExpirationDate", printer);
        head.manufacturer = text(info.Manufacturer);
        head.manufacturingDate = date(info.ManufacturingDate, "PrintheadInfo/ManufacturingDate", printer);
        head.nominalLife = integer<uint32_t>(info.NominalLife, "PrintheadInfo/NominalLife", printer);
        head.healthGaugeLevel =
            integer<uint32_t>(info.HealthGaugeLevel, "PrintheadInfo/HealthGaugeLevel", printer);
        head.healthStatus = getPrintheadHealthStatus(info.HealthGaugeStatus);
    }
    // While the slot is empty its printhead values are not written, so they
    // are not compared either: an empty slot is written only when its own
    // fields change. Only this thread writes the snapshot, so it reads it
    // without the lock.
    if (!fresh.present && existed && fresh == *slot->getPrintheadSnapshot(0)) {
        return;
    }
    // writeSnapshot stands first in the condition so that it also runs for a new slot; with the
    // operands swapped, a new slot would be added without its values. Subscribers are told only
    // when the write returns true and the slot was already known.
    if (slot->writeSnapshot(fresh) && existed) {
        slot->notifySubscribers();
    }
}

// An absent text and an unlisted one both give a set optional holding PrintheadHealthUnknownByTLH,
// with no log line from here, so the caller cannot tell the two apart.
OptionalEnum<PrintheadHealthStatus> qmowsRetrieval::getPrintheadHealthStatus(const std::string* text) const {
    soap20::qmows2ns__PrintheadHealthStatusValues code;
    if (!lookUpSchemaCode(m_session->getTreeContext(), text,
                          soap20::soap_s2qmows2ns__PrintheadHealthStatusValues, code)) {
        return OptionalEnum<PrintheadHealthStatus>(true, PrintheadHealthUnknownByTLH);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

}  // namespace WebServiceHost
