// A list of elements in the order they were added, with an index of their
// ids: find answers the first element added under an id at the cost of a
// hash look-up, so a reader that looks up each element of a long report
// grows linearly with it. Ids may repeat; later elements under a known id
// are listed but never found, as a scan from the front would not find them.
//
//   IdIndexedList<SlotImpl*, uint32_t> slots;
//   slots.append(slot, slot->getId());   // the id as it is now, once
//   SlotImpl* again = slots.find(4);     // null when none
//
// The id is taken when the element is appended: an element whose id could
// change afterwards stays filed under the old one, so owners append only
// elements whose identity is set.
//
// Threads: none of its own; the owner guards it (the printer's mutex, say).
#ifndef ZVTL_PRINTER_IDINDEXEDLIST_H
#define ZVTL_PRINTER_IDINDEXEDLIST_H

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "printer/core/OptionalEnum.h"

namespace Tolvane {

// The value an id is indexed by: the id itself, or for an enumeration the
// value alone, as OptionalEnum compares.
template <class Id>
struct IdIndexKey {
    using Type = Id;
    static const Id& of(const Id& id) { return id; }
};

template <class E>
struct IdIndexKey<OptionalEnum<E>> {
    using Type = int32_t;
    static int32_t of(const OptionalEnum<E>& id) { return id.value; }
};

template <class T, class Id>
class IdIndexedList {
public:
    using Key = IdIndexKey<Id>;

    void append(T element, const Id& id) {
        firstById_.emplace(Key::of(id), elements_.size());
        elements_.push_back(std::move(element));
    }

    // The first element appended under id, or T() when none was.
    T find(const Id& id) const {
        auto found = firstById_.find(Key::of(id));
        return found == firstById_.end() ? T() : elements_[found->second];
    }

    // Every element in order of addition.
    const std::vector<T>& elements() const { return elements_; }
    size_t size() const { return elements_.size(); }

    // Empties the list and hands its elements over in order of addition.
    std::vector<T> release() {
        firstById_.clear();
        return std::exchange(elements_, {});
    }

private:
    std::vector<T> elements_;
    std::unordered_map<typename Key::Type, size_t> firstById_;
};

}  // namespace Tolvane

#endif
