// A job's settings record as a client reads it: texts copied, the source
// and privacy converted.
//
// Threads: reads a record the model does not change; any thread.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBSETTINGSVREL_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBSETTINGSVREL_H

#include <string>

#include "printer/jobs/records/IJobSettings.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class JobSettingsVrel : public IJobQueueSystemStatusVrel::IJobSettings {
public:
    // core is not owned.
    explicit JobSettingsVrel(const Tolvane::IJobSettings* core) : core_(core) {}

    std::string getJobUuid() const override { return core_->getJobUuid(); }
    std::string getUser() const override { return core_->getUser(); }
    int32_t getJobSource() const override { return TLHconverter::fromTLToVrel(core_->getJobSource()); }
    std::string getName() const override { return core_->getName(); }
    std::string getAccount() const override { return core_->getAccount(); }
    std::string getAppName() const override { return core_->getAppName(); }
    std::string getAppUuid() const override { return core_->getAppUuid(); }
    std::string getAppVersion() const override { return core_->getAppVersion(); }
    std::string getHostName() const override { return core_->getHostName(); }
    int32_t getPrivacy() const override { return TLHconverter::fromTLToVrel(core_->getPrivacy()); }
    std::string getPdlName() const override { return core_->getPdlName(); }

private:
    const Tolvane::IJobSettings* core_;
};

}  // namespace Tolvane

#endif
