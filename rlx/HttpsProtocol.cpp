/*
 * Performs blocking HTTPS GET, POST and PUT requests with libcurl, one fresh easy handle per
 * request. Each method checks that the owner still runs, applies the common options through
 * setUpRequest, runs perform and copies status, headers and content type into the ProtocolRequest.
 * Requests share the TLS sessions in sessions_. A request succeeds only if the transfer completes
 * and isSuccessCode accepts the status; the body goes straight into the caller's string, so it may
 * be partly filled after a failure.
 */
#include "rlx/HttpsProtocol.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "rlx/RestTrustStore.h"
#include "rlx/RlxMessages.h"

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

namespace {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// Runs the global set-up once, however many transports are built at the same time; curl_easy_init
// would otherwise do it on first use, which older libcurl releases do not make thread-safe.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Body and header bytes; refusing them (a short count) ends the transfer.
size_t writeCallback(char* data, size_t size, size_t count, void* target) {
    const size_t bytes = size * count;
    auto* text = static_cast<std::string*>(target);
    if (text == nullptr) {
        return bytes;
    }
    // Compared by subtraction so that a large sum cannot wrap; the text never passes the limit, so
    // the difference cannot either. With a limit of 100 and 90 bytes stored, a chunk of 10 is
    // taken and one of 11 refused, which libcurl reports as CURLE_WRITE_ERROR.
    if (bytes > HttpsProtocol::kMaxReplyBytes - text->size()) {
        return 0;
    }
    text->append(data, bytes);
    return bytes;
}

// A zero-byte upload; without it libcurl would read standard input.
size_t emptyReadCallback(char*, size_t, size_t, void*) {
    return 0;
}

// Builds the options of one request on a fresh handle; the first option that
// libcurl refuses ends the set-up with its code.
class RequestSetUp {
public:
    explicit RequestSetUp(CURL* handle) : handle_(handle) {}

    // The value reaches a variadic C function, so it must already have the type the option
    // expects: long as in 1L, or curl_off_t for the large sizes. After a failure further calls do
    // nothing, and result() keeps the first error.
    template <typename T>
    RequestSetUp& set(CURLoption option, T value) {
        if (result_ == CURLE_OK) {
            result_ = curl_easy_setopt(handle_, option, value);
        }
        return *this;
    }
    CURLcode result() const { return result_; }

private:
    CURL* handle_;
    CURLcode result_ = CURLE_OK;
};

// Where long has 32 bits, 3000000000 ms becomes 2147483647 instead of turning negative. Zero
// passes through and means no time limit to libcurl.
long clampTimeout(uint64_t milliseconds) {
    return milliseconds > static_cast<uint64_t>(LONG_MAX) ? LONG_MAX : static_cast<long>(milliseconds);
}

// The number is libcurl's own result, not an HTTP status: code 28 gives ", response = 28, error =
// Timeout was reached".
std::string curlErrorText(CURLcode code) {
    return ", response = " + std::to_string(static_cast<int>(code)) + ", error = " + curl_easy_strerror(code);
}

// Returns nonzero, which aborts the transfer, once the owner stops.
int progressCallback(void* transport, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const HttpsProtocol*>(transport)->isRunning() ? 0 : 1;
}

// Hands the built trust store to a request's TLS context in place of the
// one libcurl made (which, with no CA file or folder named, holds nothing).
CURLcode installTrustStore(CURL*, void* sslContext, void* store) {
    // set1 takes a reference of its own, so the context's later clean-up does not free the shared
    // store.
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), static_cast<X509_STORE*>(store));
    return CURLE_OK;
}

// What a request's handle uses of the TLS set-up shared with other requests;
// declared before the handle, so it outlives it.
struct RequestTls {
    std::shared_ptr<const RestTrustStore> trust;
    std::shared_ptr<CURLSH> sessions;
};

// The options every request shares, in a fixed order; the header list goes to
// headerList (owned by the caller) also when the set-up fails.
CURLcode setUpRequest(const HttpsProtocol& transport, RestTlsSessions& sessions, CURL* handle,
                      ProtocolRequest& request, std::string* headerSink, curl_slist** headerList,
                      RequestTls& tls) {
    // Kept in tls, because the raw store pointer given to libcurl below must stay valid until the
    // handle is gone.
    tls.trust = RestTrustStore::current();
    RequestSetUp setUp(handle);
    setUp.set(CURLOPT_URL, request.url.c_str()).set(CURLOPT_PROTOCOLS_STR, "https");
    setUp.set(CURLOPT_SSL_VERIFYPEER, 1L).set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (tls.trust->store() != nullptr) {
        // libcurl loads no CA itself; the built store replaces its empty one.
        setUp.set(CURLOPT_CAINFO, nullptr).set(CURLOPT_CAPATH, nullptr);
        setUp.set(CURLOPT_SSL_CTX_FUNCTION, &installTrustStore)
            .set(CURLOPT_SSL_CTX_DATA, static_cast<void*>(tls.trust->store()));
    } else if (!tls.trust->caFile().empty() || !tls.trust->caPath().empty()) {
        // A store that could not be built: libcurl loads the configured CA and
        // reports the failure. A configured CA replaces the default store: null
        // switches a default off.
        const std::string& caFile = tls.trust->caFile();
        const std::string& caPath = tls.trust->caPath();
        setUp.set(CURLOPT_CAINFO, caFile.empty() ? nullptr : caFile.c_str());
        setUp.set(CURLOPT_CAPATH, caPath.empty() ? nullptr : caPath.c_str());
    }
    tls.sessions = sessions.forTrust(tls.trust->key());
    if (tls.sessions) {
        setUp.set(CURLOPT_SHARE, tls.sessions.get());
    }
    setUp.set(CURLOPT_TIMEOUT_MS, clampTimeout(request.timeoutMs));
    // libcurl calls the progress function only while NOPROGRESS is 0; without it a stopped owner
    // could not end a running transfer.
    setUp.set(CURLOPT_XFERINFOFUNCTION, &progressCallback)
        .set(CURLOPT_XFERINFODATA, const_cast<void*>(static_cast<const void*>(&transport)))
        .set(CURLOPT_NOPROGRESS, 0L);
    // Matches every host, so proxy variables in the environment have no effect.
    setUp.set(CURLOPT_NOPROXY, "*");
    // Always a write callback: without one libcurl writes the body to standard output.
    if (request.body != nullptr) {
        // Cleared here, since writeCallback appends and measures its limit from what the string
        // already holds.
        request.body->clear();
    }
    setUp.set(CURLOPT_WRITEFUNCTION, &writeCallback).set(CURLOPT_WRITEDATA, static_cast<void*>(request.body));

    HeaderList list;
    auto append = [&list](const std::string& line) {
        // On failure curl_slist_append returns null and leaves the old list intact, so ownership
        // moves only on success. The release must come before reset, which would otherwise free
        // nodes that the grown list still contains.
        curl_slist* grown = curl_slist_append(list.get(), line.c_str());
        if (grown != nullptr) {
            list.release();
            list.reset(grown);
        }
        return grown != nullptr;
    };
    bool listComplete = true;
    for (const std::string& line : request.extraHeaders) {
        if (!line.empty()) {
            listComplete = append(line) && listComplete;
        }
    }
    if (request.entityTag != nullptr) {
        listComplete =
            append("If-None-Match: " + HttpsProtocol::conditionalTag(*request.entityTag)) && listComplete;
    }
    if (request.accessToken != nullptr) {
        listComplete = append("Authorization: Bearer " + *request.accessToken) && listComplete;
    }
    if (headerSink != nullptr) {
        headerSink->clear();
        setUp.set(CURLOPT_HEADERFUNCTION, &writeCallback)
            .set(CURLOPT_HEADERDATA, static_cast<void*>(headerSink));
    }
    // libcurl does not copy the list; the caller must keep it until the transfer ends.
    if (list) {
        setUp.set(CURLOPT_HTTPHEADER, list.get());
    }
    // NOSIGNAL keeps libcurl from using signals for timeouts, which do not suit a program with
    // several threads. Redirects are not followed: on a 301, get hands the target back instead.
    setUp.set(CURLOPT_NOSIGNAL, 1L).set(CURLOPT_FOLLOWLOCATION, 0L).set(CURLOPT_VERBOSE, 0L);
    *headerList = list.release();
    // A dropped header could be the authorization or the condition, so an incomplete list stops
    // the request before it is sent.
    if (setUp.result() == CURLE_OK && !listComplete) {
        return CURLE_OUT_OF_MEMORY;
    }
    return setUp.result();
}

// Runs the transfer. A reply that declares more bytes than libcurl can count
// is read to the connection's end and called complete by libcurl, however
// short: it is a partial transfer like one that falls short of a length
// libcurl could count.
CURLcode perform(CURL* handle, const std::string& headers) {
    // headers is the string that setUpRequest registered as header sink; it fills during this
    // call, so the length check has to follow.
    const CURLcode code = curl_easy_perform(handle);
    if (code == CURLE_OK && HttpsProtocol::declaresUncountableLength(headers)) {
        return CURLE_PARTIAL_FILE;
    }
    return code;
}

}  // namespace

HttpsProtocol::HttpsProtocol(const CancellableRetrieval* owner) : owner_(owner) {
    initialiseCurlOnce();
}

bool HttpsProtocol::isRunning() const {
    return owner_ == nullptr || owner_->isRunning();
}

bool HttpsProtocol::isSuccessCode(long code) {
    // 304 counts as success because it answers a conditional request whose tag still matches. 301
    // does not, although get then updates the URL.
    return code == 200 || code == 201 || code == 202 || code == 204 || code == 304;
}

bool HttpsProtocol::extractEntityTag(const std::string& headers, std::string& tag) {
    static const std::string kName = "ETag: ";
    const size_t start = headers.find(kName);
    if (start == std::string::npos) {
        return false;
    }
    const size_t valueStart = start + kName.size();
    // A bare line feed ends a header line for libcurl too: the tag never
    // reaches into the next header.
    const size_t end = headers.find_first_of("\r\n", valueStart);
    // The tag counts only with a full CRLF behind it. From ETag: "abc" and CRLF the result is
    // "abc" with its quotes; on false the tag argument is untouched.
    if (end == std::string::npos || headers.compare(end, 2, "\r\n") != 0) {
        return false;
    }
    tag = headers.substr(valueStart, end - valueStart);
    return true;
}

bool HttpsProtocol::declaresUncountableLength(const std::string& headers) {
    static const std::string kName = "content-length:";
    bool uncountable = false;
    size_t start = 0;
    while (start < headers.size()) {
        const size_t end = std::min(headers.find('\n', start), headers.size());
        const std::string line = headers.substr(start, end - start);
        start = end + 1;
        const auto sameLetter = [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
        };
        if (line.compare(0, 5, "HTTP/") == 0) {
            // Each status line begins the block of another response.
            uncountable = false;
        } else if (line.size() > kName.size() &&
                   std::equal(kName.begin(), kName.end(), line.begin(),
                              [&](char n, char c) { return sameLetter(c, n); })) {
            // The value as libcurl reads it: blanks, then a signed 64-bit number.
            const char* value = line.c_str() + kName.size();
            while (*value == ' ' || *value == '\t') {
                ++value;
            }
            // Only errno matters below: 9223372036854775807 still fits, while 9223372036854775808
            // sets ERANGE and makes the length uncountable. It is cleared first because strtoll
            // leaves it alone on success.
            errno = 0;
            static_cast<void>(std::strtoll(value, nullptr, 10));
            uncountable = uncountable || (*value != '-' && errno == ERANGE);
        }
    }
    return uncountable;
}

// abc becomes "abc", while "abc" and W/"abc" go out unchanged, so tags stored with or without
// quotes both work.
std::string HttpsProtocol::conditionalTag(const std::string& storedTag) {
    if (storedTag.compare(0, 1, "\"") == 0 || storedTag.compare(0, 3, "W/\"") == 0) {
        return storedTag;
    }
    return "\"" + storedTag + "\"";
}

bool HttpsProtocol::get(ProtocolRequest& request) {
    if (request.url.empty()) {
        return false;
    }
    if (!isRunning()) {
        RlxMessages::write("Error retrieving URL " + request.url + curlErrorText(CURLE_ABORTED_BY_CALLBACK));
        return false;
    }
    RequestTls tls;
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        RlxMessages::write("Could not create the curl object.");
        return false;
    }
    std::string headers;
    curl_slist* rawList = nullptr;
    CURLcode code = setUpRequest(*this, sessions_, handle.get(), request, &headers, &rawList, tls);
    HeaderList list(rawList);
    if (code == CURLE_OK) {
        code = perform(handle.get(), headers);
    }
    // Set before the error check, so the caller also sees the headers of a failed transfer.
    if (request.headers != nullptr) {
        *request.headers = headers;
    }
    if (code != CURLE_OK) {
        RlxMessages::write("Error retrieving URL " + request.url + curlErrorText(code));
        return false;
    }
    long responseCode = 0;
    if (curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &responseCode) != CURLE_OK) {
        return false;
    }
    request.httpStatusCode = static_cast<int32_t>(responseCode);
    bool result = isSuccessCode(responseCode);
    // The call still returns false on 301; the caller finds the new address in request.url and can
    // ask again. The target string belongs to the handle, hence the copy.
    if (responseCode == 301) {
        char* target = nullptr;
        if (curl_easy_getinfo(handle.get(), CURLINFO_REDIRECT_URL, &target) == CURLE_OK &&
            target != nullptr) {
            request.url = target;
        }
    }
    if (result && request.entityTag != nullptr) {
        std::string tag;
        if (extractEntityTag(headers, tag)) {
            *request.entityTag = tag;
        } else {
            // A missing tag is only logged: the result stands and the stored tag stays.
            RlxMessages::write("ETag could not be extracted for URL : " + request.url);
        }
    }
    if (request.contentType != nullptr) {
        char* type = nullptr;
        // A caller that asks for the content type needs one: without it the request fails, though
        // the status is already stored.
        if (curl_easy_getinfo(handle.get(), CURLINFO_CONTENT_TYPE, &type) != CURLE_OK || type == nullptr) {
            RlxMessages::write("Error retrieving the content type. ");
            result = false;
        } else {
            *request.contentType = type;
        }
    }
    return result;
}

bool HttpsProtocol::post(ProtocolRequest& request) {
    if (!isRunning()) {
        RlxMessages::write("Error posting to URL " + request.url);
        return false;
    }
    RequestTls tls;
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        RlxMessages::write("Could not create the curl object.");
        return false;
    }
    static const std::string kNoBody;
    // libcurl does not copy POSTFIELDS, so body refers to a string that lives past the transfer.
    // An absent body becomes an empty one, because null POSTFIELDS would make libcurl read the
    // data from a callback.
    const std::string& body = request.postBody != nullptr ? *request.postBody : kNoBody;
    curl_slist* rawList = nullptr;
    std::string headers;
    CURLcode code = setUpRequest(*this, sessions_, handle.get(), request, &headers, &rawList, tls);
    HeaderList list(rawList);
    if (code == CURLE_OK) {
        RequestSetUp setUp(handle.get());
        // The explicit size lets the body contain zero bytes; libcurl would otherwise measure it
        // with strlen.
        setUp.set(CURLOPT_POST, 1L)
            .set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()))
            .set(CURLOPT_POSTFIELDS, body.data());
        code = setUp.result();
    }
    if (code == CURLE_OK) {
        code = perform(handle.get(), headers);
    }
    if (request.headers != nullptr) {
        *request.headers = headers;
    }
    list.reset();
    if (code != CURLE_OK) {
        RlxMessages::write("Error posting to URL " + request.url);
        return false;
    }
    long responseCode = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &responseCode);
    request.httpStatusCode = static_cast<int32_t>(responseCode);
    const bool result = isSuccessCode(responseCode);
    char* type = nullptr;
    if (curl_easy_getinfo(handle.get(), CURLINFO_CONTENT_TYPE, &type) != CURLE_OK) {
        RlxMessages::write("Error retrieving the content type ");
        return false;
    }
    // Unlike in get, a reply without a content type is accepted and leaves the caller's string as
    // it was.
    if (type != nullptr && request.contentType != nullptr) {
        *request.contentType = type;
    }
    return result;
}

bool HttpsProtocol::put(ProtocolRequest& request) {
    if (!isRunning()) {
        RlxMessages::write("Error performing a PUT request to URL " + request.url);
        return false;
    }
    RequestTls tls;
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        RlxMessages::write("Could not create the curl object to perform the HTTP PUT request.");
        return false;
    }
    curl_slist* rawList = nullptr;
    std::string headers;
    CURLcode code = setUpRequest(*this, sessions_, handle.get(), request, &headers, &rawList, tls);
    HeaderList list(rawList);
    if (code == CURLE_OK) {
        RequestSetUp setUp(handle.get());
        // Upload turns the request into a PUT, and size 0 declares the empty body that
        // emptyReadCallback delivers; postBody is not used.
        setUp.set(CURLOPT_UPLOAD, 1L)
            .set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(0))
            .set(CURLOPT_READFUNCTION, &emptyReadCallback);
        code = setUp.result();
    }
    if (code == CURLE_OK) {
        code = perform(handle.get(), headers);
    }
    if (request.headers != nullptr) {
        *request.headers = headers;
    }
    if (code != CURLE_OK) {
        RlxMessages::write("Error performing a PUT request to URL " + request.url);
        return false;
    }
    long responseCode = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &responseCode);
    request.httpStatusCode = static_cast<int32_t>(responseCode);
    bool result = isSuccessCode(responseCode);
    char* type = nullptr;
    if (curl_easy_getinfo(handle.get(), CURLINFO_CONTENT_TYPE, &type) != CURLE_OK) {
        RlxMessages::write("Error retrieving the content type " + request.url);
        result = false;
    } else if (type != nullptr && request.contentType != nullptr) {
        *request.contentType = type;
    }
    return result;
}

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn
