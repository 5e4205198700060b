// One printer alert for the client: its names, its id, its state snapshot
// and its subscribers.
//
//   handle.alertsObserver->initAlerts();
//   for (IAlertVrel* alert : handle.alertsObserver->alerts("")) {
//       IAlertSnapshotVrel* s = alert->getSnapshot();
//       bool active = s->isActive();
//       alert->deleteSnapshot(s);
//   }
//   handle.alertsObserver->clear();
//
// Snapshots: getSnapshot may return the same object to several callers;
// each call is one hold, given back by one deleteSnapshot. A held snapshot
// stays valid until its last hold is given back, even after a change has
// made a newer one. The snapshot passed to onStatusChange is valid until the
// callback returns; never give it back.
//
// Lifetime: alerts of the observer's list live until the observer's last
// clear; an alert from IAlertsManagerObserverVrel::alert belongs to the
// caller, who deletes it before that clear. A list opened before the
// printer's first poll has found its alerts is empty; the next initAlerts
// after that poll fills it (IAlertsManagerObserverVrel.h). Deleting an alert from inside
// one of its own callbacks is not supported.
//
// Threads: any client thread may call. onStatusChange runs on the printer's
// updater thread, inside the poll's alert pass, which holds that printer's
// alert write lock (no other lock of the library) until it has notified
// every alert it changed. initAlerts and clear of the printer's alert list
// (IAlertsManagerObserverVrel.h) and deleting an alert got from its alert()
// wait for that lock, or for a call that waits for it. So a callback may
// read alerts and snapshots, list and look up the alerts (alerts,
// alertsByStatus, alert), subscribe and unsubscribe; it must not call
// initAlerts or clear, nor delete an alert, nor wait for a thread that does
// one of these: each waits for the pass, which waits for the callback.
//
// Freeing a subscriber: once unsubscribe has returned on a thread that is
// not inside a callback of the library, no callback reaches that subscriber
// again (unsubscribe waits for a call to it under way on another thread), and
// the client may free it. Inside a callback unsubscribe does not wait, so a
// call under way on another thread may still reach the subscriber; an
// unsubscribe of it made later off every callback waits for that call too.
#ifndef ZVTLHOST_IALERTVREL_H
#define ZVTLHOST_IALERTVREL_H

#include <cstdint>
#include <list>
#include <string>

#include "zvtlhost/IAlertSnapshotVrel.h"

class IAlertVrel {
public:
    class IStatusSubscriber {
    public:
        virtual ~IStatusSubscriber() = default;
        virtual void onStatusChange(IAlertSnapshotVrel* snapshot) = 0;
    };

    virtual ~IAlertVrel() = default;
    // The full name after its last "/".
    virtual std::string getName() = 0;
    // The full name up to and including its last "/".
    virtual std::string getArea() = 0;
    virtual std::string getFullName() = 0;
    // The full name's template: each parameter stands as "%s".
    virtual std::string getCardinalName() = 0;
    virtual int64_t getId() = 0;
    // One entry per call; false for a null subscriber.
    virtual bool subscribe(IStatusSubscriber* subscriber) = 0;
    // Removes the subscriber's oldest entry; returns it, or null.
    virtual IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) = 0;
    virtual IAlertSnapshotVrel* getSnapshot() = 0;
    // Gives back one hold; false for null or a snapshot without holds.
    virtual bool deleteSnapshot(IAlertSnapshotVrel* snapshot) = 0;
};

// Alerts in the observer's order; the pointers are not owned by the list.
using AlertVrelList = std::list<IAlertVrel*>;

#endif
