// The MediaSystem tree reader (input and output devices, cutting devices).
#include "WS/WSRetrieval.h"

namespace WebServiceHost {

int qmowsRetrieval::updateMediaSystem(const std::string&) {
    return ReadFailed;
}

}  // namespace WebServiceHost
