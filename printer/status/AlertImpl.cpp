/*
 * Splits an alert's full name at its last slash, ties the alert's snapshot to its mutex and passes
 * subscription calls on to the subscriber list.
 */
#include "printer/status/AlertImpl.h"

namespace Tolvane {

namespace {

std::string nameOf(const std::string& fullName) {
    size_t slash = fullName.rfind('/');
    return slash == std::string::npos ? fullName : fullName.substr(slash + 1);
}

// The slash stays with the area: "a/b/c" gives area "a/b/" and name "c". Without a slash the area
// is empty.
std::string areaOf(const std::string& fullName) {
    size_t slash = fullName.rfind('/');
    return slash == std::string::npos ? std::string() : fullName.substr(0, slash + 1);
}

}  // namespace

AlertImpl::AlertImpl(const std::string& fullName, const std::string& cardinalName, int64_t id,
                     const std::string& printerName)
    : name_(nameOf(fullName)),
      area_(areaOf(fullName)),
      fullName_(fullName),
      cardinalName_(cardinalName),
      id_(id),
      printerName_(printerName) {
    // Until this runs the snapshot's accessors take no lock, so it belongs here, before the alert
    // can be shared.
    holder().current()->attachDataLock(holder().mutex());
}

AlertImpl::~AlertImpl() = default;

bool AlertImpl::subscribe(IStatusSubscriber* subscriber) {
    return subscribers_.subscribe(subscriber);
}

IAlert::IStatusSubscriber* AlertImpl::unsubscribe(IStatusSubscriber* subscriber) {
    return subscribers_.unsubscribe(subscriber);
}

void AlertImpl::notifySubscribers() {
    holder().notify(subscribers_);
}

}  // namespace Tolvane
