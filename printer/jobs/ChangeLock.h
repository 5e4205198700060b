// Holds a job-model lock (a queue's, a job's, a page's or a record's) for a
// scope and releases it through the model's own unlock, which hands out what
// changed under it: the outermost release of a queue or a job delivers its
// changes, a record's turns its modifications into its changed flag. Every
// return path then releases exactly once.
//
//   ChangeLock<JobQueue> changes(queue);
//   queue.setStatus(paused);
//   // the destructor unlocks: the change is delivered
//
// unlock and lock let a caller step out of the lock for a while (to wait for
// a worker that may take it) and back in; the destructor releases only when
// the lock is held then.
//
// Threads: the thread that constructed it, like the lock it holds.
#ifndef ZVTL_PRINTER_CHANGELOCK_H
#define ZVTL_PRINTER_CHANGELOCK_H

namespace Tolvane {

template <class Model>
class ChangeLock {
public:
    explicit ChangeLock(Model& model) : model_(model) { model_.lock(); }
    ~ChangeLock() {
        if (held_) {
            model_.unlock();
        }
    }
    ChangeLock(const ChangeLock&) = delete;
    ChangeLock& operator=(const ChangeLock&) = delete;

    // Releases now, delivering as the destructor would.
    void unlock() {
        held_ = false;
        model_.unlock();
    }
    void lock() {
        model_.lock();
        held_ = true;
    }

private:
    Model& model_;
    bool held_ = true;
};

}  // namespace Tolvane

#endif
