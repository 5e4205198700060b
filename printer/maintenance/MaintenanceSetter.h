// The announcement of a new maintenance element of one kind: the back-end
// calls onElementAdded on the updater thread once for every element it
// creates, right after appending it to the printer's list of that kind and
// writing its first snapshot. The client layer implements one per kind.
#ifndef ZVTL_PRINTER_MAINTENANCESETTER_H
#define ZVTL_PRINTER_MAINTENANCESETTER_H

namespace Tolvane {

template <class IElement, class Key>
class MaintenanceSetter {
public:
    class ISubscriber {
    public:
        virtual void onElementAdded(IElement* element) = 0;

    protected:
        // Never deleted through this interface.
        ~ISubscriber() = default;
    };
};

}  // namespace Tolvane

#endif
