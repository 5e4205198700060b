// The cryptography of the signed identification: nonces from a random
// source, Base64 decoding, the version-1 verification key and the RSA
// (PKCS #1 v1.5, SHA-1) check of a signed payload.
//
// The key is the settings value "SignatureKeyV1" (Base64 of a DER
// SubjectPublicKeyInfo, line breaks allowed). There is no built-in key. It
// is decoded the first time it is needed and succeeds, and then shared by
// every printer for the life of the library.
//
// Threads: any; the key is guarded by a mutex of its own, so two updater
// threads may reach it first at once.
#ifndef ZVTL_WS_SIGNATUREVERIFIER_H
#define ZVTL_WS_SIGNATUREVERIFIER_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class SignatureVerifier {
public:
    // Fills n bytes; false when it cannot.
    using RandomSource = std::function<bool(unsigned char* bytes, size_t n)>;

    // The platform's cryptographic random source.
    static RandomSource systemRandomSource();

    // 16 random bytes as 32 lower-case hexadecimal characters; empty when
    // the source is missing or fails.
    static std::string generateNonce(const RandomSource& random);
    // Plain Base64, line breaks and blanks allowed; empty when the text is
    // not valid Base64.
    static std::vector<unsigned char> decodeBase64(const std::string& text);
    // The decoded key for version "1" (DER SubjectPublicKeyInfo of an RSA
    // key); empty for another version or when the setting is unset or
    // undecodable.
    static std::vector<unsigned char> getSignatureKey(const std::string& version);
    // Whether signature (big-endian, as PKCS #1 writes it) is a valid RSA
    // PKCS #1 v1.5 signature with SHA-1 of payload under key.
    static bool verifySignature(const std::vector<unsigned char>& payload,
                                const std::vector<unsigned char>& signature,
                                const std::vector<unsigned char>& key);
    // Whether payload holds the nonce in one of the two comment forms.
    static bool containsNonce(const std::vector<unsigned char>& payload, const std::string& nonce);

    // For tests only: forgets the decoded key, as a new process would.
    static void forgetKeyForTesting();
};

#endif
