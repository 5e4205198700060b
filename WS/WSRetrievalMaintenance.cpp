// The PrinterMaintenance tree reader (the eight maintenance kinds).
#include "WS/WSRetrieval.h"

namespace WebServiceHost {

int qmowsRetrieval::updatePrinterMaintenance(const std::string&) {
    return ReadFailed;
}

}  // namespace WebServiceHost
