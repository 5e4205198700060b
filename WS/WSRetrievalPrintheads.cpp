// The PrintheadsStatus tree reader (printhead slots and their printheads).

#include <cstdint>
#include <string>
#include "WS/SchemaTextLookUp.h"

#include "WS/ParseStreamValue.h"
#include "WS/WSRetrieval.h"
#include "WS/WSSchemaConverter.h"
#include "WS/WSSession.h"
#include "WS/WsInkTexts.h"
#include "printer/core/CoreLog.h"
#include "printer/ink/ISlotPHSetter.h"
#include "printer/ink/PrintheadLog.h"
#include "printer/ink/SlotPHImpl.h"
#include "soap20H.h"

namespace WebServiceHost {

namespace {

// The reports pass this unit name together with __LINE__, so a message can be traced to the call
// that raised it.
const char kUnit[] = "WS/WSRetrievalPrintheads";

using soap20::qmows2ns__PrintheadInfoType;
using soap20::qmows2ns__PrintheadSlotType;
using soap20::qmows2ns__PrintheadStatusFlagList;

// A date-time of 64-bit seconds: negative as 0, otherwise its low 32 bits.
uint32_t date(const LONG64* in) {
    if (in == nullptr || *in < 0) {
        return 0;
    }
    // Seconds beyond 32 bits wrap instead of saturating: 4294967301 comes out as 5.
    return static_cast<uint32_t>(static_cast<uint64_t>(*in) & 0xFFFFFFFFu);
}

uint32_t low32(uint64_t value) {
    return static_cast<uint32_t>(value & 0xFFFFFFFFu);
}

// T is deduced from both arguments, so the fallback must have exactly the pointed-to type. That is
// why callers write 0u, ULONG64{0} or LONG64{0} rather than a plain 0.
template <class T>
T valueOr(const T* in, T otherwise) {
    return in != nullptr ? *in : otherwise;
}

// An absent text and an empty one become the same value, so the snapshot can't tell them apart.
std::string text(const std::string* in) {
    return in != nullptr ? *in : std::string();
}

}  // namespace

// One document's walk, with the context and the printer's name at hand.
class qmowsRetrieval::PrintheadsReader {
public:
    // The reader holds references into the retrieval and borrows the session's tree context, so it
    // must not outlive either. updatePrintheads_20 builds it as a temporary for a single document,
    // after getTree has delivered the tree.
    explicit PrintheadsReader(qmowsRetrieval& retrieval)
        : r_(retrieval), soap_(retrieval.m_session->getTreeContext()), printer_(retrieval.m_printerAddress) {}

    // A missing document or slot collection fails the read, the first with an assertion and the
    // second with only a warning. An empty collection succeeds. A slot that updateSlot skips does
    // not change the result, so ReadOk does not mean that every slot was taken over.
    int readDocument(const soap20::qmows2ns__PrintheadsStatus* document) {
        if (document == nullptr) {
            assertion(__LINE__, "Error: WS didn't return print heads object!");
            return ReadFailed;
        }
        if (document->PrintheadSlotCollection == nullptr) {
            logPH("Warning: attribute PrintheadSlotCollection not set in print heads system", printer_,
                  LOG_WARNING);
            return ReadFailed;
        }
        for (const qmows2ns__PrintheadSlotType& slot : document->PrintheadSlotCollection->PrintheadSlot) {
            updateSlot(slot);
        }
        return ReadOk;
    }

private:
    void updateSlot(const qmows2ns__PrintheadSlotType& in) {
        int32_t id = 0;
        // Without a usable id the slot can't be matched to a known one, so it is dropped here and
        // the loop in readDocument goes on with the next.
        if (in.SlotId == nullptr || !parseStreamValue(*in.SlotId, id)) {
            assertion(__LINE__, "invalid id adding print head slot");
            return;
        }
        Tolvane::SlotPHImpl* slot = r_.m_slotPHSetter->getSlotPH(static_cast<uint32_t>(id));
        if (slot != nullptr) {
            updateSlotSnapshot(in, slot, true);
        } else {
            // The new slot gets its id and first snapshot before addSlotPH hands it over, so it is
            // not registered half filled. The dump below still uses the pointer, so the slot has
            // to stay alive after that call.
            slot = new Tolvane::SlotPHImpl();
            slot->setId(static_cast<uint32_t>(id));
            updateSlotSnapshot(in, slot, false);
            r_.m_slotPHSetter->addSlotPH(slot);
        }
        dumpPrintheadSlot(slot, printer_);
    }

    // Builds a complete new snapshot from the document and hands it to the slot in one write, so
    // the stored one is not changed field by field. The existed flag tells a slot that was already
    // registered from one updateSlot has just created: only the former is compared before writing
    // and has its subscribers notified.
    void updateSlotSnapshot(const qmows2ns__PrintheadSlotType& in, Tolvane::SlotPHImpl* slot, bool existed) {
        Tolvane::SlotPHImpl::SlotSnapshotPHImpl fresh(slot);
        // A slot without its position reads it as 0, 0.
        if (in.Position != nullptr) {
            // Each axis falls back by itself: a position with X 12 and no Y is read as 12, 0.
            fresh.positionX = in.Position->X != nullptr ? static_cast<double>(in.Position->X->Value) : 0.0;
            fresh.positionY = in.Position->Y != nullptr ? static_cast<double>(in.Position->Y->Value) : 0.0;
        }
        if (in.ColorCollection != nullptr) {
            for (const std::string& color : in.ColorCollection->Color) {
                fresh.colors.push_back(inkColorText(soap_, &color, printer_));
            }
        }
        if (in.InkAgentTypes != nullptr) {
            for (const std::string& agent : in.InkAgentTypes->InkAgentType) {
                fresh.agents.push_back(inkAgentTypeText(soap_, &agent, printer_));
            }
        }
        fresh.slotStatus = slotStatus(in.Status);
        // A missing IsPresent counts as an empty slot, and the printhead information is then
        // ignored even if the document carries it.
        fresh.present = valueOr(in.IsPresent, false);
        if (fresh.present && in.PrintheadInfo != nullptr) {
            readPrinthead(*in.PrintheadInfo, fresh.printhead());
        }
        // While the slot is empty its printhead values are not written, so
        // they are not compared either: an empty slot is written only when
        // its own fields change. Only this thread writes the snapshot, so it
        // reads it without the lock.
        if (!fresh.present && existed && fresh == *slot->getPrintheadSnapshot(0)) {
            return;
        }
        // The write stands first in the condition because it must also happen for a new slot.
        // Subscribers hear about it only if the write returned true and the slot was known before.
        if (slot->writeSnapshot(fresh) && existed) {
            slot->notifySubscribers();
        }
    }

    // Copies the printhead's fields into the new snapshot. Nearly every absent element gets a
    // fixed fallback: empty text, 0, false or an empty set. Ink consumption is the exception, as
    // its field is not assigned when the element is missing. Called only for a slot that is
    // present.
    void readPrinthead(const qmows2ns__PrintheadInfoType& in,
                       Tolvane::SlotPHImpl::PrintheadSnapshotImpl& head) {
        head.uuid = text(in.UUID);
        head.status =
            flags<PrintheadStatusSet>(in.Status, soap20::soap_s2qmows2ns__PrintheadStatusFlagValues);
        head.state = text(in.State);
        head.detailedStatus = flags<PrintheadDetailedStatusSet>(
            in.DetailedStatus, soap20::soap_s2qmows2ns__PrintheadDetailedStatusFlagValues);
        // This status is a single text, not a list. Absent, it leaves the empty set, while a text
        // outside the schema gives bit 0 through flag(), so the two cases stay distinct.
        head.userReportedStatus = PrintheadUserReportedStatusSet(uint64_t{0});
        if (in.UserReportedStatus != nullptr) {
            head.userReportedStatus = flag<PrintheadUserReportedStatusSet>(
                *in.UserReportedStatus, soap20::soap_s2qmows2ns__PrintheadUserReportedStatusValues);
        }
        head.severity = text(in.UserReportedSeverity);
        head.partNumber = text(in.PartNumber);
        head.serialNumber = text(in.SerialNumber);
        head.orderNumber = text(in.OrderNumber);
        if (in.InkConsumption != nullptr) {
            const Volume volume = qmowsConverter::fromCapacityToVolume(soap_, *in.InkConsumption, printer_);
            // Joins both parts into picolitres, with 1000000000 to the millilitre: 2 ml and 500 pl
            // give 2000000500. The cast comes before the multiplication because 3 ml would already
            // exceed a signed 32-bit integer.
            head.inkConsumption = static_cast<int64_t>(volume.millilitres) * 1000000000 + volume.picolitres;
        }
        head.installDate = date(in.InstallDate);
        head.usageTime = low32(valueOr(in.UsageTime, ULONG64{0}));
        head.maxRecoveryLevel = valueOr(in.MaxRecoveryLevel, 0u);
        head.lastErrorCode = valueOr(in.LastErrorCode, 0u);
        // Unlike date(), this keeps the low 32 bits of a negative value too, so -1 is stored as
        // 4294967295.
        head.lastErrorTimeStamp = low32(static_cast<uint64_t>(valueOr(in.LastErrorTimestamp, LONG64{0})));
        head.paperJams = valueOr(in.PaperJams, 0u);
        head.nonZvInkUsed = valueOr(in.NonZVInkUsed, false);
        head.expiredInkUsed = valueOr(in.ExpiredInkUsed, false);
        head.warrantyExpDate = date(in.WarrantyExpirationDate);
        head.inWarranty = valueOr(in.InWarranty, false);
        head.expirationDate = date(in.ExpirationDate);
        head.manufacturer = text(in.Manufacturer);
        head.manufacturingDate = date(in.ManufacturingDate);
        head.nominalLife = valueOr(in.NominalLife, 0u);
        head.healthGaugeLevel = valueOr(in.HealthGaugeLevel, 0u);
        head.healthStatus = healthStatus(in.HealthGaugeStatus);
    }

    // A flag's bits, or bit 0 for a text that is not a value of the list.
    template <class Set, class Code>
    Set flag(const std::string& in, int (*find)(struct soap*, const char*, Code*)) {
        // Left unset on purpose of the look-up: it is read only after lookUpSchemaCode has
        // succeeded.
        Code code;
        if (!lookUpSchemaCode(soap_, in, find, code)) {
            return Set(uint64_t{1});
        }
        return qmowsConverter::fromSchemaToTL(code, printer_);
    }

    // The union of the flags' bits; an absent list gives the empty set.
    template <class Set, class Code>
    Set flags(const qmows2ns__PrintheadStatusFlagList* in, int (*find)(struct soap*, const char*, Code*)) {
        // Set is named by the caller and Code follows from the look-up function passed in. Each
        // text adds its bits: one that converts to bits 4 and one that is unknown give 4 | 1 = 5.
        // Inside the loop the variable text hides the helper of that name.
        Set out(uint64_t{0});
        if (in != nullptr) {
            for (const std::string& text : in->StatusFlag) {
                out = Set(out.bits | flag<Set>(text, find).bits);
            }
        }
        return out;
    }

    // Unlike the printhead's lists, a text outside the slot status list is
    // asserted and adds nothing.
    PrintheadSlotStatusSet slotStatus(const qmows2ns__PrintheadStatusFlagList* in) {
        // An absent list and a list with only unknown texts both end as the empty set; the second
        // also leaves one assertion for each such text.
        PrintheadSlotStatusSet out(uint64_t{0});
        if (in == nullptr) {
            return out;
        }
        for (const std::string& text : in->StatusFlag) {
            soap20::qmows2ns__PrintheadSlotStatusFlagValues code;
            if (!lookUpSchemaCode(soap_, text, soap20::soap_s2qmows2ns__PrintheadSlotStatusFlagValues,
                                  code)) {
                assertion(__LINE__,
                          "Error: updateSlotPHCurrentSnapshot_20, undefined slot status print head!");
                continue;
            }
            out = PrintheadSlotStatusSet(out.bits | qmowsConverter::fromSchemaToTL(code, printer_).bits);
        }
        return out;
    }

    // An absent text and one outside the schema give the same unknown value, marked as valid and
    // without a message.
    OptionalEnum<PrintheadHealthStatus> healthStatus(const std::string* in) {
        soap20::qmows2ns__PrintheadHealthStatusValues code;
        if (in == nullptr ||
            !lookUpSchemaCode(soap_, *in, soap20::soap_s2qmows2ns__PrintheadHealthStatusValues, code)) {
            return OptionalEnum<PrintheadHealthStatus>(true, PrintheadHealthUnknownByTLH);
        }
        return qmowsConverter::fromSchemaToTL(code, printer_);
    }

    // The line comes in as a parameter because __LINE__ in here would name this helper instead of
    // the place that found the problem.
    void assertion(int line, const std::string& message) const {
        reportAssertion(kUnit, line, message, printer_);
    }

    qmowsRetrieval& r_;
    struct soap* soap_;
    const std::string& printer_;
};

// Fetches the tree and picks the reader by the type number that getTree fills in. No tree gives 1
// and a type without a reader gives 3; otherwise the result is the reader's.
int qmowsRetrieval::updatePrintheads(const std::string& uri) {
    int type = 0;
    void* root = m_session->getTree(uri, type, "PrintheadsStatus");
    if (root == nullptr) {
        return 1;
    }
    // The tree arrives as an untyped pointer, so this number is the only check before the cast in
    // updatePrintheads_20.
    if (type == SOAP_TYPE_soap20_qmows2ns__PrintheadsStatus) {
        logPH("Using Printheads", m_printerAddress, LOG_INFO);
        return updatePrintheads_20(root);
    }
    reportAssertion(kUnit, __LINE__, "Error: WS return an unknown print heads tree object!",
                    m_printerAddress);
    return 3;
}

// The cast is unchecked: root must point to a soap20 PrintheadsStatus, as updatePrintheads has
// established.
int qmowsRetrieval::updatePrintheads_20(const void* root) {
    return PrintheadsReader(*this).readDocument(static_cast<const soap20::qmows2ns__PrintheadsStatus*>(root));
}

}  // namespace WebServiceHost
