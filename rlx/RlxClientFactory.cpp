#include "rlx/RlxClientFactory.h"

#include <utility>

#include "rlx/RlxClientPrinter.h"

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

std::unique_ptr<RlxClient> RlxClientFactory::create(std::unique_ptr<RlxPrinterSettings> settings) {
    return std::make_unique<RlxClientPrinter>(std::move(settings));
}

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn
