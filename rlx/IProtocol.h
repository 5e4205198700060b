// The REST client's way onto the network: one HTTP request per call,
// described and answered through a ProtocolRequest. True means the transfer
// completed with a success code.
//
// Threads: implementations may be called from several threads at once.
#ifndef ZVTL_RLX_IPROTOCOL_H
#define ZVTL_RLX_IPROTOCOL_H

#include "rlx/ProtocolRequest.h"

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

class IProtocol {
public:
    virtual bool get(ProtocolRequest& request) = 0;
    virtual bool post(ProtocolRequest& request) = 0;
    virtual bool put(ProtocolRequest& request) = 0;

protected:
    ~IProtocol() = default;
};

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn

#endif
