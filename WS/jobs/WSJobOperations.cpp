/*
 * Turns one call on a job into one HTTP exchange through the session and reports the outcome as a
 * bool. Cancel and hold meet in control(), which judges the PUT by its return value alone. Resume
 * and reprint fill a request record, let the session serialize it and pass the builder's result to
 * post(), which also reads the answer's body, since a POST that got through can still carry a
 * refusal. A failed wake-up ends a call with false before its request is built or sent.
 */
#include "WS/jobs/WSJobOperations.h"

#include <tinyxml2.h>

#include <cctype>
#include <cstring>

#include "WS/documents/WSSession.h"
#include "WS/documents/WsRequestData.h"
#include "printer/core/CoreLog.h"
#include "printer/core/WsPathRules.h"

namespace WebServiceHost {

namespace {

const char* const kContentType = "text/xml;charset=utf-8";

// The first element of that local name, depth first.
const tinyxml2::XMLElement* findLocal(const tinyxml2::XMLElement* element, const char* name) {
    // Each element's subtree is searched before its next sibling, so the first match in document
    // order wins. A null start, such as an element without children, skips the loop and gives
    // null.
    for (; element != nullptr; element = element->NextSiblingElement()) {
        const char* full = element->Name();
        // The namespace prefix is cut off, so "x:ResponseStatus" and "ResponseStatus" both match
        // whatever prefix the printer picks.
        const char* colon = std::strrchr(full, ':');
        if (std::strcmp(colon != nullptr ? colon + 1 : full, name) == 0) {
            return element;
        }
        if (const tinyxml2::XMLElement* found = findLocal(element->FirstChildElement(), name)) {
            return found;
        }
    }
    return nullptr;
}

std::string trimmedLower(const char* text) {
    // GetText() gives null for an element without text, and a std::string must not be built from
    // null.
    std::string out = text != nullptr ? text : "";
    const size_t first = out.find_first_not_of(" \t\r\n");
    const size_t last = out.find_last_not_of(" \t\r\n");
    // An all-blank text has no first character to keep, and substr would throw on npos. For "
    // Error" and a newline, first is 1 and last is 5, so five characters stay.
    out = first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
    for (char& c : out) {
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the unsigned cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

// The session is dereferenced without a check in each operation, so it must be non-null and
// outlive this object.
qmowsJobOperations::qmowsJobOperations(qmowsSession* session, uint64_t wakeTimeoutMs)
    : session_(session), wakeTimeoutMs_(wakeTimeoutMs) {}

bool qmowsJobOperations::cancel(const std::string& queueUrl, const std::string& jobUuid) {
    return control(queueUrl, jobUuid, "cancel");
}

bool qmowsJobOperations::hold(const std::string& queueUrl, const std::string& jobUuid) {
    return control(queueUrl, jobUuid, "hold");
}

bool qmowsJobOperations::control(const std::string& queueUrl, const std::string& jobUuid,
                                 const char* operation) {
    const std::string prefix = "queueUrl = " + queueUrl + " " + operation + " job with uuid = ";
    std::string job;
    // The id becomes part of the URI path, so it is checked before the printer is woken, and the
    // text uuidText wrote is used from here on. The refusal line leaves the rejected text out.
    if (!WsPathRules::uuidText(jobUuid, job)) {
        logJobQue(prefix + "(not a UUID) refused", session_->getPrinterAddress(), kLogWarning);
        return false;
    }
    if (!session_->wakeUp(wakeTimeoutMs_)) {
        return false;
    }
    // For cancel the path ends in "/Job/", the UUID and "/control/cancel"; the operation word is
    // both the last path segment and the log wording. Zero from http_put is success.
    const bool ok = session_->http_put(queueUrl + "/Job/" + job + "/control/" + operation, std::string(),
                                       kContentType) == 0;
    logJobQue(prefix + job + (ok ? " succeeded" : " failed"), session_->getPrinterAddress(),
              ok ? kLogInfo : kLogWarning);
    return ok;
}

bool qmowsJobOperations::resume(const std::string& collectionUrl, const std::string& queueId,
                                const std::string& jobUuid, bool force,
                                const OptionalEnum<IMediaSystemTypes::InputId>* mediaSource,
                                const OptionalEnum<IMediaSystemTypes::OutputId>* mediaDestination) {
    if (!session_->wakeUp(wakeTimeoutMs_)) {
        return false;
    }
    const std::string prefix = "Resume queueUrl = " + collectionUrl + " uuid = " + jobUuid +
                               " force = " + (force ? "true" : "false");
    JobResumeRequestData data;
    data.queueUuid = queueId;
    data.jobUuid = jobUuid;
    data.force = force;
    // The media pointers are handed on as they came; what they select is settled by the request
    // builder.
    data.mediaSource = mediaSource;
    data.mediaDestination = mediaDestination;
    std::string request;
    // The builder's result is not tested here: post() does it, so that a serialization failure is
    // logged with the same prefix as the other outcomes.
    const int built = session_->buildJobResumeRequest(data, request);
    return post(collectionUrl + "/Job/control/resume", prefix, built, request);
}

bool qmowsJobOperations::reprint(const std::string& collectionUrl, const std::string& queueId,
                                 const std::string& jobUuid, uint16_t copies,
                                 const OptionalEnum<IMediaSystemTypes::InputId>* mediaSource,
                                 const OptionalEnum<IMediaSystemTypes::OutputId>* mediaDestination,
                                 const std::string& newUuid, const std::string& jobToken,
                                 const std::string& userName, const std::string& projectId,
                                 const std::string& accountId, const std::string& comment, bool billable) {
    if (!session_->wakeUp(wakeTimeoutMs_)) {
        return false;
    }
    const std::string prefix =
        "Reprint queueUrl = " + collectionUrl + " uuid = " + jobUuid + " copies = " + std::to_string(copies);
    JobReprintRequestData data;
    data.queueUuid = queueId;
    data.jobUuid = jobUuid;
    data.copies = copies;
    data.mediaSource = mediaSource;
    data.mediaDestination = mediaDestination;
    data.newUuid = newUuid;
    data.jobToken = jobToken;
    data.userName = userName;
    data.projectId = projectId;
    data.accountId = accountId;
    data.comment = comment;
    data.billable = billable;
    std::string request;
    const int built = session_->buildJobReprintRequest(data, request);
    return post(collectionUrl + "/Job/control/reprint", prefix, built, request);
}

bool qmowsJobOperations::post(const std::string& path, const std::string& prefix, int built,
                              const std::string& request) {
    const std::string& printer = session_->getPrinterAddress();
    // A nonzero builder result stops here, so a partly written request is never sent.
    if (built != 0) {
        logJobQue(prefix + " failed. Error when serializing to XML", printer, kLogWarning);
        return false;
    }
    std::string answer;
    std::string answerType;
    if (session_->http_post(path, request, kContentType, answer, answerType, true, std::string()) != 0) {
        logJobQue(prefix + " failed. IO error", printer, kLogWarning);
        return false;
    }
    // Reached only once the exchange itself worked. An empty answer holds no error status and
    // therefore counts as success.
    if (isErrorAnswer(answer)) {
        logJobQue(prefix + " failed. Request not performed", printer, kLogWarning);
        return false;
    }
    logJobQue(prefix + " succeeded", printer, kLogInfo);
    return true;
}

bool qmowsJobOperations::isErrorAnswer(const std::string& answer) {
    tinyxml2::XMLDocument document;
    // Once the answer parses, its first ResponseStatus decides alone: one without text, or a
    // document without that element, is no error, and the text search below is not tried.
    if (!answer.empty() && document.Parse(answer.data(), answer.size()) == tinyxml2::XML_SUCCESS) {
        const tinyxml2::XMLElement* status = findLocal(document.FirstChildElement(), "ResponseStatus");
        return status != nullptr && trimmedLower(status->GetText()) == "error";
    }
    // For an empty or unparsable answer, such as a truncated one, only this exact spelling counts,
    // with no blanks, prefix or other case allowed.
    return answer.find("<ResponseStatus>Error</ResponseStatus>") != std::string::npos;
}

}  // namespace WebServiceHost
