// The PrinterSettings tree reader.
#include "WS/WSRetrieval.h"

namespace WebServiceHost {

int qmowsRetrieval::updatePrinterSettings(const std::string&) {
    return ReadFailed;
}

}  // namespace WebServiceHost
