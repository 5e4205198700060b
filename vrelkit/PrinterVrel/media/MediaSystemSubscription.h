// The core subscriber of a client media element. The core media elements
// share one subscriber interface with four callbacks; an element calls only
// the callback of its own kind, which this object relays to the client
// element. The three others are not expected: each writes a warning line
// ("<class>::<callback>, this method should NOT be called", "(InDev )",
// printer "n/a"), calls nobody and gives the snapshot's reference back to
// the element that sent it.
//
//   class DrawerSubscription final : public MediaSystemSubscription<IMediaSystemStatus::IDrawerSnapshot> {
//   public:
//       explicit DrawerSubscription(IVrelRelay<IMediaSystemStatus::IDrawerSnapshot>* relay)
//           : MediaSystemSubscription(relay, "DrawerSubscription") {}
//   };
//
// Threads: called on the thread that notifies the core element.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MEDIA_MEDIASYSTEMSUBSCRIPTION_H
#define ZVTL_VRELKIT_PRINTERVREL_MEDIA_MEDIASYSTEMSUBSCRIPTION_H

#include <string>
#include <type_traits>

#include "printer/media/IMediaSystemStatus.h"
#include "vrelkit/PrinterVrel/core/IVrelRelay.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"

namespace Tolvane {

template <class Relayed>
class MediaSystemSubscription : public IMediaSystemStatus::IStatusSubscriber {
public:
    MediaSystemSubscription(IVrelRelay<Relayed>* relay, const char* className)
        : relay_(relay), className_(className) {}

    void onDrawerStatusChange(IMediaSystemStatus::IDrawerSnapshot* snapshot) override {
        handle(snapshot, "onDrawerStatusChange");
    }
    void onInputStatusChange(IMediaSystemStatus::IInputDeviceSnapshot* snapshot) override {
        handle(snapshot, "onInputStatusChange");
    }
    void onOutputStatusChange(IMediaSystemStatus::IOutputDeviceSnapshot* snapshot) override {
        handle(snapshot, "onOutputStatusChange");
    }
    void onCuttingDeviceStatusChange(IMediaSystemStatus::ICuttingDeviceSnapshot* snapshot) override {
        handle(snapshot, "onCuttingDeviceStatusChange");
    }

private:
    template <class Snapshot>
    void handle(Snapshot* snapshot, const char* callback) {
        if constexpr (std::is_same<Snapshot, Relayed>::value) {
            relay_->relay(snapshot);
        } else {
            showMediaInputItem(
                std::string(className_) + "::" + callback + ", this method should NOT be called", "n/a", 2);
            if (snapshot != nullptr) {
                giveBack(snapshot);
            }
        }
    }

    static void giveBack(IMediaSystemStatus::IDrawerSnapshot* s) { s->getDrawer()->deleteSnapshot(s); }
    static void giveBack(IMediaSystemStatus::IInputDeviceSnapshot* s) {
        s->getInputDevice()->deleteSnapshot(s);
    }
    static void giveBack(IMediaSystemStatus::IOutputDeviceSnapshot* s) {
        s->getOutputDevice()->deleteSnapshot(s);
    }
    static void giveBack(IMediaSystemStatus::ICuttingDeviceSnapshot* s) {
        s->getCuttingDevice()->deleteSnapshot(s);
    }

    IVrelRelay<Relayed>* const relay_;
    const char* const className_;
};

}  // namespace Tolvane

#endif
