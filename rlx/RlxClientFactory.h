// Makes the REST client of one printer from its settings.
//
// Threads: stateless.
#ifndef ZVTL_RLX_RLXCLIENTFACTORY_H
#define ZVTL_RLX_RLXCLIENTFACTORY_H

#include <memory>

#include "rlx/RlxClient.h"
#include "rlx/RlxPrinterSettings.h"

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

class RlxClientFactory {
public:
    static std::unique_ptr<RlxClient> create(std::unique_ptr<RlxPrinterSettings> settings);
};

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn

#endif
