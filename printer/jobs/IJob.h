// One job of a job queue as a client sees it: snapshots, the printer
// operations hold, resume and cancel, and subscriptions to the job's changes
// and progress.
//
// Threads: any client thread. Subscriber callbacks run on the job event
// queue's worker with no job-model lock held; what a callback receives is
// owned by the job model and valid only during the call (keep a clone).
#ifndef ZVTL_PRINTER_IJOB_H
#define ZVTL_PRINTER_IJOB_H

#include <cstdint>
#include <list>

#include "printer/core/Distance.h"
#include "printer/core/IVersioning.h"
#include "printer/core/OptionalEnum.h"
#include "printer/core/TLUuid.h"
#include "printer/jobs/IJobSnapshot.h"
#include "printer/jobs/records/IJobTypes.h"

namespace Tolvane {

class IJobSettings;
class IJobStatus;
class IJobProgress;
class IJobAccounting;

class IJob : public virtual IVersioning {
public:
    class IJobSubscriber {
    public:
        // What changed in a job; the parts that did not change are null.
        class IJobChange : public virtual IVersioning {
        public:
            virtual const OptionalEnum<IJobTypes::JobChangeType>& getType() const = 0;
            virtual IJobSettings* getSettings() const = 0;
            virtual IJobStatus* getStatus() const = 0;
            virtual IJobAccounting* getAccounting() const = 0;
            // A copy owned by the caller.
            virtual IJobChange* clone() const = 0;
        };

        // delivery counts the subscriber manager's earlier deliveries.
        virtual void onJobChange(uint64_t delivery, const TLUuid& jobUuid,
                                 const std::list<IJobChange*>& changes) = 0;
        virtual ~IJobSubscriber() = default;
    };

    class IJobProgressSubscriber {
    public:
        virtual void onProgressChange(uint64_t delivery, const TLUuid& jobUuid, IJobProgress* progress) = 0;
        virtual ~IJobProgressSubscriber() = default;
    };

    // A new snapshot, given back exactly once with deleteJobSnapshot.
    virtual IJobSnapshot* getJobSnapshot() = 0;
    virtual void deleteJobSnapshot(IJobSnapshot* snapshot) = 0;
    virtual bool hold() = 0;
    virtual bool resume() = 0;
    virtual bool cancel() = 0;
    // minInterval at resolution 9600 counts milliseconds; the result is the
    // subscription's first snapshot.
    virtual IJobSnapshot* subscribe(IJobProgressSubscriber* subscriber, const Distance& minInterval) = 0;
    virtual IJobSnapshot* subscribe(IJobSubscriber* subscriber, const Distance& minInterval) = 0;
    // atOnce: remove on the calling thread (from inside a callback); otherwise
    // no callback reaches the subscriber once this returns.
    virtual void unsubscribe(IJobProgressSubscriber* subscriber, bool atOnce) = 0;
    virtual void unsubscribe(IJobSubscriber* subscriber, bool atOnce) = 0;
};

}  // namespace Tolvane

#endif
