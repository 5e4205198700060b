// The printer's identification: its own snapshot (no reference count), read
// directly through IIdentification and written by the back-end through
// IIdentificationSetter. Subscribers receive the element itself.
//
// Threads: the setters run on the printer's updater thread, the getters on
// client threads. mutex_ guards the stored values (the subscriber list has
// its own lock); it is held only while a value is copied in or out, never
// across logging or notification.
#ifndef ZVTL_PRINTER_IDENTIFICATIONIMPL_H
#define ZVTL_PRINTER_IDENTIFICATIONIMPL_H

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "printer/core/GenericSubscriptionSystem.h"
#include "printer/core/Length.h"
#include "printer/status/IIdentification.h"
#include "printer/status/IIdentificationSetter.h"

namespace Tolvane {

class IdentificationImpl : public IIdentification, public IIdentificationSetter {
public:
    IdentificationImpl();
    IdentificationImpl(const IdentificationImpl&) = delete;
    IdentificationImpl& operator=(const IdentificationImpl&) = delete;
    ~IdentificationImpl() override;

    // IIdentification
    std::string getDeviceUuid() const override;
    std::string getManufacturer() const override;
    std::string getPrinterName() const override;
    std::string getModelName() const override;
    std::string getPartNumber() const override;
    std::string getModelNumber() const override;
    std::string getSerialNumber() const override;
    std::string getReleaseName() const override;
    std::string getReleaseDate() const override;
    std::string getDeviceRegion() const override;
    bool getMachineWidth(Length& width) const override;
    void getVersion(uint32_t& first, uint32_t& second, uint32_t& third) const override;
    std::vector<std::string> getFeatureNames() const override;
    bool getFeature(const std::string& name, FeatureMap& dictionary) const override;
    bool subscribe(IIdentification::IStatusSubscriber* subscriber, const Distance& unit) override;
    IIdentification::IStatusSubscriber* unsubscribe(IIdentification::IStatusSubscriber* subscriber) override;

    // IIdentificationSetter
    void setDeviceUuid(const std::string& uuid) override;
    void setManufacturer(const std::string& manufacturer) override;
    void setPrinterName(const char* name) override;
    void setModelName(const char* name) override;
    void setPartNumber(const char* number) override;
    void setModelNumber(const char* number) override;
    void setSerialNumber(const char* number) override;
    void setReleaseName(const char* name) override;
    void setReleaseDate(const char* date) override;
    void setMachineWidth(Length width) override;
    void setDeviceRegion(const char* region) override;
    void setVersion(uint32_t first, uint32_t second, uint32_t third) override;
    void setFeature(const std::string& name, const FeatureMap& dictionary) override;
    void notifySubscribers() override;
    void printIdentification(bool withHeader, const std::string& printerName) override;

    // Takes every value of other through this element's setters; keeps this
    // element's width when other has none and the features only it has.
    // Neither logs nor notifies.
    void copyFrom(const IIdentification& other);
    // copyFrom, then drops the features that other lacks, so that this
    // element lists exactly other's features. Neither logs nor notifies.
    void replaceFrom(const IIdentification& other);
    // Features, version, texts, width flags, widths (present or not),
    // manufacturer and UUID.
    bool operator==(const IdentificationImpl& other) const;

private:
    class WSIdentificationSubscriptionSystem
        : public GenericSubscriptionSystem<IIdentification::IStatusSubscriber, IIdentification> {
        void notifyOne(IIdentification::IStatusSubscriber* subscriber,
                       IIdentification* identification) override {
            subscriber->onStatusChange(identification);
        }
    };

    std::string text(const std::string& field) const;
    void store(std::string& field, const char* value);

    mutable std::mutex mutex_;
    uint32_t version1_ = 1;
    uint32_t version2_ = 1;
    uint32_t version3_ = 0;
    std::string printerName_;
    std::string modelName_;
    std::string partNumber_;
    std::string modelNumber_;
    std::string serialNumber_;
    std::string releaseName_;
    std::string releaseDate_;
    std::string deviceRegion_;
    std::string manufacturer_;
    std::string deviceUuid_;
    bool machineWidthPresent_ = false;
    Length machineWidth_{25400.0, -1.0};
    std::map<std::string, FeatureMap> features_;
    WSIdentificationSubscriptionSystem subscribers_;
};

}  // namespace Tolvane

#endif
