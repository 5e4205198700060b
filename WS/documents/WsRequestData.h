// The records the web-service request builders take and the reply reader
// fills: plain values, filled by the calling operation.
#ifndef ZVTL_WS_WSREQUESTDATA_H
#define ZVTL_WS_WSREQUESTDATA_H

#include <cstdint>
#include <string>

#include "WS/schema/ColorSelectors.h"
#include "printer/core/OptionalEnum.h"
#include "printer/media/IMediaSystemTypes.h"

// Media ids may be null (not sent); not owned.
struct JobResumeRequestData {
    std::string queueUuid;
    std::string jobUuid;
    bool force = false;
    const OptionalEnum<IMediaSystemTypes::InputId>* mediaSource = nullptr;
    const OptionalEnum<IMediaSystemTypes::OutputId>* mediaDestination = nullptr;
};

struct JobReprintRequestData {
    std::string queueUuid;
    std::string jobUuid;
    uint32_t copies = 1;
    const OptionalEnum<IMediaSystemTypes::InputId>* mediaSource = nullptr;
    const OptionalEnum<IMediaSystemTypes::OutputId>* mediaDestination = nullptr;
    std::string newUuid;
    std::string jobToken;
    std::string userName;
    std::string projectId;
    std::string accountId;
    std::string comment;
    bool billable = false;
};

struct ColorPipelineResourceRequestData {
    std::string paperId;
    std::string resourceType;
    std::string colorModel;
    OptionalEnum<QualitySelector> qualitySelector{true, QualitySelectorUnknownByTLH};
    OptionalEnum<InkDensityProfile> inkDensitySelector{true, InkDensityProfileUnknownByTLH};
};

// "OK" or "ERROR", the resource's URI and its checksum.
struct ResponseStatusData {
    std::string status;
    std::string uri;
    std::string checksum;
};

#endif
