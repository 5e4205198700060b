#include "printer/core/LoggingImpl.h"

#include <cstdarg>

#include "printer/core/CoreLog.h"

namespace {
// Record levels (0 error .. 5 information) onto core levels (3 error .. 0).
int toCoreLevel(int level) {
    switch (level) {
        case 0:
            return kLogError;
        case 1:
            return kLogWarning;
        case 2:
            return kLogDetail;
        default:
            return kLogInfo;
    }
}
}  // namespace

ILogging* createLogging(const std::string& name) {
    return new LoggingImpl(name);
}

// Enabled when a line of that level would be written now, so that a caller
// builds no text that the core log drops.
bool LoggingImpl::isEnabled(int level) {
    return level <= 5 && !logDrops(toCoreLevel(level));
}

void LoggingImpl::setEnabled(int level, bool enabled) {
    if (level > 5) {
        enabled_ = enabled;
    }
}

void LoggingImpl::log(int level, const std::string& text) {
    log(level, "%s", text.c_str());
}

void LoggingImpl::log(int level, const char* format, ...) {
    if (!isEnabled(level)) {
        return;
    }
    va_list args;
    va_start(args, format);
    logCoreV(toCoreLevel(level), format, args);
    va_end(args);
}
