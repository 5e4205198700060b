// Paper-preset import: the package manager's status document and the upload
// of a preset package. Both replies are small documents read without the
// schema bindings.
#include <tinyxml2.h>

#include <cstring>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"

namespace WebServiceHost {

namespace {

const char* const kUploadContentType = "text/xml;charset=utf-8";

// Compares the whole string, so a different case or an added charset part makes it fail.
bool isXmlContentType(const std::string& contentType) {
    return contentType == "application/xml" || contentType == "text/xml";
}

}  // namespace

// True means that importStatus holds a known code. If the request or the content type fails,
// importStatus keeps its old value.
bool qmowsRetrieval::checkImportStatus(int32_t& importStatus) {
    std::string body;
    std::string contentType;
    if (m_session->http_get(m_packageStatusPath, body, contentType) != 0) {
        logCore("qmowsRetrieval::checkImportStatus. Error performing the get request.", m_printerAddress,
                kLogError);
        return false;
    }
    if (!isXmlContentType(contentType)) {
        logCore("qmowsRetrieval::checkImportStatus. Unexpected content type \"" +
                    escapeControlCharacters(contentType) + "\".",
                m_printerAddress, kLogError);
        return false;
    }
    return parseImportXmlResponse(body.c_str(), importStatus);
}

bool qmowsRetrieval::parseImportXmlResponse(const char* document, int32_t& importStatus) {
    if (document == nullptr || *document == '\0') {
        logCore("qmowsRetrieval::parseImportXmlResponse. Empty response.", m_printerAddress, kLogError);
        return false;
    }
    tinyxml2::XMLDocument xml;
    if (xml.Parse(document) != tinyxml2::XML_SUCCESS) {
        logCore("qmowsRetrieval::parseImportXmlResponse. Invalid xml response.", m_printerAddress, kLogError);
        return false;
    }
    // tinyxml2 does not resolve namespaces, so the prefix is part of the name and must match
    // literally. Each step down passes a null on, so a single test at the end covers a gap at any
    // level.
    const tinyxml2::XMLElement* root = xml.FirstChildElement("pkgm:PackageManagerStatus");
    const tinyxml2::XMLElement* current =
        root != nullptr ? root->FirstChildElement("CurrentUpgradeStatus") : nullptr;
    const tinyxml2::XMLElement* status = current != nullptr ? current->FirstChildElement("Status") : nullptr;
    // The text belongs to xml and is valid only while that document exists.
    const char* text = status != nullptr ? status->GetText() : nullptr;
    if (text == nullptr || *text == '\0') {
        logCore("qmowsRetrieval::parseImportXmlResponse. Invalid xml response: An element is missing.",
                m_printerAddress, kLogError);
        return false;
    }
    static const struct {
        const char* text;
        int32_t code;
    } kStatuses[] = {{"Receiving", 2}, {"Installing", 3}, {"Idle", 1}, {"Failed", 4}};
    // The match is exact and case-sensitive: Idle gives 1, while idle falls through to the error
    // below.
    for (const auto& known : kStatuses) {
        if (std::strcmp(text, known.text) == 0) {
            importStatus = known.code;
            return true;
        }
    }
    logCore("qmowsRetrieval::parseImportXmlResponse. Invalid status value " + escapeControlCharacters(text),
            m_printerAddress, kLogError);
    // An unknown status is the one failure here that overwrites the output, setting it to 0; the
    // earlier returns leave it alone.
    importStatus = 0;
    return false;
}

// Searches the raw text instead of parsing it. For <UploadStatus>Ok</UploadStatus> the closing tag
// is at 16, begin moves back to 14, just after the '>', and status becomes Ok. Spaces inside the
// element count in the comparison.
bool qmowsRetrieval::parseImportPresetResponse(const std::string& reply) {
    const size_t close = reply.find("</UploadStatus>");
    if (close == std::string::npos) {
        logCore(
            "qmowsRetrieval::parseImportPresetResponse. Error parsing response. Close tag UploadStatus not "
            "found "
            "in the xml response.",
            m_printerAddress, kLogError);
        return false;
    }
    // The text between the nearest '>' before the closing tag and the tag.
    size_t begin = close;
    while (begin > 1 && reply[begin - 1] != '>') {
        --begin;
    }
    const std::string status = reply.substr(begin, close - begin);
    if (status == m_uploadOkStatus) {
        return true;
    }
    logCore("qmowsRetrieval::parseImportPresetResponse. Error uploading media preset. Upload status = " +
                escapeControlCharacters(status),
            m_printerAddress, kLogError);
    return false;
}

bool qmowsRetrieval::doImportPaperPreset(const char* preset, int32_t& importStatus) {
    // A local value keeps importStatus untouched when this first check fails.
    int32_t status = 0;
    if (!checkImportStatus(status)) {
        return false;
    }
    importStatus = status;
    // Receiving (2) and Installing (3) block a new upload; Idle (1) and Failed (4) let it go
    // ahead. The caller still receives the blocking status.
    if (status == 2 || status == 3) {
        logCore("qmowsRetrieval::doImportPaperPreset. There is already an import request in progress.",
                m_printerAddress, kLogError);
        return false;
    }
    std::string reply;
    std::string replyType;
    // A null preset is sent as an empty body, since a std::string must not be built from null.
    const std::string body = preset != nullptr ? preset : "";
    if (m_session->http_post(m_uploadPath, body, kUploadContentType, reply, replyType, true,
                             m_uploadHeader) != 0) {
        logCore("qmowsRetrieval::doImportPaperPreset. Error performing the post request", m_printerAddress,
                kLogError);
        return false;
    }
    if (!isXmlContentType(replyType)) {
        logCore("qmowsRetrieval::doImportPaperPreset. Unexpected content type \"" +
                    escapeControlCharacters(replyType) + "\".",
                m_printerAddress, kLogError);
        return false;
    }
    // The status is read again only after the upload was accepted. False can therefore also mean
    // that the upload went through but this second read failed; importStatus then holds the
    // earlier status, or 0 for an unknown status text.
    if (!parseImportPresetResponse(reply) || !checkImportStatus(importStatus)) {
        return false;
    }
    logCore("qmowsRetrieval::doImportPaperPreset. Import successful.", m_printerAddress, kLogInfo);
    return true;
}

}  // namespace WebServiceHost
