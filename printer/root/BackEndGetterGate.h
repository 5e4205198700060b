// The printer's one, fixed paper-list, alerts and job-queue getter: it
// forwards every request to the getters of the back-end the model is handed
// to at the moment, and lets the hand-over wait for requests still running
// in the earlier back-end, so that back-end can be deleted right after.
//
// Threads: client threads forward requests; the thread that hands the model
// over calls replace. gate_ is held shared by each forwarded request for its
// whole length and exclusively by replace; it guards the three targets.
// Nothing else is locked here, so a forwarded request may take any lock.
#ifndef ZVTL_PRINTER_BACKENDGETTERGATE_H
#define ZVTL_PRINTER_BACKENDGETTERGATE_H

#include <cstdint>
#include <shared_mutex>
#include <string>

#include "printer/jobs/IJobQueueGetter.h"
#include "printer/root/PrinterGetters.h"
#include "printer/status/IAlertsGetter.h"
#include "printer/status/IPaperListGetter.h"

namespace Tolvane {

class BackEndGetterGate final : public IPaperListGetter, public IAlertsGetter, public IJobQueueGetter {
public:
    explicit BackEndGetterGate(const PrinterGetters& targets);
    BackEndGetterGate(const BackEndGetterGate&) = delete;
    BackEndGetterGate& operator=(const BackEndGetterGate&) = delete;
    ~BackEndGetterGate();

    // Waits until no request runs in the current targets, then replaces them.
    // Must not be called from inside a forwarded request.
    void replace(const PrinterGetters& targets);

    // Without a target a request does nothing and answers false (or 0).
    void getPaperList(IPaperListStatus::PaperList& papers,
                      const IPaperListStatus::LocaleFilter& locales) override;
    void getCategoryList(IPaperListStatus::CategoryList& categories) override;
    bool doImportPaperPreset(const char* preset, int32_t& importStatus) override;
    bool checkImportStatus(int32_t& importStatus) override;
    bool loadAlerts(AlertList& alerts) override;
    void releaseAlerts(AlertList& alerts) override;
    int addAlertsUser() override;
    void getJobQueues(IJobQueueSystemStatus::JobQueueList& queues, const std::string& clientUuid) override;
    bool findJobQueue(const std::string& name, bool addRef) override;
    void addJobQueue(const std::string& name, const std::string& jobsUri, IJobQueueSetter* setter,
                     uint32_t modificationNumber, bool addRef) override;
    void removeJobQueue(const std::string& name) override;
    uint32_t getJobs(const std::string& jobsUri, IJobQueueSetter* setter,
                     uint32_t fromModificationNumber) override;

private:
    std::shared_mutex gate_;
    PrinterGetters targets_;  // guarded by gate_
};

}  // namespace Tolvane

#endif
