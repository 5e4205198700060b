// Where the back-end hands one job queue the printer's job documents: the
// queue turns each document into its back-end events and job conversions.
//
// Threads: the updater thread (the poll's reads) and client threads (a full
// read for a snapshot or a subscription); the caller holds the request slot
// the document lives in, and no job-model lock.
#ifndef ZVTL_PRINTER_IJOBQUEUESETTER_H
#define ZVTL_PRINTER_IJOBQUEUESETTER_H

#include <string>

namespace Tolvane {

class IJobQueueSetter {
public:
    // document: the parsed root, valid during the call, or null;
    // documentType: its binding type; jobsUri: the URI it was read from.
    virtual void update(void* document, const std::string& jobsUri, int documentType) = 0;

protected:
    ~IJobQueueSetter() = default;
};

}  // namespace Tolvane

#endif
