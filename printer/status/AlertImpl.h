// One printer alert, made by the back-end when a client loads the alerts and
// destroyed by it when the last client releases them. The back-end writes
// its snapshot and then calls notifySubscribers.
//
// Threads: the identity fields are fixed at construction and read freely;
// the snapshot holder's recursive mutex guards the reference counts and the
// snapshot's values.
#ifndef ZVTL_PRINTER_ALERTIMPL_H
#define ZVTL_PRINTER_ALERTIMPL_H

#include <cstdint>
#include <string>

#include "printer/core/GenericSubscriptionSystem.h"
#include "printer/core/SnapshotManager.h"
#include "printer/status/AlertSnapshotImpl.h"
#include "printer/status/IAlert.h"

namespace Tolvane {

class AlertImpl : public SnapshotManager<IAlertSnapshot, AlertSnapshotImpl, IAlert> {
public:
    AlertImpl(const std::string& fullName, const std::string& cardinalName, int64_t id,
              const std::string& printerName);
    AlertImpl(const AlertImpl&) = delete;
    AlertImpl& operator=(const AlertImpl&) = delete;
    ~AlertImpl() override;

    std::string getName() const override { return name_; }
    std::string getArea() const override { return area_; }
    std::string getFullName() const override { return fullName_; }
    std::string getCardinalName() const override { return cardinalName_; }
    int64_t getId() const override { return id_; }
    bool subscribe(IStatusSubscriber* subscriber) override;
    IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) override;

    // One reference per subscriber, then every subscriber with the snapshot.
    void notifySubscribers();

private:
    class AlertSubscriberImpl : public GenericSubscriptionSystem<IStatusSubscriber, IAlertSnapshot> {
        void notifyOne(IStatusSubscriber* subscriber, IAlertSnapshot* snapshot) override {
            subscriber->onStatusChange(snapshot);
        }
    };

    AlertSubscriberImpl subscribers_;
    const std::string name_;
    const std::string area_;
    const std::string fullName_;
    const std::string cardinalName_;
    const int64_t id_;
    const std::string printerName_;
};

}  // namespace Tolvane

#endif
