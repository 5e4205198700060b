// The transport of the web-service back-end for one printer: turns paths of
// the printer's web services into URLs, reaches the printer over HTTPS with a
// fall-back to plain HTTP on a configurable port, fetches XML trees and parses
// them with the binding of the schema generation the printer speaks, and
// offers plain GET, POST and PUT requests for the operations.
//
// Threads: the updater thread alone uses the tree context (getTree); the
// on-demand trees go through their holders, which serialise their users;
// every plain request builds its own context and may run on any thread;
// stop() may run on any thread while requests run. The signed
// identification uses the tree context (updater thread); a wake-up runs on
// its caller's thread with contexts of its own and sleeps on stopMutex_,
// which stop() signals. The request builders and the reply reader use no
// session state but the time-out. setRandomSource and setWakeTiming are for
// the owner (and tests), before any request. The protocol state, the
// schema generation and the TLS flag are atomics read by every request and
// written only by tree requests (no lock around read-modify sequences: two
// requests failing together each move the state to one of its values).
// The connections and TLS sessions outlive the contexts in connections_
// (thread-safe): the tree context and each holder keep one connection per
// scheme and port there; plain requests keep none and only resume the TLS
// session, so a POST or PUT always goes out on a new connection and is never
// sent twice.
#ifndef ZVTL_WS_WSSESSION_H
#define ZVTL_WS_WSSESSION_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "WS/documents/SignatureVerifier.h"
#include "WS/documents/WsRequestData.h"
#include "WS/schema/WsPowerMode.h"
#include "printer/core/OptionalEnum.h"

class ConnectionCache;
class ConnectionManager;
class SoapSession;
class SoapSessionHolder;
struct soap;

namespace WebServiceHost {

class qmowsSession {
public:
    enum ProtocolState : int32_t { HttpFallback = 0, HttpsConfirmed = 1, HttpsFirst = 2 };

    // The on-demand trees, one holder each.
    enum HolderKind : int32_t {
        PaperListHolder,
        CategoriesHolder,
        JobQueuesHolder,
        JobsHolder,
        AlertsHolder
    };

    // The cadence of a wake-up: wake requests every submitIntervalMs for at
    // most submitLimitMs, then a power query every pollIntervalMs.
    struct WakeTiming {
        uint64_t submitIntervalMs = 200;
        uint64_t submitLimitMs = 20000;
        uint64_t pollIntervalMs = 200;
    };

    qmowsSession(const std::string& printerAddress, uint64_t timeoutMicroseconds, uint32_t fallbackPort);
    virtual ~qmowsSession();
    qmowsSession(const qmowsSession&) = delete;
    qmowsSession& operator=(const qmowsSession&) = delete;

    // Ends every request in flight and waits (bounded) for them; no restart.
    void stop();
    bool isRunning() const { return running_.load(); }

    // A request that repeats at every poll, compared with the reply parsed
    // last: when the new body is byte-identical to knownBody and the
    // session's generation is still knownGeneration, it is not parsed again
    // and nothing is logged for it (unchanged, null root); after a parse,
    // the body parsed and its generation are handed back.
    struct RepeatedReply {
        const std::string* knownBody = nullptr;
        int knownGeneration = 0;
        bool unchanged = false;
        std::string receivedBody;
        int receivedGeneration = 0;
    };

    // Tree requests: the parsed root (owned by the context) and its binding
    // type, or null. treeName names the tree in log lines and must be given;
    // subPath and query may be null, and so may repeated.
    void* getDynamicTree(const std::string& path, SoapSession* context, int& documentType,
                         const char* treeName, const char* subPath = nullptr, const char* query = nullptr,
                         RepeatedReply* repeated = nullptr);
    // The polling walk's request through the tree context.
    void* getTree(const std::string& path, int& documentType, const char* treeName,
                  const char* subPath = nullptr, const char* query = nullptr,
                  RepeatedReply* repeated = nullptr);
    // An on-demand tree: returns with the holder still acquired; the caller
    // calls holder(kind).releaseSession() when done, also after a null result.
    void* getHolderTree(HolderKind kind, const std::string& path, int& documentType, const char* treeName,
                        const char* subPath = nullptr, const char* query = nullptr);
    SoapSessionHolder& holder(HolderKind kind);

    // The power mode of a Discovery document of either generation; {valid, 3}
    // for no document or one the printer states no usable mode in, and for
    // another document type (logged).
    OptionalEnum<PowerMode> getDiscoveryPowerMode(void* document, int documentType);
    // Reads the Discovery document on a context of their own. answered, when
    // given, tells whether a Discovery document was read at all.
    bool isPrinterSleeping(bool* answered = nullptr);
    bool isPrinterUp();

    // The registered-alerts tree through the alerts holder; returns with the
    // holder still acquired (holder(AlertsHolder).releaseSession()).
    void* getAlertsTree(const std::string& path, int& documentType);

    // The identification tree in signed form: requests path + ";" + a new
    // nonce through the tree context, checks the signed reply (error,
    // version, nonce, signature) and returns the identification parsed from
    // its payload with its binding type, or null after an assertion.
    void* getSignedTree(const std::string& path, int& documentType);
    // The checks getSignedTree makes on a parsed reply (replyType its
    // binding type; path, the request's path, names it in the assertions):
    // no error, version 1, a response with payload and signature, the nonce
    // in the payload and its signature under key. The identification parsed
    // from the payload on the tree context, with its binding type, or null
    // after an assertion.
    void* checkSignedReply(void* reply, int replyType, const std::string& path, const std::string& nonce,
                           const std::vector<unsigned char>& key, int& documentType);
    // The source of the nonces (the platform's by default); an empty one
    // makes every signed request fail before it is sent.
    void setRandomSource(SignatureVerifier::RandomSource random);

    // POSTs the wake request to "/zv/device/wake/" on the scheme and host
    // alone (never the fall-back port); the code of http_post.
    int sendWakeRequest();
    // Wakes a sleeping printer and waits until it is up or timeoutMs have
    // passed; true when it was not asleep or is up at the end. stop() ends
    // it at its next step. answered, when given, tells whether the printer
    // answered the first Discovery read (a printer that did not is not
    // asleep, so the result is then true).
    bool wakeUp(uint64_t timeoutMs, bool* answered = nullptr);
    void setWakeTiming(const WakeTiming& timing) { wakeTiming_ = timing; }

    // Request builders: 0 with the request's text in out, or -2 (out left
    // as it was) when the binding cannot write the request.
    int buildColorPipelineResourceRequestV1(const ColorPipelineResourceRequestData& data, std::string& out);
    int buildColorPipelineResourceRequest(const ColorPipelineResourceRequestData& data, std::string& out);
    int buildJobResumeRequest(const JobResumeRequestData& data, std::string& out);
    int buildJobReprintRequest(const JobReprintRequestData& data, std::string& out);
    int buildExportPaperPresetRequest(const std::string& paperId, std::string& out);
    // Reads a ResponseStatus reply (root of any name): 0 with the record
    // filled, or -1 (logged) with the record as it was.
    int deserializeResponse(const std::string& reply, ResponseStatusData& out) const;

    int getTreeErrorClass() const;
    struct soap* getTreeContext() const;
    // Frees every object parsed in the tree context (end of a poll).
    void cleanTreeContext();
    int getSchemaGeneration() const { return schemaGeneration_.load(); }
    // Forgets the detected generation: the next tree reply detects it again.
    void resetSchemaGeneration() { schemaGeneration_.store(0); }
    ProtocolState getProtocolState() const { return protocolState_.load(); }
    bool isTlsConfigured() const { return tlsConfigured_.load(); }
    const std::string& getPrinterAddress() const { return printerAddress_; }
    uint64_t getTimeOut() const { return timeout_; }

    // Plain requests: 0 or a negative code (-1 TLS set-up or unexpected POST
    // status, -3 not connected or not sent, -5 bad or missing reply, -11
    // exported preset not ready).
    int http_get(const std::string& path, std::string& body, std::string& contentType);
    int http_post(const std::string& path, const std::string& body, const std::string& contentType,
                  std::string& replyBody, std::string& replyContentType, bool withPort,
                  const std::string& extraHeader);
    int http_put(const std::string& path, const std::string& body, const std::string& contentType);
    int http_post_export_paper_preset(const std::string& path, const std::string& body, std::string& location,
                                      std::string& contentType);
    int http_get_export_paper_preset(const std::string& url, std::string& body, std::string& contentType);

    // URL forms of the current protocol state.
    std::string getSchemeAndHost() const;
    std::string getBaseUrl() const;
    std::string buildTreeUrl(const std::string& path, const char* subPath, const char* query) const;

    // 2 when the first element's first namespace attribute is "xmlns",
    // "xmlns:tlws" or "xmlns:qmows2ns", 1 for another element, 0 when the
    // text is no XML document.
    static int detectSchemaGeneration(const std::string& text);
    // The "Location: " value of an export reply header, or empty.
    std::string parsePostExportPaperPresetData(const char* header) const;

    // TLS handshakes made by the tree context, and replies found unchanged
    // and not parsed (for tests and benchmarks).
    unsigned int treeContextHandshakes() const;
    unsigned int unchangedReplies() const { return unchangedReplies_.load(); }
    // The printer's kept connections and TLS sessions.
    ConnectionCache& connections() { return *connections_; }

private:
    enum StepResult : int32_t { StepOk = 0, StepFailed = -1, StepStopped = -12 };

    int connectForGet(SoapSession* context, const std::string& url);
    int beginReceive(SoapSession* context, bool& hasBody);
    // Ends the exchange; replyConsumed when the whole reply was read, so
    // that a kept connection may serve the next request.
    void endReception(SoapSession* context, bool replyConsumed = false);
    // The log texts of one HTTPS step's fall-back to HTTP; failed, quit and
    // retryFailed each stand before the URL.
    struct HttpFallbackTexts {
        const char* failed;            // the step failed, before its soap error
        const char* tryHttp;           // behind the soap error when HTTP is tried
        const char* quit;              // the session stopped during the retry
        const char* retryFailed;       // the HTTP connect failed
        const char* retryFailedAfter;  // between the URL and the soap error
    };
    // After a failed HTTPS step: gives up unless the state is HTTPS first,
    // else switches to HTTP:8080, rebuilds url and connects again. False
    // (logged) when the session gives up, fails or stops; a failed retry
    // sets the state back to HTTPS first.
    bool fallBackToHttp(SoapSession* context, std::string& url, const std::string& path, const char* subPath,
                        const char* query, const HttpFallbackTexts& texts);

    void* parseReply(SoapSession* context, bool hasBody, const std::string& url, int& documentType,
                     const char* treeName, RepeatedReply* repeated);
    // A new context for a plain request, set up for TLS when the state is an
    // HTTPS one; null after the assertion when that fails.
    std::unique_ptr<SoapSession> newRequestContext(const char* assertText);
    // The same for a request on a printer path by the named method: null
    // with error -3 (logged) for a path or URL that is not on the printer, -1
    // when TLS cannot be set up.
    std::unique_ptr<SoapSession> newPrinterPathContext(const char* method, const std::string& path,
                                                       const std::string& url, int& error);
    int sendBody(SoapSession* context, int command, const std::string& url, const std::string& body,
                 const std::string& contentType, const std::string& extraHeader);
    // A core line of the printer at that level, its control characters
    // escaped.
    void log(const std::string& text, int level) const;
    // Sleeps up to ms, or less when the session stops.
    void sleepWhileRunning(uint64_t ms);
    OptionalEnum<PowerMode> readPowerMode(const char* assertText, bool& configured, bool* answered = nullptr);
    // The power mode of a Discovery document, its texts looked up on lookUp.
    OptionalEnum<PowerMode> powerModeOf(struct soap* lookUp, void* document, int documentType) const;

    const std::string locationHeader_;
    const uint32_t fallbackPort_;
    const std::string printerAddress_;
    const uint64_t timeout_;
    std::atomic<int32_t> schemaGeneration_;
    std::atomic<unsigned int> unchangedReplies_;
    // Before the contexts that keep their connections in it.
    std::unique_ptr<ConnectionCache> connections_;
    std::unique_ptr<SoapSession> treeContext_;
    std::unique_ptr<SoapSessionHolder> paperListHolder_;
    std::unique_ptr<SoapSessionHolder> categoriesHolder_;
    std::unique_ptr<SoapSessionHolder> jobQueuesHolder_;
    std::unique_ptr<SoapSessionHolder> jobsHolder_;
    std::unique_ptr<SoapSessionHolder> alertsHolder_;
    std::atomic<bool> tlsConfigured_;
    std::atomic<ProtocolState> protocolState_;
    std::atomic<bool> running_;
    std::unique_ptr<ConnectionManager> connectionManager_;
    SignatureVerifier::RandomSource randomSource_;
    WakeTiming wakeTiming_;
    // Wakes sleepWhileRunning when the session stops.
    std::mutex stopMutex_;
    std::condition_variable stopped_;
};

}  // namespace WebServiceHost

#endif
