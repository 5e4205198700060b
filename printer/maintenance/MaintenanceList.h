// The printer's list of one maintenance kind, as the printer hands it to a
// back-end: the back-end appends the elements it makes (the printer owns them
// from then on) and finds them by key, clients copy the list out. An element
// is filed under the key it has when appended; find gives the first element
// of a key, as a scan from the front would.
//
//   updateMaintenanceElement<CartridgeImpl>(*cartridges, id, fill, subscriber, dumpCartridge, printerName);
//
// Threads: the updater thread appends and finds, client threads copy. The
// printer's mutex (given at construction) guards the list; it is held only
// while the list is read or extended, never while an element is written,
// announced or logged (an appended element's key is read before it).
#ifndef ZVTL_PRINTER_MAINTENANCELIST_H
#define ZVTL_PRINTER_MAINTENANCELIST_H

#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "printer/core/IdIndexedList.h"
#include "printer/maintenance/MaintenanceSetter.h"
#include "printer/maintenance/MaintenanceUpdate.h"

namespace Tolvane {

template <class IElement>
class MaintenanceList {
public:
    using Key = std::decay_t<decltype(std::declval<const IElement&>().getId())>;

    explicit MaintenanceList(std::mutex& mutex) : mutex_(mutex) {}
    MaintenanceList(const MaintenanceList&) = delete;
    MaintenanceList& operator=(const MaintenanceList&) = delete;
    ~MaintenanceList() { destroyElements(); }

    // Takes ownership of element and files it under its key.
    void append(IElement* element) {
        const Key key = element->getId();
        std::lock_guard<std::mutex> guard(mutex_);
        elements_.append(element, key);
    }

    // The first element appended with that key, or null.
    IElement* find(const Key& key) const {
        std::lock_guard<std::mutex> guard(mutex_);
        return elements_.find(key);
    }

    std::vector<IElement*> copy() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return elements_.elements();
    }

    // Destroys the elements in order of addition and empties the list.
    void destroyElements() {
        std::vector<IElement*> doomed;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            doomed = elements_.release();
        }
        for (IElement* element : doomed) {
            delete element;
        }
    }

private:
    std::mutex& mutex_;
    IdIndexedList<IElement*, Key> elements_;
};

// The maintenance write of MaintenanceUpdate.h on the printer's own list: the
// element is found through the list's index, and a new element joins the
// list under its mutex right before it is announced, so the order of
// append, announcement and block stays the same.
template <class ElementImpl, class Fill>
typename ElementImpl::IElement* updateMaintenanceElement(
    MaintenanceList<typename ElementImpl::IElement>& list, const typename ElementImpl::KeyType& key,
    Fill&& fill,
    typename MaintenanceSetter<typename ElementImpl::IElement, typename ElementImpl::KeyType>::ISubscriber*
        added,
    void (*dump)(typename ElementImpl::IElement*, const std::string&), const std::string& printerName) {
    // The list holds only elements the back-end made of this kind.
    auto* found = static_cast<ElementImpl*>(list.find(key));
    return writeMaintenanceElement<ElementImpl>(
        found, key, std::forward<Fill>(fill),
        [&](ElementImpl* element) {
            list.append(element);
            if (added != nullptr) {
                added->onElementAdded(element);
            }
        },
        dump, printerName);
}

}  // namespace Tolvane

#endif
