// One list of owned client elements, each made around a core element, in
// order of addition, with the mutex that guards it:
//
//   ClientElementList<FilterVrelImpl> filters;
//   filters.add(coreFilter);     // updater thread
//   filters.copyTo(out);         // client threads: the same pointers
//
// Threads: mutex_ guards the vector; it is held while an element is made
// and appended, while the pointers are copied out and while the list is
// emptied, never while an element is called.
#ifndef ZVTL_VRELKIT_PRINTERVREL_ROOT_CLIENTELEMENTLIST_H
#define ZVTL_VRELKIT_PRINTERVREL_ROOT_CLIENTELEMENTLIST_H

#include <memory>
#include <mutex>
#include <vector>

#include "vrelkit/PrinterVrel/core/CopyPointers.h"

namespace Tolvane {

template <class Client>
class ClientElementList {
public:
    template <class Core>
    void add(Core* core) {
        std::lock_guard<std::mutex> guard(mutex_);
        elements_.push_back(std::make_unique<Client>(core));
    }

    // Replaces out's content.
    template <class Interface>
    void copyTo(std::vector<Interface*>& out) {
        std::lock_guard<std::mutex> guard(mutex_);
        copyPointers(elements_, out);
    }

    // Destroys the elements, in order of addition.
    void clear() {
        std::vector<std::unique_ptr<Client>> doomed;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            doomed.swap(elements_);
        }
        for (auto& element : doomed) {
            element.reset();
        }
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<Client>> elements_;  // guarded by mutex_
};

}  // namespace Tolvane

#endif
