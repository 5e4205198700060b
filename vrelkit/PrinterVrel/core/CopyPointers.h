// Copies the pointers of a list of owned client objects into a caller's
// list of interface pointers, replacing its content; the caller holds the
// list's lock.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_COPYPOINTERS_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_COPYPOINTERS_H

#include <memory>
#include <vector>

namespace Tolvane {

template <class Interface, class Owned>
void copyPointers(const std::vector<std::unique_ptr<Owned>>& owned, std::vector<Interface*>& out) {
    out.clear();
    out.reserve(owned.size());
    for (const auto& element : owned) {
        out.push_back(element.get());
    }
}

}  // namespace Tolvane

#endif
