// Signs for the printer in the fuzz targets, so that a mutated signed
// identification still passes the signature check and reaches the reader of
// its payload. A key pair is made once per process (TestSigningKey) and its
// public half is stored as the "SignatureKeyV1" setting of the private
// settings file; the nonce of every signed request is fixed (16 bytes of
// 0xa5) through randomSource.
//
//   const FuzzSigner& signer = FuzzSigner::instance();   // after privateSettings()
//   session.setRandomSource(&FuzzSigner::fixedRandom);
//   reply = signer.fill(reply);  // "{{signature}}" signed
//
// Threads: the targets run one input at a time on one thread.
#ifndef ZVTL_TESTS_FUZZ_FUZZSIGNER_H
#define ZVTL_TESTS_FUZZ_FUZZSIGNER_H

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "WS/documents/SignatureVerifier.h"
#include "fuzz/FuzzSupport.h"
#include "printer/core/RegistrySettings.h"
#include "support/TestSigningKey.h"

class FuzzSigner {
public:
    // The nonce the fixed random source gives.
    static constexpr const char* kNonce = "a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5";

    static const FuzzSigner& instance() {
        static const FuzzSigner signer;
        return signer;
    }

    static bool fixedRandom(unsigned char* bytes, size_t n) {
        std::memset(bytes, 0xa5, n);
        return true;
    }

    // reply with its first "{{signature}}" replaced by the signature (Base64)
    // of what the text of its first Payload element decodes to, as the
    // verifier decodes it; a reply without the mark is returned as it is.
    std::string fill(const std::string& reply) const {
        static const std::string kMark = "{{signature}}";
        const size_t mark = reply.find(kMark);
        if (mark == std::string::npos) {
            return reply;
        }
        std::string payload;
        const size_t element = reply.find("Payload>");
        if (element != std::string::npos) {
            const size_t start = element + 8;
            const size_t end = reply.find('<', start);
            const std::vector<unsigned char> bytes = SignatureVerifier::decodeBase64(
                reply.substr(start, end == std::string::npos ? std::string::npos : end - start));
            payload.assign(bytes.begin(), bytes.end());
        }
        std::string out = reply;
        out.replace(mark, kMark.size(), key_.signBase64(payload));
        return out;
    }

private:
    FuzzSigner() {
        fuzz::privateSettings();
        if (!key_.usable() ||
            !writeRegistryValue(registryKeyPath(), "SignatureKeyV1", key_.publicKeyBase64())) {
            std::abort();
        }
        SignatureVerifier::forgetKeyForTesting();
    }

    TestSigningKey key_;
};

#endif
