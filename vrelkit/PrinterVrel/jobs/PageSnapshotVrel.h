// A page of a client job snapshot: the page's number and its status,
// progress and settings records, read from the model's page snapshot.
//
// Threads: any thread while its job snapshot lives.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_PAGESNAPSHOTVREL_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_PAGESNAPSHOTVREL_H

#include <cstdint>
#include <memory>

#include "printer/jobs/IPage2DSnapshot.h"
#include "vrelkit/PrinterVrel/jobs/Page2DProgressVrelImpl.h"
#include "vrelkit/PrinterVrel/jobs/Page2DSettingsVrelImpl.h"
#include "vrelkit/PrinterVrel/jobs/Page2DStatusVrelImpl.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class PageSnapshotVrel final : public IJobQueueSystemStatusVrel::IPage2DSnapshot {
public:
    // core belongs to the model's job snapshot; owner is the client job
    // snapshot that holds this page.
    PageSnapshotVrel(const Tolvane::IPage2DSnapshot* core, IJobQueueSystemStatusVrel::IJob2DSnapshot* owner)
        : core_(core),
          status_(core->getStatus() != nullptr ? new Page2DStatusVrelImpl(core->getStatus()) : nullptr),
          progress_(core->getProgress() != nullptr ? new Page2DProgressVrelImpl(core->getProgress())
                                                   : nullptr),
          settings_(core->getSettings() != nullptr ? new Page2DSettingsVrelImpl(core->getSettings())
                                                   : nullptr),
          owner_(owner) {}

    uint64_t getPageNumber() const override { return core_->getPageId(); }
    IJobQueueSystemStatusVrel::IPage2DStatus* getStatus() const override { return status_.get(); }
    IJobQueueSystemStatusVrel::IPage2DProgress* getProgress() const override { return progress_.get(); }
    IJobQueueSystemStatusVrel::IJob2DSnapshot* getJobSnapshot() const override { return owner_; }
    IJobQueueSystemStatusVrel::IPage2DSettings* getSettings() const override { return settings_.get(); }
    IJobQueueSystemStatusVrel::IJob* getJob() const override { return owner_->getJob(); }

private:
    const Tolvane::IPage2DSnapshot* core_;
    std::unique_ptr<Page2DStatusVrelImpl> status_;
    std::unique_ptr<Page2DProgressVrelImpl> progress_;
    std::unique_ptr<Page2DSettingsVrelImpl> settings_;
    IJobQueueSystemStatusVrel::IJob2DSnapshot* owner_;
};

}  // namespace Tolvane

#endif
