// A client media subscriber for tests: implements the four callbacks and
// records, per call, the kind and the calling thread; a hook may read the
// snapshot while it is valid.
#ifndef ZVTL_TESTS_VRELKIT_MEDIA_CLIENTMEDIASUBSCRIBER_H
#define ZVTL_TESTS_VRELKIT_MEDIA_CLIENTMEDIASUBSCRIBER_H

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "zvtlhost/IMediaSystemStatusVrel.h"

// Logs which media callback came and on which thread, then passes the snapshot to the hook of that
// kind, if one is set. The two lists grow together under one mutex, so the same index in both
// describes the same call, and a test thread may read them during callbacks. Hooks are not covered
// by that mutex, so they have to be set before callbacks can arrive.
class ClientMediaSubscriber : public IMediaSystemStatusVrel::IStatusSubscriber {
public:
    void onDrawerStatusChange(IMediaSystemStatusVrel::IDrawerSnapshot* s) override {
        record("drawer");
        if (onDrawer)
            onDrawer(s);
    }
    void onInputStatusChange(IMediaSystemStatusVrel::IInputDeviceSnapshot* s) override {
        record("input");
        if (onInput)
            onInput(s);
    }
    void onOutputStatusChange(IMediaSystemStatusVrel::IOutputDeviceSnapshot* s) override {
        record("output");
        if (onOutput)
            onOutput(s);
    }
    void onCuttingDeviceStatusChange(IMediaSystemStatusVrel::ICuttingDeviceSnapshot* s) override {
        record("cutting");
        if (onCutting)
            onCutting(s);
    }

    std::vector<std::string> kinds() {
        // Returns a copy, which stays valid while further callbacks append.
        std::lock_guard<std::mutex> guard(mutex_);
        return kinds_;
    }
    std::vector<std::thread::id> threads() {
        std::lock_guard<std::mutex> guard(mutex_);
        return threads_;
    }

    std::function<void(IMediaSystemStatusVrel::IDrawerSnapshot*)> onDrawer;
    std::function<void(IMediaSystemStatusVrel::IInputDeviceSnapshot*)> onInput;
    std::function<void(IMediaSystemStatusVrel::IOutputDeviceSnapshot*)> onOutput;
    std::function<void(IMediaSystemStatusVrel::ICuttingDeviceSnapshot*)> onCutting;

private:
    // The lock ends with this call, before the hook runs, so a hook can call kinds() or threads()
    // without locking itself out.
    void record(const char* kind) {
        std::lock_guard<std::mutex> guard(mutex_);
        kinds_.push_back(kind);
        threads_.push_back(std::this_thread::get_id());
    }

    std::mutex mutex_;
    std::vector<std::string> kinds_;
    std::vector<std::thread::id> threads_;
};

#endif
