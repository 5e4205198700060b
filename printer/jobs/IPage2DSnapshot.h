// The frozen picture of one page inside a job snapshot: the page id and copies
// of the page's four records, taken in one locked moment.
//
// Immutable once built; readable from any thread. The records it returns stay
// owned by the snapshot and live as long as it.
#ifndef ZVTL_PRINTER_IPAGE2DSNAPSHOT_H
#define ZVTL_PRINTER_IPAGE2DSNAPSHOT_H

#include <cstdint>

#include "printer/core/IVersioning.h"

namespace Tolvane {

class IJob2DSnapshot;
class IPage2DSettings;
class IPage2DStatus;
class IPage2DProgress;
class IPage2DAccounting;

class IPage2DSnapshot : public virtual IVersioning {
public:
    virtual uint64_t getPageId() const = 0;
    virtual IPage2DSettings* getSettings() const = 0;
    virtual IPage2DStatus* getStatus() const = 0;
    virtual IPage2DProgress* getProgress() const = 0;
    virtual IPage2DAccounting* getAccounting() const = 0;
    virtual IJob2DSnapshot* getJobSnapshot() const = 0;
    virtual bool isEqual(const IPage2DSnapshot* other) const = 0;
    virtual bool isDifferent(const IPage2DSnapshot* other) const = 0;
};

}  // namespace Tolvane

#endif
