/*
 * Serves the game's data files and archives over HTTP to requests that carry the right signature.
 * A file is looked for among the published ones first and then among the baked, so `publish`
 * replaces a baked file without touching it. The two version files are made up from the package
 * when neither folder has them. An empty name asks for the listing, whose versions are
 * modification times; `publish` therefore makes the time of a replaced file move forward.
 */
#include "server/web/Bucket.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <set>

#include <fmt/format.h>

#include "engine/io/Gzip.h"
#include "server/core/Crypto.h"
#include "server/core/Disk.h"

namespace server {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTablesPath = "/kyv-ds/kyv-pelvor-ds/";
constexpr std::string_view kUpdatesPath = "/kyv-ds/kyv-local-ds/";
constexpr std::string_view kArchiveFolder = "zip/";
constexpr std::size_t kDownloadsKept = 1000;
/// The game compares the first number of each with that of the same file in its package.
constexpr std::string_view kPatchVersion = "patch_version.txt";
constexpr std::string_view kLibraryVersion = "so_version.txt";

// A slash fails, which is why `serve` tests an archive's name before the folder is put in front;
// so does a leading dot, and with it `..`.
bool isPlainName(std::string_view name) {
    const auto allowed = [](char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; };
    return !name.empty() && name.front() != '.' && std::ranges::all_of(name, allowed);
}

std::int64_t versionOf(const fs::path& file) {
    const auto changed = std::chrono::file_clock::to_sys(fs::last_write_time(file));
    return std::chrono::floor<std::chrono::milliseconds>(changed).time_since_epoch().count();
}

/// Its leading digits, as the game reads a version file; 0 without any.
int leadingNumber(std::string_view text) {
    int number = 0;
    // Without digits, or with a number too large for `int`, `from_chars` leaves `number` at 0.
    // "12,5" gives 12, and "-3" is raised to 0.
    std::from_chars(text.data(), text.data() + text.size(), number);
    return std::max(number, 0);
}

}  // namespace

Bucket::Bucket(fs::path baked, fs::path published, fs::path package, std::string key)
    : baked_(std::move(baked)), published_(std::move(published)), package_(std::move(package)), key_(std::move(key)) {}

HttpReply Bucket::serve(const HttpRequest& request) {
    const std::string archivesPath = fmt::format("{}{}", kUpdatesPath, kArchiveFolder);
    const bool isArchive = request.path.starts_with(archivesPath);
    if (request.method != "GET" || !(isArchive || request.path.starts_with(kTablesPath))) {
        return {Status::NotFound};
    }
    const std::string file = request.path.substr(isArchive ? archivesPath.size() : kTablesPath.size());
    // The client signs every archive of a kind for one fixed path instead of its own.
    const std::string standIn = fmt::format("{}{}", kUpdatesPath, file.starts_with("so") ? "sss.zip" : "common.plist");
    // For the archive `so_1.zip` the signed path is `kUpdatesPath` with `sss.zip` after it; for
    // one that does not begin with `so` it ends in `common.plist`. The check comes before the
    // lookup, so an unsigned request gets the same answer whether or not the file exists.
    if (!isSigned(request, isArchive ? standIn : request.path)) {
        return {Status::Unauthorized};
    }

    const std::string name = isArchive ? fmt::format("{}{}", kArchiveFolder, file) : file;
    std::optional<std::string> body;
    // Only the bare tables path gives an empty name. The bare archive path becomes `zip/`, matches
    // no file and ends as not found.
    if (name.empty()) {
        body = listing();
    } else if (const std::optional<fs::path> path = isPlainName(file) ? find(name) : std::nullopt) {
        body = readFile(*path);
    } else if (!isArchive) {
        body = packagedVersion(name);
    }
    if (!body) {
        return {Status::NotFound};
    }
    if (downloads_.size() < kDownloadsKept) {
        downloads_.push_back(name);
    }
    return {Status::Ok, request.acceptsGzip && name.ends_with(".json") ? engine::gzip::compress(*body) : *body};
}

void Bucket::publish(std::string_view name, std::string_view bytes) {
    const std::optional<fs::path> old = find(name);
    const fs::file_time_type now = fs::file_time_type::clock::now();
    // At least a second past the old time, even if the clock has gone back: an old time of
    // 12:00:05 and a now of 12:00:03 give 12:00:06. `digestOf` relies on this too, since new bytes
    // of equal size show only by their version.
    const fs::file_time_type time = old ? std::max(now, fs::last_write_time(*old) + std::chrono::seconds(1)) : now;
    const fs::path path = published_ / name;
    fs::create_directories(path.parent_path());
    writePrivateFile(path, bytes);
    // Has to follow the write, which sets a time of its own.
    fs::last_write_time(path, time);
}

bool Bucket::isSigned(const HttpRequest& request, std::string_view path) const {
    const std::string signature = crypto::base64(crypto::hmacSha1(key_, fmt::format("GET&{}&{}", path, request.date)));
    return !request.date.empty() &&
           crypto::equal(request.authorization, fmt::format("UPYUN {}:{}", kOperator, signature));
}

std::optional<fs::path> Bucket::find(std::string_view name) const {
    for (const fs::path& folder : {published_, baked_}) {
        if (std::error_code ignored; fs::is_regular_file(folder / name, ignored)) {
            return folder / name;
        }
    }
    return std::nullopt;
}

std::string Bucket::listing() const {
    // The version files are put in by name, as they may exist only in the package, and the set
    // keeps a name found in both folders single. A folder such as `zip` drops out below, as `find`
    // takes regular files only.
    std::set<std::string> names{std::string(kPatchVersion), std::string(kLibraryVersion)};
    for (const fs::path& folder : {published_, baked_}) {
        std::error_code ignored;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
            names.insert(entry.path().filename());
        }
    }
    // Name, kind, bytes, version and the SHA-256 of the bytes, by which the game tells a damaged copy from its table.
    std::string text;
    const auto entry = [&](std::string_view name, std::uintmax_t size, std::int64_t version, std::string_view digest) {
        text += fmt::format("{}{}\tN\t{}\t{}\t{}", text.empty() ? "" : "\n", name, size, version, digest);
    };
    for (const std::string& name : names) {
        if (const std::optional<fs::path> file = isPlainName(name) ? find(name) : std::nullopt) {
            const std::int64_t version = versionOf(*file);
            const std::uintmax_t size = fs::file_size(*file);
            entry(name, size, version, digestOf(*file, version, size));
        } else if (const std::optional<std::string> announced = packagedVersion(name)) {
            std::error_code missing;
            entry(name, announced->size(), fs::exists(package_ / name, missing) ? versionOf(package_ / name) : 0,
                  crypto::digest(*announced));
        }
    }
    return text;
}

const std::string& Bucket::digestOf(const fs::path& file, std::int64_t version, std::uintmax_t size) const {
    Digest& known = digests_[file.string()];
    // A new entry has an empty text and is filled here; after that the file is read again only
    // when its version or size differs.
    if (known.text.empty() || known.version != version || known.size != size) {
        known = {version, size, crypto::digest(readFile(file).value_or(""))};
    }
    return known.text;
}

std::optional<std::string> Bucket::packagedVersion(std::string_view name) const {
    if (name != kPatchVersion && name != kLibraryVersion) {
        return std::nullopt;
    }
    // A patch file that begins with 12 and a library file that begins with 7 give `12,0,7` and
    // `7,0`; a file that cannot be read counts as 0.
    const int patch = leadingNumber(readFile(package_ / kPatchVersion).value_or(""));
    const int library = leadingNumber(readFile(package_ / kLibraryVersion).value_or(""));
    // The patch, its archive's size and the library that it needs; the library and its archive's size.
    return name == kPatchVersion ? fmt::format("{},0,{}", patch, library) : fmt::format("{},0", library);
}

}  // namespace server
