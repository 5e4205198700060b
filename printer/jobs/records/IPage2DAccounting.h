// The accounting of one page. The general form has no field of its own; two
// of them are equal when their kinds are.
//
// A job-model record: the caller holds the owner's lock (lock/unlock on the
// record) around the setters; see JobRecord.h.
#ifndef ZVTL_PRINTER_IPAGE2DACCOUNTING_H
#define ZVTL_PRINTER_IPAGE2DACCOUNTING_H

#include <cstdint>
#include <memory>
#include <string>

#include "printer/core/Versioning.h"
#include "printer/jobs/records/JobRecord.h"

namespace Tolvane {

class IPage2DAccounting : public JobRecord {
public:
    static constexpr const char* kClassName = "IPage2DAccounting";

    // Detached, every field at its default.
    IPage2DAccounting();
    // Attached to the owner's Versioning, every field at its default.
    IPage2DAccounting(const Versioning& parent, const std::string& ownerName);
    // Detached, with other's fields and modification stamp.
    IPage2DAccounting(const IPage2DAccounting& other);
    IPage2DAccounting& operator=(const IPage2DAccounting&) = delete;
    ~IPage2DAccounting() override = default;

    // Copies every field of a record of exactly this kind, with its stamp;
    // anything else is refused with a warning.
    virtual void assignObject(const IPage2DAccounting* other);
    // Same kind and equal fields (the owner's name is not compared).
    virtual bool isEqual(const IPage2DAccounting* other) const;
    // A detached copy, owned by the caller.
    virtual IPage2DAccounting* clone() const;
    virtual std::shared_ptr<IPage2DAccounting> cloneShared() const;
    // A default record of this kind attached to parent.
    virtual std::shared_ptr<IPage2DAccounting> createShared(const Versioning& parent,
                                                            const std::string& ownerName) const;
    // Every field back to its default; the record keeps its own stamp.
    virtual void reset();
    // Records without times have nothing to shift.
    virtual void shiftTimestamps(int64_t /*offsetSeconds*/) {}

protected:
    void assignFields(const IPage2DAccounting& other);
    bool equalFields(const IPage2DAccounting& other) const;
};

}  // namespace Tolvane

#endif
