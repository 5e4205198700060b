// The modification number and time stamp every job-model record, snapshot and
// element carries; the job-model interfaces derive from it virtually.
#ifndef ZVTL_PRINTER_IVERSIONING_H
#define ZVTL_PRINTER_IVERSIONING_H

#include <cstdint>

class IVersioning {
public:
    virtual uint64_t getVersion() const = 0;
    // Seconds since 1970-01-01 UTC.
    virtual int64_t getTimestamp() const = 0;
    virtual ~IVersioning() = default;
};

#endif
