// An RSA key pair made at test time, standing in for the printer maker's
// signing key: its public half in the form of the "SignatureKeyV1" setting
// (Base64 of the DER SubjectPublicKeyInfo, lines of 64 characters ended by
// CR LF) and RSA PKCS #1 v1.5 / SHA-1 signatures in Base64.
#ifndef ZVTL_TESTS_SUPPORT_TESTSIGNINGKEY_H
#define ZVTL_TESTS_SUPPORT_TESTSIGNINGKEY_H

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <vector>

class TestSigningKey {
public:
    TestSigningKey() : key_(EVP_RSA_gen(2048)) {}
    bool usable() const { return key_ != nullptr; }

    std::string publicKeyBase64() const {
        unsigned char* der = nullptr;
        const int length = i2d_PUBKEY(key_.get(), &der);
        std::string text;
        if (length > 0) {
            const std::string all = base64(der, static_cast<size_t>(length));
            for (size_t at = 0; at < all.size(); at += 64) {
                text += all.substr(at, 64) + "\r\n";
            }
        }
        OPENSSL_free(der);
        return text;
    }

    // The signature of data, in Base64 on one line.
    std::string signBase64(const std::string& data) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        size_t length = 0;
        if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key_.get()) != 1 ||
            EVP_DigestSign(context.get(), nullptr, &length,
                           reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1) {
            return std::string();
        }
        std::vector<unsigned char> signature(length);
        if (EVP_DigestSign(context.get(), signature.data(), &length,
                           reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1) {
            return std::string();
        }
        return base64(signature.data(), length);
    }

    static std::string base64(const std::string& data) {
        return base64(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    }
    static std::string base64(const unsigned char* data, size_t length) {
        std::string out(4 * ((length + 2) / 3) + 1, '\0');
        const int written =
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), data, static_cast<int>(length));
        out.resize(written > 0 ? static_cast<size_t>(written) : 0);
        return out;
    }

private:
    struct Free {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    std::unique_ptr<EVP_PKEY, Free> key_;
};

#endif
