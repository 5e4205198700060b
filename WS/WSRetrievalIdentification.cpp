// The Identification tree reader of both schema generations.
#include "WS/WSRetrieval.h"

namespace WebServiceHost {

int qmowsRetrieval::updateIdentification(const std::string&, bool) {
    return ReadFailed;
}

int qmowsRetrieval::updateIdentification_20(const void*, bool) {
    return ReadFailed;
}

int qmowsRetrieval::updateIdentification_10(const void*, bool) {
    return ReadFailed;
}

}  // namespace WebServiceHost
