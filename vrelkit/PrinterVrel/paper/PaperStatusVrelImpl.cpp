/*
 * Wraps the core's paper list for the client: listing creates a wrapper for each core paper,
 * import calls convert a status code, and exports deliver their result later through a subscriber
 * object. That object is shared between the paper and the core, and holds the client subscriber in
 * an atomic pointer.
 */
#include "vrelkit/PrinterVrel/paper/PaperStatusVrelImpl.h"

#include "printer/core/SubscriberCalls.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"

namespace Tolvane {

namespace {

// The core operation's status, converted into status when it succeeded.
template <class Call>
bool withImportStatus(Call&& call, IPaperListStatusVrel::ImportStatus& status) {
    // This start value is what gets converted if the call succeeds without writing a status. On
    // failure the caller's status is left untouched.
    int32_t core = 1;
    if (!call(core)) {
        return false;
    }
    status = TLHconverter::fromTLToVrel(static_cast<PaperPresetImportStatus>(core));
    return true;
}

}  // namespace

void PaperStatusVrelImpl::ExportSubscriberPrivate::onExportResult(const std::string& preset,
                                                                  IPaperListStatus::ExportResult result) {
    // Loaded once, so the null check and the call use the same pointer even if setClient swaps it
    // in between.
    IPaperListStatusVrel::IExportResultSubscriber* client = client_.load();
    if (client != nullptr) {
        // An unsubscribe the client makes from here does not wait.
        const SubscriberCalls::CallbackScope inCallback;
        client->onExportResult(preset, TLHconverter::fromTLToVrel(result));
    }
}

PaperStatusVrelImpl::PaperVrelImpl::PaperVrelImpl(IPaperListStatus::IPaper* core)
    : core_(core), exporter_(std::make_shared<ExportSubscriberPrivate>()) {}

bool PaperStatusVrelImpl::PaperVrelImpl::exportPaperPreset(
    IPaperListStatusVrel::IExportResultSubscriber* subscriber) {
    // Set before the export starts, because the result may arrive before the next call returns. A
    // second export redirects pending results of this paper to the new client too.
    exporter_->setClient(subscriber);
    return core_->exportPaperPreset(exporter_);
}

void PaperStatusVrelImpl::getPaperList(std::vector<IPaperListStatusVrel::IPaper*>& papers) {
    papers.clear();
    IPaperListStatus::PaperList core;
    core_->getPaperList(core, IPaperListStatus::LocaleFilter());
    for (IPaperListStatus::IPaper* paper : core) {
        // Null entries are dropped, so the client's list can be shorter than the core's.
        if (paper != nullptr) {
            papers.push_back(new PaperVrelImpl(paper));
        }
    }
}

bool PaperStatusVrelImpl::importPaperPreset(const char* presetPath, ImportStatus& status) {
    return withImportStatus([&](int32_t& core) { return core_->importPaperPreset(presetPath, core); },
                            status);
}

bool PaperStatusVrelImpl::checkImportStatus(ImportStatus& status) {
    return withImportStatus([&](int32_t& core) { return core_->checkImportStatus(core); }, status);
}

}  // namespace Tolvane
