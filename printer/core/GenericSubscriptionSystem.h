// Subscriber lists of the model elements.
//
// An element derives a small class from one of these instances whose
// notifyOne calls the subscriber's callback with the payload:
//
//   class Subscribers : public Tolvane::GenericSubscriptionSystem<ISub, ISnap> {
//       void notifyOne(ISub* s, ISnap* snap) override { s->onStatusChange(snap); }
//   };
//
// Threads: subscribe and unsubscribe run on client threads, notifications on
// the thread that wrote the change. The list mutex guards the entries and the
// combined unit and is never held while a subscriber is called, so a callback
// may subscribe, unsubscribe or notify again.
#ifndef ZVTL_PRINTER_GENERICSUBSCRIPTIONSYSTEM_H
#define ZVTL_PRINTER_GENERICSUBSCRIPTIONSYSTEM_H

#include <cstddef>
#include <list>
#include <mutex>

#include "printer/core/Distance.h"
#include "printer/core/Volume.h"

namespace Tolvane {

// Units the lists compare: the empty-list value and the ordering used for the
// combined unit.
template <class Unit>
struct ChangeUnitTraits;

template <>
struct ChangeUnitTraits<Distance> {
    static Distance empty() { return Distance(0, 9600u); }
    static Distance defaultUnit() { return Distance(5000, 9600u); }
    static bool less(const Distance& a, const Distance& b) { return a < b; }
};

template <>
struct ChangeUnitTraits<Volume> {
    static Volume empty() { return Volume(0, 0); }
    static Volume defaultUnit() { return Volume(0, 0); }
    static bool less(const Volume& a, const Volume& b) {
        return a.millilitres < b.millilitres ||
               (a.millilitres == b.millilitres && a.picolitres < b.picolitres);
    }
};

template <class Sub, class Payload, class Unit>
class GenericSubscriptionSystemWithChangeUnit {
public:
    struct Entry {
        Unit unit;
        Sub* subscriber;
    };
    using EntryList = std::list<Entry>;

    GenericSubscriptionSystemWithChangeUnit() : combinedUnit_(ChangeUnitTraits<Unit>::empty()) {}
    GenericSubscriptionSystemWithChangeUnit(const GenericSubscriptionSystemWithChangeUnit&) = delete;
    GenericSubscriptionSystemWithChangeUnit& operator=(const GenericSubscriptionSystemWithChangeUnit&) =
        delete;
    virtual ~GenericSubscriptionSystemWithChangeUnit() = default;

    // Appends an entry; the same subscriber may be entered more than once.
    bool subscribe(Sub* subscriber, const Unit& unit) {
        if (subscriber == nullptr) {
            return false;
        }
        std::lock_guard<std::mutex> guard(mutex_);
        entries_.push_back(Entry{unit, subscriber});
        updateChangeUnit();
        return true;
    }

    bool subscribe(Sub* subscriber) { return subscribe(subscriber, ChangeUnitTraits<Unit>::defaultUnit()); }

    // Removes the oldest entry of the subscriber; null when it had none.
    Sub* unsubscribe(Sub* subscriber) {
        std::lock_guard<std::mutex> guard(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->subscriber == subscriber) {
                entries_.erase(it);
                updateChangeUnit();
                return subscriber;
            }
        }
        return nullptr;
    }

    // Calls every subscriber, in subscription order, outside the lock.
    bool notifyAll(Payload payload) {
        EntryList copy;
        copySubscriptions(copy);
        notifyEntries(copy, payload);
        return true;
    }

    // Calls exactly the given entries (a copy taken with copySubscriptions).
    void notifyEntries(const EntryList& copy, Payload payload) {
        for (const Entry& entry : copy) {
            notifyOne(entry.subscriber, payload);
        }
    }

    void copySubscriptions(EntryList& out) const {
        std::lock_guard<std::mutex> guard(mutex_);
        out = entries_;
    }

    size_t subscriberCount() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return entries_.size();
    }

    // The largest unit of all entries (the empty-list value when none).
    Unit combinedChangeUnit() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return combinedUnit_;
    }

protected:
    virtual void notifyOne(Sub* subscriber, Payload payload) = 0;

    // Recomputes the combined unit; the caller holds the list mutex. Between
    // equal units the later entry's representation wins.
    void updateChangeUnit() {
        Unit combined = ChangeUnitTraits<Unit>::empty();
        for (const Entry& entry : entries_) {
            if (!ChangeUnitTraits<Unit>::less(entry.unit, combined)) {
                combined = entry.unit;
            }
        }
        combinedUnit_ = combined;
    }

    mutable std::mutex mutex_;
    EntryList entries_;  // guarded by mutex_
    Unit combinedUnit_;  // guarded by mutex_
};

// The subscriber list of every element: payload a snapshot pointer, unit Distance.
template <class Sub, class Snap>
class GenericSubscriptionSystem : public GenericSubscriptionSystemWithChangeUnit<Sub, Snap*, Distance> {};

// The ink-level lists: a subscriber is called only when the level change
// reaches its unit.
template <class Sub, class Snap>
class GenericSubscriptionSystemVolume : public GenericSubscriptionSystemWithChangeUnit<Sub, Snap*, Volume> {
    using Base = GenericSubscriptionSystemWithChangeUnit<Sub, Snap*, Volume>;

public:
    using Base::notifyAll;

    // True when nobody was left out.
    bool notifyAll(Snap* payload, const Volume& change) {
        typename Base::EntryList copy;
        this->copySubscriptions(copy);
        bool everybody = true;
        for (const typename Base::Entry& entry : copy) {
            if (reaches(change, entry.unit)) {
                this->notifyOne(entry.subscriber, payload);
            } else {
                everybody = false;
            }
        }
        return everybody;
    }

    static bool reaches(const Volume& change, const Volume& unit) {
        return change.millilitres > unit.millilitres ||
               (change.millilitres == unit.millilitres && change.picolitres >= unit.picolitres);
    }
};

}  // namespace Tolvane

#endif
