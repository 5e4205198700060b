// The printer's registry of printhead slots as a back-end writes it: the
// back-end finds a slot by id, or makes one, sets its id and registers it
// here; the printer owns it from then on. Called on the updater thread.
#ifndef ZVTL_PRINTER_ISLOTPHSETTER_H
#define ZVTL_PRINTER_ISLOTPHSETTER_H

#include <cstdint>
#include <vector>

namespace Tolvane {

class SlotPHImpl;

class ISlotPHSetter {
public:
    // The oldest printhead slot with that id, or null.
    virtual SlotPHImpl* getSlotPH(uint32_t id) = 0;
    // Appends without a check for an existing id; the id is read here, once,
    // and stays the one the element is found by.
    virtual void addSlotPH(SlotPHImpl* slot) = 0;
    virtual void getSlotsPH(std::vector<SlotPHImpl*>& slots) = 0;

protected:
    ~ISlotPHSetter() = default;
};

}  // namespace Tolvane

#endif
