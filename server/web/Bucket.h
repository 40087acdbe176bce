#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/web/Http.h"

namespace server {

/// The storage service: signed GETs of the listing, the tables, the version files and the update archives. A file's
/// version is the time of its last change; the listing gives its size and digest too.
class Bucket {
public:
    static constexpr std::string_view kOperator = "local";

    /// Files in `published` hide those in `baked`. A version file that neither holds announces the versions of the
    /// package in `package`, so that no update is offered.
    Bucket(std::filesystem::path baked, std::filesystem::path published, std::filesystem::path package,
           std::string key);

    HttpReply serve(const HttpRequest& request);
    void publish(std::string_view name, std::string_view bytes);
    std::vector<std::string> takeDownloads() { return std::exchange(downloads_, {}); }

private:
    bool isSigned(const HttpRequest& request, std::string_view path) const;
    std::optional<std::filesystem::path> find(std::string_view name) const;
    std::string listing() const;
    /// Kept while the file keeps its version and size.
    const std::string& digestOf(const std::filesystem::path& file, std::int64_t version, std::uintmax_t size) const;
    std::optional<std::string> packagedVersion(std::string_view name) const;

    std::filesystem::path baked_;
    std::filesystem::path published_;
    std::filesystem::path package_;
    std::string key_;
    std::vector<std::string> downloads_;
    struct Digest {
        std::int64_t version = 0;
        std::uintmax_t size = 0;
        std::string text;
    };
    mutable std::map<std::string, Digest> digests_;
};

}  // namespace server
