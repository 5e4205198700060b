// Holds the logger of a job-model owner (job, page) so that it exists before
// the owner's Versioning part is built and can be shared with helpers that
// outlive the owner (a job's subscriber managers).
#ifndef ZVTL_PRINTER_OWNEDLOGGER_H
#define ZVTL_PRINTER_OWNEDLOGGER_H

#include <memory>
#include <string>

#include "printer/core/ILogging.h"

namespace Tolvane {

class OwnedLogger {
public:
    // A new logger named name, or fallbackName when name is empty.
    OwnedLogger(const std::string& name, const char* fallbackName)
        : logger_(createLogging(name.empty() ? std::string(fallbackName) : name)) {}

    ILogging* loggerPtr() const { return logger_.get(); }
    const std::shared_ptr<ILogging>& sharedLogger() const { return logger_; }

private:
    std::shared_ptr<ILogging> logger_;
};

}  // namespace Tolvane

#endif
