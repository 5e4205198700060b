/*
 * Fetches a paper preset in the background and reports the outcome to a subscriber.
 * exportPaperPreset claims busy_, collects the previous worker and starts a new one on runExport.
 * That calls exportResult for the whole exchange with the printer, passes the result on and then
 * releases busy_. The flag decides who may start, while workerMutex_ covers just the moves of the
 * thread handle.
 */
#include "WS/paper/WSPresetRetrieval.h"

#include <chrono>
#include <thread>
#include <utility>

#include "WS/documents/WSSession.h"
#include "printer/core/CoreLog.h"
#include "printer/core/WsPathRules.h"

namespace WebServiceHost {

namespace {

// The session's answer while the printer still prepares the preset.
const int kNotReady = -11;
// The session's answer that exportResult reports as ExportRefused; other nonzero answers that end
// the polling become ExportFailed.
const int kBadReply = -5;

}  // namespace

WSPresetRetrieval::WSPresetRetrieval(qmowsSession* session, uint64_t pollIntervalMs, uint32_t pollCount)
    : session_(session),
      pollIntervalMs_(pollIntervalMs),
      pollCount_(pollCount),
      exportPath_("/QMOWebServices/TL/Paper/ExportPaperPreset"),
      busy_(std::make_shared<std::atomic<bool>>(false)) {}

WSPresetRetrieval::~WSPresetRetrieval() {
    OwnedThread last;
    {
        std::lock_guard<std::mutex> guard(workerMutex_);
        // The handle is moved out under the lock and finished outside it, so waiting for the
        // worker does not hold workerMutex_.
        last = std::move(worker_);
    }
    // Destroyed from its own worker (by a subscriber), it is detached: the
    // worker only returns from here.
    last.finish();
}

void WSPresetRetrieval::join() {
    OwnedThread done;
    {
        std::lock_guard<std::mutex> guard(workerMutex_);
        // A worker calling this would wait for itself; its handle then stays in worker_ for a
        // later join or the destructor.
        if (!worker_.isCurrent()) {
            done = std::move(worker_);
        }
    }
    done.finish();
}

bool WSPresetRetrieval::exportPaperPreset(
    const std::string& paperId, std::shared_ptr<IPaperListStatus::IExportResultSubscriber> subscriber) {
    bool idle = false;
    // The exchange lets one of several simultaneous callers through. The losers' subscribers are
    // called on the calling thread, before the return. A call made from inside onExportResult also
    // lands here, since busy_ is still set then.
    if (!busy_->compare_exchange_strong(idle, true)) {
        if (subscriber != nullptr) {
            subscriber->onExportResult(std::string(), IPaperListStatus::ExportBusy);
        }
        return false;
    }
    // The earlier worker has cleared busy_ and is ending.
    join();
    std::lock_guard<std::mutex> guard(workerMutex_);
    worker_ = OwnedThread(&WSPresetRetrieval::runExport, this, paperId, std::move(subscriber), busy_);
    return true;
}

void WSPresetRetrieval::runExport(const std::string& paperId,
                                  std::shared_ptr<IPaperListStatus::IExportResultSubscriber> subscriber,
                                  std::shared_ptr<std::atomic<bool>> busy) {
    std::string preset;
    const IPaperListStatus::ExportResult result = exportResult(paperId, preset);
    if (subscriber != nullptr) {
        subscriber->onExportResult(preset, result);
    }
    // Dropped while this export still counts as running.
    subscriber.reset();
    // this may be gone now.
    busy->store(false);
}

IPaperListStatus::ExportResult WSPresetRetrieval::exportResult(const std::string& paperId,
                                                               std::string& preset) {
    std::string request;
    if (session_->buildExportPaperPresetRequest(paperId, request) != 0) {
        return IPaperListStatus::ExportBadAnswer;
    }
    std::string location;
    std::string contentType;
    if (session_->http_post_export_paper_preset(exportPath_, request, location, contentType) != 0) {
        return IPaperListStatus::ExportFailed;
    }
    // A prefix test, so "text/xml; charset=utf-8" passes; it is case-sensitive.
    if (location.empty() || contentType.compare(0, 8, "text/xml") != 0) {
        return IPaperListStatus::ExportBadAnswer;
    }
    // The preset must come from where the export was asked for.
    std::string url;
    // A bare path gets the session's base URL in front; a full URL is used unchanged if its origin
    // matches.
    if (WsPathRules::isPrinterPath(location)) {
        url = session_->getBaseUrl() + location;
    } else if (WsPathRules::isSameOrigin(location, session_->getBaseUrl())) {
        url = location;
    } else {
        logPaper("WSPresetRetrieval::runExport, refusing an export location on another origin",
                 session_->getPrinterAddress(), kLogError);
        return IPaperListStatus::ExportBadAnswer;
    }
    int answer = kNotReady;
    std::string body;
    // With the defaults, 22 polls and 22 sleeps of 275 ms give up after about 6 seconds plus the
    // time of the requests. With a pollCount_ of 0 the loop is skipped, answer is still kNotReady
    // and the result is ExportFailed.
    for (uint32_t poll = 1; poll <= pollCount_; ++poll) {
        body.clear();
        answer = session_->http_get_export_paper_preset(url, body, contentType);
        if (!session_->isRunning()) {
            // A stop ends the request in flight: its answer is not the printer's.
            return IPaperListStatus::ExportFailed;
        }
        if (answer != kNotReady) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pollIntervalMs_));
        // A stop during the sleep is noticed here, before another request goes out.
        if (poll == pollCount_ || !session_->isRunning()) {
            return IPaperListStatus::ExportFailed;
        }
    }
    if (answer == kBadReply) {
        return IPaperListStatus::ExportRefused;
    }
    if (answer != 0) {
        return IPaperListStatus::ExportFailed;
    }
    if (body.empty()) {
        return IPaperListStatus::ExportEmpty;
    }
    // Written on success alone, so with other results the subscriber gets an empty text.
    preset = body;
    return IPaperListStatus::ExportDone;
}

}  // namespace WebServiceHost
