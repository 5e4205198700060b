/*
 * Checks that a payload was signed with the private half of a stored RSA key and that it carries a
 * given nonce. The key comes as Base64 from the registry, is parsed once and then served from a
 * locked process-wide cache. Signature check and nonce search are separate calls, and neither
 * implies the other.
 */
#include "WS/documents/SignatureVerifier.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>

#include "printer/core/RegistrySettings.h"

namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct EncodeCtxFree {
    void operator()(EVP_ENCODE_CTX* context) const { EVP_ENCODE_CTX_free(context); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;

PkeyPtr parseKey(const std::vector<unsigned char>& der) {
    // The decoder takes its length as a long, so a larger size could not be passed on.
    if (der.empty() || der.size() > LONG_MAX) {
        return nullptr;
    }
    const unsigned char* at = der.data();
    PkeyPtr key(d2i_PUBKEY(nullptr, &at, static_cast<long>(der.size())));
    // Exactly one RSA key, nothing behind it.
    if (!key || at != der.data() + der.size() || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) {
        return nullptr;
    }
    return key;
}

struct KeyCache {
    std::mutex mutex;
    // Set only once a key has parsed. After a failure it stays false, so the next call reads the
    // registry again.
    bool decoded = false;
    std::vector<unsigned char> key;
};

KeyCache& keyCache() {
    // Never destroyed: a polling thread may still read it during the exit.
    static KeyCache* cache = new KeyCache();
    return *cache;
}

}  // namespace

SignatureVerifier::RandomSource SignatureVerifier::systemRandomSource() {
    return [](unsigned char* bytes, size_t n) {
        // The size is tested before the cast because RAND_bytes takes an int.
        return n <= INT_MAX && RAND_bytes(bytes, static_cast<int>(n)) == 1;
    };
}

std::string SignatureVerifier::generateNonce(const RandomSource& random) {
    static const char kDigits[] = "0123456789abcdef";
    unsigned char bytes[16];
    // An empty result is the only sign of failure, so callers must test for it before using the
    // nonce. Success gives 32 lowercase digits from 16 bytes.
    if (!random || !random(bytes, sizeof bytes)) {
        return std::string();
    }
    std::string nonce;
    for (unsigned char byte : bytes) {
        nonce += kDigits[byte >> 4];
        nonce += kDigits[byte & 0x0f];
    }
    return nonce;
}

std::vector<unsigned char> SignatureVerifier::decodeBase64(const std::string& text) {
    if (text.size() > static_cast<size_t>(INT_MAX)) {
        return {};
    }
    std::unique_ptr<EVP_ENCODE_CTX, EncodeCtxFree> context(EVP_ENCODE_CTX_new());
    if (!context) {
        return {};
    }
    // Four characters decode to three bytes; the extra 3 cover the remainder lost in the division.
    // Ten characters reserve 2 * 3 + 3 = 9 bytes.
    std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
    int written = 0;
    int last = 0;
    EVP_DecodeInit(context.get());
    // Only a negative result is an error: 0 is the normal answer at the end of the data.
    if (EVP_DecodeUpdate(context.get(), out.data(), &written,
                         reinterpret_cast<const unsigned char*>(text.data()),
                         static_cast<int>(text.size())) < 0 ||
        EVP_DecodeFinal(context.get(), out.data() + written, &last) < 0) {
        return {};
    }
    out.resize(static_cast<size_t>(written + last));
    return out;
}

std::vector<unsigned char> SignatureVerifier::getSignatureKey(const std::string& version) {
    if (version != "1") {
        return {};
    }
    KeyCache& cache = keyCache();
    // The lock also covers the registry read and the copy made for the return, so no caller sees a
    // key that is half exchanged.
    std::lock_guard<std::mutex> guard(cache.mutex);
    if (!cache.decoded) {
        std::vector<unsigned char> der = decodeBase64(readRegistryValue(registryKeyPath(), "SignatureKeyV1"));
        // Only a key that parses is cached; otherwise the caller gets an empty vector.
        if (parseKey(der)) {
            cache.key.swap(der);
            cache.decoded = true;
        }
    }
    return cache.key;
}

bool SignatureVerifier::verifySignature(const std::vector<unsigned char>& payload,
                                        const std::vector<unsigned char>& signature,
                                        const std::vector<unsigned char>& key) {
    PkeyPtr publicKey = parseKey(key);
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> context(EVP_MD_CTX_new());
    if (!publicKey || !context || signature.empty()) {
        return false;
    }
    EVP_PKEY_CTX* keyContext = nullptr;  // owned by context
    if (EVP_DigestVerifyInit(context.get(), &keyContext, EVP_sha1(), nullptr, publicKey.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) != 1) {
        return false;
    }
    // The result can be 0 for a mismatch or negative for an error, so only exactly 1 counts as
    // verified.
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), payload.data(),
                            payload.size()) == 1;
}

bool SignatureVerifier::containsNonce(const std::vector<unsigned char>& payload, const std::string& nonce) {
    // The nonce counts only inside one of these two comment forms, matched byte by byte; the bare
    // digits elsewhere in the payload do not.
    const std::string forms[] = {"<!--\nCODE[" + nonce + "]\n-->", "<!--CODE[" + nonce + "]-->"};
    for (const std::string& form : forms) {
        if (std::search(payload.begin(), payload.end(), form.begin(), form.end()) != payload.end()) {
            return true;
        }
    }
    return false;
}

// Puts the cache back to its initial state, so the next getSignatureKey reads the registry again.
void SignatureVerifier::forgetKeyForTesting() {
    KeyCache& cache = keyCache();
    std::lock_guard<std::mutex> guard(cache.mutex);
    cache.decoded = false;
    cache.key.clear();
}
