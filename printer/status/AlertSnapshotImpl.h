// The one snapshot of an alert, made with it and written in place by the
// back-end.
//
// Threads: read on client threads, written on the updater thread; the
// alert's recursive snapshot mutex (attached by the alert before the
// snapshot is shared) guards the three values.
#ifndef ZVTL_PRINTER_ALERTSNAPSHOTIMPL_H
#define ZVTL_PRINTER_ALERTSNAPSHOTIMPL_H

#include <cstdint>
#include <mutex>

#include "printer/core/SnapshotRefCount.h"
#include "printer/status/IAlert.h"
#include "printer/status/IAlertSnapshot.h"

namespace Tolvane {

class AlertSnapshotImpl : public IAlertSnapshot, public SnapshotRefCount {
public:
    explicit AlertSnapshotImpl(IAlert* alert) : alert_(alert) {}
    AlertSnapshotImpl(const AlertSnapshotImpl&) = delete;
    AlertSnapshotImpl& operator=(const AlertSnapshotImpl&) = delete;

    bool isActive() const override;
    int64_t getTimestamp() const override;
    IAlert* getAlert() const override { return alert_; }
    Severity getSeverity() const override;

    // The back-end's writes.
    void setActive(bool active);
    void setTimestamp(int64_t timestamp);
    void setSeverity(Severity severity);

    // The alert's data lock; set once, before the snapshot is shared.
    void attachDataLock(std::recursive_mutex& mutex) { dataMutex_ = &mutex; }

private:
    std::unique_lock<std::recursive_mutex> lockData() const;

    IAlert* alert_;
    std::recursive_mutex* dataMutex_ = nullptr;
    bool active_ = false;
    int64_t timestamp_ = 0;
    Severity severity_ = SeverityNotWritten;
};

}  // namespace Tolvane

#endif
