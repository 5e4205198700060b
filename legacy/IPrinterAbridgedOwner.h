// The abridged printer as owner of its one snapshot: reference handling and
// the lock under which the snapshot's fields are read and written.
#ifndef ZVTL_LEGACY_IPRINTERABRIDGEDOWNER_H
#define ZVTL_LEGACY_IPRINTERABRIDGEDOWNER_H

#include <mutex>

#include "zvtlhost/IPrinterAbridged.h"

namespace Tolvane {

class IPrinterAbridgedOwner : public IPrinterAbridged {
public:
    virtual IPrinterAbridged::IPrinterAbridgedSnapshot* getSnapshot() = 0;
    virtual bool deleteSnapshot(IPrinterAbridged::IPrinterAbridgedSnapshot* snapshot) = 0;
    virtual std::recursive_mutex& snapshotMutex() const = 0;
};

}  // namespace Tolvane

#endif
