// The current snapshot of one model element with its reference counts.
//
// The element makes its one snapshot when it is made and writes every later
// change into that same object. getSnapshot/deleteSnapshot hand out and take
// back references; notify gives each subscriber called one reference of its
// own. The holder's recursive mutex guards every reference count of the
// element's snapshots; elements also hold it while they copy fields in or out
// of the snapshot (never across logging or notification).
//
// clang-format off
//   class MyElement : public IMyElement {
//       SnapshotHolder<MySnapshotImpl> holder_{
//           SnapshotHolderTexts{"Error: ... Number of references: ", ""}, this};
//   public:
//       MySnapshot* getSnapshot() override { return holder_.acquire(); }
//       bool deleteSnapshot(MySnapshot* s) override { return holder_.release(s); }
//   };
// clang-format on
#ifndef ZVTL_PRINTER_SNAPSHOTHOLDER_H
#define ZVTL_PRINTER_SNAPSHOTHOLDER_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "printer/core/CoreLog.h"
#include "printer/core/SnapshotRefCount.h"

namespace Tolvane {

// The element's own assertion texts.
struct SnapshotHolderTexts {
    // Reported (with the remaining count appended) when the element is
    // destroyed while others still hold references to its current snapshot.
    std::string referencesLeft;
    // Logged when a caller gives back more references than it took and the
    // current snapshot's count would reach zero; empty for none.
    std::string overRelease;
};

template <class SnapImpl>
class SnapshotHolder {
public:
    template <class... Args>
    explicit SnapshotHolder(SnapshotHolderTexts texts, Args&&... snapshotArgs)
        : texts_(std::move(texts)), current_(new SnapImpl(std::forward<Args>(snapshotArgs)...)) {}

    SnapshotHolder(const SnapshotHolder&) = delete;
    SnapshotHolder& operator=(const SnapshotHolder&) = delete;

    ~SnapshotHolder() {
        uint32_t left;
        {
            std::lock_guard<std::recursive_mutex> guard(mutex_);
            left = current_->removeReference();
        }
        if (left > 0) {
            reportAssertion(__FILE__, __LINE__, texts_.referencesLeft + std::to_string(left));
        }
        delete current_;
    }

    std::recursive_mutex& mutex() const { return mutex_; }
    std::unique_lock<std::recursive_mutex> lock() const {
        return std::unique_lock<std::recursive_mutex>(mutex_);
    }

    // The current snapshot, without a reference.
    SnapImpl* current() const { return current_; }

    // One more reference on the current snapshot.
    SnapImpl* acquire() { return addReferences(1); }

    // n more references at once.
    SnapImpl* addReferences(uint32_t n) {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        current_->addReferences(n);
        return current_;
    }

    // One reference less; a snapshot other than the current one is destroyed
    // at zero. The current snapshot lives until the element goes, whatever an
    // unbalanced caller gives back. Returns whether a snapshot was destroyed.
    template <class ISnap>
    bool release(ISnap* snapshot) {
        if (snapshot == nullptr) {
            return false;
        }
        SnapImpl* impl = dynamic_cast<SnapImpl*>(snapshot);
        if (impl == nullptr) {
            return false;
        }
        bool overReleased = false;
        {
            std::lock_guard<std::recursive_mutex> guard(mutex_);
            if (impl == current_) {
                // The last reference of the current snapshot is the element's
                // own: keep it for the element's destructor.
                if (impl->referenceCount() <= 1) {
                    overReleased = true;
                } else {
                    impl->removeReference();
                }
            } else if (impl->removeReference() == 0) {
                delete impl;
                return true;
            }
        }
        if (overReleased && !texts_.overRelease.empty()) {
            TLAssert(__LINE__, __FILE__, texts_.overRelease.c_str());
        }
        return false;
    }

    // Calls the subscribers of the list with the current snapshot: copies the
    // list once, adds one reference per copied entry, calls exactly the copy.
    // Nothing happens, and no reference is taken, without subscribers.
    template <class Subscribers>
    void notify(Subscribers& subscribers) {
        typename Subscribers::EntryList copy;
        subscribers.copySubscriptions(copy);
        if (copy.empty()) {
            return;
        }
        SnapImpl* snapshot = addReferences(static_cast<uint32_t>(copy.size()));
        subscribers.notifyEntries(copy, snapshot);
    }

private:
    SnapshotHolderTexts texts_;
    mutable std::recursive_mutex mutex_;
    SnapImpl* current_;  // owned through its first reference
};

}  // namespace Tolvane

#endif
