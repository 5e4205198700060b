/*
 * Serves a client drawer from its core drawer, handing snapshots and subscriptions to element_ and
 * reading plain attributes directly. The input devices are the one part with state of its own:
 * they are built on demand under devicesMutex_, kept in devices_, and lent to callers as raw
 * pointers.
 */
#include "vrelkit/PrinterVrel/media/DrawerVrelImpl.h"

#include "vrelkit/PrinterVrel/core/TLHconverter.h"

namespace Tolvane {

uint32_t DrawerVrelImpl::DrawerSnapshotImpl::getStatus() {
    return TLHconverter::fromTLToVrel(coreSnapshot()->getStatus());
}

void DrawerVrelImpl::Spec::reportChange() {
    showMediaInputItem("DrawerVrel: on status changed!!!", "n/a", 0);
}

DrawerVrelImpl::DrawerVrelImpl(IMediaSystemStatus::IDrawer* core) : core_(core), element_(this, core) {}

bool DrawerVrelImpl::subscribe(IMediaSystemStatusVrel::IStatusSubscriber* subscriber) {
    return element_.subscribe(subscriber);
}

// Reduces the element's pointer answer to whether anything was returned for this subscriber.
bool DrawerVrelImpl::unsubscribe(IMediaSystemStatusVrel::IStatusSubscriber* subscriber) {
    return element_.unsubscribe(subscriber) != nullptr;
}

// A plain numeric cast, whereas the input and cutting devices pass their numeric ids through
// TLHconverter.
int32_t DrawerVrelImpl::getId() {
    return static_cast<int32_t>(core_->getId());
}

int32_t DrawerVrelImpl::getPosition() {
    return static_cast<int32_t>(core_->getPosition());
}

std::string DrawerVrelImpl::getName() {
    return core_->getName();
}

IMediaSystemStatusVrel::IDrawerSnapshot* DrawerVrelImpl::getSnapshot() {
    return element_.getSnapshot();
}

bool DrawerVrelImpl::deleteSnapshot(IMediaSystemStatusVrel::IDrawerSnapshot* snapshot) {
    return element_.deleteSnapshot(snapshot);
}

void DrawerVrelImpl::getInputDevices(std::vector<IMediaSystemStatusVrel::IInputDevice*>& devices) {
    // These carry the counts out of the locked block, so the message is written after the mutex is
    // released. With two core devices the first call reports 2 and 2; later calls leave tried
    // false and report nothing.
    bool tried = false;
    size_t found = 0;
    size_t built = 0;
    {
        // The mutex is not recursive and stays held during the core call below, so that call must
        // not lead back into this method on the same thread.
        std::lock_guard<std::mutex> guard(devicesMutex_);
        if (devices_.empty()) {
            // An empty core list leaves the list empty: the next call tries again.
            const std::vector<IMediaSystemStatus::IInputDevice*> core = core_->getInputDevices();
            for (IMediaSystemStatus::IInputDevice* device : core) {
                // Passing this makes the new device answer getDrawer with this drawer.
                devices_.push_back(std::make_unique<InputDeviceVrelImpl>(device, this));
            }
            tried = true;
            found = core.size();
            built = devices_.size();
        }
        // Copied while still locked, so no caller sees a list half built by another. The pointers
        // stay owned by the drawer and last only as long as it does.
        devices.clear();
        for (const auto& device : devices_) {
            devices.push_back(device.get());
        }
    }
    if (tried) {
        showMediaInputItem("DrawerVrelImpl::getInputDevices, total input devices found " +
                               std::to_string(found) + ", vrelkit returned " + std::to_string(built),
                           "drawerURL", 0);
    }
}

}  // namespace Tolvane
