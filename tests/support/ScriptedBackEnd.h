// A back-end for the polling spine's tests: answers as scripted, records
// what the chooser and the thread ask of it in a journal shared with the
// test, and keeps the model slots it was handed (through the recording
// updater). Its polling time is its updater thread's.
//
// Threads: update, start and the hand-over run on the updater thread; stop
// may come from the disconnecting thread; the journal has its own mutex.
#ifndef ZVTL_TESTS_SUPPORT_SCRIPTEDBACKEND_H
#define ZVTL_TESTS_SUPPORT_SCRIPTEDBACKEND_H

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/RecordingPrinterUpdater.h"
#include "updaterThread/IRetrievalBackEnd.h"
#include "updaterThread/UpdaterThread.h"

// Events in the order they happened, from any thread.
class Journal {
public:
    void add(const std::string& event) {
        std::lock_guard<std::mutex> guard(mutex_);
        events_.push_back(event);
    }
    std::vector<std::string> events() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return events_;
    }
    size_t count(const std::string& event) const {
        std::lock_guard<std::mutex> guard(mutex_);
        size_t n = 0;
        for (const auto& e : events_) {
            n += e == event;
        }
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

class ScriptedBackEnd final : public RecordingPrinterUpdater<Tolvane::IRetrievalBackEnd> {
public:
    ScriptedBackEnd(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
    ~ScriptedBackEnd() override { journal_.add(name_ + ".destroyed"); }

    // The script. onUpdate runs inside update (on the updater thread) and
    // says whether the printer answered; connected follows it.
    std::function<bool(ScriptedBackEnd&)> onUpdate = [](ScriptedBackEnd&) { return false; };
    std::function<bool(ScriptedBackEnd&)> onStart = [](ScriptedBackEnd&) { return true; };
    Tolvane::PrinterGetters getters;
    std::string address = "10.0.0.5";
    uint32_t httpsPort = 443;
    uint32_t httpPort = 8080;

    // IPollUpdater
    uint32_t getPollingTime() override {
        Tolvane::UpdaterThread* thread = thread_.load();
        return thread != nullptr ? thread->getPollingTime() : 0;
    }
    void setPollingTime(uint32_t milliseconds) override {
        if (Tolvane::UpdaterThread* thread = thread_.load()) {
            thread->setPollingTime(milliseconds);
        }
    }
    bool update(bool) override {
        journal_.add(name_ + ".update");
        ++updates;
        connected_ = onUpdate(*this);
        return connected_;
    }
    bool isRunning() override { return running_; }
    bool isLastUpdateComplete() override { return connected_; }
    bool start() override {
        journal_.add(name_ + ".start");
        return onStart(*this);
    }
    void stop() override {
        journal_.add(name_ + ".stop");
        running_ = false;
    }
    bool isConnected() override { return connected_; }

    // IRetrievalBackEnd
    Tolvane::PrinterGetters getGetters() override { return getters; }
    void setUpdaterThread(Tolvane::UpdaterThread* thread) override {
        journal_.add(name_ + ".thread");
        thread_ = thread;
    }
    std::string getAddress() const override { return address; }
    uint32_t getHttpsPort() const override { return httpsPort; }
    uint32_t getHttpPort() const override { return httpPort; }

    const std::string& name() const { return name_; }
    Journal& journal() { return journal_; }
    std::atomic<int> updates{0};

private:
    const std::string name_;
    Journal& journal_;
    std::atomic<bool> running_{true};
    std::atomic<bool> connected_{false};
    std::atomic<Tolvane::UpdaterThread*> thread_{nullptr};
};

#endif
