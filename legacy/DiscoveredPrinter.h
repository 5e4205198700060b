// The printer the discovery hands to the client's listener: five texts set
// by the discovery thread before the call.
//
// Threads: made, filled and destroyed on the discovery thread.
#ifndef ZVTL_LEGACY_DISCOVEREDPRINTER_H
#define ZVTL_LEGACY_DISCOVEREDPRINTER_H

#include <string>
#include <utility>

#include "zvtlhost/Discovery.h"

namespace Tolvane {

class DiscoveredPrinter : public IDiscovery::IDiscoveredPrinter {
public:
    DiscoveredPrinter(std::string url, std::string model, std::string serial)
        : url_(std::move(url)), model_(std::move(model)), serial_(std::move(serial)) {}

    const std::string& getUrl() const override { return url_; }
    const std::string& getModel() const override { return model_; }
    const std::string& getSerial() const override { return serial_; }
    const std::string& getFw() const override { return firmware_; }
    const std::string& getIp() const override { return ip_; }

    void setUrl(const std::string& url) { url_ = url; }
    void setModel(const std::string& model) { model_ = model; }
    void setSerial(const std::string& serial) { serial_ = serial; }
    void setFw(const std::string& firmware) { firmware_ = firmware; }
    void setIp(const std::string& ip) { ip_ = ip; }

private:
    std::string url_;
    std::string model_;
    std::string serial_;
    std::string firmware_;
    std::string ip_;
};

}  // namespace Tolvane

#endif
