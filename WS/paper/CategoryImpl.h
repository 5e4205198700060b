// A paper category as the web-service back-end builds it from one category
// list reply, with every localization the printer sent. The caller of the
// list owns it and deletes it through the interface.
//
// Threads: built on the requesting client thread and not shared; no lock.
#ifndef ZVTL_WS_CATEGORYIMPL_H
#define ZVTL_WS_CATEGORYIMPL_H

#include <string>

#include "printer/status/IPaperListStatus.h"

class CategoryImpl : public IPaperListStatus::ICategory {
public:
    // order is kept exactly as the printer sends it.
    CategoryImpl(const std::string& id, const std::string& order);

    std::string getId() const override { return id_; }
    std::string getOrder() const override { return order_; }
    IPaperListStatus::Localizations getLocalizations() const override { return localizations_; }

    // A later text for an ISO code replaces the earlier one in its place.
    void addLocalization(const std::string& text, const std::string& isoCode);

private:
    std::string id_;
    std::string order_;
    IPaperListStatus::Localizations localizations_;
};

#endif
