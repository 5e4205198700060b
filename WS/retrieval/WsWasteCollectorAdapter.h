// The waste collectors of the second-generation maintenance tree as the
// model's waste-collector records, and the record's value conversions over
// the schema converter.
//
//   WsWasteCollectorAdapter adapter(soap);
//   Tolvane::WasteCollectorRecord record = WsWasteCollectorAdapter::recordOf(item, printer);
//   fresh.setFromSchema(&record, adapter, printer);
//
// Threads: the updater thread, with the tree context the item was read in.
#ifndef ZVTL_WS_WSWASTECOLLECTORADAPTER_H
#define ZVTL_WS_WSWASTECOLLECTORADAPTER_H

#include <cstdint>
#include <string>

#include "printer/maintenance/IWasteCollectorRecordConverter.h"
#include "printer/maintenance/WasteCollectorRecord.h"
#include "soap20H.h"

class WsWasteCollectorAdapter : public Tolvane::IWasteCollectorRecordConverter {
public:
    explicit WsWasteCollectorAdapter(struct soap* soap) : soap_(soap) {}
    virtual ~WsWasteCollectorAdapter() = default;

    // The item's values; an absent Id reads as 0, an absent percentage as an
    // empty text, absent optional parts stay empty. An installation date
    // that is no number reads as 0 with an error line for printer; so does an
    // Id, without the line (the reader that keys the element reports it).
    static Tolvane::WasteCollectorRecord recordOf(const soap20::qmows2ns__WasteCollector& item,
                                                  const std::string& printer);
    // The key of the item: its Id, or 0 with an error line when it is no
    // number.
    static int32_t idOf(const soap20::qmows2ns__WasteCollector& item, const std::string& printer);

    OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WasteCollectorState> getWasteCollectorStatus(
        const std::string* status, const std::string& printerName) override;
    OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WasteCollectorIdentifier> getWasteCollectorIdentifier(
        const std::string* identifier, const std::string& printerName) override;
    Volume fromCapacityToVolume(const Tolvane::WasteCollectorRecord::Capacity& capacity,
                                const std::string& printerName) override;

private:
    struct soap* soap_;
};

#endif
