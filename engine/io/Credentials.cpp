#include <libsecret/secret.h>

#include "engine/core/Lasting.h"
#include "engine/io/Settings.h"
#include "engine/io/StoreFile.h"

namespace engine::credentials {
namespace {

struct Vault : StoreFile {
    bool useKeyring = false;
};

const SecretSchema kSchema{"kyv.Credential", SECRET_SCHEMA_NONE, {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}}};

/// Runs a keyring call. After its first failure the keyring is left alone, so that a dead one is waited for only once.
template <class Call>
bool withKeyring(Call call) {
    auto& vault = lasting<Vault>();
    if (!vault.useKeyring) {
        return false;
    }
    GError* error = nullptr;
    call(&error);
    if (error) {
        log::info("no keyring ({}); credentials go to a private file", error->message);
        g_error_free(error);
        vault.useKeyring = false;
    }
    return vault.useKeyring;
}

}  // namespace

void open(const std::filesystem::path& file, bool useKeyring) {
    lasting<Vault>().open(file, true);
    lasting<Vault>().useKeyring = useKeyring;
}

void setForThisRun(std::string_view key, std::string_view secret) { lasting<Vault>().forThisRun.set(key, secret); }

std::optional<std::string> load(std::string_view key) {
    // The file holds a secret only if it was stored while the keyring was away, and then it is the newer one.
    if (const Json& kept = lasting<Vault>().get(key); kept.isString()) {
        return kept.asString();
    }
    std::optional<std::string> secret;
    withKeyring([&](GError** error) {
        if (gchar* found =
                secret_password_lookup_sync(&kSchema, nullptr, error, "key", std::string(key).c_str(), nullptr)) {
            secret = found;
            secret_password_free(found);
        }
    });
    return secret;
}

bool store(std::string_view key, std::string_view secret) {
    const bool inKeyring = withKeyring([&](GError** error) {
        secret_password_store_sync(&kSchema, SECRET_COLLECTION_DEFAULT, fmt::format("kyv: {}", key).c_str(),
                                   std::string(secret).c_str(), nullptr, error, "key", std::string(key).c_str(),
                                   nullptr);
    });
    return lasting<Vault>().set(key, inKeyring ? Json() : Json(secret));
}

void remove(std::string_view key) {
    withKeyring([&](GError** error) {
        secret_password_clear_sync(&kSchema, nullptr, error, "key", std::string(key).c_str(), nullptr);
    });
    lasting<Vault>().set(key, {});
}

}  // namespace engine::credentials
