// Colour-pipeline resources: the printer is asked where a paper's resource
// is, the resource is downloaded, checked against the printer's checksum
// and written to the caller's file.
#include <openssl/evp.h>

#include <fstream>

#include "WS/documents/WSSession.h"
#include "WS/documents/WsRequestData.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/schema/ColorSelectors.h"
#include "platform/Utf16Codec.h"
#include "printer/core/CoreLog.h"
#include "printer/core/WsPathRules.h"

namespace WebServiceHost {

namespace {

// The numeric order matters: copyColorPipelineResourceToPath treats the span from kNoXmlReply to
// kRefused (3 to 6) as worth a wake-up and a second attempt, and 0 to 2 as final. A new code must
// be placed on the right side of that boundary.
const int32_t kCopied = 0;
const int32_t kChecksumDiffers = 1;
const int32_t kFileNotOpened = 2;
const int32_t kNoXmlReply = 3;
const int32_t kEmptyResource = 4;
const int32_t kRequestFailed = 5;
const int32_t kRefused = 6;

// Only characters of the Basic Multilingual Plane convert.
bool wideToUtf8(const std::wstring& wide, std::string& out) {
    std::u16string units;
    for (wchar_t c : wide) {
        // The cast to an unsigned type makes a negative wchar_t compare as a huge value, so it is
        // rejected as well. Where wchar_t is 16 bits wide this test cannot fire, and surrogate
        // units go on to Utf16Codec unchanged.
        if (static_cast<uint32_t>(c) > 0xFFFF) {
            return false;
        }
        units.push_back(static_cast<char16_t>(c));
    }
    return Utf16Codec::toUtf8(units, out);
}

}  // namespace

// Returns the digest as 32 uppercase hex digits, or an empty string when the digest call fails.
// The caller compares only against a non-empty checksum, so a failed digest counts as a mismatch
// and never as a match.
std::string qmowsRetrieval::computeMd5Hex(const std::string& bytes) {
    std::string input = bytes;
    // The extra zero byte is part of the hashed data: a body of the three bytes 61 62 63 is hashed
    // as 61 62 63 00. The result therefore differs from a plain MD5 of the resource, and dropping
    // this line would change every comparison.
    input.push_back('\0');
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        return std::string();
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first: the byte 0xA7 becomes 'A' and then '7'.
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

// Opening truncates an existing file at once, so the content has to be verified before this is
// called. Binary mode keeps newline translation from altering the bytes.
bool qmowsRetrieval::writeFileBinary(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered data and sets the fail bit if that goes wrong, so the stream
    // state is read only afterwards. Testing it earlier could miss a full disk.
    out.close();
    return !out.fail();
}

bool qmowsRetrieval::copyColorPipelineResourceToPath(const std::string& paperId, const ColorResourceKey& key,
                                                     const std::string& path) {
    int32_t result = doCopyColorPipelineResourceToPath(paperId, key, path);
    // Result 0 returns true here; 1 and 2 return false without a retry. A result such as 4 falls
    // through to the wake-up below.
    if (result < kNoXmlReply || result > kRefused) {
        return result == kCopied;
    }
    logICC("copyColorPipelineResourceToPath: Completed with error. We wake up printer before trying again",
           m_printerAddress, kLogWarning);
    if (!m_session->wakeUp(m_colorResourceWakeTimeoutMs)) {
        return false;
    }
    // There is only one retry, and whatever it returns is final, even a code that would have
    // triggered a wake-up the first time.
    result = doCopyColorPipelineResourceToPath(paperId, key, path);
    if (result == kCopied) {
        logICC("copyColorPipelineResourceToPath: Completed successfully after retry", m_printerAddress,
               kLogWarning);
        return true;
    }
    logICC("copyColorPipelineResourceToPath: Completed with error after retry", m_printerAddress, kLogError);
    return false;
}

bool qmowsRetrieval::copyColorPipelineResourceToPath(const std::string& paperId, const ColorResourceKey& key,
                                                     const std::wstring& path) {
    std::string narrow;
    if (!wideToUtf8(path, narrow)) {
        return false;
    }
    return copyColorPipelineResourceToPath(paperId, key, narrow);
}

// A path that cannot be converted is reported as kFileNotOpened, before any request is sent.
int32_t qmowsRetrieval::doCopyColorPipelineResourceToPath(const std::string& paperId,
                                                          const ColorResourceKey& key,
                                                          const std::wstring& path) {
    std::string narrow;
    if (!wideToUtf8(path, narrow)) {
        return kFileNotOpened;
    }
    return doCopyColorPipelineResourceToPath(paperId, key, narrow);
}

int32_t qmowsRetrieval::doCopyColorPipelineResourceToPath(const std::string& paperId,
                                                          const ColorResourceKey& key,
                                                          const std::string& path) {
    // The placeholder text appears only in log lines. When a selector is missing from the key, the
    // matching field in data keeps its initial value.
    std::string quality = "not set";
    std::string density = "not set";
    ColorPipelineResourceRequestData data;
    data.paperId = paperId;
    data.resourceType = key.resourceType;
    data.colorModel = key.colorModel;
    const auto qualityEntry = key.selectors.find("selector-quality");
    if (qualityEntry != key.selectors.end()) {
        quality = qualityEntry->second;
        if (!fromString(data.qualitySelector, quality, std::string())) {
            logICC("Error at doCopyColorPipelineResourceToPath id = " + paperId + " quality = " + quality +
                       ". Quality matching error",
                   m_printerAddress, kLogWarning);
            return kRequestFailed;
        }
    }
    const auto densityEntry = key.selectors.find("selector-inkdensity-profile");
    if (densityEntry != key.selectors.end()) {
        density = densityEntry->second;
        if (!fromString(data.inkDensitySelector, density, std::string())) {
            logICC("Error at doCopyColorPipelineResourceToPath id = " + paperId +
                       " ink density = " + density + ". Density matching error",
                   m_printerAddress, kLogWarning);
            return kRequestFailed;
        }
    }
    const std::string errorLine = "Error at doCopyColorPipelineResourceToPath id = " + paperId +
                                  " quality = " + quality + ", density = " + density;
    const std::string forLine = "id = " + paperId + " quality = " + quality + ", density = " + density + "!";

    std::string request;
    // Generation 1 has its own request builder, and every other generation shares the second one.
    // Both signal success with 0.
    const int built = m_session->getSchemaGeneration() == 1
                          ? m_session->buildColorPipelineResourceRequestV1(data, request)
                          : m_session->buildColorPipelineResourceRequest(data, request);
    if (built != 0) {
        logICC(errorLine + ". Error when serializing to XML", m_printerAddress, kLogWarning);
        return kRequestFailed;
    }
    std::string reply;
    std::string replyType;
    if (m_session->http_post(getPaperListHref() + "/GetResource", request, "text/xml;charset=utf-8", reply,
                             replyType, true, std::string()) != 0) {
        logICC(errorLine + ". IO error", m_printerAddress, kLogWarning);
        return kRequestFailed;
    }
    // Only the first eight characters of the type are compared, so "text/xml;charset=utf-8" passes
    // while "text/html" or an empty type does not.
    if (reply.empty() || replyType.compare(0, 8, "text/xml") != 0) {
        logICC("Error: WS returned an empty response for ICC for " + forLine, m_printerAddress, kLogError);
        return kNoXmlReply;
    }
    ResponseStatusData answer;
    if (m_session->deserializeResponse(reply, answer) != 0) {
        logICC(errorLine + ". Error when deserializing response", m_printerAddress, kLogWarning);
        return kRequestFailed;
    }
    // A successful HTTP exchange can still carry a refusal in its body. The match is exact and
    // case-sensitive, so "Ok" would count as refused.
    if (answer.status != "OK") {
        logICC(errorLine + ". WS returned ResponseStatus != Ok", m_printerAddress, kLogError);
        return kRefused;
    }
    if (answer.uri.empty()) {
        logICC(errorLine + ". Response uri is empty", m_printerAddress, kLogWarning);
        return kRequestFailed;
    }
    // The resource is fetched from the printer only.
    if (!WsPathRules::isPrinterPath(answer.uri)) {
        logICC(errorLine + ". Response uri is not a path on the printer", m_printerAddress, kLogWarning);
        return kRequestFailed;
    }
    std::string bytes;
    std::string bytesType;
    if (m_session->http_get(answer.uri, bytes, bytesType) != 0) {
        logICC(errorLine + ". IO error", m_printerAddress, kLogWarning);
        return kRequestFailed;
    }
    // Even an empty body would produce a digest, because computeMd5Hex adds a byte, so emptiness
    // is tested separately and gets its own retryable code.
    if (bytes.empty()) {
        logICC("Error: WS returned an empty ICC file for " + forLine, m_printerAddress, kLogError);
        return kEmptyResource;
    }
    // Checked before the file is touched, so a bad download replaces nothing.
    if (answer.checksum.empty()) {
        logICC("Warning: FW is not reporting checksum. Downloading ICC profile anyway", m_printerAddress,
               kLogWarning);
    } else if (answer.checksum != computeMd5Hex(bytes)) {
        // The comparison is exact text, so a reported checksum has to use uppercase hex digits to
        // match.
        logICC("Error at doCopyColorPipelineResourceToPath checksums are different", m_printerAddress,
               kLogError);
        return kChecksumDiffers;
    }
    // Any write failure, not just a failed open, ends up as kFileNotOpened, which is not retried
    // because waking the printer cannot cure a local file problem.
    if (!writeFileBinary(path, bytes)) {
        return kFileNotOpened;
    }
    logICC("doCopyColorPipelineResourceToPath id = " + paperId + " quality = " + quality +
               " and density = " + density + ", copied successfully",
           m_printerAddress, kLogInfo);
    return kCopied;
}

}  // namespace WebServiceHost
