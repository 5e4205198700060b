// What the transport asks its owner during every transfer: whether the owner
// still runs. A false answer aborts the transfer.
//
// Threads: isRunning is called on whatever thread performs a transfer and must
// be lock-free.
#ifndef ZVTL_RLX_CANCELLABLERETRIEVAL_H
#define ZVTL_RLX_CANCELLABLERETRIEVAL_H

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

class CancellableRetrieval {
public:
    virtual bool isRunning() const = 0;

protected:
    ~CancellableRetrieval() = default;
};

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn

#endif
