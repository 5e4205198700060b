// The progress of one job, in percent.
//
// A job-model record: the caller holds the owner's lock (lock/unlock on the
// record) around the setters; see JobRecord.h.
#ifndef ZVTL_PRINTER_IJOBPROGRESS_H
#define ZVTL_PRINTER_IJOBPROGRESS_H

#include <cstdint>
#include <memory>
#include <string>

#include "printer/core/Versioning.h"
#include "printer/jobs/records/JobRecord.h"

// FIELD(type, Name, member, default, decimals), in declaration order.
#define ZVTL_JOB_PROGRESS_FIELDS(FIELD) FIELD(double, Progress, progress_, 0.0, 1)

namespace Tolvane {

class IJobProgress : public JobRecord {
public:
    static constexpr const char* kClassName = "IJobProgress";

    // Detached, every field at its default.
    IJobProgress();
    // Attached to the owner's Versioning, every field at its default.
    IJobProgress(const Versioning& parent, const std::string& ownerName);
    // Detached, with other's fields and modification stamp.
    IJobProgress(const IJobProgress& other);
    IJobProgress& operator=(const IJobProgress&) = delete;
    ~IJobProgress() override = default;

    // Copies every field of a record of exactly this kind, with its stamp;
    // anything else is refused with a warning.
    virtual void assignObject(const IJobProgress* other);
    // Same kind and equal fields (the owner's name is not compared).
    virtual bool isEqual(const IJobProgress* other) const;
    // A detached copy, owned by the caller.
    virtual IJobProgress* clone() const;
    virtual std::shared_ptr<IJobProgress> cloneShared() const;
    // A default record of this kind attached to parent.
    virtual std::shared_ptr<IJobProgress> createShared(const Versioning& parent,
                                                       const std::string& ownerName) const;
    // Every field back to its default; the record keeps its own stamp.
    virtual void reset();
    // Records without times have nothing to shift.
    virtual void shiftTimestamps(int64_t /*offsetSeconds*/) {}

    ZVTL_JOB_PROGRESS_FIELDS(ZVTL_RECORD_ACCESSORS)

protected:
    void assignFields(const IJobProgress& other);
    bool equalFields(const IJobProgress& other) const;

private:
    ZVTL_JOB_PROGRESS_FIELDS(ZVTL_RECORD_MEMBER)
};

}  // namespace Tolvane

#endif
