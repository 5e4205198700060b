// The printer's registry of ink slots as a back-end writes it: the back-end
// finds a slot by id, or makes one, sets its identity and registers it here;
// the printer owns it from then on. Called on the updater thread.
#ifndef ZVTL_PRINTER_ISLOTSETTER_H
#define ZVTL_PRINTER_ISLOTSETTER_H

#include <cstdint>
#include <vector>

namespace Tolvane {

class SlotImpl;

class ISlotSetter {
public:
    // The oldest slot with that id, or null.
    virtual SlotImpl* getSlot(uint32_t id) = 0;
    // Appends without a check for an existing id; the id is read here, once,
    // and stays the one the element is found by.
    virtual void addSlot(SlotImpl* slot) = 0;
    virtual void getSlots(std::vector<SlotImpl*>& slots) = 0;

protected:
    ~ISlotSetter() = default;
};

}  // namespace Tolvane

#endif
