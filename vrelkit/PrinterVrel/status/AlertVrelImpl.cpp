/*
 * Ties one core alert to a VrelElement, to which subscribing, unsubscribing and snapshot handling
 * are forwarded, and controls when that element is torn down.
 */
#include "vrelkit/PrinterVrel/status/AlertVrelImpl.h"

#include <mutex>

#include "printer/core/CoreLog.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"

namespace Tolvane {

namespace {
const char kUnit[] = "vrelkit/PrinterVrel/AlertsVrelImpl";
}

AlertVrelImpl::AlertVrelImpl(IAlert* core, const std::string& text, IAlertsSetter* writes)
    : core_(core), writes_(writes), text_(text) {
    if (core_->getFullName().rfind('/') == std::string::npos) {
        reportAssertionPlain(kUnit, __LINE__, "wrong base Alert data for building a vrelkit Alert");
    }
    element_.reset(new VrelElement<Traits, RenewedSnapshotCache>(this, core_));
}

AlertVrelImpl::~AlertVrelImpl() {
    // Declared outside the if so that the lock lasts to the end of the body.
    std::unique_lock<std::mutex> writes;
    if (writes_ != nullptr) {
        writes = writes_->lockAlertWrites();
    }
    // Reset by hand while the lock is held: left to member destruction, the element would go only
    // after the body had ended and released the lock.
    element_.reset();
}

bool AlertVrelImpl::subscribe(IStatusSubscriber* subscriber) {
    return element_->subscribe(subscriber);
}

IAlertVrel::IStatusSubscriber* AlertVrelImpl::unsubscribe(IStatusSubscriber* subscriber) {
    return element_->unsubscribe(subscriber);
}

IAlertSnapshotVrel* AlertVrelImpl::getSnapshot() {
    return element_->getSnapshot();
}

bool AlertVrelImpl::deleteSnapshot(IAlertSnapshotVrel* snapshot) {
    return element_->deleteSnapshot(snapshot);
}

void AlertVrelImpl::Traits::reportChange() {
    showAlertItem("AlertVrel: on status changed!!!", "", kLogInfo);
}

}  // namespace Tolvane
