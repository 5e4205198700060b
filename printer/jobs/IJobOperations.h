// The printer operations on one job of a queue, as a back-end carries them out
// (the web services implement it). The job model only calls it; the job's new
// state arrives with the printer's next job document.
//
// Threads: called on the client's thread with no job-model lock held.
#ifndef ZVTL_PRINTER_IJOBOPERATIONS_H
#define ZVTL_PRINTER_IJOBOPERATIONS_H

#include <cstdint>
#include <string>

#include "printer/core/OptionalEnum.h"
#include "printer/media/IMediaSystemTypes.h"

namespace Tolvane {

class IJobOperations {
public:
    virtual bool cancel(const std::string& queueUrl, const std::string& jobUuid) = 0;
    virtual bool hold(const std::string& queueUrl, const std::string& jobUuid) = 0;
    // mediaSource and mediaDestination may be null (none given).
    virtual bool resume(const std::string& collectionUrl, const std::string& queueId,
                        const std::string& jobUuid, bool force,
                        const OptionalEnum<IMediaSystemTypes::InputId>* mediaSource,
                        const OptionalEnum<IMediaSystemTypes::OutputId>* mediaDestination) = 0;
    virtual bool reprint(const std::string& collectionUrl, const std::string& queueId,
                         const std::string& jobUuid, uint16_t copies,
                         const OptionalEnum<IMediaSystemTypes::InputId>* mediaSource,
                         const OptionalEnum<IMediaSystemTypes::OutputId>* mediaDestination,
                         const std::string& newUuid, const std::string& jobToken, const std::string& userName,
                         const std::string& projectId, const std::string& accountId,
                         const std::string& comment, bool billable) = 0;
    virtual ~IJobOperations() = default;
};

}  // namespace Tolvane

#endif
