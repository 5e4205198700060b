// The PrinterMaintenance tree reader: the eight kinds of maintenance parts.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/retrieval/WsWasteCollectorAdapter.h"
#include "WS/schema/ParseStreamValue.h"
#include "WS/schema/WSSchemaConverter.h"
#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/core/DecimalText.h"
#include "printer/core/ListCap.h"
#include "printer/maintenance/AirflowsKitImpl.h"
#include "printer/maintenance/CartridgeImpl.h"
#include "printer/maintenance/CondensateCollectorImpl.h"
#include "printer/maintenance/FilterImpl.h"
#include "printer/maintenance/LiquidTankImpl.h"
#include "printer/maintenance/MaintenanceLog.h"
#include "printer/maintenance/MaintenanceUpdate.h"
#include "printer/maintenance/PreventiveKitImpl.h"
#include "printer/maintenance/PrintheadWiperImpl.h"
#include "printer/maintenance/WasteCollectorImpl.h"
#include "soap20H.h"

namespace WebServiceHost {

namespace {

// Copies one maintenance document from the printer into the lists of parts this object points to.
// Control runs down in layers: the tree is read and its type checked, each collection is walked up
// to a cap, an element reader finds the key and passes a callback on, and the snapshot writer
// called from it translates the item's fields. What happens around the callbacks is left to
// updateMaintenanceElement and updateMaintenanceSnapshot. An item without a usable key is skipped
// and does not change the result, which tells only whether a document of the right kind was there.
const char kUnit[] = "WS/WSRetrievalMaintenance";
const char kContext[] = "qmowsRetrieval::updatePrinterMaintenance_20";

// Returns a copy, so the result does not depend on how long the document lives. Afterwards an
// absent element and an empty one can no longer be told apart.
std::string textOf(const std::string* in) {
    return in != nullptr ? *in : std::string();
}

// A boolean element; absent, or no boolean (with an error line), as false.
bool flag(const std::string* in, const char* element, const std::string& printer) {
    return readBooleanText(in, false, kContext, element, printer);
}

// A percentage the schema types as a float: a text that is no such number
// reads as 0 with an error line.
float floatPercentage(const std::string& text, const char* field, const std::string& printer) {
    const char* context = kContext;
    const double value = parseDecimalText(text, context, field, printer);
    // The range is tested before the cast, because converting a double beyond the float range is
    // undefined behaviour. A value of 1e39 is finite as a double but above FLT_MAX, about 3.4e38,
    // so it is logged and gives 0; 55.5 passes.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
        logCore(std::string("Error: ") + context + ". Invalid decimal value for " + field + ": \"" +
                    escapeControlCharacters(text) + "\"",
                printer, kLogError);
        return 0.0f;
    }
    return static_cast<float>(value);
}

// Copies all but the Id, which has already served as the key of the element. Texts and flags are
// assigned even when absent, as empty or false, while an absent capacity, level or level
// percentage leaves what the snapshot held.
void fillLiquidTank(struct soap* soap, const soap20::qmows2ns__LiquidTank& item,
                    Tolvane::LiquidTankSnapshotImpl& fresh, const std::string& printer) {
    // The types, the state and the status always go through their
    // conversions, so that an absent one reads as unknown or empty.
    fresh.supportedLiquidType = qmowsConverter::getLiquidType(soap, item.SupportedLiquidType, printer);
    fresh.name = textOf(item.Name);
    fresh.isVisible = flag(item.IsVisible, "LiquidTank/IsVisible", printer);
    fresh.isPresent = flag(item.IsPresent, "LiquidTank/IsPresent", printer);
    fresh.liquidType = qmowsConverter::getLiquidType(soap, item.LiquidType, printer);
    fresh.state = qmowsConverter::getLiquidTankState(soap, item.State, printer);
    // The flags sit inside the Status element, so their address can be taken only when Status is
    // there; otherwise the converter gets a null pointer.
    fresh.status = qmowsConverter::getLiquidTankStatus(
        soap, item.Status != nullptr ? &item.Status->StatusFlag : nullptr, printer);
    fresh.orderNumber = textOf(item.OrderNumber);
    fresh.partNumber = textOf(item.PartNumber);
    fresh.serialNumber = textOf(item.SerialNumber);
    if (item.Capacity != nullptr) {
        fresh.capacity = qmowsConverter::fromCapacityToVolume(soap, *item.Capacity, printer);
    }
    if (item.Level != nullptr) {
        fresh.level = qmowsConverter::fromCapacityToVolume(soap, *item.Level, printer);
    }
    if (item.LevelPercentage != nullptr) {
        fresh.levelPercentage = floatPercentage(*item.LevelPercentage, "LiquidTank/LevelPercentage", printer);
    }
}

// A percentage the schema types as a double; absent leaves the start value.
void readPercentage(const std::string* text, const char* field, const std::string& printer, double& out) {
    // Only absence is handled here. A text that is present replaces the value with whatever
    // parseDecimalText returns for it, without the float range test of floatPercentage.
    if (text != nullptr) {
        out = parseDecimalText(*text, kContext, field, printer);
    }
}

// Differs from the liquid tank in how absence is treated: here an absent presence, state or status
// leaves the snapshot's field untouched and is not passed through a conversion.
void fillCartridge(struct soap* soap, const soap20::qmows2ns__MaintenanceCartridge& item,
                   Tolvane::CartridgeSnapshotImpl& fresh, const std::string& printer) {
    // Dereferenced without a test, because updateElementById has already refused an item that has
    // no Id. A new way into this function has to keep that rule.
    fresh.id = *item.Id;
    // Without this test an absent element would be read by flag as false and overwrite the start
    // value.
    if (item.IsPresent != nullptr) {
        fresh.isPresent = flag(item.IsPresent, "MaintenanceCartridge/IsPresent", printer);
    }
    if (item.State != nullptr) {
        fresh.state = qmowsConverter::getCartridgeState(soap, item.State, printer);
    }
    if (item.Status != nullptr) {
        fresh.status = qmowsConverter::getCartridgeStatus(&item.Status->StatusFlag, printer);
    }
    readPercentage(item.WebLevelPercentage, "MaintenanceCartridge/WebLevelPercentage", printer,
                   fresh.webLevelPercentage);
    readPercentage(item.SpittoonLevelPercentage, "MaintenanceCartridge/SpittoonLevelPercentage", printer,
                   fresh.spittoonLevelPercentage);
    readPercentage(item.LevelPercentage, "MaintenanceCartridge/LevelPercentage", printer,
                   fresh.levelPercentage);
}

// Treats absence in two ways: texts, date and presence are assigned in any case, whereas status,
// percentages, total length and state are written only when their element is there. The Id is not
// copied, since the element is already keyed by it.
void fillWiper(const soap20::qmows2ns__PrintheadWiper& item, Tolvane::PrintheadWiperSnapshotImpl& fresh,
               const std::string& printer) {
    fresh.manufacturer = textOf(item.Manufacturer);
    fresh.partNumber = textOf(item.PartNumber);
    if (item.Status != nullptr) {
        fresh.status = qmowsConverter::getWiperStatus(&item.Status->StatusFlag, printer);
    }
    if (item.LevelPercentage != nullptr) {
        fresh.percentage = floatPercentage(*item.LevelPercentage, "PrintheadWiper/LevelPercentage", printer);
    }
    fresh.serialNumber = textOf(item.SerialNumber);
    fresh.selectability = textOf(item.SelectabilityNumber);
    fresh.installationDate =
        readDateText(item.InstallationDate, kContext, "PrintheadWiper/InstallationDate", printer);
    fresh.present = flag(item.IsPresent, "PrintheadWiper/IsPresent", printer);
    if (item.RemainingCapacityPercentage != nullptr) {
        fresh.remainingCapacity = floatPercentage(*item.RemainingCapacityPercentage,
                                                  "PrintheadWiper/RemainingCapacityPercentage", printer);
    }
    if (item.TotalLength != nullptr) {
        fresh.totalLength = qmowsConverter::getMetricDistance(item.TotalLength, printer);
    }
    if (item.State != nullptr) {
        fresh.state = qmowsConverter::getWiperState(item.State, printer);
    }
}

// Needs an item with an Id, as updateElementById guarantees. The percentages are stored as doubles
// and skip the float range test that the wiper's go through. The date keeps 32 bits: a value of -1
// is stored as 4294967295, and 4294967296 as 0.
void fillAirflowsKit(const soap20::qmows2ns__Airflow& item, Tolvane::AirflowsKitSnapshotImpl& fresh,
                     const std::string& printer) {
    fresh.id = *item.Id;
    fresh.isPresent = flag(item.IsPresent, "Airflow/IsPresent", printer);
    fresh.manufacturer = textOf(item.Manufacturer);
    fresh.partNumber = textOf(item.PartNumber);
    readPercentage(item.LevelPercentage, "Airflow/LevelPercentage", printer, fresh.levelPercentage);
    readPercentage(item.RemainingCapacityPercentage, "Airflow/RemainingCapacityPercentage", printer,
                   fresh.remainingCapacityPercentage);
    fresh.selectabilityNumber = textOf(item.SelectabilityNumber);
    // The low 32 bits, whatever the sign.
    fresh.installationDate =
        static_cast<uint32_t>(static_cast<uint64_t>(readDateTimeText(item.InstallationDate, kContext,
                                                                     "Airflow/InstallationDate", printer)) &
                              0xFFFFFFFFu);
    if (item.State != nullptr) {
        fresh.state = qmowsConverter::getAirflowsKitState(item.State, printer);
    }
}

// The id comes in as a parameter because the element is already keyed by the integer read from the
// item's Id. Taking it from there saves parsing the text again and keeps the snapshot's id equal
// to the element's. PMKId is a separate text and plays no part in finding the element.
void fillPreventiveKit(struct soap* soap, const soap20::qmows2ns__PreventiveMaintenanceKit& item, int32_t id,
                       Tolvane::PreventiveKitSnapshotImpl& fresh, const std::string& printer) {
    fresh.id = id;
    fresh.partNumber = textOf(item.PartNumber);
    fresh.description = textOf(item.Description);
    if (item.Status != nullptr) {
        fresh.statuses = qmowsConverter::getPreventiveKitStatus(soap, &item.Status->StatusFlag, printer);
    }
    readPercentage(item.PercentageConsumed, "PreventiveMaintenanceKit/PercentageConsumed", printer,
                   fresh.percentageConsumed);
    fresh.pmkId = textOf(item.PMKId);
    fresh.serviceId = textOf(item.ServiceId);
}

// An absent presence or canBeCleaned reads as false, so it cannot be told from a reported false.
// An absent state, status or level leaves the snapshot's field as it was.
void fillFilter(struct soap* soap, const soap20::qmows2ns__Filter& item, Tolvane::FilterSnapshotImpl& fresh,
                const std::string& printer) {
    fresh.id = *item.Id;
    fresh.name = textOf(item.Name);
    fresh.isPresent = flag(item.IsPresent, "Filter/IsPresent", printer);
    fresh.canBeCleaned = flag(item.canBeCleaned, "Filter/canBeCleaned", printer);
    if (item.State != nullptr) {
        fresh.state = qmowsConverter::getFilterState(soap, item.State, printer);
    }
    if (item.Status != nullptr) {
        fresh.status = qmowsConverter::getFilterStatus(&item.Status->StatusFlag, printer);
    }
    fresh.partNumber = textOf(item.PartNumber);
    fresh.serialNumber = textOf(item.SerialNumber);
    fresh.manufacturer = textOf(item.Manufacturer);
    fresh.selectabilityNumber = textOf(item.SelectabilityNumber);
    // The whole value is kept in 64 bits here, where the airflow kit keeps only the low 32.
    fresh.installationDate = static_cast<uint64_t>(
        readDateTimeText(item.InstallationDate, kContext, "Filter/InstallationDate", printer));
    readPercentage(item.LevelPercentage, "Filter/LevelPercentage", printer, fresh.levelPercentage);
    fresh.usageTime =
        static_cast<uint64_t>(readDurationText(item.UsageTime, kContext, "Filter/UsageTime", printer));
}

// Millilitres as a float: the integer part in millilitres, the fraction in
// picolitres, both with the float's sign; beyond the 32-bit range saturated.
Volume millilitresOf(float value) {
    // NaN would pass both range comparisons below as false and reach the integer cast, which is
    // undefined for it. NaN and infinity therefore give a default Volume, before any arithmetic.
    if (!std::isfinite(value)) {
        return Volume();
    }
    // 2.5 gives whole 2 and fraction 0.5, hence Volume(2, 500000000), since a millilitre has 1e9
    // picolitres. trunc rounds towards zero, so -2.5 gives -2 and -500000000; floor would give -3
    // and a positive fraction, and the signs would differ.
    const double whole = std::trunc(static_cast<double>(value));
    // The cast of a double outside the 32-bit range is undefined, so such values are cut off
    // first: 3e9 becomes Volume(2147483647, 0). The fraction needs no such test, because its size
    // is below 1 and the product stays below 1e9.
    if (whole > INT32_MAX || whole < INT32_MIN) {
        return Volume(whole > 0 ? INT32_MAX : INT32_MIN, 0);
    }
    const double fraction = static_cast<double>(value) - whole;
    return Volume(static_cast<int32_t>(whole), static_cast<int32_t>(fraction * 1e9));
}

// Level and capacity are plain numbers of millilitres here and go through millilitresOf, where the
// liquid tank's use the capacity converter with its soap context.
void fillCondensateCollector(struct soap* soap, const soap20::qmows2ns__CondensateCollector& item,
                             Tolvane::CondensateCollectorSnapshotImpl& fresh, const std::string& printer) {
    fresh.id = *item.Id;
    fresh.isPresent = flag(item.IsPresent, "CondensateCollector/IsPresent", printer);
    if (item.State != nullptr) {
        fresh.state = qmowsConverter::getCondensateCollectorState(soap, item.State, printer);
    }
    if (item.Level != nullptr) {
        // The test around this keeps the snapshot's value when the element is absent, so the
        // fallback 0.0f can matter only for a text that is present.
        fresh.level = millilitresOf(
            readDecimalText<float>(item.Level, 0.0f, kContext, "CondensateCollector/Level", printer));
    }
    if (item.TotalCapacity != nullptr) {
        fresh.totalCapacity = millilitresOf(readDecimalText<float>(
            item.TotalCapacity, 0.0f, kContext, "CondensateCollector/TotalCapacity", printer));
    }
    readPercentage(item.UsagePercentage, "CondensateCollector/UsagePercentage", printer,
                   fresh.usagePercentage);
}

// Every item of a collection that is present, in document order, up to the
// list cap.
template <class Collection, class Item, class Read>
void readItems(const Collection* collection, std::vector<Item> Collection::*items, const char* list,
               const std::string& printer, Read&& read) {
    // An absent collection is no error. The walk only passes items on; it does not remove elements
    // that the document no longer names.
    if (collection != nullptr) {
        // Made anew for each collection, so a long list of one kind does not use up the room of
        // another.
        Tolvane::ListCap cap(list, printer);
        for (const Item& item : collection->*items) {
            // The first refusal ends the walk, so the items that get through are the leading ones
            // of the document.
            if (!cap.admit()) {
                break;
            }
            // The address of a vector element is never null, so the readers' null tests do not
            // come into play on this path. The pointer is good only as long as the document.
            read(&item);
        }
    }
}

// The element reader of the kinds keyed by their Id (a text, or an integer
// read from the start of the text): an item without a usable one is asserted
// and skipped; write updates the element's snapshot.
template <class ElementImpl, class Item, class Write>
void updateElementById(
    Tolvane::MaintenanceList<typename ElementImpl::IElement>* list, const Item* item, Write&& write,
    MaintenanceSubscriber<Tolvane::MaintenanceList<typename ElementImpl::IElement>>* subscriber,
    void (*dump)(typename ElementImpl::IElement*, const std::string&), const std::string& printer) {
    // A kind without a list is passed over silently. The test comes before the Id is looked at, so
    // a bad Id raises no assertion when there is nowhere to put the item.
    if (list == nullptr) {
        return;
    }
    typename ElementImpl::KeyType key{};
    // Both pointers have to be tested before the Id is read. For a text key that is the whole
    // test: an empty Id still counts as usable.
    bool usable = item != nullptr && item->Id != nullptr;
    // Decided at compile time, because only one branch fits each key type: a text is copied,
    // anything else goes through parseStreamValue.
    if constexpr (std::is_same_v<typename ElementImpl::KeyType, std::string>) {
        if (usable) {
            key = *item->Id;
        }
    } else {
        // The && stops before the dereference when item or Id is null. When no key can be parsed,
        // the item ends in the assertion below.
        usable = usable && parseStreamValue(*item->Id, key);
    }
    if (!usable) {
        reportAssertion(kUnit, __LINE__, "invalid id adding maintenance slot", printer);
        return;
    }
    // The callback may dereference item because usable has proved it non-null. The existed flag is
    // not looked at here but handed on to the snapshot writer.
    Tolvane::updateMaintenanceElement<ElementImpl>(
        *list, key, [&](ElementImpl* element, bool existed) { write(*item, element, existed); }, subscriber,
        dump, printer);
}

}  // namespace

// Returns 1 when no tree came back and 3 when the tree is of another type; otherwise the result is
// that of updatePrinterMaintenance_20.
int qmowsRetrieval::updatePrinterMaintenance(const std::string& uri) {
    int type = 0;
    void* root = m_session->getTree(uri, type, "PrinterMaintenance");
    if (root == nullptr) {
        logCore("qmowsRetrieval::updatePrinterMaintenance. The web service returned a null maintenance tree.",
                m_printerAddress, kLogError);
        return 1;
    }
    // Has to come before the call below, which casts the untyped root without looking at its type.
    if (type != SOAP_TYPE_soap20_qmows2ns__PrinterMaintenance) {
        reportAssertion(kUnit, __LINE__, "Error: WS return an unknown print maintenance tree object!",
                        m_printerAddress);
        return 3;
    }
    return updatePrinterMaintenance_20(root);
}

// Takes the root for a PrinterMaintenance document, so the caller must have checked the type. Only
// a null root gives ReadFailed. Absent collections and skipped items still end in ReadOk, because
// the element readers return nothing.
int qmowsRetrieval::updatePrinterMaintenance_20(const void* root) {
    const auto* document = static_cast<const soap20::qmows2ns__PrinterMaintenance*>(root);
    if (document == nullptr) {
        reportAssertion(kUnit, __LINE__, "Error: WS didn't return printer maintenance object!",
                        m_printerAddress);
        return ReadFailed;
    }
    using namespace soap20;
    // Each kind has its own collection, cap and list member, so an absent collection or list
    // affects that kind alone and the walk goes on with the next one.
    readItems(document->WasteCollectors, &qmows2ns__WasteCollectorCollection::WasteCollector,
              "waste collectors", m_printerAddress,
              [this](const qmows2ns__WasteCollector* item) { updateWasteCollector_20(item); });
    readItems(document->LiquidTanks, &qmows2ns__LiquidTankCollection::LiquidTank, "liquid tanks",
              m_printerAddress, [this](const qmows2ns__LiquidTank* item) { updateLiquidTank_20(item); });
    readItems(document->MaintenanceCartridges,
              &qmows2ns__MaintenanceCartridgeCollection::MaintenanceCartridge, "maintenance cartridges",
              m_printerAddress,
              [this](const qmows2ns__MaintenanceCartridge* item) { updateCartridge_20(item); });
    readItems(document->PreventiveMaintenanceKits,
              &qmows2ns__PreventiveMaintenanceKitCollection::PreventiveMaintenanceKit,
              "preventive maintenance kits", m_printerAddress,
              [this](const qmows2ns__PreventiveMaintenanceKit* item) { updatePreventiveKit_20(item); });
    readItems(document->PrintheadWipers, &qmows2ns__PrintheadWiperCollection::PrintheadWiper,
              "printhead wipers", m_printerAddress,
              [this](const qmows2ns__PrintheadWiper* item) { updatePrintheadWiper_20(item); });
    readItems(document->Filters, &qmows2ns__FilterCollection::Filter, "filters", m_printerAddress,
              [this](const qmows2ns__Filter* item) { updateFilter_20(item); });
    readItems(document->CondensateCollectors, &qmows2ns__CondensateCollectorCollection::CondensateCollector,
              "condensate collectors", m_printerAddress,
              [this](const qmows2ns__CondensateCollector* item) { updateCondensateCollector_20(item); });
    readItems(document->Airflows, &qmows2ns__AirflowCollection::Airflow, "airflow kits", m_printerAddress,
              [this](const qmows2ns__Airflow* item) { updateAirflowsKit_20(item); });
    return ReadOk;
}

// ---- element readers ----

void qmowsRetrieval::updateWasteCollector_20(const soap20::qmows2ns__WasteCollector* item) {
    if (item == nullptr || m_wasteCollectors == nullptr) {
        return;
    }
    Tolvane::updateMaintenanceElement<Tolvane::WasteCollectorImpl>(
        *m_wasteCollectors, WsWasteCollectorAdapter::idOf(*item, m_printerAddress),
        [&](Tolvane::WasteCollectorImpl* element, bool existed) {
            updateWasteCollectorCurrentSnapshot_20(*item, element, existed);
        },
        m_wasteCollectorSubscriber, dumpWasteCollector, m_printerAddress);
}

// The element type named here fixes the key type and with it the way the Id is read. List,
// subscriber and dump function are all typed on the same element interface, so mixing up two kinds
// does not compile.
void qmowsRetrieval::updateLiquidTank_20(const soap20::qmows2ns__LiquidTank* item) {
    updateElementById<Tolvane::LiquidTankImpl>(
        m_liquidTanks, item,
        [this](const auto& in, auto* element, bool existed) {
            updateLiquidTankCurrentSnapshot_20(in, element, existed);
        },
        m_liquidTankSubscriber, dumpLiquidTank, m_printerAddress);
}

// fillCartridge copies the Id without testing it and so depends on the item coming through
// updateElementById.
void qmowsRetrieval::updateCartridge_20(const soap20::qmows2ns__MaintenanceCartridge* item) {
    updateElementById<Tolvane::CartridgeImpl>(
        m_cartridges, item,
        [this](const auto& in, auto* element, bool existed) {
            updateCartridgeCurrentSnapshot_20(in, element, existed);
        },
        m_cartridgeSubscriber, dumpCartridge, m_printerAddress);
}

// Keyed by an enum, which updateElementById cannot read, so its checks are repeated here in the
// same order: list, Id, then conversion. A missing list returns silently; a missing or unknown Id
// is asserted and the item skipped.
void qmowsRetrieval::updatePrintheadWiper_20(const soap20::qmows2ns__PrintheadWiper* item) {
    if (m_printheadWipers == nullptr) {
        return;
    }
    if (item == nullptr || item->Id == nullptr) {
        reportAssertion(kUnit, __LINE__, "invalid wiper Id adding wiper slot", m_printerAddress);
        return;
    }
    OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WiperIdentifier> id;
    // A text that names no known identifier has no key to be filed under, so the item is dropped
    // before the list is touched.
    if (!fromString(id, *item->Id, "")) {
        reportAssertion(kUnit, __LINE__, "Unknown value of wiper identifier", m_printerAddress);
        return;
    }
    Tolvane::updateMaintenanceElement<Tolvane::PrintheadWiperImpl>(
        *m_printheadWipers, id,
        [&](Tolvane::PrintheadWiperImpl* element, bool existed) {
            updatePrintheadWiperCurrentSnapshot_20(*item, element, existed);
        },
        m_wiperSubscriber, dumpWiper, m_printerAddress);
}

// The key parsed on this way is not passed to the writer as an argument; the writer gets it back
// from the element.
void qmowsRetrieval::updatePreventiveKit_20(const soap20::qmows2ns__PreventiveMaintenanceKit* item) {
    updateElementById<Tolvane::PreventiveKitImpl>(
        m_preventiveKits, item,
        [this](const auto& in, auto* element, bool existed) {
            updatePreventiveKitCurrentSnapshot_20(in, element, existed);
        },
        m_preventiveKitSubscriber, dumpPreventiveKit, m_printerAddress);
}

// Presence is no condition for an update: a filter with IsPresent false is passed on like the
// others, and its snapshot then says that it is not present.
void qmowsRetrieval::updateFilter_20(const soap20::qmows2ns__Filter* item) {
    updateElementById<Tolvane::FilterImpl>(
        m_filters, item,
        [this](const auto& in, auto* element, bool existed) {
            updateFilterCurrentSnapshot_20(in, element, existed);
        },
        m_filterSubscriber, dumpFilter, m_printerAddress);
}

// The Id is the one element this needs. An item with nothing else still goes on to the writer,
// which leaves state, level, capacity and percentage alone.
void qmowsRetrieval::updateCondensateCollector_20(const soap20::qmows2ns__CondensateCollector* item) {
    updateElementById<Tolvane::CondensateCollectorImpl>(
        m_condensateCollectors, item,
        [this](const auto& in, auto* element, bool existed) {
            updateCondensateCollectorCurrentSnapshot_20(in, element, existed);
        },
        m_condensateCollectorSubscriber, dumpCondensateCollector, m_printerAddress);
}

void qmowsRetrieval::updateAirflowsKit_20(const soap20::qmows2ns__Airflow* item) {
    updateElementById<Tolvane::AirflowsKitImpl>(
        m_airflowsKits, item,
        [this](const auto& in, auto* element, bool existed) {
            updateAirflowsKitCurrentSnapshot_20(in, element, existed);
        },
        m_airflowsKitSubscriber, dumpAirflowsKit, m_printerAddress);
}

// ---- snapshot writers ----

void qmowsRetrieval::updateWasteCollectorCurrentSnapshot_20(const soap20::qmows2ns__WasteCollector& item,
                                                            Tolvane::WasteCollectorImpl* element,
                                                            bool existed) {
    // The record is built before the update, and the callback refers to it and to the adapter by
    // reference. Both are locals of this method, so the callback must not be kept beyond the call.
    const Tolvane::WasteCollectorRecord record = WsWasteCollectorAdapter::recordOf(item, m_printerAddress);
    WsWasteCollectorAdapter adapter(m_session->getTreeContext());
    Tolvane::updateMaintenanceSnapshot(
        element,
        [&](Tolvane::WasteCollectorSnapshotImpl& fresh) {
            fresh.setFromSchema(&record, adapter, m_printerAddress);
        },
        existed);
}

// The converters for types, state and volumes need a soap context to look texts up; they get the
// session's tree context, fetched inside the callback.
void qmowsRetrieval::updateLiquidTankCurrentSnapshot_20(const soap20::qmows2ns__LiquidTank& item,
                                                        Tolvane::LiquidTankImpl* element, bool existed) {
    Tolvane::updateMaintenanceSnapshot(
        element,
        [&](Tolvane::LiquidTankSnapshotImpl& fresh) {
            fillLiquidTank(m_session->getTreeContext(), item, fresh, m_printerAddress);
        },
        existed);
}

void qmowsRetrieval::updateCartridgeCurrentSnapshot_20(const soap20::qmows2ns__MaintenanceCartridge& item,
                                                       Tolvane::CartridgeImpl* element, bool existed) {
    Tolvane::updateMaintenanceSnapshot(
        element,
        [&](Tolvane::CartridgeSnapshotImpl& fresh) {
            fillCartridge(m_session->getTreeContext(), item, fresh, m_printerAddress);
        },
        existed);
}

// Fetches no soap context, because none of the converters used by fillWiper takes one.
void qmowsRetrieval::updatePrintheadWiperCurrentSnapshot_20(const soap20::qmows2ns__PrintheadWiper& item,
                                                            Tolvane::PrintheadWiperImpl* element,
                                                            bool existed) {
    Tolvane::updateMaintenanceSnapshot(
        element,
        [&](Tolvane::PrintheadWiperSnapshotImpl& fresh) { fillWiper(item, fresh, m_printerAddress); },
        existed);
}

void qmowsRetrieval::updatePreventiveKitCurrentSnapshot_20(
    const soap20::qmows2ns__PreventiveMaintenanceKit& item, Tolvane::PreventiveKitImpl* element,
    bool existed) {
    Tolvane::updateMaintenanceSnapshot(
        element,
        [&](Tolvane::PreventiveKitSnapshotImpl& fresh) {
            // This is the same element that is being updated, so the snapshot gets the integer key
            // under which the item was filed.
            fillPreventiveKit(m_session->getTreeContext(), item, element->getId(), fresh, m_printerAddress);
        },
        existed);
}

// The item is translated in the same way for a new and for a known filter; existed is only passed
// through to updateMaintenanceSnapshot.
void qmowsRetrieval::updateFilterCurrentSnapshot_20(const soap20::qmows2ns__Filter& item,
                                                    Tolvane::FilterImpl* element, bool existed) {
    Tolvane::updateMaintenanceSnapshot(
        element,
        [&](Tolvane::FilterSnapshotImpl& fresh) {
            fillFilter(m_session->getTreeContext(), item, fresh, m_printerAddress);
        },
        existed);
}

// The item is taken by reference and read inside the callback, so the document must stay alive
// until the update returns.
void qmowsRetrieval::updateCondensateCollectorCurrentSnapshot_20(
    const soap20::qmows2ns__CondensateCollector& item, Tolvane::CondensateCollectorImpl* element,
    bool existed) {
    Tolvane::updateMaintenanceSnapshot(
        element,
        [&](Tolvane::CondensateCollectorSnapshotImpl& fresh) {
            fillCondensateCollector(m_session->getTreeContext(), item, fresh, m_printerAddress);
        },
        existed);
}

// As with the wiper, no soap context is needed. The snapshot's id is copied from the item itself,
// where the preventive kit takes it from the element.
void qmowsRetrieval::updateAirflowsKitCurrentSnapshot_20(const soap20::qmows2ns__Airflow& item,
                                                         Tolvane::AirflowsKitImpl* element, bool existed) {
    Tolvane::updateMaintenanceSnapshot(
        element,
        [&](Tolvane::AirflowsKitSnapshotImpl& fresh) { fillAirflowsKit(item, fresh, m_printerAddress); },
        existed);
}

}  // namespace WebServiceHost
