// The printer's report of one waste collector as its maintenance tree gives
// it, independent of the schema binding that read it. Optional parts are
// empty when the report does not carry them.
#ifndef ZVTL_PRINTER_WASTECOLLECTORRECORD_H
#define ZVTL_PRINTER_WASTECOLLECTORRECORD_H

#include <cstdint>
#include <optional>
#include <string>

namespace Tolvane {

struct WasteCollectorRecord {
    // A capacity with its unit text ("l", "cc", "pl").
    struct Capacity {
        double value = 0.0;
        std::string unit;
    };

    struct Extension {
        std::optional<std::string> remainingCapacityPercentage;  // decimal text
        std::optional<int64_t> installationDate;                 // seconds since 1970
        std::optional<std::string> selectabilityNumber;
        std::optional<std::string> wasteCollectorId;  // identifier value text
    };

    int32_t id = 0;
    bool isPresent = false;
    std::string partNumber;
    std::string serialNumber;
    std::optional<Capacity> capacity;
    std::string levelPercentage;  // decimal text
    std::optional<std::string> manufacturer;
    std::optional<std::string> status;  // state value text
    std::optional<Extension> extension;
};

}  // namespace Tolvane

#endif
