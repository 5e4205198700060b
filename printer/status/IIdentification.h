// What a printer says about itself: names, numbers, firmware release, region,
// UUID, machine width, version and named feature dictionaries. Clients read
// it through these getters; subscribers are handed the identification itself.
//
// Threads: getters run on client threads while the updater thread stores new
// values; the implementation guards its fields, and every getter returns a
// copy.
#ifndef ZVTL_PRINTER_IIDENTIFICATION_H
#define ZVTL_PRINTER_IIDENTIFICATION_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "printer/core/Distance.h"
#include "printer/core/Length.h"
#include "printer/core/Versatype.h"

class IIdentification {
public:
    // One feature dictionary: key to value, in byte-wise key order.
    using FeatureMap = std::map<std::string, Versatype>;

    class IStatusSubscriber {
    public:
        virtual void onStatusChange(IIdentification* identification) = 0;
        virtual ~IStatusSubscriber() = default;
    };

    virtual std::string getDeviceUuid() const = 0;
    virtual std::string getManufacturer() const = 0;
    virtual std::string getPrinterName() const = 0;
    virtual std::string getModelName() const = 0;
    virtual std::string getPartNumber() const = 0;
    virtual std::string getModelNumber() const = 0;
    virtual std::string getSerialNumber() const = 0;
    virtual std::string getReleaseName() const = 0;
    virtual std::string getReleaseDate() const = 0;
    virtual std::string getDeviceRegion() const = 0;
    // False, and width untouched, until the printer reported a width.
    virtual bool getMachineWidth(Length& width) const = 0;
    virtual void getVersion(uint32_t& first, uint32_t& second, uint32_t& third) const = 0;
    // The feature names in ascending byte-wise order.
    virtual std::vector<std::string> getFeatureNames() const = 0;
    // Clears dictionary in every case; false when name is not a feature.
    virtual bool getFeature(const std::string& name, FeatureMap& dictionary) const = 0;
    virtual bool subscribe(IStatusSubscriber* subscriber, const Distance& unit) = 0;
    virtual IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) = 0;
    virtual ~IIdentification() = default;
};

#endif
