// The printer's list of one maintenance kind, as the printer hands it to a
// back-end: the back-end appends the elements it makes (the printer owns them
// from then on), clients copy the list out.
//
//   updateMaintenanceElement<CartridgeImpl>(*cartridges, id, fill, subscriber, dumpCartridge, printerName);
//
// Threads: the updater thread appends, client threads copy. The printer's
// mutex (given at construction) guards the vector; it is held only while
// the vector is read or extended, never while an element is written,
// announced or logged.
#ifndef ZVTL_PRINTER_MAINTENANCELIST_H
#define ZVTL_PRINTER_MAINTENANCELIST_H

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "printer/maintenance/MaintenanceSetter.h"
#include "printer/maintenance/MaintenanceUpdate.h"

namespace Tolvane {

template <class IElement>
class MaintenanceList {
public:
    explicit MaintenanceList(std::mutex& mutex) : mutex_(mutex) {}
    MaintenanceList(const MaintenanceList&) = delete;
    MaintenanceList& operator=(const MaintenanceList&) = delete;
    ~MaintenanceList() { destroyElements(); }

    // Takes ownership of element.
    void append(IElement* element) {
        std::lock_guard<std::mutex> guard(mutex_);
        elements_.push_back(element);
    }

    std::vector<IElement*> copy() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return elements_;
    }

    // Destroys the elements in order of addition and empties the list.
    void destroyElements() {
        std::vector<IElement*> doomed;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            doomed.swap(elements_);
        }
        for (IElement* element : doomed) {
            delete element;
        }
    }

private:
    std::mutex& mutex_;
    std::vector<IElement*> elements_;
};

// The maintenance write of MaintenanceUpdate.h on the printer's own list: the
// search runs on a copy, and a new element joins the list under its mutex
// right before it is announced, so the order of append, announcement and
// block stays the same.
template <class ElementImpl, class Fill>
typename ElementImpl::IElement* updateMaintenanceElement(
    MaintenanceList<typename ElementImpl::IElement>& list, const typename ElementImpl::KeyType& key,
    Fill&& fill,
    typename MaintenanceSetter<typename ElementImpl::IElement, typename ElementImpl::KeyType>::ISubscriber*
        added,
    void (*dump)(typename ElementImpl::IElement*, const std::string&), const std::string& printerName) {
    using IElement = typename ElementImpl::IElement;
    using ISubscriber = typename MaintenanceSetter<IElement, typename ElementImpl::KeyType>::ISubscriber;

    class AppendThenAnnounce final : public ISubscriber {
    public:
        AppendThenAnnounce(MaintenanceList<IElement>& target, ISubscriber* next)
            : target_(target), next_(next) {}
        void onElementAdded(IElement* element) override {
            target_.append(element);
            if (next_ != nullptr) {
                next_->onElementAdded(element);
            }
        }

    private:
        MaintenanceList<IElement>& target_;
        ISubscriber* next_;
    };

    std::vector<IElement*> search = list.copy();
    AppendThenAnnounce announce(list, added);
    return updateMaintenanceElement<ElementImpl>(search, key, std::forward<Fill>(fill), &announce, dump,
                                                 printerName);
}

}  // namespace Tolvane

#endif
