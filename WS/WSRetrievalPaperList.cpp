// The paper-list version check of the PaperListStatus tree.
#include "WS/WSRetrieval.h"

namespace WebServiceHost {

int qmowsRetrieval::checkPaperListVersion(const std::string&, bool) {
    return ReadFailed;
}

}  // namespace WebServiceHost
