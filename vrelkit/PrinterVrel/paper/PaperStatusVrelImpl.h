// The client's paper list over the core printer's: every read goes to the
// printer through the core, the preset import and its status check, and
// the export of one paper's preset with the result delivered later.
//
//   PaperStatusVrelImpl papers(&printer);
//   papers.getPaperList(list);             // new papers, the caller's
//   list[0]->exportPaperPreset(&client);   // result on the export worker
//
// A client paper owns its core paper. Its export subscriber is shared with
// every export in flight, so a paper destroyed mid-export still delivers to
// the client subscriber given last, which the client keeps alive until its
// result.
//
// Threads: reads and the import on the calling thread; export results on
// the export worker (or at once on the caller's thread when another export
// runs). The client subscriber of a paper is swapped atomically.
#ifndef ZVTL_VRELKIT_PRINTERVREL_PAPER_PAPERSTATUSVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_PAPER_PAPERSTATUSVRELIMPL_H

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "printer/status/IPaperListStatus.h"
#include "zvtlhost/IPaperListStatusVrel.h"

namespace Tolvane {

class PaperStatusVrelImpl final : public IPaperListStatusVrel {
public:
    // Forwards each core export result, converted, to the client subscriber
    // given last.
    class ExportSubscriberPrivate final : public IPaperListStatus::IExportResultSubscriber {
    public:
        void onExportResult(const std::string& preset, IPaperListStatus::ExportResult result) override;
        void setClient(IPaperListStatusVrel::IExportResultSubscriber* client) { client_.store(client); }

    private:
        std::atomic<IPaperListStatusVrel::IExportResultSubscriber*> client_{nullptr};
    };

    class PaperVrelImpl final : public IPaperListStatusVrel::IPaper {
    public:
        explicit PaperVrelImpl(IPaperListStatus::IPaper* core);
        std::string getName() override { return core_->getId(); }
        std::string getDonor() override { return core_->getDonor(); }
        bool exportPaperPreset(IPaperListStatusVrel::IExportResultSubscriber* subscriber) override;

    private:
        const std::unique_ptr<IPaperListStatus::IPaper> core_;
        const std::shared_ptr<ExportSubscriberPrivate> exporter_;
    };

    explicit PaperStatusVrelImpl(IPaperListStatus* core) : core_(core) {}

    void getPaperList(std::vector<IPaperListStatusVrel::IPaper*>& papers) override;
    bool importPaperPreset(const char* presetPath, ImportStatus& status) override;
    bool checkImportStatus(ImportStatus& status) override;

private:
    IPaperListStatus* const core_;
};

}  // namespace Tolvane

#endif
