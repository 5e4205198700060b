// The accounting of one job: when it was submitted and when it completed, in
// seconds since 1970 (UTC; 0 when not known).
//
// A job-model record: the caller holds the owner's lock (lock/unlock on the
// record) around the setters; see JobRecord.h.
#ifndef ZVTL_PRINTER_IJOBACCOUNTING_H
#define ZVTL_PRINTER_IJOBACCOUNTING_H

#include <cstdint>
#include <memory>
#include <string>

#include "printer/core/Versioning.h"
#include "printer/jobs/records/JobRecord.h"

// FIELD(type, Name, member, default, decimals), in declaration order.
#define ZVTL_JOB_ACCOUNTING_FIELDS(FIELD)                           \
    FIELD(int64_t, SubmissionTimestamp, submissionTimestamp_, 0, 0) \
    FIELD(int64_t, CompletionTimestamp, completionTimestamp_, 0, 0)

namespace Tolvane {

class IJobAccounting : public JobRecord {
public:
    static constexpr const char* kClassName = "IJobAccounting";

    // Detached, every field at its default.
    IJobAccounting();
    // Attached to the owner's Versioning, every field at its default.
    IJobAccounting(const Versioning& parent, const std::string& ownerName);
    // Detached, with other's fields and modification stamp.
    IJobAccounting(const IJobAccounting& other);
    IJobAccounting& operator=(const IJobAccounting&) = delete;
    ~IJobAccounting() override = default;

    // Copies every field of a record of exactly this kind, with its stamp;
    // anything else is refused with a warning.
    virtual void assignObject(const IJobAccounting* other);
    // Same kind and equal fields (the owner's name is not compared).
    virtual bool isEqual(const IJobAccounting* other) const;
    // A detached copy, owned by the caller.
    virtual IJobAccounting* clone() const;
    virtual std::shared_ptr<IJobAccounting> cloneShared() const;
    // A default record of this kind attached to parent.
    virtual std::shared_ptr<IJobAccounting> createShared(const Versioning& parent,
                                                         const std::string& ownerName) const;
    // Every field back to its default; the record keeps its own stamp.
    virtual void reset();
    // Moves every time that is set (not 0) by offset seconds.
    virtual void shiftTimestamps(int64_t offsetSeconds);

    ZVTL_JOB_ACCOUNTING_FIELDS(ZVTL_RECORD_ACCESSORS)

protected:
    void assignFields(const IJobAccounting& other);
    bool equalFields(const IJobAccounting& other) const;

private:
    ZVTL_JOB_ACCOUNTING_FIELDS(ZVTL_RECORD_MEMBER)
};

}  // namespace Tolvane

#endif
