// One drawer of a printer's media system: the input devices it holds, its one
// current snapshot with the drawer status, and its subscribers.
//
// Threads: the back-end creates and writes the drawer on the printer's updater
// thread and appends the devices it creates for it; clients read, take
// snapshots and subscribe on their own threads; subscribers are called on the
// writing thread. The element mutex (the snapshot holder's) guards the
// snapshot's reference count and status and the list of input devices; it is
// never held while logging or calling subscribers.
#ifndef ZVTL_PRINTER_DRAWERIMPL_H
#define ZVTL_PRINTER_DRAWERIMPL_H

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "printer/core/GenericSubscriptionSystem.h"
#include "printer/core/OptionalBitset.h"
#include "printer/core/SnapshotHolder.h"
#include "printer/core/SnapshotRefCount.h"
#include "printer/media/DrawerStatusSet.h"
#include "printer/media/IMediaSystemStatus.h"

namespace Tolvane {

class DrawerImpl : public IMediaSystemStatus::IDrawer, public SnapshotRefCount {
public:
    class DrawerSnapshotImpl : public IMediaSystemStatus::IDrawerSnapshot, public SnapshotRefCount {
    public:
        explicit DrawerSnapshotImpl(DrawerImpl* parent);

        DrawerStatusSet getStatus() override;
        IMediaSystemStatus::IDrawer* getDrawer() override;

        void setStatus(const OptionalBitset<7>& status);

    private:
        std::unique_lock<std::recursive_mutex> lockData() const;

        DrawerImpl* drawer_;
        DrawerStatusSet status_{0};
    };

    DrawerImpl(uint32_t id, uint32_t position, const std::string& name);
    DrawerImpl(const DrawerImpl&) = delete;
    DrawerImpl& operator=(const DrawerImpl&) = delete;

    bool subscribe(IMediaSystemStatus::IStatusSubscriber* subscriber, const Distance& unit) override;
    IMediaSystemStatus::IStatusSubscriber* unsubscribe(
        IMediaSystemStatus::IStatusSubscriber* subscriber) override;
    uint32_t getId() override;
    uint32_t getPosition() override;
    std::string getName() override;
    IMediaSystemStatus::IDrawerSnapshot* getSnapshot() override;
    bool deleteSnapshot(IMediaSystemStatus::IDrawerSnapshot* snapshot) override;
    std::vector<IMediaSystemStatus::IInputDevice*> getInputDevices() override;

    // Calls every subscriber with the current snapshot, one reference each.
    virtual void notifySubscribers();

    // Appends a device created for this drawer (not owned).
    void addInputDevice(IMediaSystemStatus::IInputDevice* device);
    // n more references on the current snapshot at once.
    DrawerSnapshotImpl* addSnapshotReferences(uint32_t n);

private:
    class CMediaSystemStatusSubscriberImpl
        : public GenericSubscriptionSystem<IMediaSystemStatus::IStatusSubscriber,
                                           IMediaSystemStatus::IDrawerSnapshot> {
        void notifyOne(IMediaSystemStatus::IStatusSubscriber* subscriber,
                       IMediaSystemStatus::IDrawerSnapshot* snapshot) override {
            subscriber->onDrawerStatusChange(snapshot);
        }
    };

    CMediaSystemStatusSubscriberImpl subscribers_;
    const uint32_t id_;
    const uint32_t position_;
    const std::string name_;
    std::vector<IMediaSystemStatus::IInputDevice*> inputDevices_;
    SnapshotHolder<DrawerSnapshotImpl> holder_;
};

}  // namespace Tolvane

#endif
