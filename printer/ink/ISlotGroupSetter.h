// The printer's registry of ink slot groups as a back-end writes it: the
// back-end finds a group by id, or makes one, sets its identity and registers
// it here; the printer owns it from then on. Called on the updater thread.
#ifndef ZVTL_PRINTER_ISLOTGROUPSETTER_H
#define ZVTL_PRINTER_ISLOTGROUPSETTER_H

#include <cstdint>
#include <vector>

namespace Tolvane {

class SlotGroupImpl;

class ISlotGroupSetter {
public:
    // The oldest group with that id, or null.
    virtual SlotGroupImpl* getSlotGroup(uint32_t id) = 0;
    virtual void getSlotGroups(std::vector<SlotGroupImpl*>& groups) = 0;
    // Appends without a check for an existing id; the id is read here, once,
    // and stays the one the element is found by.
    virtual void addSlotGroup(SlotGroupImpl* group) = 0;

protected:
    ~ISlotGroupSetter() = default;
};

}  // namespace Tolvane

#endif
