// The back-end's write access to the identification. The store operations
// only store: whether a write is a change, and when subscribers hear of it,
// is the writer's decision (notifySubscribers, printIdentification).
//
// Threads: the printer's updater thread.
#ifndef ZVTL_PRINTER_IIDENTIFICATIONSETTER_H
#define ZVTL_PRINTER_IIDENTIFICATIONSETTER_H

#include <cstdint>
#include <string>

#include "printer/core/Length.h"
#include "printer/status/IIdentification.h"

namespace Tolvane {

class IIdentificationSetter {
public:
    virtual void setDeviceUuid(const std::string& uuid) = 0;
    virtual void setManufacturer(const std::string& manufacturer) = 0;
    // The character-string setters store a null pointer as the empty text.
    virtual void setPrinterName(const char* name) = 0;
    virtual void setModelName(const char* name) = 0;
    virtual void setPartNumber(const char* number) = 0;
    virtual void setModelNumber(const char* number) = 0;
    virtual void setSerialNumber(const char* number) = 0;
    virtual void setReleaseName(const char* name) = 0;
    virtual void setReleaseDate(const char* date) = 0;
    // Also marks the width as present, for good.
    virtual void setMachineWidth(Length width) = 0;
    virtual void setDeviceRegion(const char* region) = 0;
    virtual void setVersion(uint32_t first, uint32_t second, uint32_t third) = 0;
    // Replaces the feature's dictionary (no merge); creates the feature.
    virtual void setFeature(const std::string& name, const IIdentification::FeatureMap& dictionary) = 0;
    virtual void notifySubscribers() = 0;
    // Writes the identification block; the header line only with withHeader.
    virtual void printIdentification(bool withHeader, const std::string& printerName) = 0;

protected:
    ~IIdentificationSetter() = default;
};

}  // namespace Tolvane

#endif
