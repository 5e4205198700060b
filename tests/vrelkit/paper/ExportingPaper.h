// A core paper for tests: counts the live papers, and keeps the export
// subscriber it is given (as the back-end's worker does) until the test
// delivers a result through ExportLine.
#ifndef ZVTL_TESTS_VRELKIT_PAPER_EXPORTINGPAPER_H
#define ZVTL_TESTS_VRELKIT_PAPER_EXPORTINGPAPER_H

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "printer/status/IPaperListStatus.h"

// The exports in flight, in request order.
class ExportLine {
public:
    // The line takes a share in the subscriber, so the subscriber stays alive until delivery even
    // when the paper that passed it on is gone.
    void add(std::shared_ptr<IPaperListStatus::IExportResultSubscriber> subscriber) {
        std::lock_guard<std::mutex> guard(mutex_);
        pending_.push_back(std::move(subscriber));
    }
    // Delivers the oldest export's result and drops its subscriber.
    void deliverNext(const std::string& preset, IPaperListStatus::ExportResult result) {
        // Declared outside the locked block so that the callback runs, and the subscriber is
        // released, without the mutex held. A callback that started another export would otherwise
        // block in add.
        std::shared_ptr<IPaperListStatus::IExportResultSubscriber> next;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            // Needs at least one export in flight, since front on an empty vector is undefined.
            next = pending_.front();
            pending_.erase(pending_.begin());
        }
        next->onExportResult(preset, result);
    }
    size_t pending() {
        std::lock_guard<std::mutex> guard(mutex_);
        return pending_.size();
    }

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<IPaperListStatus::IExportResultSubscriber>> pending_;
};

// The paper borrows line and live, so both must outlive it. Its constructor and destructor keep
// live equal to the number of existing papers.
class ExportingPaper : public IPaperListStatus::IPaper {
public:
    ExportingPaper(std::string id, ExportLine* line, std::atomic<int>* live)
        : id_(std::move(id)), line_(line), live_(live) {
        ++*live_;
    }
    ~ExportingPaper() override { --*live_; }

    std::string getId() const override { return id_; }
    std::string getCategory() const override { return "c"; }
    // Built from the id so that papers can be told apart: P2 gives donor-P2.
    std::string getDonor() const override { return "donor-" + id_; }
    std::string getRevision() const override { return "1"; }
    IPaperListStatus::Localizations getLocalizations() const override { return {}; }
    bool isVisible() const override { return true; }
    PropertyMap getProperties() const override { return {}; }
    void getProperties(PropertyMap& properties) const override { properties.clear(); }
    bool copyColorPipelineResourceToPath(const ColorResourceKey&, const std::wstring&) override {
        return false;
    }
    bool copyColorPipelineResourceToPath(const ColorResourceKey&, const std::string&) override {
        return false;
    }
    // Accepts each request at once and gives no result itself; the result comes when the test
    // calls deliverNext.
    bool exportPaperPreset(std::shared_ptr<IPaperListStatus::IExportResultSubscriber> subscriber) override {
        line_->add(std::move(subscriber));
        return true;
    }

private:
    std::string id_;
    ExportLine* line_;
    std::atomic<int>* live_;
};

#endif
