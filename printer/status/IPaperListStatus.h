// The printer's paper list as clients see it: the version text the back-end
// read last, with subscribers told on every read, and the paper list, the
// paper categories and the paper-preset import, which are not kept in the
// model but fetched from the printer through the back-end on request.
//
// Threads: requests run on the calling client thread and reach the printer
// from there; notifications run on the updater thread.
#ifndef ZVTL_PRINTER_IPAPERLISTSTATUS_H
#define ZVTL_PRINTER_IPAPERLISTSTATUS_H

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "printer/core/PropertyRecord.h"

// Which colour-pipeline resource of a paper a client asks for: copied into
// the request as they are; of the selectors only "selector-quality" and
// "selector-inkdensity-profile" are read.
struct ColorResourceKey {
    std::string resourceType;
    std::string colorModel;
    std::map<std::string, std::string> selectors;
};

class IPaperListStatus {
public:
    // Pairs of texts of a paper or category, in the order the printer gave.
    using Localizations = std::vector<std::pair<std::string, std::string>>;

    class IStatusSubscriber {
    public:
        virtual ~IStatusSubscriber() = default;
        virtual void onStatusChange(const std::string* version) = 0;
    };

    // The outcome of a paper-preset export: 0 another export of the printer
    // is running, 1 the printer did not deliver it, 3 it delivered an empty
    // preset, 4 the printer's answer was unusable, 5 done (the text is the
    // preset), 6 the printer refused the download. 2 is not produced.
    enum ExportResult : int32_t {
        ExportBusy = 0,
        ExportFailed = 1,
        ExportUnused = 2,
        ExportEmpty = 3,
        ExportBadAnswer = 4,
        ExportDone = 5,
        ExportRefused = 6
    };

    // Hears the end of an export, once, on the export's worker thread (or
    // on the caller's thread for ExportBusy).
    class IExportResultSubscriber {
    public:
        virtual ~IExportResultSubscriber() = default;
        virtual void onExportResult(const std::string& preset, ExportResult result) = 0;
    };

    // A paper of the printer's list, made by the back-end for each read;
    // it belongs to the caller of getPaperList, who destroys it.
    class IPaper {
    public:
        virtual ~IPaper() = default;
        virtual std::string getId() const = 0;
        virtual std::string getCategory() const = 0;
        virtual std::string getDonor() const = 0;
        virtual std::string getRevision() const = 0;
        virtual Localizations getLocalizations() const = 0;
        virtual bool isVisible() const = 0;
        virtual PropertyMap getProperties() const = 0;
        // properties is cleared and receives a copy (left alone when it is
        // the paper's own map).
        virtual void getProperties(PropertyMap& properties) const = 0;
        // Forwarded with the paper's id to the back-end that built the paper;
        // false without one.
        virtual bool copyColorPipelineResourceToPath(const ColorResourceKey& key,
                                                     const std::wstring& path) = 0;
        virtual bool copyColorPipelineResourceToPath(const ColorResourceKey& key,
                                                     const std::string& path) = 0;
        // The back-end keeps the subscriber until its result has been
        // delivered, so a paper may be destroyed while its export runs.
        virtual bool exportPaperPreset(std::shared_ptr<IExportResultSubscriber> subscriber) = 0;
    };

    // A paper category; made and owned by the back-end.
    class ICategory {
    public:
        virtual ~ICategory() = default;
        virtual std::string getId() const = 0;
        virtual std::string getOrder() const = 0;
        virtual Localizations getLocalizations() const = 0;
    };

    using PaperList = std::vector<IPaper*>;
    using CategoryList = std::vector<ICategory*>;
    using LocaleFilter = std::set<std::string>;

    virtual ~IPaperListStatus() = default;
    // Subscribers hear of every read of the version, changed or not.
    virtual bool subscribe(IStatusSubscriber* subscriber) = 0;
    virtual IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) = 0;
    // Appends the printer's papers for the given locales: new objects on
    // every call, which belong to the caller.
    virtual void getPaperList(PaperList& papers, const LocaleFilter& locales) = 0;
    virtual void getCategoryList(CategoryList& categories) = 0;
    virtual std::string getPaperListVersion() const = 0;
    // The import-status code is the back-end's; 2 and 3 mean an import in
    // progress.
    virtual bool importPaperPreset(const char* preset, int32_t& importStatus) = 0;
    virtual bool checkImportStatus(int32_t& importStatus) = 0;
};

#endif
