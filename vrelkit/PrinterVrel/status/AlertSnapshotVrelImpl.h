// A client alert snapshot over the core alert's snapshot: each getter reads
// the core snapshot when called. Its client alert's snapshot cache owns it.
//
// Threads: any; the core snapshot guards its values.
#ifndef ZVTL_VRELKIT_PRINTERVREL_STATUS_ALERTSNAPSHOTVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_STATUS_ALERTSNAPSHOTVRELIMPL_H

#include "printer/status/IAlertSnapshot.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "zvtlhost/IAlertSnapshotVrel.h"
#include "zvtlhost/IAlertVrel.h"

namespace Tolvane {

class AlertSnapshotVrelImpl : public VrelSnapshot<IAlertSnapshotVrel, IAlertSnapshot> {
public:
    AlertSnapshotVrelImpl(IAlertVrel* owner, IAlertSnapshot* core) : VrelSnapshot(core), owner_(owner) {}

    bool isActive() override { return coreSnapshot()->isActive(); }
    int64_t getTimestamp() override { return coreSnapshot()->getTimestamp(); }
    IAlertVrel* getAlert() override { return owner_; }
    int32_t getSeverity() override;

private:
    IAlertVrel* const owner_;
};

}  // namespace Tolvane

#endif
