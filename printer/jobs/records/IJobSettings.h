// The general settings of one job: its identity, user, source, application and
// privacy.
//
// A job-model record: the caller holds the owner's lock (lock/unlock on the
// record) around the setters; see JobRecord.h.
#ifndef ZVTL_PRINTER_IJOBSETTINGS_H
#define ZVTL_PRINTER_IJOBSETTINGS_H

#include <cstdint>
#include <memory>
#include <string>

#include "printer/core/OptionalEnum.h"
#include "printer/core/Versioning.h"
#include "printer/jobs/records/IJobTypes.h"
#include "printer/jobs/records/JobRecord.h"
#include "printer/jobs/records/JobTypesText.h"

// FIELD(type, Name, member, default, decimals), in declaration order.
#define ZVTL_JOB_SETTINGS_FIELDS(FIELD)                              \
    FIELD(std::string, JobUuid, jobUuid_, std::string(), 0)          \
    FIELD(std::string, User, user_, std::string(), 0)                \
    FIELD(OptionalEnum<IJobTypes::JobSource>, JobSource, jobSource_, \
          (OptionalEnum<IJobTypes::JobSource>(true, 5)), 0)          \
    FIELD(std::string, Name, name_, std::string(), 0)                \
    FIELD(std::string, Account, account_, std::string(), 0)          \
    FIELD(std::string, AppName, appName_, std::string(), 0)          \
    FIELD(std::string, AppUuid, appUuid_, std::string(), 0)          \
    FIELD(std::string, AppVersion, appVersion_, std::string(), 0)    \
    FIELD(std::string, HostName, hostName_, std::string(), 0)        \
    FIELD(OptionalEnum<IJobTypes::PrivacyLevel>, Privacy, privacy_,  \
          (OptionalEnum<IJobTypes::PrivacyLevel>(true, 1)), 0)       \
    FIELD(std::string, PdlName, pdlName_, std::string(), 0)

namespace Tolvane {

class IJobSettings : public JobRecord {
public:
    static constexpr const char* kClassName = "IJobSettings";

    // Detached, every field at its default.
    IJobSettings();
    // Attached to the owner's Versioning, every field at its default.
    IJobSettings(const Versioning& parent, const std::string& ownerName);
    // Detached, with other's fields and modification stamp.
    IJobSettings(const IJobSettings& other);
    IJobSettings& operator=(const IJobSettings&) = delete;
    ~IJobSettings() override = default;

    // Copies every field of a record of exactly this kind, with its stamp;
    // anything else is refused with a warning.
    virtual void assignObject(const IJobSettings* other);
    // Same kind and equal fields (the owner's name is not compared).
    virtual bool isEqual(const IJobSettings* other) const;
    // A detached copy, owned by the caller.
    virtual IJobSettings* clone() const;
    virtual std::shared_ptr<IJobSettings> cloneShared() const;
    // A default record of this kind attached to parent.
    virtual std::shared_ptr<IJobSettings> createShared(const Versioning& parent,
                                                       const std::string& ownerName) const;
    // Every field back to its default; the record keeps its own stamp.
    virtual void reset();
    // Records without times have nothing to shift.
    virtual void shiftTimestamps(int64_t /*offsetSeconds*/) {}

    ZVTL_JOB_SETTINGS_FIELDS(ZVTL_RECORD_ACCESSORS)

protected:
    void assignFields(const IJobSettings& other);
    bool equalFields(const IJobSettings& other) const;

private:
    ZVTL_JOB_SETTINGS_FIELDS(ZVTL_RECORD_MEMBER)
};

}  // namespace Tolvane

#endif
