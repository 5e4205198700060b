// One error a cutting device reports.
#ifndef ZVTL_PRINTER_CUTTINGDEVICEERROR_H
#define ZVTL_PRINTER_CUTTINGDEVICEERROR_H

#include <cstdint>
#include <string>

struct CuttingDeviceError {
    uint64_t code = 0;
    std::string customer;  // the customer-facing code
    std::string l10n;      // the localization key

    bool operator==(const CuttingDeviceError& other) const {
        return code == other.code && customer == other.customer && l10n == other.l10n;
    }
};

#endif
