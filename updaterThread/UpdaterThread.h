// The polling thread of one printer: once per polling period it asks a
// back-end (through IPollUpdater) to read the printer into the model. For
// web-service and REST printers it asks the back-end chooser on every period
// until one back-end has answered and polls that one from then on; for
// legacy printers the back-end is given at construction.
//
// Threads: the creating client thread constructs, sets the polling time and
// the chooser, and starts; the worker runs the loop and every poll (and with
// it every subscriber callback); the disconnecting client thread ends and
// destroys (a thread that must not wait asks for the end with requestEnd and
// leaves the rest to another). setPollingTime may be called from any
// thread, the worker included. The flags are atomic; the poll, run-state and
// hand-over conditions each have their own mutex and no two of them are held
// at once (end logs under the poll mutex: lock order poll mutex, then the
// log lock). Everything the loop uses lives in a state shared with the
// worker, so the object may be destroyed on the worker itself (from inside
// a poll): the loop then finishes on its own.
#ifndef ZVTL_UPDATERTHREAD_UPDATERTHREAD_H
#define ZVTL_UPDATERTHREAD_UPDATERTHREAD_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "updaterThread/IPollUpdater.h"

namespace Tolvane {

class TlwsRlxRetrievalManager;

class UpdaterThread {
public:
    static constexpr std::chrono::milliseconds kDefaultEndTimeout{5000};
    static constexpr uint32_t kDefaultPollingTime = 5000;

    // pollTarget is not owned (null when a chooser picks the back-end).
    // updateBeforeWait: poll, then wait (legacy printers); otherwise wait,
    // then poll. The period comes from the "PollingTime" setting when one is
    // stored. endTimeout bounds each wait of end.
    UpdaterThread(IPollUpdater* pollTarget, bool updateBeforeWait, const std::string& printerName,
                  std::chrono::milliseconds endTimeout = kDefaultEndTimeout);
    UpdaterThread(const UpdaterThread&) = delete;
    UpdaterThread& operator=(const UpdaterThread&) = delete;
    // Ends a loop that still runs and waits, without a time-out, until it has
    // returned. On the worker itself it only sets the end signal.
    ~UpdaterThread();

    // Takes effect at once: a wait under way restarts with the new period
    // and does not poll at that moment.
    void setPollingTime(uint32_t milliseconds);
    uint32_t getPollingTime() const;

    // Set by the creator before start; not owned.
    void setChooser(TlwsRlxRetrievalManager* chooser);

    // True only when the thread was running already; false otherwise, also
    // after a successful start. Refuses to start (false) when the printer
    // was disconnected meanwhile.
    bool start();

    // One poll: through the chooser until a back-end is chosen, then through
    // the poll target. Called by the loop.
    bool update(bool first);

    // Stops the loop and joins it, waiting at most the end time-out; on
    // time-out the thread is left running (the destructor still waits for
    // it). On the worker itself it sets the end signal and returns at once.
    void end();

    // Sets the end signal as end does, without waiting: no poll starts once
    // it has returned (one under way runs on). A later end or destructor
    // waits for the loop; for an owner on a thread that must not wait.
    void requestEnd();

    // Sets the end signal and waits, without a time-out, until the loop has
    // returned; on the worker itself it only sets the end signal.
    void waitUntilStopped();

    // True on the worker thread.
    bool isWorkerThread() const;

    // Keeps action until the loop has returned and runs it then, on the
    // worker; for an owner that must not destroy what the worker still uses
    // (it is on the worker itself). Off the worker, or when no loop runs,
    // action runs at once.
    void runAfterLoop(std::function<void()> action);

private:
    struct State;

    static void run(const std::shared_ptr<State>& state);
    // Raises the end signal of a running loop, once; true when a loop runs
    // (or ran) and was told to end, by this call or an earlier one.
    static bool signalEnd(State& state);
    static bool update(State& state, bool first);

    std::shared_ptr<State> state_;
};

}  // namespace Tolvane

#endif
