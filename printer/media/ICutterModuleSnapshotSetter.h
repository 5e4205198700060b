// How a back-end files a new cutter module's snapshot in its cutting device's
// snapshot.
#ifndef ZVTL_PRINTER_ICUTTERMODULESNAPSHOTSETTER_H
#define ZVTL_PRINTER_ICUTTERMODULESNAPSHOTSETTER_H

#include <cstddef>

#include "printer/media/IMediaSystemStatus.h"

namespace Tolvane {

class ICutterModuleSnapshotSetter {
public:
    // Appends the module snapshot; returns the new number of entries.
    virtual size_t addCutterModuleSnapshot(IMediaSystemStatus::ICutterModuleSnapshot* snapshot) = 0;

protected:
    ~ICutterModuleSnapshotSetter() = default;
};

}  // namespace Tolvane

#endif
