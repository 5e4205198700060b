// What a reprint of a print job asks of the printer. The media pointers and
// the page list are read during the call only; the caller keeps them.
#ifndef ZVTL_PRINTER_REPRINTPARAMETERS_H
#define ZVTL_PRINTER_REPRINTPARAMETERS_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "printer/core/OptionalEnum.h"
#include "printer/media/IMediaSystemTypes.h"

namespace Tolvane {

struct ReprintParameters {
    // Page entries of two values each; not sent by the web-service back-end.
    const std::vector<std::pair<uint32_t, uint32_t>>* pages = nullptr;
    const OptionalEnum<IMediaSystemTypes::InputId>* mediaSource = nullptr;
    const OptionalEnum<IMediaSystemTypes::OutputId>* mediaDestination = nullptr;
    uint16_t copies = 1;
    std::string newUuid;
    std::string jobToken;
    std::string userName;
    std::string projectId;
    std::string accountId;
    std::string comment;
    bool billable = false;
};

}  // namespace Tolvane

#endif
