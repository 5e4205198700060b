// The export of one paper preset from a web-service printer, on a worker
// thread of its own: a POST asks the printer to prepare the preset, then
// GETs of the location it answers poll until the preset is ready. The
// subscriber hears the result once.
//
//   WSPresetRetrieval presets(&session);
//   presets.exportPaperPreset(paperId, subscriber);  // false: one is running
//
// Threads: exportPaperPreset on client threads, at most one export at a
// time (busy_); the subscriber runs on the worker, which holds it until it
// has returned, then drops it and clears busy_. workerMutex_ guards worker_; no thread ever joins itself, so
// a subscriber may export again, stop the printer or destroy this object.
#ifndef ZVTL_WS_WSPRESETRETRIEVAL_H
#define ZVTL_WS_WSPRESETRETRIEVAL_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/OwnedThread.h"
#include "printer/status/IPaperListStatus.h"

namespace WebServiceHost {

class qmowsSession;

class WSPresetRetrieval {
public:
    // session is not owned and outlives this object.
    explicit WSPresetRetrieval(qmowsSession* session, uint64_t pollIntervalMs = 275, uint32_t pollCount = 22);
    // Joins the last worker (stop the session first to end its polls).
    ~WSPresetRetrieval();
    WSPresetRetrieval(const WSPresetRetrieval&) = delete;
    WSPresetRetrieval& operator=(const WSPresetRetrieval&) = delete;

    // Starts an export and answers true; while one runs, the subscriber
    // hears ExportBusy at once and the answer is false.
    bool exportPaperPreset(const std::string& paperId,
                           std::shared_ptr<IPaperListStatus::IExportResultSubscriber> subscriber);
    // Waits for the last worker unless called from it.
    void join();
    bool isBusy() const { return busy_->load(); }

private:
    void runExport(const std::string& paperId,
                   std::shared_ptr<IPaperListStatus::IExportResultSubscriber> subscriber,
                   std::shared_ptr<std::atomic<bool>> busy);
    IPaperListStatus::ExportResult exportResult(const std::string& paperId, std::string& preset);

    qmowsSession* session_;
    const uint64_t pollIntervalMs_;
    const uint32_t pollCount_;
    const std::string exportPath_;
    // Shared with the worker, which clears it after its subscriber returned,
    // when a subscriber may already have destroyed this object.
    std::shared_ptr<std::atomic<bool>> busy_;
    std::mutex workerMutex_;
    OwnedThread worker_;
};

}  // namespace WebServiceHost

#endif
