/*
 * Keeps what one paper entry says as plain copies and passes work that needs the printer to
 * updater_, naming the paper by id_. Localizations and properties are added after construction,
 * and a repeated key replaces the earlier value. Nothing here locks.
 */
#include "WS/paper/PaperImpl.h"

#include "printer/status/IPaperUpdaterObject.h"

PaperImpl::PaperImpl(const std::string& id, const std::string& category, const std::string& donor,
                     const std::string& revision, bool visible, IPaperUpdaterObject* updater)
    : id_(id),
      donor_(donor),
      revision_(revision),
      category_(category),
      visible_(visible),
      updater_(updater) {}

void PaperImpl::getProperties(PropertyMap& properties) const {
    // Passing the paper's own map is a no-op; another map is overwritten whole, not merged.
    if (&properties != &properties_) {
        properties = properties_;
    }
}

bool PaperImpl::copyColorPipelineResourceToPath(const ColorResourceKey& key, const std::wstring& path) {
    return updater_ != nullptr && updater_->copyColorPipelineResourceToPath(id_, key, path);
}

bool PaperImpl::copyColorPipelineResourceToPath(const ColorResourceKey& key, const std::string& path) {
    return updater_ != nullptr && updater_->copyColorPipelineResourceToPath(id_, key, path);
}

bool PaperImpl::exportPaperPreset(std::shared_ptr<IPaperListStatus::IExportResultSubscriber> subscriber) {
    // Without an updater the answer is false and the subscriber is not called.
    return updater_ != nullptr && updater_->exportPaperPreset(id_, std::move(subscriber));
}

void PaperImpl::addLocalization(const std::string& text, const std::string& isoCode) {
    addLocalizationPair(localizations_, text, isoCode);
}

void PaperImpl::setProperty(const std::string& key, const PropertyRecord& record) {
    properties_[key] = record;
}

void addLocalizationPair(IPaperListStatus::Localizations& list, const std::string& text,
                         const std::string& isoCode) {
    // The linear search keeps the order of first arrival: de, en, then de again leaves de first,
    // with the new text.
    for (auto& pair : list) {
        if (pair.first == isoCode) {
            pair.second = text;
            return;
        }
    }
    list.emplace_back(isoCode, text);
}
