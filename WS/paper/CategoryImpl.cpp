/*
 * Stores id and order unchanged and leaves the merging of localized texts to addLocalizationPair.
 */
#include "WS/paper/CategoryImpl.h"

#include "WS/paper/PaperImpl.h"

CategoryImpl::CategoryImpl(const std::string& id, const std::string& order) : id_(id), order_(order) {}

void CategoryImpl::addLocalization(const std::string& text, const std::string& isoCode) {
    addLocalizationPair(localizations_, text, isoCode);
}
