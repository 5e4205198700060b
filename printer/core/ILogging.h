// A record's own logger (job-model records own one each). Levels run the other
// way from core levels: 0 error, 1 warning, 2 detail, 3..5 information,
// 6 and above disabled. isEnabled tells whether a line of that level would
// be written, so that callers build no text for a line that is dropped.
#ifndef ZVTL_PRINTER_ILOGGING_H
#define ZVTL_PRINTER_ILOGGING_H

#include <string>

// The levels the job model's sources log at, defined here once.
constexpr int kLevelError = 0;
constexpr int kLevelWarning = 1;
constexpr int kLevelDetail = 2;
constexpr int kLevelInformation = 3;
constexpr int kLevelTrace = 4;

class ILogging {
public:
    virtual ~ILogging() = default;
    virtual bool isEnabled(int level) = 0;
    virtual void setEnabled(int level, bool enabled) = 0;
    virtual void log(int level, const std::string& text) = 0;
    virtual void log(int level, const char* format, ...) __attribute__((format(printf, 3, 4))) = 0;
};

// A new enabled logger with that name; the caller owns it.
ILogging* createLogging(const std::string& name);

#endif
