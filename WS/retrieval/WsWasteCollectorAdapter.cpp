/*
 * Turns a waste-collector element of the maintenance tree into a plain record, and then the
 * record's texts and capacity into model values. The first step, idOf and recordOf, is static and
 * needs no tree context. The second step is reached through the converter interface and hands the
 * values to qmowsConverter with the soap_ context, which the adapter does not own and which must
 * stay valid while the conversions are called. A capacity is read from text to a number in the
 * first step and written back to text in the second, since the converter takes a schema volume.
 */
#include "WS/retrieval/WsWasteCollectorAdapter.h"

#include <cfloat>
#include <iomanip>
#include <locale>
#include <sstream>

#include "WS/schema/ParseStreamValue.h"
#include "WS/schema/WSSchemaConverter.h"

namespace {

const char kContext[] = "qmowsRetrieval::updatePrinterMaintenance_20";

}  // namespace

int32_t WsWasteCollectorAdapter::idOf(const soap20::qmows2ns__WasteCollector& item,
                                      const std::string& printer) {
    return WebServiceHost::readIntegerText<int32_t>(item.Id, 0, kContext, "WasteCollector/Id", printer);
}

Tolvane::WasteCollectorRecord WsWasteCollectorAdapter::recordOf(const soap20::qmows2ns__WasteCollector& item,
                                                                const std::string& printer) {
    Tolvane::WasteCollectorRecord record;
    if (item.Id == nullptr || !WebServiceHost::parseStreamValue(*item.Id, record.id)) {
        // A failed parse may still have written to the id: "99999999999" leaves 2147483647 there.
        // Setting it back keeps the record in step with idOf, which gives 0 for the same text.
        record.id = 0;
    }
    record.isPresent =
        WebServiceHost::readBooleanText(item.IsPresent, false, kContext, "WasteCollector/IsPresent", printer);
    record.partNumber = item.PartNumber != nullptr ? *item.PartNumber : std::string();
    record.serialNumber = item.SerialNumber != nullptr ? *item.SerialNumber : std::string();
    // An unreadable value still produces a capacity, 0 with the unit as sent; only an absent
    // element leaves the record without one.
    if (item.Capacity != nullptr) {
        record.capacity = Tolvane::WasteCollectorRecord::Capacity{
            WebServiceHost::readDecimalText<float>(&item.Capacity->Value, 0.0f, kContext,
                                                   "WasteCollector/Capacity/Value", printer),
            item.Capacity->Unit};
    }
    record.levelPercentage = item.LevelPercentage != nullptr ? *item.LevelPercentage : std::string();
    if (item.Manufacturer != nullptr) {
        record.manufacturer = *item.Manufacturer;
    }
    if (item.Status != nullptr) {
        record.status = *item.Status;
    }
    // One of the four elements is enough to create the extension, and the others then keep its
    // defaults. With none of them the record's extension stays unset.
    if (item.RemainingCapacityPercentage != nullptr || item.InstallationDate != nullptr ||
        item.SelectabilityNumber != nullptr || item.WasteCollectorId != nullptr) {
        Tolvane::WasteCollectorRecord::Extension extension;
        if (item.RemainingCapacityPercentage != nullptr) {
            extension.remainingCapacityPercentage = *item.RemainingCapacityPercentage;
        }
        if (item.InstallationDate != nullptr) {
            extension.installationDate = WebServiceHost::readDateTimeText(
                item.InstallationDate, kContext, "WasteCollector/InstallationDate", printer);
        }
        if (item.SelectabilityNumber != nullptr) {
            extension.selectabilityNumber = *item.SelectabilityNumber;
        }
        if (item.WasteCollectorId != nullptr) {
            extension.wasteCollectorId = *item.WasteCollectorId;
        }
        record.extension = extension;
    }
    return record;
}

OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WasteCollectorState>
WsWasteCollectorAdapter::getWasteCollectorStatus(const std::string* status, const std::string& printerName) {
    return qmowsConverter::getWasteCollectorStatus(soap_, status, printerName);
}

OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WasteCollectorIdentifier>
WsWasteCollectorAdapter::getWasteCollectorIdentifier(const std::string* identifier,
                                                     const std::string& printerName) {
    return qmowsConverter::getWasteCollectorIdentifier(soap_, identifier, printerName);
}

Volume WsWasteCollectorAdapter::fromCapacityToVolume(const Tolvane::WasteCollectorRecord::Capacity& capacity,
                                                     const std::string& printerName) {
    // The record's value came from the schema's float; keep a larger one in
    // the float's range rather than overflow the conversion.
    double value = capacity.value;
    // Written as a negated comparison so that NaN is caught too: comparing NaN gives false, the
    // negation makes it true, and the value becomes -FLT_MAX.
    if (!(value >= -FLT_MAX)) {
        value = -FLT_MAX;
    } else if (value > FLT_MAX) {
        value = FLT_MAX;
    }
    // Nine significant digits give the float back exactly.
    std::ostringstream text;
    // Keeps the decimal point a '.' and leaves out digit grouping, whatever the global locale is;
    // otherwise 1234.5 could come out as "1.234,5".
    text.imbue(std::locale::classic());
    text << std::setprecision(9) << static_cast<float>(value);
    soap20::qmows2ns__Volume volume;
    volume.Value = text.str();
    volume.Unit = capacity.unit;
    return qmowsConverter::fromCapacityToVolume(soap_, volume, printerName);
}
