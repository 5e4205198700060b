// The progress of one page, in percent.
//
// A job-model record: the caller holds the owner's lock (lock/unlock on the
// record) around the setters; see JobRecord.h.
#ifndef ZVTL_PRINTER_IPAGE2DPROGRESS_H
#define ZVTL_PRINTER_IPAGE2DPROGRESS_H

#include <cstdint>
#include <memory>
#include <string>

#include "printer/core/Versioning.h"
#include "printer/jobs/records/JobRecord.h"

// FIELD(type, Name, member, default, decimals), in declaration order.
#define ZVTL_PAGE2D_PROGRESS_FIELDS(FIELD) FIELD(double, Progress, progress_, 0.0, 1)

namespace Tolvane {

class IPage2DProgress : public JobRecord {
public:
    static constexpr const char* kClassName = "IPage2DProgress";

    // Detached, every field at its default.
    IPage2DProgress();
    // Attached to the owner's Versioning, every field at its default.
    IPage2DProgress(const Versioning& parent, const std::string& ownerName);
    // Detached, with other's fields and modification stamp.
    IPage2DProgress(const IPage2DProgress& other);
    IPage2DProgress& operator=(const IPage2DProgress&) = delete;
    ~IPage2DProgress() override = default;

    // Copies every field of a record of exactly this kind, with its stamp;
    // anything else is refused with a warning.
    virtual void assignObject(const IPage2DProgress* other);
    // Same kind and equal fields (the owner's name is not compared).
    virtual bool isEqual(const IPage2DProgress* other) const;
    // A detached copy, owned by the caller.
    virtual IPage2DProgress* clone() const;
    virtual std::shared_ptr<IPage2DProgress> cloneShared() const;
    // A default record of this kind attached to parent.
    virtual std::shared_ptr<IPage2DProgress> createShared(const Versioning& parent,
                                                          const std::string& ownerName) const;
    // Every field back to its default; the record keeps its own stamp.
    virtual void reset();
    // Records without times have nothing to shift.
    virtual void shiftTimestamps(int64_t /*offsetSeconds*/) {}

    ZVTL_PAGE2D_PROGRESS_FIELDS(ZVTL_RECORD_ACCESSORS)

protected:
    void assignFields(const IPage2DProgress& other);
    bool equalFields(const IPage2DProgress& other) const;

private:
    ZVTL_PAGE2D_PROGRESS_FIELDS(ZVTL_RECORD_MEMBER)
};

}  // namespace Tolvane

#endif
