// The progress record of one job queue: the estimated completion time in
// milliseconds. The queue also marks it modified without a setter whenever a
// job reports progress, so that its copy carries the queue's progress version.
//
// A job-model record: the caller holds the owner's lock (lock/unlock on the
// record) around the setters; see JobRecord.h.
#ifndef ZVTL_PRINTER_IJOBQUEUEPROGRESS_H
#define ZVTL_PRINTER_IJOBQUEUEPROGRESS_H

#include <cstdint>
#include <memory>
#include <string>

#include "printer/core/Versioning.h"
#include "printer/jobs/records/JobRecord.h"

// FIELD(type, Name, member, default, decimals), in declaration order.
#define ZVTL_JOB_QUEUE_PROGRESS_FIELDS(FIELD) FIELD(uint64_t, CompletionTime, completionTime_, 0, 0)

namespace Tolvane {

class IJobQueueProgress : public JobRecord {
public:
    static constexpr const char* kClassName = "IJobQueueProgress";

    // Detached, every field at its default.
    IJobQueueProgress();
    // Attached to the owner's Versioning, every field at its default.
    IJobQueueProgress(const Versioning& parent, const std::string& ownerName);
    // Detached, with other's fields and modification stamp.
    IJobQueueProgress(const IJobQueueProgress& other);
    IJobQueueProgress& operator=(const IJobQueueProgress&) = delete;
    ~IJobQueueProgress() override = default;

    // Copies every field of a record of exactly this kind, with its stamp;
    // anything else is refused with a warning.
    virtual void assignObject(const IJobQueueProgress* other);
    // Same kind and equal fields (the owner's name is not compared).
    virtual bool isEqual(const IJobQueueProgress* other) const;
    // A detached copy, owned by the caller.
    virtual IJobQueueProgress* clone() const;
    virtual std::shared_ptr<IJobQueueProgress> cloneShared() const;
    // A default record of this kind attached to parent.
    virtual std::shared_ptr<IJobQueueProgress> createShared(const Versioning& parent,
                                                            const std::string& ownerName) const;
    // Every field back to its default; the record keeps its own stamp.
    virtual void reset();
    // Records without times have nothing to shift.
    virtual void shiftTimestamps(int64_t /*offsetSeconds*/) {}

    ZVTL_JOB_QUEUE_PROGRESS_FIELDS(ZVTL_RECORD_ACCESSORS)

protected:
    void assignFields(const IJobQueueProgress& other);
    bool equalFields(const IJobQueueProgress& other) const;

private:
    ZVTL_JOB_QUEUE_PROGRESS_FIELDS(ZVTL_RECORD_MEMBER)
};

}  // namespace Tolvane

#endif
