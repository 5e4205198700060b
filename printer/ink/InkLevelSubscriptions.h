// The status and ink-level subscriber lists of one ink element (a slot or a
// slot group), with the supply level at the element's last level
// notification. Both elements notify the same way; only how the supply level
// is read from their snapshot differs, so the element passes that in.
//
// Threads: clients subscribe and unsubscribe on their own threads, the
// updater thread calls notifySubscribers. The lists carry their own lock; the
// element's holder mutex guards the last notified level and the baseline
// flag. No lock is held while a subscriber is called.
#ifndef ZVTL_PRINTER_INKLEVELSUBSCRIPTIONS_H
#define ZVTL_PRINTER_INKLEVELSUBSCRIPTIONS_H

#include "printer/core/Distance.h"
#include "printer/core/GenericSubscriptionSystem.h"
#include "printer/core/SnapshotHolder.h"
#include "printer/core/Volume.h"
#include "printer/ink/InkLevelChange.h"

namespace Tolvane {

// Element: the element interface (its nested subscriber interfaces);
// Snap: the snapshot interface subscribers receive; SnapImpl: the element's
// snapshot class held in the element's SnapshotHolder.
template <class Element, class Snap, class SnapImpl>
class InkLevelSubscriptions {
public:
    using IStatusSubscriber = typename Element::IStatusSubscriber;
    using ILevelSubscriber = typename Element::ILevelSubscriber;
    // The supply level of a snapshot, read through a reference of its own.
    using LevelReader = Volume (*)(SnapImpl* snapshot);

    // Neither argument is used before the first call, so the holder may be
    // constructed after this object.
    InkLevelSubscriptions(SnapshotHolder<SnapImpl>& holder, LevelReader readLevel)
        : holder_(holder), readLevel_(readLevel), statusSubscribers_(*this), levelSubscribers_(*this) {}
    InkLevelSubscriptions(const InkLevelSubscriptions&) = delete;
    InkLevelSubscriptions& operator=(const InkLevelSubscriptions&) = delete;

    bool subscribeLevel(ILevelSubscriber* subscriber, const Volume& unit) {
        return levelSubscribers_.subscribe(subscriber, unit);
    }
    bool subscribe(IStatusSubscriber* subscriber, const Distance& unit) {
        return statusSubscribers_.subscribe(subscriber, unit);
    }
    ILevelSubscriber* unsubscribeLevel(ILevelSubscriber* subscriber) {
        return levelSubscribers_.unsubscribe(subscriber);
    }
    IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) {
        return statusSubscribers_.unsubscribe(subscriber);
    }

    // Tells the status list of a change, and the level list when at least
    // one unit of ink has been used since the last level notification. The
    // first attempt after a level subscriber exists only records the level.
    void notifySubscribers() {
        if (statusSubscribers_.subscriberCount() > 0) {
            statusSubscribers_.notifyAll(holder_.addReferences(0));
        }
        if (levelSubscribers_.subscriberCount() == 0) {
            return;
        }
        SnapImpl* snapshot = holder_.addReferences(0);
        Volume level = currentLevel();
        Volume last;
        {
            auto guard = holder_.lock();
            if (!levelBaselineSet_) {
                // Until now nobody asked for levels: the current level is
                // where counting the used ink starts.
                lastNotifiedLevel_ = level;
                levelBaselineSet_ = true;
                return;
            }
            last = lastNotifiedLevel_;
        }
        levelSubscribers_.notifyAll(snapshot, inkUsedSince(last, level));
    }

    // The supply level at the last level notification; setting it also
    // counts as the level baseline.
    Volume getLastNotifiedLevel() const {
        auto guard = holder_.lock();
        return lastNotifiedLevel_;
    }
    void setLastNotifiedLevel(const Volume& level) {
        auto guard = holder_.lock();
        lastNotifiedLevel_ = level;
        levelBaselineSet_ = true;
    }

private:
    // Each subscriber is handed a reference of its own, which it gives back
    // with the element's deleteSnapshot.
    class StatusList : public GenericSubscriptionSystem<IStatusSubscriber, Snap> {
    public:
        explicit StatusList(InkLevelSubscriptions& owner) : owner_(owner) {}

    protected:
        void notifyOne(IStatusSubscriber* subscriber, Snap* snapshot) override {
            owner_.holder_.addReferences(1);
            subscriber->onStatusChange(snapshot);
        }

    private:
        InkLevelSubscriptions& owner_;
    };

    class LevelList : public GenericSubscriptionSystemVolume<ILevelSubscriber, Snap> {
    public:
        explicit LevelList(InkLevelSubscriptions& owner) : owner_(owner) {}

    protected:
        void notifyOne(ILevelSubscriber* subscriber, Snap* snapshot) override {
            owner_.holder_.addReferences(1);
            subscriber->onLevelChange(snapshot);
            Volume level = owner_.currentLevel();
            auto guard = owner_.holder_.lock();
            owner_.lastNotifiedLevel_ = level;
        }

    private:
        InkLevelSubscriptions& owner_;
    };

    Volume currentLevel() { return readLevel_(holder_.addReferences(0)); }

    SnapshotHolder<SnapImpl>& holder_;
    LevelReader readLevel_;
    StatusList statusSubscribers_;
    LevelList levelSubscribers_;
    Volume lastNotifiedLevel_;       // guarded by holder_'s mutex
    bool levelBaselineSet_ = false;  // guarded by holder_'s mutex
};

}  // namespace Tolvane

#endif
