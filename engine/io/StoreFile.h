#pragma once

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"

namespace engine {

/// A JSON object kept in a file, with values that hold for this run only in front of it.
class StoreFile {
public:
    void open(const std::filesystem::path& file, bool ownerOnly) {
        file_ = std::filesystem::absolute(file);
        ownerOnly_ = ownerOnly;
        const std::optional<std::string> bytes = files::read(file_.string());
        stored_ = Json::parse(bytes.value_or("{}"));
        if (!stored_.isObject()) {
            keepDamaged();
            stored_ = Json::object();
        }
        forThisRun = {};
    }

    const Json& get(std::string_view key) const { return forThisRun.has(key) ? forThisRun[key] : stored_[key]; }

    /// A null value removes the key.
    bool set(std::string_view key, const Json& value) {
        forThisRun.erase(key);
        if (stored_[key] == value) {
            return true;
        }
        if (value.isNull()) {
            stored_.erase(key);
        } else {
            stored_.set(key, value);
        }
        return !file_.empty() && files::writeAtomically(file_, stored_.dump(), ownerOnly_);
    }

    Json forThisRun;

private:
    /// The next change would write over it, so it moves aside first, where someone can look at it. Each damaged file
    /// is kept: the first as "<file>.damaged", the later ones as "<file>.damaged.2", ".3" and so on.
    void keepDamaged() const {
        std::filesystem::path aside = std::filesystem::path(file_).concat(".damaged");
        std::error_code error;
        for (int number = 2; std::filesystem::exists(aside, error); ++number) {
            aside = std::filesystem::path(file_).concat(fmt::format(".damaged.{}", number));
        }
        if (!error) {
            std::filesystem::rename(file_, aside, error);
        }
        log::damaged(
            "store", file_.string(),
            error ? fmt::format("not a JSON object, and it cannot be kept aside: {}; starting empty", error.message())
                  : fmt::format("not a JSON object; kept as {}, starting empty", aside.string()));
    }

    std::filesystem::path file_;
    Json stored_ = Json::object();
    bool ownerOnly_ = false;
};

}  // namespace engine
