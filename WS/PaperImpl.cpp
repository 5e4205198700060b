/*
 * Fills a paper record whose localizations and properties are keyed, so adding under a known key
 * replaces the earlier value.
 */
#include "WS/PaperImpl.h"

PaperImpl::PaperImpl(const std::string& id, const std::string& category, const std::string& donor,
                     const std::string& revision, bool visible)
    : id_(id), donor_(donor), revision_(revision), category_(category), visible_(visible) {}

void PaperImpl::addLocalization(const std::string& text, const std::string& isoCode) {
    addLocalizationPair(localizations_, text, isoCode);
}

void PaperImpl::setProperty(const std::string& key, const PropertyRecord& record) {
    properties_[key] = record;
}

// The list is searched from the front and keeps first-seen order: adding "en" twice leaves one
// pair with the later text.
void addLocalizationPair(IPaperListStatus::Localizations& list, const std::string& text,
                         const std::string& isoCode) {
    for (auto& pair : list) {
        if (pair.first == isoCode) {
            pair.second = text;
            return;
        }
    }
    list.emplace_back(isoCode, text);
}
