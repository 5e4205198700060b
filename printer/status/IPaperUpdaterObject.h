// The back-end's side of the operations a paper of the paper list offers:
// a paper forwards them here with its id.
//
// Threads: called on client threads; the back-end does its own locking.
#ifndef ZVTL_PRINTER_IPAPERUPDATEROBJECT_H
#define ZVTL_PRINTER_IPAPERUPDATEROBJECT_H

#include <memory>
#include <string>

#include "printer/status/IPaperListStatus.h"

class IPaperUpdaterObject {
public:
    virtual bool copyColorPipelineResourceToPath(const std::string& paperId, const ColorResourceKey& key,
                                                 const std::string& path) = 0;
    virtual bool copyColorPipelineResourceToPath(const std::string& paperId, const ColorResourceKey& key,
                                                 const std::wstring& path) = 0;
    // The subscriber is kept until its result has been delivered.
    virtual bool exportPaperPreset(const std::string& paperId,
                                   std::shared_ptr<IPaperListStatus::IExportResultSubscriber> subscriber) = 0;

protected:
    ~IPaperUpdaterObject() = default;
};

#endif
