// The PrintheadsStatus tree reader.
#include "WS/WSRetrieval.h"

namespace WebServiceHost {

int qmowsRetrieval::updatePrintheads(const std::string&) {
    return ReadFailed;
}

}  // namespace WebServiceHost
