// The print job of a web-service queue: it creates printed pages and carries
// out hold, resume, cancel and reprint through the back-end's job operations
// for its queue's URI. The job's state changes only when the printer's next
// job document reports it.
//
// Threads: the printer operations run on the client's thread and take no
// job-model lock; the queue copies its URI under its own mutex. createPage
// runs under the job lock.
#ifndef ZVTL_PRINTER_JOBPRINTIMPL_H
#define ZVTL_PRINTER_JOBPRINTIMPL_H

#include <cstdint>
#include <string>

#include "printer/jobs/IJobOperations.h"
#include "printer/jobs/JobPrint.h"

namespace Tolvane {

class JobPrintImpl : public JobPrint {
public:
    // operations is not owned and outlives the job.
    JobPrintImpl(IJobOwner* owner, const JobIdentity& identity, BaseVersioning* base,
                 IJobOperations* operations, const std::string& printerName);

    Page* createPage(uint32_t pageId) override;

    bool hold() override;
    bool resume() override;
    bool cancel() override;
    bool resume(bool force, const OptionalEnum<IMediaSystemTypes::InputId>* mediaSource,
                const OptionalEnum<IMediaSystemTypes::OutputId>* mediaDestination) override;
    bool reprint(const ReprintParameters& parameters) override;
    // Accepted and not carried out.
    bool applyConflictAction(const OptionalEnum<JobConflictAction>& /*action*/) override { return false; }
    bool changeMedia(const OptionalEnum<IMediaSystemTypes::InputId>* /*mediaSource*/,
                     const OptionalEnum<IMediaSystemTypes::OutputId>* /*mediaDestination*/) override {
        return false;
    }
    bool reservedOperation1(int32_t /*value*/) override { return false; }
    bool reservedOperation2(int32_t /*value*/) override { return false; }
    bool reservedOperation3() override { return false; }
    bool reservedOperation4(int32_t /*value*/) override { return true; }

private:
    std::string queueUrl();
    // Splits url at its last "/" into collection URI and queue id; without
    // one, logs warning and uses the whole url as both.
    void splitQueueUrl(const std::string& url, const char* warning, std::string& collection,
                       std::string& queueId);

    IJobOperations* operations_;
    std::string printerName_;
};

}  // namespace Tolvane

#endif
