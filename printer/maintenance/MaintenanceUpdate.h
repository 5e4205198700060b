// The write of one maintenance element reported by a read of the printer's
// maintenance tree, the same for all eight kinds:
//
//   updateMaintenanceElement<CartridgeImpl>(cartridges, id,
//       [&](CartridgeSnapshotImpl& fresh) { fresh.id = id; fresh.isPresent = ...; },
//       cartridgeSubscriber, dumpCartridge, printerName);
//
// The first element of the list with that key is updated; when there is none
// a new element is made, keyed, filled without notification, appended and
// announced to the subscriber (when one is given). The fresh reading starts
// with the kind's defaults, so a value the report omits falls back to its
// default. An existing element whose reading changed notifies its
// subscribers. The kind's block is written in every case. Runs on the
// updater thread; the list is the printer's, which owns what is appended.
#ifndef ZVTL_PRINTER_MAINTENANCEUPDATE_H
#define ZVTL_PRINTER_MAINTENANCEUPDATE_H

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "printer/maintenance/MaintenanceSetter.h"

namespace Tolvane {

// The first element of the list with that key, or null.
template <class ElementImpl>
ElementImpl* findMaintenanceElement(const std::vector<typename ElementImpl::IElement*>& list,
                                    const typename ElementImpl::KeyType& key) {
    for (typename ElementImpl::IElement* candidate : list) {
        if (candidate->getId() == key) {
            // The lists hold only elements the back-end made of this kind.
            return static_cast<ElementImpl*>(candidate);
        }
    }
    return nullptr;
}

// The snapshot write of one element: a fresh reading (the kind's defaults,
// then fill) is compared with the current snapshot and, when it differs,
// written in place; an element that existed notifies its subscribers.
template <class ElementImpl, class Fill>
void updateMaintenanceSnapshot(ElementImpl* element, Fill&& fill, bool existed) {
    auto* reference = element->getSnapshot();
    typename ElementImpl::SnapshotImpl fresh(element);
    fill(fresh);
    if (element->updateSnapshot(fresh) && existed) {
        element->notifySubscribers();
    }
    element->deleteSnapshot(reference);
}

// The write of one element, found before under its key or null: a null one
// is made, keyed and filled, then handed to append (which takes it, lists
// it and announces it). fill either fills the fresh reading (SnapshotImpl&)
// or, called with the element and whether it existed, writes the snapshot
// itself (through updateMaintenanceSnapshot).
template <class ElementImpl, class Fill, class Append>
typename ElementImpl::IElement* writeMaintenanceElement(
    ElementImpl* element, const typename ElementImpl::KeyType& key, Fill&& fill, Append&& append,
    void (*dump)(typename ElementImpl::IElement*, const std::string&), const std::string& printerName) {
    std::unique_ptr<ElementImpl> made;
    if (element == nullptr) {
        made = std::make_unique<ElementImpl>();
        made->setKey(key);
        element = made.get();
    }

    if constexpr (std::is_invocable_v<Fill&, ElementImpl*, bool>) {
        fill(element, !made);
    } else {
        updateMaintenanceSnapshot(element, fill, !made);
    }

    if (made) {
        append(made.release());
    }
    dump(element, printerName);
    return element;
}

// The write on a plain list, searched from the front.
template <class ElementImpl, class Fill>
typename ElementImpl::IElement* updateMaintenanceElement(
    std::vector<typename ElementImpl::IElement*>& list, const typename ElementImpl::KeyType& key, Fill&& fill,
    typename MaintenanceSetter<typename ElementImpl::IElement, typename ElementImpl::KeyType>::ISubscriber*
        added,
    void (*dump)(typename ElementImpl::IElement*, const std::string&), const std::string& printerName) {
    return writeMaintenanceElement<ElementImpl>(
        findMaintenanceElement<ElementImpl>(list, key), key, std::forward<Fill>(fill),
        [&](ElementImpl* element) {
            list.push_back(element);
            if (added != nullptr) {
                added->onElementAdded(element);
            }
        },
        dump, printerName);
}

}  // namespace Tolvane

#endif
