// The client's list of one notification's records: one client wrapper per
// model record, in the model's order, owned by the list and freed with it.
//
//   WrappedList<JobChangeVrel, ClientChange, CoreChange> records(changes);
//   subscriber->onJobChange(delivery, uuid, records.view());
//
// Threads: lives on the notifying worker's stack for one notification.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_WRAPPEDLIST_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_WRAPPEDLIST_H

#include <list>
#include <memory>
#include <vector>

namespace Tolvane {

template <class Wrapper, class ClientRecord, class CoreRecord>
class WrappedList {
public:
    explicit WrappedList(const std::list<CoreRecord*>& records) {
        for (const CoreRecord* record : records) {
            owned_.emplace_back(new Wrapper(record));
            view_.push_back(owned_.back().get());
        }
    }
    WrappedList(const WrappedList&) = delete;
    WrappedList& operator=(const WrappedList&) = delete;

    const std::list<ClientRecord*>& view() const { return view_; }

private:
    std::vector<std::unique_ptr<Wrapper>> owned_;
    std::list<ClientRecord*> view_;
};

}  // namespace Tolvane

#endif
