// The back-end's side of the operations a paper of the paper list offers:
// a paper forwards them here with its id.
//
// Threads: called on client threads; the back-end does its own locking.
#ifndef ZVTL_PRINTER_IPAPERUPDATEROBJECT_H
#define ZVTL_PRINTER_IPAPERUPDATEROBJECT_H

#include <string>

#include "printer/status/IPaperListStatus.h"

class IPaperUpdaterObject {
public:
    virtual bool copyColorPipelineResourceToPath(const std::string& paperId, const ColorResourceKey& key,
                                                 const std::string& path) = 0;
    virtual bool copyColorPipelineResourceToPath(const std::string& paperId, const ColorResourceKey& key,
                                                 const std::wstring& path) = 0;
    virtual bool exportPaperPreset(const std::string& paperId,
                                   IPaperListStatus::IExportResultSubscriber* subscriber) = 0;

protected:
    ~IPaperUpdaterObject() = default;
};

#endif
