// The versioned, lockable part of a job-model record: its own modification
// number and time stamp, taken from the printer's shared BaseVersioning, and
// the lock that groups several changes into one modification:
//
//   record.lock();
//   ... change fields, each change followed by record.setModifiedFlag();
//   if (record.unlock() && record.isChanged()) { notify; record.clearChanged(); }
//
// Threads: the updater thread changes records, client threads read copies.
// lock() takes the base's recursive mutex (nested locks of one thread are
// fine) and unlock() releases it; a record's fields change only with it held.
// setModifiedFlag and setModificationStamp take it themselves as well, so a
// call outside a lock does not race with other records of the same base.
// A copy made with enabled false is private to its holder and ignores all of
// this.
#ifndef ZVTL_PRINTER_VERSIONING_H
#define ZVTL_PRINTER_VERSIONING_H

#include <cstdint>

#include "printer/core/BaseVersioning.h"
#include "printer/core/ILogging.h"
#include "printer/core/IVersioning.h"

class Versioning : public virtual IVersioning {
public:
    // base and logger are not owned and may be null; the number and time
    // start at the base's.
    Versioning(BaseVersioning* base, ILogging* logger);
    // Shares other's base, logger and trace level and starts at its number
    // and time, holding no lock.
    Versioning(const Versioning& other, bool enabled);
    // A plain copy would duplicate the lock state.
    Versioning(const Versioning&) = delete;
    Versioning& operator=(const Versioning&) = delete;
    ~Versioning() override = default;

    uint64_t getVersion() const override;
    int64_t getTimestamp() const override;

    void lock();
    // True when this record no longer holds a lock.
    bool unlock();
    // Marks a change: takes the base's stamp for this record.
    void setModifiedFlag();
    // Takes the given stamp; within a lock not yet stamped the base takes it too.
    void setModificationStamp(uint64_t number, int64_t time);

    // The last completed lock made a change; read and cleared by the owner.
    bool isChanged() const { return changed_; }
    void clearChanged() { changed_ = false; }

protected:
    ILogging* logger() const { return logger_; }
    int32_t traceLevel() const { return traceLevel_; }
    bool isLocked() const { return lockDepth_ > 0; }

private:
    BaseVersioning* base_;
    ILogging* logger_;
    // The ILogging level of the record's change traces.
    int32_t traceLevel_;
    int32_t lockDepth_ = 0;
    uint64_t modificationNumber_;
    int64_t timeStamp_;
    bool enabled_;
    bool modified_ = false;
    bool changed_ = false;
};

#endif
