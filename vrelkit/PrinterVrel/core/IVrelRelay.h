// What a client element's core subscription object calls when the core
// element notifies: the relay of the change to the client's subscribers.
// The snapshot carries the one reference the core took for the call.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_IVRELRELAY_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_IVRELRELAY_H

namespace Tolvane {

template <class CoreSnapshot>
class IVrelRelay {
public:
    virtual void relay(CoreSnapshot* notified) = 0;

protected:
    ~IVrelRelay() = default;
};

}  // namespace Tolvane

#endif
