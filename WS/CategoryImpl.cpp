/*
 * Keeps an id and an order text plus localizations, one per ISO code through
 * addLocalizationPair().
 */
#include "WS/CategoryImpl.h"

#include "WS/PaperImpl.h"

CategoryImpl::CategoryImpl(const std::string& id, const std::string& order) : id_(id), order_(order) {}

void CategoryImpl::addLocalization(const std::string& text, const std::string& isoCode) {
    addLocalizationPair(localizations_, text, isoCode);
}
