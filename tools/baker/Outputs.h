#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "tools/baker/Source.h"

namespace baker {

/// Runs work(0) to work(count - 1) on all cores. When some throw, the first of them by index is thrown again.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& work);

/// A digest of everything that an output is made from.
class Fingerprint {
public:
    Fingerprint& add(std::string_view bytes);
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ULL;
};

/// The baked folder. It remembers what each file was made from, so that only what changed is made again.
/// Paths are relative to the folder ("package/plist.txt"). Any thread.
class Outputs {
public:
    /// What another `bakerVersion` made is made again.
    Outputs(fs::path folder, std::uint64_t bakerVersion);

    /// Claims the path for the source at `where` and tells whether the file there was made from the same inputs.
    /// If not, put() must follow.
    bool isCurrent(const std::string& path, Fingerprint inputs, const Where& where);
    void put(const std::string& path, std::string_view bytes);
    /// Both steps, for bytes that cost little to make.
    void write(const std::string& path, std::string_view bytes, const Where& where);
    std::string read(const std::string& path) const { return readFile(folder_ / path); }

    /// Removes what an earlier bake made and this one did not claim.
    void removeStale();
    /// Also after a mistake: what was written until then is kept track of.
    void saveRecord() const;
    int filesWritten() const { return filesWritten_; }

private:
    struct Claim {
        std::uint64_t inputs;
        Where where;
    };

    fs::path folder_;
    std::string version_;
    std::mutex mutex_;
    std::map<std::string, std::uint64_t> record_;
    std::map<std::string, Claim> claims_;
    int filesWritten_ = 0;
};

/// What each step of the bake is given.
struct Bake {
    fs::path sources;  ///< The package/ folder.
    Outputs& outputs;
};

}  // namespace baker
