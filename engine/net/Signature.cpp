/*
 * Checks an Ed25519 signature with OpenSSL; a failure on the way, from reading the key to the
 * check itself, gives false.
 */
#include "engine/net/Signature.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace engine::net {
namespace {

template <class T, auto release>
using Owned = std::unique_ptr<T, decltype([](T* object) { release(object); })>;

const unsigned char* bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

bool verifyEd25519(std::string_view publicKeyPem, std::string_view message, std::string_view signature) {
    const Owned<BIO, BIO_free> pem(BIO_new_mem_buf(publicKeyPem.data(), static_cast<int>(publicKeyPem.size())));
    const Owned<EVP_PKEY, EVP_PKEY_free> key(pem ? PEM_read_bio_PUBKEY(pem.get(), nullptr, nullptr, nullptr) : nullptr);
    const Owned<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
    // The order matters: key and context are tested before they are used, and another type of key
    // is refused. Ed25519 does its own hashing, so no digest is named.
    const bool valid =
        key && context && EVP_PKEY_get_id(key.get()) == EVP_PKEY_ED25519 &&
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
        EVP_DigestVerify(context.get(), bytes(signature), signature.size(), bytes(message), message.size()) == 1;
    // Failures stay queued for the thread, where the caller of a later OpenSSL function could take
    // them for its own.
    ERR_clear_error();
    return valid;
}

}  // namespace engine::net
