// A job with pages: subscriptions that also deliver page changes and page
// progress.
//
// Threads: as IJob. A pages subscriber receives, in one delivery, first the
// page changes and then the job change.
#ifndef ZVTL_PRINTER_IJOB2D_H
#define ZVTL_PRINTER_IJOB2D_H

#include <cstdint>
#include <list>

#include "printer/core/Distance.h"
#include "printer/core/OptionalEnum.h"
#include "printer/core/TLUuid.h"
#include "printer/jobs/IJob.h"
#include "printer/jobs/IJob2DSnapshot.h"
#include "printer/jobs/records/IJobTypes.h"

namespace Tolvane {

class IPage2DSettings;
class IPage2DStatus;
class IPage2DProgress;
class IPage2DAccounting;

class IJob2D : public virtual IJob {
public:
    class IJob2DSubscriber : public virtual IJob::IJobSubscriber {
    public:
        class IJob2DChange : public IJob::IJobSubscriber::IJobChange {
        public:
            // The job's page count when the change was made.
            virtual uint64_t getNumPages() const = 0;
        };
    };

    class IJob2DJobPagesSubscriber : public IJob2DSubscriber {
    public:
        // A page was added, changed or deleted; the parts that did not change
        // are null.
        class IJob2DPagesChange : public virtual IVersioning {
        public:
            virtual const OptionalEnum<IJobTypes::PageChangeType>& getType() const = 0;
            virtual uint64_t getPageId() const = 0;
            virtual IPage2DSettings* getSettings() const = 0;
            virtual IPage2DStatus* getStatus() const = 0;
            virtual IPage2DAccounting* getAccounting() const = 0;
            virtual IJob2DPagesChange* clone() const = 0;
        };

        virtual void onPagesChange(uint64_t delivery, const TLUuid& jobUuid,
                                   const std::list<IJob2DPagesChange*>& changes) = 0;
    };

    class IJob2DJobPagesProgressSubscriber : public virtual IJob::IJobProgressSubscriber {
    public:
        class IJob2DPagesProgressChange : public virtual IVersioning {
        public:
            virtual uint64_t getPageId() const = 0;
            virtual IPage2DProgress* getProgress() const = 0;
            virtual IJob2DPagesProgressChange* clone() const = 0;
        };

        virtual void onPageProgressChange(uint64_t delivery, const TLUuid& jobUuid,
                                          const std::list<IJob2DPagesProgressChange*>& changes) = 0;
    };

    virtual IJob2DSnapshot* subscribeWithPages(IJob2DJobPagesProgressSubscriber* subscriber,
                                               const Distance& minInterval) = 0;
    virtual IJob2DSnapshot* subscribeWithPages(IJob2DJobPagesSubscriber* subscriber,
                                               const Distance& minInterval) = 0;
};

}  // namespace Tolvane

#endif
