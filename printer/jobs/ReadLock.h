// Holds a job-model lock for a scope and releases it without handing
// anything out: for a caller that only reads, or that takes the model apart
// and has nobody left to deliver to. The model provides lock() and a private
// unlockWithoutDelivery() that names this class its friend, so that a
// release that skips the delivery is always this guard.
//
//   ReadLock<JobQueue> reading(queue);
//   return status_;
//
// Threads: the thread that constructed it, like the lock it holds.
#ifndef ZVTL_PRINTER_READLOCK_H
#define ZVTL_PRINTER_READLOCK_H

namespace Tolvane {

template <class Model>
class ReadLock {
public:
    explicit ReadLock(Model& model) : model_(model) { model_.lock(); }
    ~ReadLock() { model_.unlockWithoutDelivery(); }
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;

private:
    Model& model_;
};

}  // namespace Tolvane

#endif
