// The job-model records' logger: maps its own levels onto the core levels and
// writes through the printf-style core logger; a level is enabled while the
// core log would write its lines.
#ifndef ZVTL_PRINTER_LOGGINGIMPL_H
#define ZVTL_PRINTER_LOGGINGIMPL_H

#include <string>

#include "printer/core/ILogging.h"

class LoggingImpl : public ILogging {
public:
    explicit LoggingImpl(std::string name) : name_(std::move(name)) {}

    bool isEnabled(int level) override;
    void setEnabled(int level, bool enabled) override;
    void log(int level, const std::string& text) override;
    void log(int level, const char* format, ...) override __attribute__((format(printf, 3, 4)));

private:
    std::string name_;  // kept for the record's identity, never printed
    bool enabled_ = true;
};

#endif
