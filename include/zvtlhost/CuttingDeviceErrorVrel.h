// One error a cutting device reports: its code, the customer-facing code and
// the localization key, as the printer gave them.
#ifndef ZVTLHOST_CUTTINGDEVICEERRORVREL_H
#define ZVTLHOST_CUTTINGDEVICEERRORVREL_H

#include <cstdint>
#include <string>

struct CuttingDeviceErrorVrel {
    uint64_t code = 0;
    std::string customer;
    std::string l10n;
};

#endif
