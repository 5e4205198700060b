/*
 * Talks to one printer: reads its XML trees and parses them into SOAP objects of either schema
 * generation, posts and puts requests, checks signed replies and wakes the printer. Tree reads
 * share one path, getDynamicTree, which connects, receives the header and hands the body to
 * parseReply. The protocol state (HTTPS first, HTTPS confirmed or HTTP fallback) and the schema
 * generation are found by those reads and then steer later requests. Each exchange runs on a SOAP
 * context registered with the connection manager. Returned documents live in the memory of the
 * context that read them. After stop, failed steps count as quits, not errors.
 */
#include "WS/documents/WSSession.h"

#include <tinyxml2.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "WS/documents/WsRequestWriter.h"
#include "WS/schema/WSSchemaConverter.h"
#include "WS/transport/ConnectionCache.h"
#include "WS/transport/ConnectionManager.h"
#include "WS/transport/SoapBindings.h"
#include "WS/transport/SoapSession.h"
#include "WS/transport/SoapSessionHolder.h"
#include "WS/transport/XmlReplyNormaliser.h"
#include "WsNamespaceUris.h"
#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/core/WsPathRules.h"
#include "printer/media/MediaSystemText.h"
#include "printer/media/OutputDeviceText.h"
#include "soap10H.h"
#include "soap20H.h"
#include "stdsoap2.h"

namespace WebServiceHost {

namespace {

const char kUnit[] = "WS/WSSession";
const char kContentTypeHeader[] = "Content-Type";

// The kinds of kept connection: the polling walk's, then one per holder.
const int kTreeConnection = 0;
// Adding 1 keeps a kind of value 0 off slot 0, which belongs to kTreeConnection; a kind of value 2
// gets slot 3.
int holderConnection(qmowsSession::HolderKind kind) {
    return 1 + static_cast<int>(kind);
}

// Registers a context with the connection manager for one exchange.
class PendingRequest {
public:
    // The manager is handed the raw pointer, so the context must outlive this object. Callers
    // declare the guard after the context they own, and it is therefore destroyed first.
    PendingRequest(ConnectionManager& manager, SoapSession* context) : manager_(manager), context_(context) {
        manager_.add(context_);
    }
    ~PendingRequest() { manager_.remove(context_); }
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;

private:
    ConnectionManager& manager_;
    SoapSession* context_;
};

// Reads the body that follows a received header into a string of its own, so that the text
// survives the clean-up of the context. No body at all is a success with empty text. On failure ok
// is false and soap->error says why.
std::string bodyText(SoapSession* context, bool hasBody, bool& ok) {
    struct soap* soap = context->soap();
    if (!hasBody) {
        ok = true;
        return std::string();
    }
    // The runtime sizes its buffer by the declared length before it reads a
    // byte: a length over the reply limit is refused unread.
    if (soap->length > SoapSession::kMaxReply) {
        ok = false;
        soap->error = SOAP_EOM;
        return std::string();
    }
    size_t length = 0;
    char* data = soap_http_get_body(soap, &length);
    ok = data != nullptr && soap->error == SOAP_OK;
    // The runtime takes a connection closed early for the end of the body:
    // a reply shorter than its Content-Length is incomplete, not a success.
    const std::string declared = context->receivedHeaderValue("Content-Length");
    // A compressed reply is exempt because its Content-Length counts the packed bytes, while
    // length counts the unpacked ones. For a plain reply that declares 500 bytes and delivers 320,
    // ok becomes false and the error SOAP_EOF.
    if (ok && !declared.empty() && context->receivedHeaderValue("Content-Encoding").empty() &&
        std::strtoull(declared.c_str(), nullptr, 10) != length) {
        ok = false;
        soap->error = SOAP_EOF;
    }
    // Bytes that did arrive are returned even when ok is false, so a caller has to test ok before
    // it relies on the text.
    return data != nullptr ? std::string(data, length) : std::string();
}

}  // namespace

// The contexts take the raw pointer of connections_, and members are initialised in the order of
// their declaration, so connections_ has to stay declared ahead of them. The paper list and
// categories holders get ten times the timeout: 5,000,000 microseconds become 50 seconds there.
// Generation 0 means that no reply has been classified yet.
qmowsSession::qmowsSession(const std::string& printerAddress, uint64_t timeoutMicroseconds,
                           uint32_t fallbackPort)
    : locationHeader_("Location: "),
      fallbackPort_(fallbackPort),
      printerAddress_(printerAddress),
      timeout_(timeoutMicroseconds),
      schemaGeneration_(0),
      unchangedReplies_(0),
      connections_(new ConnectionCache()),
      treeContext_(new SoapSession(timeoutMicroseconds, connections_.get(), kTreeConnection)),
      paperListHolder_(new SoapSessionHolder(printerAddress, timeoutMicroseconds * 10, connections_.get(),
                                             holderConnection(PaperListHolder))),
      categoriesHolder_(new SoapSessionHolder(printerAddress, timeoutMicroseconds * 10, connections_.get(),
                                              holderConnection(CategoriesHolder))),
      jobQueuesHolder_(new SoapSessionHolder(printerAddress, timeoutMicroseconds, connections_.get(),
                                             holderConnection(JobQueuesHolder))),
      jobsHolder_(new SoapSessionHolder(printerAddress, timeoutMicroseconds, connections_.get(),
                                        holderConnection(JobsHolder))),
      alertsHolder_(new SoapSessionHolder(printerAddress, timeoutMicroseconds, connections_.get(),
                                          holderConnection(AlertsHolder))),
      tlsConfigured_(false),
      protocolState_(HttpsFirst),
      running_(true),
      connectionManager_(new ConnectionManager(printerAddress)),
      randomSource_(SignatureVerifier::systemRandomSource()) {}

// The order is deliberate: the connection manager goes first because it is given pointers to the
// contexts, and the cache goes last because the contexts were built with its pointer.
qmowsSession::~qmowsSession() {
    connectionManager_.reset();
    alertsHolder_.reset();
    jobsHolder_.reset();
    jobQueuesHolder_.reset();
    categoriesHolder_.reset();
    paperListHolder_.reset();
    treeContext_.reset();
    connections_.reset();
}

void qmowsSession::log(const std::string& text, int level) const {
    // The session's own texts hold no control character; the URIs and error
    // texts of the printer that they name are escaped with the whole line.
    logCore(escapeControlCharacters(text), printerAddress_, level);
}

// Clears running_ first, so that every step which fails from here on is taken for a quit, then
// wakes the sleepers, waits for the manager and the holders, and closes the kept connections at
// the end. A second call logs a line and goes through the same steps again.
void qmowsSession::stop() {
    // The exchange returns the previous value, so of several simultaneous callers just one finds
    // it true and stays silent.
    if (!running_.exchange(false)) {
        log("qmowsSession::stop - WARNING isRunning signal was false!!!!", kLogInfo);
    }
    {
        // Under the mutex, so that a sleeper between its check and its wait
        // cannot miss the signal.
        std::lock_guard<std::mutex> guard(stopMutex_);
        stopped_.notify_all();
    }
    connectionManager_->closePipeDescriptors();
    connectionManager_->wait();
    categoriesHolder_->wait();
    paperListHolder_->wait();
    jobQueuesHolder_->wait();
    jobsHolder_->wait();
    alertsHolder_->wait();
    // A disconnected printer keeps no connection of ours open.
    connections_->closeAll();
}

// Gives the scheme and address without a port, also in the HttpFallback state; getBaseUrl is the
// one that adds the port. The state is loaded once, so both comparisons judge the same value.
std::string qmowsSession::getSchemeAndHost() const {
    const ProtocolState state = protocolState_.load();
    return (state == HttpsConfirmed || state == HttpsFirst ? "https://" : "http://") + printerAddress_;
}

// Only the HttpFallback state names a port: with a fallback port of 8080 the address is followed
// by ":8080". In the HTTPS states the default port of the scheme applies.
std::string qmowsSession::getBaseUrl() const {
    std::string url = getSchemeAndHost();
    if (protocolState_.load() == HttpFallback) {
        url += ":" + std::to_string(fallbackPort_);
    }
    return url;
}

// Joins the parts as they are, without any escaping. Path "/a/b.xml", subPath "c" and query "d=e"
// give the base followed by "/a/b.xml/c?d=e"; a null or empty part is left out together with its
// separator. The result depends on the protocol state at the time of the call, so it must be built
// again after that state changes.
std::string qmowsSession::buildTreeUrl(const std::string& path, const char* subPath,
                                       const char* query) const {
    std::string url = getBaseUrl() + path;
    if (subPath != nullptr && *subPath != '\0') {
        url += "/";
        url += subPath;
    }
    if (query != nullptr && *query != '\0') {
        url += "?";
        url += query;
    }
    return url;
}

// Connects and sends the GET in one step. When that fails, running_ decides the meaning: a stop
// during the attempt gives StepStopped, anything else StepFailed.
int qmowsSession::connectForGet(SoapSession* context, const std::string& url) {
    struct soap* soap = context->soap();
    if (soap_GET(soap, url.c_str(), nullptr) != SOAP_OK) {
        soap_closesock(soap);
        return running_.load() ? StepFailed : StepStopped;
    }
    return StepOk;
}

// Reads the status line and headers only; the body stays on the connection for bodyText. Any
// status other than 200 is a failure here, so for a tree a 404 is handled like a lost connection.
int qmowsSession::beginReceive(SoapSession* context, bool& hasBody) {
    bool headerReceived = false;
    const int result = context->receiveHeader(headerReceived, hasBody);
    // A tree comes with status 200; an empty one is read as an empty body.
    if (!headerReceived || (result != SOAP_OK && result != 200)) {
        return running_.load() ? StepFailed : StepStopped;
    }
    // The header step can report 200 as its result code. Any code left in soap->error would make
    // bodyText report a failure and endReception count the exchange as failed.
    context->soap()->error = SOAP_OK;
    return StepOk;
}

// Ends the exchange and closes the socket on the SOAP side. finishExchange is told true only if
// the caller read the whole body and no error was set before or after soap_end_recv.
void qmowsSession::endReception(SoapSession* context, bool replyConsumed) {
    struct soap* soap = context->soap();
    // Taken before soap_end_recv and soap_closesock, which can both change soap->error.
    const int error = soap->error;
    soap_end_recv(soap);
    soap_closesock(soap);
    context->finishExchange(replyConsumed && error == SOAP_OK && soap->error == SOAP_OK);
    // Keep the error that ended the request for the log and its class.
    if (error != SOAP_OK) {
        soap->error = error;
    }
}

// Judges by the attribute names of the root element, not by their values: a default namespace or
// the prefix tlws or qmows2ns means generation 2, any other root generation 1. A root that
// declares only xmlns:jq is therefore generation 1. Text that does not parse, or has no root,
// gives 0.
int qmowsSession::detectSchemaGeneration(const std::string& text) {
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        return 0;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    if (root == nullptr) {
        return 0;
    }
    for (const tinyxml2::XMLAttribute* a = root->FirstAttribute(); a != nullptr; a = a->Next()) {
        const char* name = a->Name();
        if (std::strcmp(name, "xmlns") == 0 || std::strcmp(name, "xmlns:tlws") == 0 ||
            std::strcmp(name, "xmlns:qmows2ns") == 0) {
            return 2;
        }
    }
    return 1;
}

// Turns the body into a document: read, end the exchange, compare with the known body, normalise,
// settle the generation, bind. A null result has several meanings: a stop, an unchanged reply
// (repeated->unchanged is set), an empty first reply, or a failure that has been logged. The
// document belongs to the context.
void* qmowsSession::parseReply(SoapSession* context, bool hasBody, const std::string& url, int& documentType,
                               const char* treeName, RepeatedReply* repeated) {
    struct soap* soap = context->soap();
    bool bodyOk = false;
    std::string body = bodyText(context, hasBody, bodyOk);
    // The reply is held whole: end the exchange before parsing it.
    endReception(context, bodyOk);
    if (!running_.load()) {
        // Stopped in the middle of the body: a quit, not an error.
        log("qmowsSession::getDynamicTree - Application quit while performing a receive from " + url,
            kLogWarning);
        return nullptr;
    }
    // The same bytes under the same generation read as the same document,
    // with the same (absent) lines: no need to parse them again.
    if (bodyOk && repeated != nullptr && repeated->knownBody != nullptr && !repeated->knownBody->empty() &&
        repeated->knownGeneration != 0 && repeated->knownGeneration == schemaGeneration_.load() &&
        body == *repeated->knownBody) {
        // The flag is what tells this null from a failure: getTree looks at it before it logs an
        // error. The document type stays 0, so the caller has to go on with what it kept from the
        // earlier parse.
        repeated->unchanged = true;
        ++unchangedReplies_;
        return nullptr;
    }
    void* root = nullptr;
    // Limits first, before any parser (the generation detection's too).
    std::string normalised;
    if (bodyOk) {
        // The nesting limit comes from the context that will bind the text, so the normaliser and
        // the binding work to the same depth.
        const int checked =
            XmlReplyNormaliser::normalise(body.data(), body.size(), soap->maxlevel, normalised);
        if (checked != SOAP_OK) {
            // Stored in the context because both getErrorText and getTreeErrorClass take the
            // reason from there; the exchange itself has already ended without an error.
            soap->error = checked;
            bodyOk = false;
        }
    }
    if (bodyOk) {
        // A nonzero generation is kept for later replies, and detection is skipped for them. Only
        // while it is 0 is an empty body reported as an empty discovery tree.
        int generation = schemaGeneration_.load();
        if (generation == 0) {
            if (body.empty()) {
                log("Discovery tree empty!", kLogError);
                return nullptr;
            }
            generation = detectSchemaGeneration(body);
            // A failed detection stores 0 again, so the next reply gets a new try instead of being
            // bound with a guessed schema.
            schemaGeneration_.store(generation);
            if (generation == 2) {
                log("getDynamicTree: Using Soap20 at " + url, kLogDetail);
            } else if (generation == 1) {
                log("getDynamicTree: Using Soap10 at " + url, kLogDetail);
            } else {
                log(std::string("Error: getDynamicTree failed to get tree ") + treeName +
                        ". soap error = " + context->getErrorText(),
                    kLogError);
            }
        }
        if (generation == 0) {
            log(std::string("Error: getDynamicTree. Unknown soap type for ") + treeName, kLogError);
            documentType = 0;
            return nullptr;
        }
        root = SoapBindings::readNormalisedRoot(soap, generation, normalised, documentType);
        if (root != nullptr && repeated != nullptr) {
            // Filled only after a successful bind. A caller that hands these values back as
            // knownBody and knownGeneration can thus never match a reply that failed to parse. The
            // body is moved out here, so nothing below may use it.
            repeated->receivedBody = std::move(body);
            repeated->receivedGeneration = generation;
        }
    }
    if (root == nullptr) {
        // Resets the type, so that a null document goes with type 0 whatever the binding wrote
        // there.
        documentType = 0;
        log(std::string("Error: getDynamicTree. soap_get_element failed to get tree ") + treeName +
                ". soap error = " + context->getErrorText(),
            kLogError);
    }
    return root;
}

// Repeats a failed request over plain HTTP on the fallback port. It does so only in the HttpsFirst
// state: once an exchange over HTTPS has confirmed the printer, a failure stays a failure. On true
// the GET has already been sent and url holds the new address, so the caller goes straight on to
// receiving. The texts differ by the stage that failed.
bool qmowsSession::fallBackToHttp(SoapSession* context, std::string& url, const std::string& path,
                                  const char* subPath, const char* query, const HttpFallbackTexts& texts) {
    if (protocolState_.load() != HttpsFirst) {
        log(texts.failed + url + ". soap error = " + context->getErrorText(), kLogError);
        return false;
    }
    log(texts.failed + url + ". Soap error = " + context->getErrorText() + texts.tryHttp, kLogError);
    // Read before the second connect, which runs on the same context.
    const std::string refused = context->refusedCertificate();
    // Must come before buildTreeUrl, which takes the scheme and the port from this state;
    // otherwise the same HTTPS address would be built again.
    protocolState_.store(HttpFallback);
    url = buildTreeUrl(path, subPath, query);
    const int step = running_.load() ? connectForGet(context, url) : StepStopped;
    if (step == StepOk) {
        // Reached as specified, but nothing of it is protected any more.
        if (!refused.empty()) {
            log("qmowsSession::getDynamicTree - WARNING the printer's certificate was refused (" + refused +
                    "): the session now speaks plain HTTP, unencrypted and unauthenticated, to " + url,
                kLogWarning);
        }
        return true;
    }
    if (!running_.load()) {
        log(texts.quit + url, kLogInfo);
        return false;
    }
    // HTTP did not work either, so nothing is known about the printer and the next request starts
    // with HTTPS again.
    protocolState_.store(HttpsFirst);
    log(texts.retryFailed + url + texts.retryFailedAfter + ". soap error = " + context->getErrorText(),
        kLogError);
    return false;
}

// Runs one tree request from address check to parsed document on the given context, which the
// caller has registered with the connection manager. Connecting and receiving the header can each
// lead to the HTTP fallback, but a single request falls back at most once. The document stays
// valid until the memory of that context is cleaned. A null result leaves documentType at 0.
void* qmowsSession::getDynamicTree(const std::string& path, SoapSession* context, int& documentType,
                                   const char* treeName, const char* subPath, const char* query,
                                   RepeatedReply* repeated) {
    documentType = 0;
    std::string url = buildTreeUrl(path, subPath, query);
    if (treeName == nullptr) {
        log("Trying to get an empty tree.", kLogError);
        return nullptr;
    }
    if (!running_.load()) {
        return nullptr;
    }
    // Path and sub-path are checked on their own and then the finished URL as a whole, which also
    // covers the query and the way the parts join up.
    if (!WsPathRules::isPrinterPath(path) ||
        (subPath != nullptr && !WsPathRules::isPrinterSubPath(subPath)) ||
        !WsPathRules::isPrinterUrl(url, printerAddress_)) {
        log("qmowsSession::getDynamicTree - Refusing a tree URI that is not a path on the printer: " + url,
            kLogError);
        return nullptr;
    }
    // The TLS state belongs to the context: a context that is not set up
    // never goes out over HTTPS (its HTTPS try fails like a failed connect).
    if (!context->isSslConfigured() && protocolState_.load() != HttpFallback) {
        const int result = context->configSoapSSL();
        if (result != 0) {
            log("Could not configure SOAP with SSL. error = " + std::to_string(result), kLogError);
        } else {
            tlsConfigured_.store(true);
        }
    }

    int step = connectForGet(context, url);
    if (step != StepOk) {
        if (!running_.load()) {
            log("qmowsSession::getDynamicTree - Application quit while performing an HTTPS connection to " +
                    url,
                kLogInfo);
            return nullptr;
        }
        static const HttpFallbackTexts kConnectTexts = {
            "Error trying to connect to printer tree ", ". Let's try HTTP:8080",
            "qmowsSession::getDynamicTree - Application quit while performing an HTTP connection to ",
            "Error trying to connect to printer tree ", " using HTTP:8080."};
        // A successful fallback has already connected and sent the GET, so control continues with
        // the header as if the first attempt had worked.
        if (!fallBackToHttp(context, url, path, subPath, query, kConnectTexts)) {
            return nullptr;
        }
    }

    bool hasBody = false;
    step = beginReceive(context, hasBody);
    if (step != StepOk) {
        // The failed exchange has to be closed first, because the fallback below connects again on
        // the same context.
        endReception(context);
        if (step == StepStopped || !running_.load()) {
            log("qmowsSession::getDynamicTree - Application quit while performing a receive from " + url,
                kLogWarning);
            return nullptr;
        }
        static const HttpFallbackTexts kReceiveTexts = {
            "Error trying to send request to get tree ", ". Let's try HTTP:8080.",
            "qmowsSession::getDynamicTree - Application quit while performing the second HTTP connection try "
            "to ",
            "Error trying to connect to printer tree using HTTP:8080 ", ""};
        // If the connect stage already fell back, the state is HttpFallback by now and this call
        // returns false. That is what limits a request to one fallback.
        if (!fallBackToHttp(context, url, path, subPath, query, kReceiveTexts)) {
            return nullptr;
        }
        step = beginReceive(context, hasBody);
        if (step != StepOk) {
            endReception(context);
            if (!running_.load()) {
                log("qmowsSession::getDynamicTree - Application quit while performing an HTTP receive from " +
                        url,
                    kLogInfo);
                return nullptr;
            }
            // A fallback that connects but brings no usable header is taken back, so that the next
            // request tries HTTPS first.
            protocolState_.store(HttpsFirst);
            log("Error trying to send request to get tree " + url + " using HTTP:8080" +
                    ". soap error = " + context->getErrorText(),
                kLogError);
            return nullptr;
        }
    }

    // Only HttpsFirst turns into HttpsConfirmed; the exchange leaves HttpFallback as it is. The
    // atomic compare also keeps a fallback that another thread has made in the meantime. From
    // HttpsConfirmed on, fallBackToHttp refuses.
    ProtocolState expected = HttpsFirst;
    protocolState_.compare_exchange_strong(expected, HttpsConfirmed);
    return parseReply(context, hasBody, url, documentType, treeName, repeated);
}

// Reads a tree on the shared tree context, so it is for the thread that owns that context. The
// document stays usable until cleanTreeContext is called. For a null result, repeated->unchanged
// tells a repeated reply from an error.
void* qmowsSession::getTree(const std::string& path, int& documentType, const char* treeName,
                            const char* subPath, const char* query, RepeatedReply* repeated) {
    void* root = nullptr;
    {
        // The inner block ends the registration as soon as the exchange is over, before anything
        // is logged.
        PendingRequest pending(*connectionManager_, treeContext_.get());
        root = getDynamicTree(path, treeContext_.get(), documentType, treeName, subPath, query, repeated);
    }
    // A stop is no error: its "Application quit" line says why.
    if (root == nullptr && running_.load() && (repeated == nullptr || !repeated->unchanged)) {
        log("Error trying to get URI: " + path, kLogError);
    }
    return root;
}

// An unlisted kind falls through to the alerts holder, because the function returns a reference
// and needs an object for every value.
SoapSessionHolder& qmowsSession::holder(HolderKind kind) {
    switch (kind) {
        case PaperListHolder:
            return *paperListHolder_;
        case CategoriesHolder:
            return *categoriesHolder_;
        case JobQueuesHolder:
            return *jobQueuesHolder_;
        case JobsHolder:
            return *jobsHolder_;
        case AlertsHolder:
        default:
            return *alertsHolder_;
    }
}

// Like getTree, but on a session of the given holder, which keeps it apart from the tree context.
// The document lives in that session's memory.
void* qmowsSession::getHolderTree(HolderKind kind, const std::string& path, int& documentType,
                                  const char* treeName, const char* subPath, const char* query) {
    SoapSession* context = holder(kind).acquireSession();
    const ProtocolState state = protocolState_.load();
    if (state == HttpsFirst || state == HttpsConfirmed) {
        // The result is not needed here: getDynamicTree looks at isSslConfigured, tries the set-up
        // once more if it failed and logs the error.
        context->configSoapSSL();
    }
    PendingRequest pending(*connectionManager_, context);
    return getDynamicTree(path, context, documentType, treeName, subPath, query);
}

// Does its look-ups on the tree context and therefore belongs to the thread that uses it.
// readPowerMode passes its own context to powerModeOf instead.
OptionalEnum<PowerMode> qmowsSession::getDiscoveryPowerMode(void* document, int documentType) {
    return powerModeOf(treeContext_->soap(), document, documentType);
}

// Reads the power mode from a discovery document of either generation. A null document and an
// unexpected type both give a valid PowerModeNotStated, so callers test the value and not the
// valid flag.
OptionalEnum<PowerMode> qmowsSession::powerModeOf(struct soap* lookUp, void* document,
                                                  int documentType) const {
    if (document == nullptr) {
        return OptionalEnum<PowerMode>(true, PowerModeNotStated);
    }
    if (documentType == SOAP_TYPE_soap10_Discovery) {
        return qmowsConverter::getPowerMode(lookUp, static_cast<soap10::Discovery*>(document)->PowerState,
                                            printerAddress_);
    }
    if (documentType == SOAP_TYPE_soap20_qmows2ns__Discovery) {
        // In this generation the power state is an optional element with the mode inside it, so a
        // null pointer has to be handled before the mode is read; the first generation passes its
        // PowerState directly.
        const soap20::qmows2ns__PowerStateType* state =
            static_cast<soap20::qmows2ns__Discovery*>(document)->PowerState;
        return qmowsConverter::getPowerMode(lookUp, state != nullptr ? state->PowerMode : nullptr,
                                            printerAddress_);
    }
    logDiscov("Unexpected Discovery object", printerAddress_, kLogInfo);
    return OptionalEnum<PowerMode>(true, PowerModeNotStated);
}

// Reads the discovery tree on a context of its own and returns the power mode by value, since the
// document goes away with that context. configured is false only if TLS could not be set up.
// answered, if given, becomes true only when a document was read and parsed.
OptionalEnum<PowerMode> qmowsSession::readPowerMode(const char* assertText, bool& configured,
                                                    bool* answered) {
    configured = false;
    if (answered != nullptr) {
        *answered = false;
    }
    std::unique_ptr<SoapSession> context(new SoapSession(timeout_, connections_.get()));
    const ProtocolState state = protocolState_.load();
    if ((state == HttpsConfirmed || state == HttpsFirst) && context->configSoapSSL() != 0) {
        reportAssertion(kUnit, __LINE__, assertText);
        return OptionalEnum<PowerMode>(true, PowerModeNotStated);
    }
    configured = true;
    PendingRequest pending(*connectionManager_, context.get());
    int type = 0;
    void* document = getDynamicTree("/QMOWebServices/TL/Discovery.xml", context.get(), type, "Discovery",
                                    nullptr, "flavor=brevan");
    if (answered != nullptr) {
        *answered = document != nullptr;
    }
    // The text look-ups run on the reading context, not on the tree context
    // of the updater thread.
    return powerModeOf(context->soap(), document, type);
}

// False does not mean awake: a printer that gives no answer has the mode PowerModeNotStated and
// yields false as well. A caller that needs the difference passes answered.
bool qmowsSession::isPrinterSleeping(bool* answered) {
    bool configured = false;
    const OptionalEnum<PowerMode> mode =
        readPowerMode("qmowsSession::isPrinterSleeping - FATAL error trying to configure gSoap with SSL.",
                      configured, answered);
    return configured && mode.value == PowerModePowerSave;
}

// Not the opposite of isPrinterSleeping. PowerModePowerSave gives sleeping true and up false,
// PowerModeNotStated gives false for both, and any other mode gives sleeping false and up true.
bool qmowsSession::isPrinterUp() {
    bool configured = false;
    const OptionalEnum<PowerMode> mode = readPowerMode(
        "qmowsSession::isPrinterUp - FATAL error trying to configure gSoap with SSL.", configured);
    return configured && mode.value != PowerModePowerSave && mode.value != PowerModeNotStated;
}

// Sorts the last error of the tree context into a few negative classes, with 0 for none. It works
// after the exchange because endReception restores the error that ended it, and it must be asked
// before the next exchange on that context. Error 28 gives -8 and error 3 gives -6.
int qmowsSession::getTreeErrorClass() const {
    const int e = treeContext_->soap()->error;
    switch (e) {
        case 0:
            return 0;
        case -1:
        case 28:
            return -8;
        case 1:
        case 2:
        case 8:
        case 12:
        case 13:
        case 39:
            return -7;
        case 3:
        case 5:
        case 6:
        case 9:
        case 23:
        case 24:
        case 25:
        case 26:
        case 42:
        case 43:
        case 44:
        case 45:
        case 46:
            return -6;
        case 14:
        case 15:
        case 19:
        case 29:
            return -10;
        case 30:
            return -9;
        default:
            // gSOAP reports an HTTP status as an error code of the same number, so 404 falls into
            // this range and gives -10; an unlisted code outside it, such as 50, gives -1.
            return e >= 100 && e <= 599 ? -10 : -1;
    }
}

struct soap* qmowsSession::getTreeContext() const {
    return treeContext_->soap();
}

// Frees everything the tree context has parsed, so each document from getTree or getSignedTree is
// invalid afterwards. soap_destroy has to come before soap_end: it runs the destructors of the
// managed objects, whose data soap_end then releases.
void qmowsSession::cleanTreeContext() {
    soap_destroy(treeContext_->soap());
    soap_end(treeContext_->soap());
}

unsigned int qmowsSession::treeContextHandshakes() const {
    return treeContext_->handshakes();
}

// Makes a context for a single request, owned by the caller and without a connection kind of its
// own. Null means that TLS could not be set up, which has already been reported. In the
// HttpFallback state no TLS is needed and none is set up.
std::unique_ptr<SoapSession> qmowsSession::newRequestContext(const char* assertText) {
    std::unique_ptr<SoapSession> context(new SoapSession(timeout_, connections_.get()));
    const ProtocolState state = protocolState_.load();
    if ((state == HttpsConfirmed || state == HttpsFirst) && context->configSoapSSL() != 0) {
        reportAssertion(kUnit, __LINE__, assertText);
        return nullptr;
    }
    return context;
}

// The common start of the requests that take a printer path. The address is checked before a
// context exists, so a refused path causes no traffic. error is written only with a null result:
// -3 for a refused address, -1 for a failed TLS set-up.
std::unique_ptr<SoapSession> qmowsSession::newPrinterPathContext(const char* method, const std::string& path,
                                                                 const std::string& url, int& error) {
    const std::string name = std::string("qmowsSession::") + method;
    if (!WsPathRules::isPrinterPath(path) || !WsPathRules::isPrinterUrl(url, printerAddress_)) {
        log(name + " - Refusing a URI that is not a path on the printer: " + path, kLogError);
        error = -3;
        return nullptr;
    }
    std::unique_ptr<SoapSession> context =
        newRequestContext((name + ", FATAL error trying to configure SOAP with SSL").c_str());
    if (!context) {
        error = -1;
    }
    return context;
}

// Sends a complete request and leaves the reply to the caller. On failure it closes the socket
// itself and returns -3, so callers return at once without endReception.
int qmowsSession::sendBody(SoapSession* context, int command, const std::string& url, const std::string& body,
                           const std::string& contentType, const std::string& extraHeader) {
    struct soap* soap = context->soap();
    // Buffer the whole message so that its length goes out as Content-Length.
    soap->omode = (soap->omode & ~SOAP_IO) | SOAP_IO_STORE;
    // gSOAP keeps just the pointers, so contentType and extraHeader have to stay alive until
    // soap_end_send has run.
    soap->http_content = contentType.c_str();
    if (!extraHeader.empty()) {
        soap->http_extra_header = extraHeader.c_str();
    }
    // The steps depend on each other and stop at the first error. Because the message is stored
    // first, soap_end_send can still be the one that fails.
    if (soap_connect_command(soap, command, url.c_str(), url.c_str()) != SOAP_OK ||
        soap_send_raw(soap, body.data(), body.size()) != SOAP_OK || soap_end_send(soap) != SOAP_OK) {
        soap_closesock(soap);
        return -3;
    }
    return 0;
}

// Returns 0 for a complete reply with status 200, -1 for a failed TLS set-up, -3 if the request
// was refused or could not be sent, and -5 for everything after that. It follows the protocol
// state that the tree reads have found and makes no fallback of its own.
int qmowsSession::http_get(const std::string& path, std::string& body, std::string& contentType) {
    int error = 0;
    const std::string url = getBaseUrl() + path;
    std::unique_ptr<SoapSession> context = newPrinterPathContext("http_get", path, url, error);
    if (!context) {
        return error;
    }
    PendingRequest pending(*connectionManager_, context.get());
    struct soap* soap = context->soap();
    if (soap_GET(soap, url.c_str(), nullptr) != SOAP_OK) {
        soap_closesock(soap);
        return -3;
    }
    int result = -5;
    bool headerReceived = false;
    bool hasBody = false;
    // The return value is not needed: headerReceived and soap->status say all that is tested
    // below.
    context->receiveHeader(headerReceived, hasBody);
    if (headerReceived) {
        bool ok = false;
        // Filled for any status once a header has arrived: a 404 with an error page returns -5 and
        // still leaves the page in body.
        body = bodyText(context.get(), hasBody, ok);
        contentType = context->receivedHeaderValue(kContentTypeHeader);
        result = ok && soap->status == 200 ? 0 : -5;
    }
    endReception(context.get());
    return result;
}

// Posts a body and collects the reply. The codes -3 and -5 mean the same as in http_get, but a
// whole reply with a status other than 200 or 202 gives -1, as a failed TLS set-up does. wakeUp
// builds on this split between a refusal and a lost reply. withPort false leaves out the fallback
// port.
int qmowsSession::http_post(const std::string& path, const std::string& body, const std::string& contentType,
                            std::string& replyBody, std::string& replyContentType, bool withPort,
                            const std::string& extraHeader) {
    int error = 0;
    const std::string url = (withPort ? getBaseUrl() : getSchemeAndHost()) + path;
    std::unique_ptr<SoapSession> context = newPrinterPathContext("http_post", path, url, error);
    if (!context) {
        return error;
    }
    PendingRequest pending(*connectionManager_, context.get());
    struct soap* soap = context->soap();
    if (sendBody(context.get(), SOAP_POST_FILE, url, body, contentType, extraHeader) != 0) {
        return -3;
    }
    int result = -5;
    bool headerReceived = false;
    bool hasBody = false;
    context->receiveHeader(headerReceived, hasBody);
    if (headerReceived) {
        bool ok = false;
        replyBody = bodyText(context.get(), hasBody, ok);
        replyContentType = context->receivedHeaderValue(kContentTypeHeader);
        // The status counts only after the reply has been received to its end; if soap_end_recv
        // fails, the result stays -5 even with status 200. Without a body there is nothing left to
        // finish.
        if (ok && (!hasBody || soap_end_recv(soap) == SOAP_OK)) {
            result = soap->status == 200 || soap->status == 202 ? 0 : -1;
        }
    }
    endReception(context.get());
    return result;
}

// Only the status of the reply matters, so its body is not read. It has to be exactly 200: a 204
// is logged and gives -5.
int qmowsSession::http_put(const std::string& path, const std::string& body, const std::string& contentType) {
    int error = 0;
    const std::string url = getBaseUrl() + path;
    std::unique_ptr<SoapSession> context = newPrinterPathContext("http_put", path, url, error);
    if (!context) {
        return error;
    }
    PendingRequest pending(*connectionManager_, context.get());
    struct soap* soap = context->soap();
    if (sendBody(context.get(), SOAP_PUT, url, body, contentType, std::string()) != 0) {
        return -3;
    }
    int result = 0;
    bool headerReceived = false;
    bool hasBody = false;
    const int received = context->receiveHeader(headerReceived, hasBody);
    if (!headerReceived || soap->status != 200) {
        log("http put returned " + std::to_string(received), kLogError);
        result = -5;
    }
    endReception(context.get());
    return result;
}

// Takes the value of the Location header out of the raw header text. The match is exact, including
// upper and lower case and the space after the colon, and the value ends before the carriage
// return: "Location: /a/b" and a line end give "/a/b". An empty result means that nothing was
// found, which has been logged.
std::string qmowsSession::parsePostExportPaperPresetData(const char* header) const {
    if (header == nullptr) {
        log("parsePostExportPaperPresetData, received a NULL soap input for parsing", kLogError);
        return std::string();
    }
    // Bounds the search to 1100 bytes of header text and copies it, so the search below does not
    // depend on a terminator within that length.
    const std::string text(header, strnlen(header, 1100));
    const size_t found = text.find(locationHeader_);
    if (found == std::string::npos) {
        log("parsePostExportPaperPresetData, " + locationHeader_ + " not found in POST response as expected",
            kLogError);
        return std::string();
    }
    const size_t start = found + locationHeader_.size();
    const size_t end = text.find('\r', start);
    // Without a carriage return the rest of the text is the value.
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Posts an export request and returns where the result can be fetched. Success is exactly status
// 204 with a Location header. location and contentType are written only then; after an error they
// keep their old values.
int qmowsSession::http_post_export_paper_preset(const std::string& path, const std::string& body,
                                                std::string& location, std::string& contentType) {
    int error = 0;
    const std::string url = getBaseUrl() + path;
    std::unique_ptr<SoapSession> context =
        newPrinterPathContext("http_post_export_paper_preset", path, url, error);
    if (!context) {
        return error;
    }
    PendingRequest pending(*connectionManager_, context.get());
    struct soap* soap = context->soap();
    if (sendBody(context.get(), SOAP_POST_FILE, url, body, "text/xml;charset=utf-8", std::string()) != 0) {
        return -3;
    }
    bool headerReceived = false;
    bool hasBody = false;
    context->receiveHeader(headerReceived, hasBody);
    // Copied before endReception closes the exchange. If no header arrived the status is 0, and
    // that number appears in the log line.
    const int status = headerReceived ? soap->status : 0;
    endReception(context.get());
    if (status != 204) {
        log("error performing POST request, returned HTTP code " + std::to_string(status), kLogWarning);
        return -5;
    }
    // The header text is kept by the context, so it can still be searched after the exchange has
    // ended.
    const std::string found = parsePostExportPaperPresetData(context->receivedHeader().c_str());
    if (found.empty()) {
        logPaper("http_post, failed to extract a location URI from the POST response as expected",
                 printerAddress_, kLogError);
        return -5;
    }
    logPaper("http_post, extracted location " + escapeControlCharacters(found) +
                 " URI from the HTTP_NO_CONTENT response",
             printerAddress_, kLogInfo);
    location = found;
    contentType = context->receivedHeaderValue(kContentTypeHeader);
    return 0;
}

// Takes a whole URL, such as the location found by http_post_export_paper_preset, and so checks it
// as a URL without a path rule. Returns 0 for a complete reply with status 200, -11 for 204, -1
// and -3 as http_get does, and -5 otherwise.
int qmowsSession::http_get_export_paper_preset(const std::string& url, std::string& body,
                                               std::string& contentType) {
    if (!WsPathRules::isPrinterUrl(url, printerAddress_)) {
        log("qmowsSession::http_get_export_paper_preset - Refusing a location that is not a URL on the "
            "printer: " +
                url,
            kLogError);
        return -3;
    }
    std::unique_ptr<SoapSession> context = newRequestContext(
        "qmowsSession::http_get_export_paper_preset, FATAL error trying to configure SOAP with SSL");
    if (!context) {
        return -1;
    }
    PendingRequest pending(*connectionManager_, context.get());
    struct soap* soap = context->soap();
    if (soap_GET(soap, url.c_str(), nullptr) != SOAP_OK) {
        soap_closesock(soap);
        return -3;
    }
    int result = -5;
    bool headerReceived = false;
    bool hasBody = false;
    context->receiveHeader(headerReceived, hasBody);
    if (headerReceived && soap->status == 204) {
        // Status 204 has no content by definition. Its own code lets the caller tell an empty
        // answer from a failed one; body and contentType are not touched.
        result = -11;
    } else if (headerReceived) {
        bool ok = false;
        std::string data = bodyText(context.get(), hasBody, ok);
        if (!ok) {
            log("GET request returned invalid or no data", kLogWarning);
        } else {
            // The caller's strings change only after a complete read, though the status may still
            // turn the result into -5 just below.
            body = data;
            contentType = context->receivedHeaderValue(kContentTypeHeader);
            if (soap->status != 200) {
                log("GET request returned an invalid code: " + std::to_string(soap->status), kLogWarning);
            } else {
                result = 0;
            }
        }
    }
    endReception(context.get());
    return result;
}

// Sleeps for up to ms milliseconds, but ends as soon as stop signals. The condition is tested
// before the wait, so a call after stop returns at once, and it is tested again after each
// wake-up, so a spurious one does not shorten the sleep.
void qmowsSession::sleepWhileRunning(uint64_t ms) {
    std::unique_lock<std::mutex> lock(stopMutex_);
    stopped_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !running_.load(); });
}

// ---- on-demand alerts ----

void* qmowsSession::getAlertsTree(const std::string& path, int& documentType) {
    documentType = 0;
    // Uses the alerts holder's own session, so alerts can be read without touching the tree
    // context. The document lives in that session.
    SoapSession* context = alertsHolder_->acquireSession();
    const ProtocolState state = protocolState_.load();
    // Unlike getHolderTree, this gives up if TLS cannot be set up, so the request does not reach
    // getDynamicTree or its HTTP fallback.
    if ((state == HttpsFirst || state == HttpsConfirmed) && context->configSoapSSL() != 0) {
        reportAssertion(kUnit, __LINE__,
                        "qmowsSession::getAlertsTree, FATAL error trying to configure alerts with SSL",
                        printerAddress_);
        return nullptr;
    }
    if (context->isSslConfigured()) {
        tlsConfigured_.store(true);
    }
    PendingRequest pending(*connectionManager_, context);
    return getDynamicTree(path, context, documentType, "Alerts");
}

// ---- signed identification ----

void qmowsSession::setRandomSource(SignatureVerifier::RandomSource random) {
    randomSource_ = std::move(random);
}

// Asks for a signed identification and returns the inner document only after checkSignedReply has
// accepted it. Both the signed reply and the inner document are held by the tree context, so the
// threading rule of getTree applies.
void* qmowsSession::getSignedTree(const std::string& path, int& documentType) {
    documentType = 0;
    const std::string prefix = "Error: getSignedTree<Identification> ";
    // A replayable empty nonce is never sent, nor a request whose reply
    // could not be checked.
    const std::string nonce = SignatureVerifier::generateNonce(randomSource_);
    if (nonce.empty()) {
        reportAssertion(kUnit, __LINE__, prefix + "no random source at " + path, printerAddress_);
        return nullptr;
    }
    const std::vector<unsigned char> key = SignatureVerifier::getSignatureKey("1");
    if (key.empty()) {
        reportAssertion(kUnit, __LINE__, prefix + "no verification key at " + path, printerAddress_);
        return nullptr;
    }
    // The nonce travels as part of the path: path "/x.xml" and nonce "abc" give "/x.xml;abc". The
    // printer has to repeat it inside the signed payload.
    const std::string requestPath = path + ";" + nonce;
    // The wrapper's type goes into a variable of its own, so the caller's documentType stays 0
    // until the inner document has been accepted.
    int replyType = 0;
    void* reply = getTree(requestPath, replyType, "SignedIdentification");
    if (reply == nullptr) {
        return nullptr;
    }
    return checkSignedReply(reply, replyType, requestPath, nonce, key, documentType);
}

// Brings the wrappers of both generations into one set of pointers, then checks them in a fixed
// order: error, version, presence of the parts, nonce, signature. The payload is parsed only after
// all of these pass. Each refusal is reported with its reason and returns null.
void* qmowsSession::checkSignedReply(void* reply, int replyType, const std::string& path,
                                     const std::string& nonce, const std::vector<unsigned char>& key,
                                     int& documentType) {
    const std::string prefix = "Error: getSignedTree<Identification> ";
    auto refuse = [&](const std::string& what) -> void* {
        reportAssertion(kUnit, __LINE__, prefix + what + " at " + path, printerAddress_);
        return nullptr;
    };
    int generation = 0;
    const std::string* error = nullptr;
    const int* version = nullptr;
    bool hasResponse = false;
    const std::string* payload = nullptr;
    const std::string* signature = nullptr;
    if (replyType == SOAP_TYPE_soap10_qmowsns18__SignV1) {
        auto* signedReply = static_cast<soap10::qmowsns18__SignV1*>(reply);
        generation = 1;
        error = signedReply->Error;
        // The first generation holds the version by value, so it cannot be missing there; the
        // second holds a pointer, which is null when the element is absent.
        version = &signedReply->Version;
        hasResponse = signedReply->Response != nullptr;
        if (hasResponse) {
            payload = &signedReply->Response->Payload;
            signature = &signedReply->Response->Signature;
        }
    } else if (replyType == SOAP_TYPE_soap20_qmows2ns__SignV1) {
        auto* signedReply = static_cast<soap20::qmows2ns__SignV1*>(reply);
        generation = 2;
        error = signedReply->Error;
        version = signedReply->Version;
        hasResponse = signedReply->Response != nullptr;
        if (hasResponse) {
            payload = signedReply->Response->Payload;
            signature = signedReply->Response->Signature;
        }
    } else {
        return refuse("unexpected response");
    }
    if (error != nullptr) {
        return refuse("failed with '" + *error + "'");
    }
    if (version == nullptr) {
        return refuse("missing Version");
    }
    if (*version != 1) {
        return refuse("unsupported version " + std::to_string(*version));
    }
    if (!hasResponse) {
        return refuse("missing response");
    }
    if (payload == nullptr) {
        return refuse("missing Payload");
    }
    if (signature == nullptr) {
        return refuse("missing Signature");
    }
    const std::vector<unsigned char> payloadBytes = SignatureVerifier::decodeBase64(*payload);
    const std::vector<unsigned char> signatureBytes = SignatureVerifier::decodeBase64(*signature);
    // Ties the reply to this request: a genuine reply recorded earlier carries another nonce and
    // would still pass the signature check.
    if (!SignatureVerifier::containsNonce(payloadBytes, nonce)) {
        return refuse("wrong or missing nonce");
    }
    // The signature is checked over the decoded bytes, the same buffer that is parsed below, so
    // what was verified is exactly what is read.
    if (!SignatureVerifier::verifySignature(payloadBytes, signatureBytes, key)) {
        return refuse("invalid signature");
    }
    int type = 0;
    void* document =
        SoapBindings::readRoot(treeContext_->soap(), generation,
                               reinterpret_cast<const char*>(payloadBytes.data()), payloadBytes.size(), type);
    // The inner document must belong to the generation of its wrapper. A correctly signed document
    // of another type is refused as well.
    const int expected = generation == 1 ? SOAP_TYPE_soap10_qmowsns16__Identification
                                         : SOAP_TYPE_soap20_qmows2ns__Identification;
    if (document == nullptr || type != expected) {
        return refuse("parsing failed response");
    }
    documentType = type;
    return document;
}

// ---- wake-up ----

int qmowsSession::sendWakeRequest() {
    // Never destroyed: a wake-up may still read it during the exit.
    static const std::string& kBody = *new const std::string("<?xml version=\"1.0\" encoding=\"UTF - 8\"?>");
    // The content of the reply is not used; only the result code of http_post matters to wakeUp.
    // The request is sent without the fallback port.
    std::string reply;
    std::string replyType;
    return http_post("/zv/device/wake/", kBody, "text/xml;charset=utf-8", reply, replyType, false,
                     std::string());
}

// Sends a wake request if the printer sleeps and waits until it is up. It returns true at once if
// the printer is not in power save, which includes a printer that gave no answer; answered tells
// the two apart. The time limits for submitting and for waiting are separate, and a stop ends
// either phase with false.
bool qmowsSession::wakeUp(uint64_t timeoutMs, bool* answered) {
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point start) {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    };
    if (!isPrinterSleeping(answered)) {
        return true;
    }
    const WakeTiming timing = wakeTiming_;
    const Clock::time_point submitStart = Clock::now();
    int result = -1;
    // Repeats until one request succeeds, the limit passes or the session stops. Only the result
    // of the last attempt is kept; the initial -1 stands if no attempt is made.
    while (result != 0 && running_.load() && since(submitStart) < timing.submitLimitMs) {
        result = sendWakeRequest();
        sleepWhileRunning(timing.submitIntervalMs);
    }
    // Only a refusal of its own counts: after a lost connection or reply the
    // printer may still have the request.
    if (result == -1) {
        log("Wake up request was not successfully submitted.", kLogError);
        return false;
    }
    if (!running_.load()) {
        log("Wake up request interrupted.", kLogWarning);
        return false;
    }
    log("Wake up submitted. Waiting until printer is woken up or timeout is reached.", kLogInfo);
    const Clock::time_point waitStart = Clock::now();
    // Checked once before the loop, so a printer that is already up costs no sleep, and a timeout
    // of 0 still gets a check.
    if (!isPrinterUp()) {
        // The time is tested before each sleep, so the wait can run past timeoutMs. With a timeout
        // of 10000 ms, polls every 3000 ms and quick replies, the test still passes at 9000 ms and
        // the last poll comes at about 12000 ms.
        while (since(waitStart) < timeoutMs && running_.load()) {
            sleepWhileRunning(timing.pollIntervalMs);
            if (!running_.load() || isPrinterUp()) {
                break;
            }
        }
    }
    if (!running_.load()) {
        log("Wake up interrupted. Not waiting for the printer to wake up.", kLogWarning);
        return false;
    }
    // Asks the printer once more, because the loop ends in the same way on success and on timeout.
    // This last reading decides the result.
    if (isPrinterUp()) {
        log("Printer is now woken up", kLogInfo);
        return true;
    }
    log("Printer didn't wake up after timeout or printer is not reachable", kLogWarning);
    return false;
}

// ---- request documents ----

namespace {

// Starts with a space so that calls can simply be chained after an element name. The value is not
// escaped, so it must not contain quotes or markup characters.
std::string attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string colourAttributes() {
    // xsi:schemaLocation holds a pair, the namespace and the place of its schema, separated by a
    // space; the space in the literal is therefore needed.
    return attribute("xsi:schemaLocation",
                     std::string(WsNamespaceUris::kPaperList) + " ../Schemas/PaperListStatus.xsd") +
           attribute("xmlns:xsi", WsNamespaceUris::kXmlSchemaInstance) +
           attribute("xmlns:pl", WsNamespaceUris::kPaperList);
}

std::string jobAttributes() {
    return attribute("xmlns:jq", WsNamespaceUris::kJobQueue) +
           attribute("xmlns:xsi", WsNamespaceUris::kXmlSchemaInstance) +
           attribute("xsi:schemaLocation", std::string(WsNamespaceUris::kJobQueue) + " JobQueue.xsd");
}

std::string exportAttributes() {
    return attribute("xmlns:tlws", WsNamespaceUris::kQmows2) + " xmlns:xsi = \"" +
           WsNamespaceUris::kXmlSchemaInstance + "\"" +
           attribute("xsi:schemaLocation", std::string(WsNamespaceUris::kQmows2) + " PaperListStatus.xsd");
}

// The text of a media id into text when the id is given and valid; the
// schema conversion runs for its assertion on an unlisted value.
bool mediaSourceText(const OptionalEnum<IMediaSystemTypes::InputId>* id, const std::string& printer,
                     std::string& text) {
    // On false the text is left alone, and setMediaRoute turns that into a null pointer, so the
    // element is not written.
    if (id == nullptr || !id->valid) {
        return false;
    }
    const auto value = static_cast<IMediaSystemTypes::InputId>(id->value);
    qmowsConverter::fromTLToSchema(value, printer);
    text = toString(value, "");
    return true;
}

bool mediaDestinationText(const OptionalEnum<IMediaSystemTypes::OutputId>* id, const std::string& printer,
                          std::string& text) {
    if (id == nullptr || !id->valid) {
        return false;
    }
    const auto value = static_cast<IMediaSystemTypes::OutputId>(id->value);
    qmowsConverter::fromTLToSchema(value, printer);
    text = toString(value, "");
    return true;
}

// Serialises one request with the binding and rewrites its markup: 0 with the
// request in out, or -2 when the binding could not write it.
template <class Rewrite>
int writeRequest(uint64_t timeoutMicroseconds, const std::function<int(struct soap*)>& write,
                 const Rewrite& rewrite, std::string& out) {
    // The text goes through a local string, so out keeps its old content if serialising fails.
    std::string text;
    if (!WsRequestWriter::serialize(timeoutMicroseconds, write, text)) {
        return -2;
    }
    out = rewrite(text);
    return 0;
}

// The media source and destination of a resume or reprint request; each
// left out when it has no schema text. The texts live in the caller's
// strings for the time of the write.
template <class Request, class Data>
void setMediaRoute(Request& request, const Data& data, const std::string& printer, std::string& source,
                   std::string& destination) {
    request.MediaSource = mediaSourceText(data.mediaSource, printer, source) ? &source : nullptr;
    request.MediaDestination =
        mediaDestinationText(data.mediaDestination, printer, destination) ? &destination : nullptr;
}

}  // namespace

// Builds the colour request for a first-generation printer. It always writes one selector, the
// quality, in the schema's own wording; the ink density has no place here, unlike in the
// second-generation request.
int qmowsSession::buildColorPipelineResourceRequestV1(const ColorPipelineResourceRequestData& data,
                                                      std::string& out) {
    return writeRequest(
        timeout_,
        [&](struct soap* soap) {
            soap10::qmowsns21__ColorPipelineResourceRequest request;
            request.soap_default(soap);
            request.PaperId = data.paperId;
            request.ColorResourceKey.ResourceType = data.resourceType;
            request.ColorResourceKey.ColorModel = data.colorModel;
            soap10::qmowsns21__SelectorType selector;
            selector.soap_default(soap);
            selector.Key = "selector-quality";
            selector.Value = qmowsConverter::fromTLToSchema(
                static_cast<QualitySelector>(data.qualitySelector.value), printerAddress_);
            request.ColorResourceKey.Selectors.Selector.push_back(selector);
            return soap10::soap_write_qmowsns21__ColorPipelineResourceRequest(soap, &request);
        },
        [&](const std::string& text) {
            return WsRequestWriter::rewriteFirstGeneration(text, "pl:ColorPipelineResourceRequest",
                                                           colourAttributes());
        },
        out);
}

// Builds the second-generation form with up to two selectors. Each is written only if it is valid
// and not the unknown value: a valid quality with an unknown ink density gives a list of one, and
// two unknown values give an empty list.
int qmowsSession::buildColorPipelineResourceRequest(const ColorPipelineResourceRequestData& data,
                                                    std::string& out) {
    return writeRequest(
        timeout_,
        [&](struct soap* soap) {
            soap20::qmows2ns__ColorPipelineResourceRequest request;
            request.soap_default(soap);
            request.PaperId = data.paperId;
            request.ColorResourceKey.ResourceType = data.resourceType;
            request.ColorResourceKey.ColorModel = data.colorModel;
            // A reference into the request, so the selectors pushed below are part of what is
            // written.
            std::vector<soap20::qmows2ns__SelectorType>& selectors =
                request.ColorResourceKey.Selectors.Selector;
            if (data.qualitySelector.valid && data.qualitySelector.value != QualitySelectorUnknownByTLH) {
                soap20::qmows2ns__SelectorType selector;
                selector.soap_default(soap);
                selector.Key = "selector-quality";
                selector.Value = toString(static_cast<QualitySelector>(data.qualitySelector.value), "");
                selectors.push_back(selector);
            }
            if (data.inkDensitySelector.valid &&
                data.inkDensitySelector.value != InkDensityProfileUnknownByTLH) {
                soap20::qmows2ns__SelectorType selector;
                selector.soap_default(soap);
                selector.Key = "selector-inkdensity-profile";
                selector.Value = toString(static_cast<InkDensityProfile>(data.inkDensitySelector.value), "");
                selectors.push_back(selector);
            }
            return soap20::soap_write_qmows2ns__ColorPipelineResourceRequest(soap, &request);
        },
        [&](const std::string& text) {
            return WsRequestWriter::rewriteSecondGeneration(text, "pl:ColorPipelineResourceRequest",
                                                            colourAttributes());
        },
        out);
}

int qmowsSession::buildJobResumeRequest(const JobResumeRequestData& data, std::string& out) {
    return writeRequest(
        timeout_,
        [&](struct soap* soap) {
            soap20::qmows2ns__JobResumeRequest request;
            request.soap_default(soap);
            request.QueueUUID = data.queueUuid;
            request.JobUUID = data.jobUuid;
            request.Force = data.force;
            // The request only points to these two strings, so they have to be declared in this
            // scope and live until the write has returned.
            std::string source;
            std::string destination;
            setMediaRoute(request, data, printerAddress_, source, destination);
            return soap20::soap_write_qmows2ns__JobResumeRequest(soap, &request);
        },
        [&](const std::string& text) {
            return WsRequestWriter::rewriteSecondGeneration(text, "jq:JobResumeRequest", jobAttributes());
        },
        out);
}

int qmowsSession::buildJobReprintRequest(const JobReprintRequestData& data, std::string& out) {
    return writeRequest(
        timeout_,
        [&](struct soap* soap) {
            soap20::qmows2ns__JobReprintRequest request;
            request.soap_default(soap);
            request.QueueUUID = data.queueUuid;
            request.JobUUID = data.jobUuid;
            request.Copies = data.copies;
            // As in the resume request, these must outlive the write at the end of the lambda.
            std::string source;
            std::string destination;
            setMediaRoute(request, data, printerAddress_, source, destination);
            request.NewUUID = data.newUuid;
            request.JobToken = data.jobToken;
            request.UserName = data.userName;
            request.ProjectId = data.projectId;
            request.AccountId = data.accountId;
            request.Comment = data.comment;
            request.Billable = data.billable;
            return soap20::soap_write_qmows2ns__JobReprintRequest(soap, &request);
        },
        [&](const std::string& text) {
            return WsRequestWriter::rewriteSecondGeneration(text, "jq:JobReprintRequest", jobAttributes());
        },
        out);
}

int qmowsSession::buildExportPaperPresetRequest(const std::string& paperId, std::string& out) {
    return writeRequest(
        timeout_,
        [&](struct soap* soap) {
            soap20::qmows2ns__ExportPaperPresetRequest request;
            request.soap_default(soap);
            request.PaperId = paperId;
            return soap20::soap_write_qmows2ns__ExportPaperPresetRequest(soap, &request);
        },
        [&](const std::string& text) { return WsRequestWriter::rewriteExport(text, exportAttributes()); },
        out);
}

// Reads the printer's answer to a request. The return value says only whether the answer could be
// read: a printer that reports a failure still gives 0, with "ERROR" in out.status. On -1 nothing
// in out has been changed. The name of the root element is not checked.
int qmowsSession::deserializeResponse(const std::string& reply, ResponseStatusData& out) const {
    // Never destroyed: a polling thread may still read it during the exit.
    static const std::string& kError = *new const std::string(
        "qmowsSession::deserializeResponse. Error when parsing the request XML document.");
    tinyxml2::XMLDocument document;
    if (document.Parse(reply.data(), reply.size()) != tinyxml2::XML_SUCCESS) {
        log(kError, kLogError);
        return -1;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    if (root == nullptr) {
        log(kError + " No root node.", kLogError);
        return -1;
    }
    const tinyxml2::XMLElement* status = root->FirstChildElement("ResponseStatus");
    if (status == nullptr) {
        log(kError + " Expected 'ResponseStatus'.", kLogError);
        return -1;
    }
    const char* statusText = status->GetText();
    // A read reply describes itself whole: what it lacks is empty, not left
    // over from an earlier reply.
    auto childText = [root](const char* name) {
        // GetText returns null for an element without text, so both an absent and an empty element
        // end up as an empty string.
        const tinyxml2::XMLElement* child = root->FirstChildElement(name);
        return std::string(child != nullptr && child->GetText() != nullptr ? child->GetText() : "");
    };
    // The comparison is exact: "Ok" gives "OK", while "ok", "OK" or no text at all give "ERROR".
    out.status = statusText != nullptr && std::strcmp(statusText, "Ok") == 0 ? "OK" : "ERROR";
    out.uri = childText("URI");
    out.checksum = childText("Checksum");
    return 0;
}

}  // namespace WebServiceHost
