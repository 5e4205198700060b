// The InkSystem tree reader (slot groups, slots and supplies).
#include "WS/WSRetrieval.h"

namespace WebServiceHost {

int qmowsRetrieval::updateInkSystem(const std::string&) {
    return ReadFailed;
}

}  // namespace WebServiceHost
