// A media-system subscriber for tests: records which callback ran and, when
// a probe is set, the reference count it saw; gives every snapshot back to
// its element before returning. Thread-safe, so client threads may share it.
#ifndef ZVTL_TESTS_SUPPORT_RECORDINGMEDIASUBSCRIBER_H
#define ZVTL_TESTS_SUPPORT_RECORDINGMEDIASUBSCRIBER_H

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "printer/media/IMediaSystemStatus.h"

class RecordingMediaSubscriber : public IMediaSystemStatus::IStatusSubscriber {
public:
    void onDrawerStatusChange(IMediaSystemStatus::IDrawerSnapshot* snapshot) override {
        record("drawer");
        snapshot->getDrawer()->deleteSnapshot(snapshot);
    }
    void onInputStatusChange(IMediaSystemStatus::IInputDeviceSnapshot* snapshot) override {
        record("input");
        snapshot->getInputDevice()->deleteSnapshot(snapshot);
    }
    void onOutputStatusChange(IMediaSystemStatus::IOutputDeviceSnapshot* snapshot) override {
        record("output");
        snapshot->getOutputDevice()->deleteSnapshot(snapshot);
    }
    void onCuttingDeviceStatusChange(IMediaSystemStatus::ICuttingDeviceSnapshot* snapshot) override {
        record("cutting");
        snapshot->getCuttingDevice()->deleteSnapshot(snapshot);
    }

    // Read at every call, before the reference is given back.
    std::function<uint32_t()> referenceProbe;

    std::vector<std::string> kinds() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return kinds_;
    }
    std::vector<uint32_t> referencesSeen() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return referencesSeen_;
    }
    size_t calls() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return kinds_.size();
    }

private:
    void record(const char* kind) {
        uint32_t references = referenceProbe ? referenceProbe() : 0;
        std::lock_guard<std::mutex> guard(mutex_);
        kinds_.push_back(kind);
        if (referenceProbe) {
            referencesSeen_.push_back(references);
        }
    }

    mutable std::mutex mutex_;
    std::vector<std::string> kinds_;
    std::vector<uint32_t> referencesSeen_;
};

#endif
