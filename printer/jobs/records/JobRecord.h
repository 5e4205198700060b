// The shared part of the job model's value records (page, job and queue
// settings, status, progress and accounting): a Versioning bound to the
// owner's, so that a record shares the owner's modification counter, mutex
// and logger, plus the owner's display name that every trace line shows.
//
//   record.lock();
//   record.setCopies(2);   // traced, stamped, marked modified
//   record.unlock();       // modified becomes changed; the owner publishes it
//
// Each record lists its own fields once, in declaration order, in a table
// macro of the form FIELD(type, Name, member, default, decimals) and expands
// it with the ZVTL_RECORD_* macros below: the member with its default, the
// getter getName, the setter setName, and the field's part of the copy,
// assignment and comparison. decimals is what a real prints ("%.1lf" is 1,
// "%lf" is 6); other kinds ignore it.
//
// Threads: a record has no lock of its own. Its owner's BaseVersioning mutex,
// taken by lock(), guards every field; setters log an error when called
// without it and still store the value. Detached copies (default-built,
// copied, cloned) have no base and no logger and belong to their holder.
#ifndef ZVTL_PRINTER_JOBRECORD_H
#define ZVTL_PRINTER_JOBRECORD_H

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "printer/core/InkConsumption.h"
#include "printer/core/Length.h"
#include "printer/core/MediaConsumption.h"
#include "printer/core/OptionalEnum.h"
#include "printer/core/Versioning.h"
#include "printer/jobs/records/ConflictMask.h"

#define ZVTL_RECORD_MEMBER(T, Name, member, initial, decimals) T member = initial;
#define ZVTL_RECORD_ACCESSORS(T, Name, member, initial, decimals)   \
    T get##Name() const {                                           \
        return member;                                              \
    }                                                               \
    void set##Name(const T& value) {                                \
        setField(kClassName, "set" #Name, member, value, decimals); \
    }
#define ZVTL_RECORD_COPY(T, Name, member, initial, decimals) member = other.member;
#define ZVTL_RECORD_ASSIGN(T, Name, member, initial, decimals) set##Name(other.member);
#define ZVTL_RECORD_EQUAL(T, Name, member, initial, decimals) &&member == other.member

namespace Tolvane {

// The texts of the trace lines, one per field kind.
namespace record_text {
std::string of(uint64_t count, int decimals);
std::string of(uint32_t identifier, int decimals);
std::string of(bool flag, int decimals);
std::string of(const std::string& text, int decimals);
std::string of(double real, int decimals);
// A time in seconds since 1970: its UTC text when above 0, else empty.
std::string of(int64_t time, int decimals);
// Inches and millimetres: "0.500 in, 12.7 mm".
std::string of(const Length& length, int decimals);
std::string of(const ConflictMask& conflicts, int decimals);
std::string of(const std::vector<MediaConsumption>& list, int decimals);
std::string of(const std::vector<InkConsumption>& list, int decimals);
template <class E>
std::string of(const OptionalEnum<E>& value, int /*decimals*/) {
    return value.toString("");
}
}  // namespace record_text

class JobRecord : public Versioning {
public:
    std::string getOwnerName() const { return ownerName_; }

protected:
    // Detached: no base, no logger, number and time 0.
    JobRecord();
    // Attached to the owner's Versioning: its base, logger and trace level,
    // starting at its modification number and time.
    JobRecord(const Versioning& parent, const std::string& ownerName);
    // Detached, carrying other's modification number and time.
    JobRecord(const JobRecord& other);
    JobRecord& operator=(const JobRecord&) = delete;
    ~JobRecord() override = default;

    // The steps of every setter: the lock check, nothing more for an equal
    // value, else the trace line, the store and the modification stamp.
    template <class T>
    void setField(const char* className, const char* setter, T& field, const T& value, int decimals) {
        checkLocked(className, setter);
        if (field == value) {
            return;
        }
        if (traceEnabled()) {
            trace(className, setter, record_text::of(value, decimals));
        }
        field = value;
        setModifiedFlag();
    }

    // Takes other's modification number and time (the start of assignObject).
    void adoptStamp(const IVersioning& other);
    // The assignObject warning for a missing or other-kind record.
    void warnIncompatible(const char* className);

    // other as a Self when it is exactly of that type, else null.
    template <class Self, class Root>
    static const Self* sameKind(const Root* other) {
        if (other == nullptr || typeid(*other) != typeid(Self)) {
            return nullptr;
        }
        return static_cast<const Self*>(other);
    }

private:
    void checkLocked(const char* className, const char* setter);
    bool traceEnabled();
    void trace(const char* className, const char* setter, const std::string& valueText);

    std::string ownerName_;
};

}  // namespace Tolvane

#endif
