/*
 * Forwards the model's paper-list calls and the papers' own operations to the retrieval, returning
 * its results and status values unchanged. Only the preset export goes elsewhere, to a
 * WSPresetRetrieval that works on the same session. Construction registers the object with the
 * retrieval and destruction withdraws it, so the retrieval must outlive it.
 */
#include "WS/retrieval/WSPaperListService.h"

#include "WS/retrieval/WSRetrieval.h"

namespace WebServiceHost {

// Dereferences the retrieval's session at once, so the session must exist before this object is
// made.
qmowsPaperListService::qmowsPaperListService(qmowsRetrieval& retrieval, uint64_t exportPollIntervalMs,
                                             uint32_t exportPollCount)
    : retrieval_(retrieval), presets_(&retrieval.session(), exportPollIntervalMs, exportPollCount) {
    // Papers built before this call would have no updater to send their operations to.
    retrieval_.setPaperUpdater(this);
}

qmowsPaperListService::~qmowsPaperListService() {
    // Runs before presets_ is destroyed, so the retrieval never holds a pointer to a
    // half-destroyed service.
    retrieval_.setPaperUpdater(nullptr);
}

void qmowsPaperListService::getPaperList(IPaperListStatus::PaperList& papers,
                                         const IPaperListStatus::LocaleFilter& locales) {
    retrieval_.getPaperList(papers, locales);
}

void qmowsPaperListService::getCategoryList(IPaperListStatus::CategoryList& categories) {
    retrieval_.getCategoryList(categories);
}

bool qmowsPaperListService::doImportPaperPreset(const char* preset, int32_t& importStatus) {
    return retrieval_.doImportPaperPreset(preset, importStatus);
}

bool qmowsPaperListService::checkImportStatus(int32_t& importStatus) {
    return retrieval_.checkImportStatus(importStatus);
}

bool qmowsPaperListService::copyColorPipelineResourceToPath(const std::string& paperId,
                                                            const ColorResourceKey& key,
                                                            const std::string& path) {
    return retrieval_.copyColorPipelineResourceToPath(paperId, key, path);
}

bool qmowsPaperListService::copyColorPipelineResourceToPath(const std::string& paperId,
                                                            const ColorResourceKey& key,
                                                            const std::wstring& path) {
    return retrieval_.copyColorPipelineResourceToPath(paperId, key, path);
}

bool qmowsPaperListService::exportPaperPreset(
    const std::string& paperId, std::shared_ptr<IPaperListStatus::IExportResultSubscriber> subscriber) {
    // Moving passes the caller's share of the subscriber on without another reference count.
    return presets_.exportPaperPreset(paperId, std::move(subscriber));
}

}  // namespace WebServiceHost
