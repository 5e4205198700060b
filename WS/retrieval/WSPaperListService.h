// The web-service retrieval's paper-list services as the model and the
// papers reach them: the paper-list getter (papers, categories, preset
// import) and the papers' operations (colour-pipeline copies and the preset
// export, which runs on a worker of its own). Created by the retrieval's
// owner after the retrieval and destroyed before it, after its session was
// stopped.
//
//   qmowsPaperListService papers(retrieval);
//   paperListStatus.setPaperListGetter(&papers);
//
// Threads: every operation runs on the calling client thread (the export's
// subscriber on the export worker); the retrieval and WSPresetRetrieval do
// their own locking.
#ifndef ZVTL_WS_WSPAPERLISTSERVICE_H
#define ZVTL_WS_WSPAPERLISTSERVICE_H

#include <cstdint>
#include <string>

#include "WS/paper/WSPresetRetrieval.h"
#include "printer/status/IPaperListGetter.h"
#include "printer/status/IPaperUpdaterObject.h"

namespace WebServiceHost {

class qmowsRetrieval;

class qmowsPaperListService final : public Tolvane::IPaperListGetter, public IPaperUpdaterObject {
public:
    // Registers itself as the retrieval's paper updater.
    explicit qmowsPaperListService(qmowsRetrieval& retrieval, uint64_t exportPollIntervalMs = 275,
                                   uint32_t exportPollCount = 22);
    ~qmowsPaperListService();
    qmowsPaperListService(const qmowsPaperListService&) = delete;
    qmowsPaperListService& operator=(const qmowsPaperListService&) = delete;

    void getPaperList(IPaperListStatus::PaperList& papers,
                      const IPaperListStatus::LocaleFilter& locales) override;
    void getCategoryList(IPaperListStatus::CategoryList& categories) override;
    bool doImportPaperPreset(const char* preset, int32_t& importStatus) override;
    bool checkImportStatus(int32_t& importStatus) override;

    bool copyColorPipelineResourceToPath(const std::string& paperId, const ColorResourceKey& key,
                                         const std::string& path) override;
    bool copyColorPipelineResourceToPath(const std::string& paperId, const ColorResourceKey& key,
                                         const std::wstring& path) override;
    bool exportPaperPreset(const std::string& paperId,
                           std::shared_ptr<IPaperListStatus::IExportResultSubscriber> subscriber) override;

    // Waits for a running export (the retrieval's stop, after the session's).
    void stopExport() { presets_.join(); }

private:
    qmowsRetrieval& retrieval_;
    WSPresetRetrieval presets_;
};

}  // namespace WebServiceHost

#endif
