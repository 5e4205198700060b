// A paper of the printer's paper list as the web-service back-end builds it
// from one paper-list reply: texts, visibility, localizations and typed
// properties copied out of the document. The caller of the list owns it and
// deletes it through the interface.
//
// Threads: built on the requesting client thread and not shared; no lock.
#ifndef ZVTL_WS_PAPERIMPL_H
#define ZVTL_WS_PAPERIMPL_H

#include <memory>
#include <string>

#include "printer/status/IPaperListStatus.h"

class IPaperUpdaterObject;

class PaperImpl : public IPaperListStatus::IPaper {
public:
    // updater: the back-end the paper's operations go to (not owned; it
    // outlives the paper while the printer stays connected), or null.
    PaperImpl(const std::string& id, const std::string& category, const std::string& donor,
              const std::string& revision, bool visible, IPaperUpdaterObject* updater = nullptr);

    std::string getId() const override { return id_; }
    std::string getCategory() const override { return category_; }
    std::string getDonor() const override { return donor_; }
    std::string getRevision() const override { return revision_; }
    IPaperListStatus::Localizations getLocalizations() const override { return localizations_; }
    bool isVisible() const override { return visible_; }
    PropertyMap getProperties() const override { return properties_; }
    void getProperties(PropertyMap& properties) const override;
    bool copyColorPipelineResourceToPath(const ColorResourceKey& key, const std::wstring& path) override;
    bool copyColorPipelineResourceToPath(const ColorResourceKey& key, const std::string& path) override;
    bool exportPaperPreset(std::shared_ptr<IPaperListStatus::IExportResultSubscriber> subscriber) override;

    // A later text for an ISO code replaces the earlier one in its place.
    void addLocalization(const std::string& text, const std::string& isoCode);
    // A later record under the same key replaces the earlier one.
    void setProperty(const std::string& key, const PropertyRecord& record);

private:
    std::string id_;
    std::string donor_;
    std::string revision_;
    std::string category_;
    bool visible_;
    IPaperListStatus::Localizations localizations_;
    PropertyMap properties_;
    IPaperUpdaterObject* updater_;
};

// Replaces the text of isoCode's pair, or appends the pair.
void addLocalizationPair(IPaperListStatus::Localizations& list, const std::string& text,
                         const std::string& isoCode);

#endif
