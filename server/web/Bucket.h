#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/web/Http.h"

namespace server {

/// The storage service: signed GETs of the listing, the tables, the version files and the update archives. A file's
/// version is the time of its last change.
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
    std::optional<std::string> packagedVersion(std::string_view name) const;

    std::filesystem::path baked_;
    std::filesystem::path published_;
    std::filesystem::path package_;
    std::string key_;
    std::vector<std::string> downloads_;
};

}  // namespace server
