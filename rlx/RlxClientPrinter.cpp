/*
 * Runs the REST exchange with one printer. A background connect task fetches the services
 * discovery and turns it into resource links, from which getResourceHandler later makes handlers.
 * GETs go out with the stored access token; an answer 401 leads to a password-grant POST whose
 * token serves the next attempt. Threads that meet a 401 meanwhile wait for that POST instead of
 * sending their own. The client lock covers settings and results, the token mutex the token and
 * its progress flag.
 */
#include "rlx/RlxClientPrinter.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <system_error>
#include <utility>

#include "rlx/ResourceHandlerPrinter.h"
#include "rlx/RlxMessages.h"

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

namespace {

// Bounds the GETs of one call and with them its token requests, since a 401 leads to at most one.
constexpr int kMaxAttempts = 3;
// Longer waits than this (a time-out of more than a year) count as none.
constexpr uint64_t kLongestWaitMs = 365ULL * 24 * 3600 * 1000;

// The iterative parser: nesting depth costs heap, not stack.
bool parseJson(const std::string& text, rapidjson::Document& document) {
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return !document.HasParseError();
}

// Gives null for a non-object, a missing member and a non-string alike. The object test comes
// first because FindMember asserts on other types. The pointer leads into the document and must
// not outlive it.
const rapidjson::Value* stringMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) {
        return nullptr;
    }
    auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) {
        return nullptr;
    }
    return &member->value;
}

// The value must be a string. Taking its length keeps an embedded NUL, so isUsableToken sees and
// refuses it instead of a shortened token.
std::string text(const rapidjson::Value& value) {
    return std::string(value.GetString(), value.GetStringLength());
}

// A token goes into a header line: bytes that could end the line or start
// another one make it unusable.
bool isUsableToken(const std::string& token) {
    if (token.empty()) {
        return false;
    }
    // The unsigned type matters: as a signed char, byte 0xC3 would be -61, below 0x20, and be
    // refused. A token ending in CR LF fails at 0x0d.
    for (unsigned char c : token) {
        if (c < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

// The writer escapes the credentials, so a quote inside a password cannot end the JSON string
// early.
std::string passwordGrantBody(const RlxPrinterSettings& settings) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("grant_type");
    writer.String("password");
    writer.Key("username");
    writer.String(settings.userName.data(), static_cast<rapidjson::SizeType>(settings.userName.size()));
    writer.Key("password");
    writer.String(settings.password.data(), static_cast<rapidjson::SizeType>(settings.password.size()));
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

// Null settings become default ones and setPrinterSettings ignores null, so settings_ is
// dereferenced elsewhere without a test. The empty discovery result gives getDiscoveryResult
// something to return before the first connect.
RlxClientPrinter::RlxClientPrinter(std::unique_ptr<RlxPrinterSettings> settings)
    : protocol_(this),
      settings_(settings ? std::move(settings) : std::make_unique<RlxPrinterSettings>()),
      discoveryResult_(std::make_shared<const DiscoveryResult>()) {
    buildBaseUrl();
}

RlxClientPrinter::~RlxClientPrinter() {
    // The tasks use this object's members, so they must end before the members are destroyed.
    tasks_.waitForAll();
}

std::future<RlxClient::ConnectionStatus> RlxClientPrinter::connect() {
    RlxTaskTracker::Task task = tasks_.begin();
    try {
        // A future from std::async blocks in its destructor until the task ends, so a caller that
        // drops the result waits for the whole exchange.
        return std::async(std::launch::async, [this, task = std::move(task)]() mutable {
            RlxTaskTracker::Running running(std::move(task));
            return connectTask();
        });
    } catch (const std::system_error&) {
        // No thread could be started: the caller gets a ready future, while status_ and the
        // listeners stay untouched.
        std::promise<ConnectionStatus> failed;
        failed.set_value(ConnectionStatus::NotConnected);
        return failed.get_future();
    }
}

bool RlxClientPrinter::cancel() {
    // True just for the call that switches the flag off; a second call gives false. No lock is
    // taken, so a cancel gets through while a connect task holds the client lock.
    return running_.exchange(false);
}

RlxClient::ConnectionStatus RlxClientPrinter::getConnectionStatus() {
    // Blocks while a connect task runs, since that task keeps the lock until its status is set.
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return status_;
}

void RlxClientPrinter::addConnectionStatusListener(std::weak_ptr<IConnectionStatusListener> listener) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    // Rebuilding the list drops listeners that no longer exist. Duplicates are kept: a listener
    // added twice is called twice.
    std::vector<std::weak_ptr<IConnectionStatusListener>> live;
    for (auto& known : listeners_) {
        if (!known.expired()) {
            live.push_back(std::move(known));
        }
    }
    live.push_back(std::move(listener));
    listeners_.swap(live);
}

void RlxClientPrinter::setPrinterSettings(std::unique_ptr<RlxPrinterSettings> settings) {
    if (!settings) {
        return;
    }
    // Waits for a running connect task, so the settings cannot change under it. Links already
    // recorded are not rebuilt.
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    settings_ = std::move(settings);
    buildBaseUrl();
}

std::shared_ptr<const RlxClient::DiscoveryResult> RlxClientPrinter::getDiscoveryResult() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return discoveryResult_;
}

std::shared_ptr<void> RlxClientPrinter::getExtension() {
    return nullptr;
}

std::unique_ptr<RlxClient::ResourceHandler> RlxClientPrinter::getResourceHandler(
    const std::string& resourceKey) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    // A link announced without 'rel' has no key set; without this test an empty key could match
    // it.
    if (resourceKey.empty()) {
        return nullptr;
    }
    for (const ResourceLink& link : links_) {
        if (link.resourceKey == resourceKey) {
            return std::make_unique<ResourceHandlerPrinter>(link, this);
        }
    }
    return nullptr;
}

bool RlxClientPrinter::isRunning() const {
    return running_.load();
}

bool RlxClientPrinter::get(ProtocolRequest& request) {
    // Put back after each attempt, because the request must not keep a pointer to the local token
    // once this method returns.
    const std::string* callersToken = request.accessToken;
    std::string token;
    bool result = false;
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        {
            std::lock_guard<std::mutex> guard(tokenMutex_);
            token = accessToken_;
        }
        request.accessToken = &token;
        // Reset each time, so a transfer that fails without setting a code is not taken for the
        // 401 of the attempt before.
        request.httpStatusCode = 404;
        result = protocol_.get(request);
        request.accessToken = callersToken;
        if (result || request.httpStatusCode != 401) {
            break;
        }
        // A third 401 in a row still renews the token, but the loop is then over and the call
        // returns false; the new token serves later calls.
        if (!requestNewAccessToken()) {
            RlxMessages::write("RlxClientPrinter::get. Could not update the access token.");
            return false;
        }
    }
    return result;
}

bool RlxClientPrinter::requestNewAccessToken() {
    std::unique_lock<std::recursive_mutex> clientLock(mutex_);
    bool otherRequest = false;
    {
        // Test and set share one hold of the mutex, so of several threads arriving together
        // exactly one finds false and sends the request.
        std::lock_guard<std::mutex> guard(tokenMutex_);
        otherRequest = tokenInProgress_.load();
        tokenInProgress_ = true;
    }
    if (otherRequest) {
        clientLock.unlock();
        return waitForAccessToken();
    }
    std::string body;
    ProtocolRequest request(baseUrl_ + tokenPath_, &body, settings_->timeoutMs);
    request.extraHeaders.push_back("Content-Type: application/json");
    const std::string grant = passwordGrantBody(*settings_);
    // The request points to grant and body, so both must live until the post has returned.
    request.postBody = &grant;
    // From here on only the token mutex is taken. A connect task may wait for this request while
    // it holds the client lock, and taking that lock again here would block both.
    clientLock.unlock();

    if (!protocol_.post(request)) {
        // Each way out after the flag was set must clear it, or later callers would wait for a
        // request that has already ended.
        finishTokenRequest();
        RlxMessages::write(
            "ResourceHandlerPrinter::requestNewAccessToken - Could not retrieve the access token. HTTP "
            "response "
            "code: " +
            std::to_string(request.httpStatusCode));
        return false;
    }
    TokenReply reply = readTokenReply(body);
    if (reply.failure != nullptr) {
        finishTokenRequest();
        RlxMessages::write(reply.failure);
        return false;
    }
    {
        // Stored before the flag is cleared, so a woken waiter reads the new token. The block
        // closes first because finishTokenRequest locks the same non-recursive mutex.
        std::lock_guard<std::mutex> guard(tokenMutex_);
        accessToken_ = std::move(reply.token);
    }
    finishTokenRequest();
    return true;
}

RlxClientPrinter::TokenReply RlxClientPrinter::readTokenReply(const std::string& body) {
    TokenReply reply;
    rapidjson::Document document;
    if (!parseJson(body, document)) {
        reply.failure =
            "ResourceHandlerPrinter::requestNewAccessToken - Error parsing the JSON of the response.";
        return reply;
    }
    const rapidjson::Value* token = stringMember(document, "access_token");
    if (token == nullptr || !isUsableToken(text(*token))) {
        reply.failure =
            "ResourceHandlerPrinter::requestNewAccessToken - The service returned an invalid string as the "
            "access "
            "token.";
        return reply;
    }
    reply.token = text(*token);
    return reply;
}

bool RlxClientPrinter::waitForAccessToken() {
    uint64_t timeoutMs = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        timeoutMs = settings_->timeoutMs;
    }
    std::unique_lock<std::mutex> lock(tokenMutex_);
    auto finished = [this] { return !tokenInProgress_.load(); };
    if (timeoutMs == 0 || timeoutMs > kLongestWaitMs) {
        tokenFinished_.wait(lock, finished);
        // True says that the request ended, not that it brought a token; get then spends another
        // attempt on whatever token is stored.
        return true;
    }
    // A time-out of 30000 gives a wait of at most 60000 ms. The limit tested above keeps the
    // doubling from overflowing, and the fixed deadline is not stretched by spurious wake-ups.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * timeoutMs);
    if (tokenFinished_.wait_until(lock, deadline, finished)) {
        return true;
    }
    lock.unlock();
    RlxMessages::write(
        "RlxClientPrinter::requestNewAccessToken - Time out reached when waiting for a new access token.");
    return false;
}

void RlxClientPrinter::finishTokenRequest() {
    std::lock_guard<std::mutex> guard(tokenMutex_);
    // Changed under the mutex, so a waiter cannot miss the wake-up between testing the flag and
    // going to sleep.
    tokenInProgress_ = false;
    tokenFinished_.notify_all();
}

RlxClient::ConnectionStatus RlxClientPrinter::connectTask() {
    // The methods called below lock this mutex again, which works only because it is recursive.
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (!settings_->secure) {
        RlxMessages::write(
            "RlxClientPrinter::connect. Credentials are sent over HTTPS only; not connecting to " + baseUrl_);
        setConnectionStatus(ConnectionStatus::NotConnected);
        return ConnectionStatus::NotConnected;
    }
    std::string body;
    ProtocolRequest request(baseUrl_ + discoveryPath_, &body, settings_->timeoutMs);
    const bool ok = get(request);
    if (ok) {
        parseDiscovery(body);
    } else {
        RlxMessages::write("Error trying to retrieve the discovery information from " + request.url);
    }
    // Connected tells that the transfer worked; a body that parseDiscovery could not read does not
    // change it.
    const ConnectionStatus status = ok ? ConnectionStatus::Connected : ConnectionStatus::NotConnected;
    // Comes after the parsing, so a listener told of Connected already finds the new links.
    setConnectionStatus(status);
    return status;
}

void RlxClientPrinter::setConnectionStatus(ConnectionStatus status) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (status == status_) {
        return;
    }
    // Stored before the calls, so a listener that asks for the status gets the new one.
    status_ = status;
    // A copy: a listener may add another one while it is called.
    const auto listeners = listeners_;
    for (const auto& weak : listeners) {
        if (auto listener = weak.lock()) {
            listener->onConnectionStatusChange(status);
        }
    }
}

void RlxClientPrinter::parseDiscovery(const std::string& body) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    rapidjson::Document document;
    if (!parseJson(body, document)) {
        RlxMessages::write("Error parsing the JSON discovery tree.");
        return;
    }
    if (!document.IsObject() || !document.HasMember("services") || !document["services"].IsArray()) {
        RlxMessages::write("Services element not found in the discovery tree!!");
        return;
    }
    const rapidjson::Value& services = document["services"];
    // A readable document replaces what the last connect recorded; results
    // handed out stay as they are.
    std::vector<ResourceLink> recorded;
    auto result = std::make_shared<DiscoveryResult>();
    for (const rapidjson::Value& service : services.GetArray()) {
        const rapidjson::Value* gun = stringMember(service, "serviceGun");
        if (gun == nullptr) {
            RlxMessages::write("service gun missing!!");
            // Ends the loop, not the parse: if the second of three services lacks it, the first
            // alone is recorded and replaces the old list.
            break;
        }
        // FindMember needs an object, which service is known to be because stringMember found a
        // member in it.
        auto links = service.FindMember("links");
        if (links == service.MemberEnd() || !links->value.IsArray()) {
            RlxMessages::write("Service links are missing!!");
            break;
        }
        const std::string serviceName = text(*gun);
        result->serviceNames.push_back(serviceName);
        for (const rapidjson::Value& entry : links->value.GetArray()) {
            ResourceLink link;
            link.serviceName = serviceName;
            link.baseUrl = baseUrl_;
            link.timeoutMs = settings_->timeoutMs;
            if (const rapidjson::Value* rel = stringMember(entry, "rel")) {
                // A gun "ink" with rel "status" gives the key "ink.resource.status", the text
                // getResourceHandler compares.
                link.resourceKey = serviceName + ".resource." + text(*rel);
            } else {
                RlxMessages::write(serviceName + " seems to miss 'rel' element.");
            }
            if (const rapidjson::Value* href = stringMember(entry, "href")) {
                link.href = text(*href);
            } else if (const rapidjson::Value* hrefTemplate = stringMember(entry, "hrefTemplate")) {
                link.href = text(*hrefTemplate);
            } else {
                RlxMessages::write(serviceName + " seems to miss an 'href'.");
            }
            // Must precede the move below, which may empty link. An entry lacking 'rel' or 'href'
            // is logged but still listed.
            result->resources.emplace_back(link.resourceKey, link.href);
            recorded.push_back(std::move(link));
        }
    }
    links_ = std::move(recorded);
    discoveryResult_ = std::move(result);
}

void RlxClientPrinter::buildBaseUrl() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    // No trailing slash, because the token and discovery paths begin with one.
    baseUrl_ = std::string(settings_->secure ? "https://" : "http://") + settings_->printerAddress + ":" +
               std::to_string(settings_->port);
}

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn
