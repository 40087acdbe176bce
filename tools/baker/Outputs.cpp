/*
 * Keeps a folder of baked files up to date and replaces only those whose inputs changed. The
 * constructor loads the digests of the last bake, isCurrent() claims a path and compares its
 * digest, and put() replaces the file and notes the new one. put() takes the digest from the
 * claim, so isCurrent() has to come first. removeStale() relies on the claims too and belongs
 * after the last of them, with saveRecord() at the end. A mutex guards the record and the claims,
 * so that the threads of parallelFor() can share one object.
 */
#include "tools/baker/Outputs.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

namespace baker {
namespace {
constexpr const char* kRecordFile = "record.txt";
}

void parallelFor(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> next = 0;
    // hardware_concurrency() may return 0 when it does not know, hence at least 1.
    std::vector<std::jthread> threads(std::min<std::size_t>(count, std::max(1U, std::thread::hardware_concurrency())));
    for (std::jthread& thread : threads) {
        thread = std::jthread([&] {
            for (std::size_t index = next++; index < count; index = next++) {
                try {
                    work(index);
                } catch (...) {
                    failures[index] = std::current_exception();
                    // No further index is handed out; work already begun on other threads still
                    // finishes.
                    next = count;
                }
            }
        });
    }
    // Destroying the threads joins them, so `failures` is complete before it is read.
    threads.clear();
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

Fingerprint& Fingerprint::add(std::string_view bytes) {
    constexpr std::uint64_t kPrime = 1099511628211ULL;
    for (const unsigned char byte : bytes) {
        value_ = (value_ ^ byte) * kPrime;
    }
    // The length closes each piece, so that "ab" then "c" differs from "a" then "bc".
    value_ = (value_ ^ bytes.size()) * kPrime;
    return *this;
}

Outputs::Outputs(fs::path folder, std::uint64_t bakerVersion)
    : folder_(std::move(folder)), version_(std::to_string(bakerVersion)) {
    fs::create_directories(folder_);
    std::ifstream file(folder_ / kRecordFile);
    std::uint64_t inputs = 0;
    for (std::string path; file >> inputs >> std::ws && std::getline(file, path);) {
        record_[path] = inputs;
    }
    // A bake that is killed leaves no record that could vouch for a file it has replaced since.
    std::ofstream doubtful(folder_ / kRecordFile);
    // The digest 0 makes these files count as changed, yet their paths stay known to
    // removeStale().
    for (const auto& [path, made] : record_) {
        doubtful << "0 " << path << '\n';
    }
}

bool Outputs::isCurrent(const std::string& path, Fingerprint inputs, const Where& where) {
    if (path.starts_with('/') || path.find("..") != path.npos) {
        throw Mistake(where, "\"{}\" lies outside the baked folder", path);
    }
    const std::uint64_t digest = inputs.add(version_).value();
    const std::lock_guard lock(mutex_);
    // The same claim may be repeated, as a sheet does for its pages.
    if (const auto [earlier, added] = claims_.emplace(path, Claim{digest, where});
        !added && (earlier->second.inputs != digest || earlier->second.where.text() != where.text())) {
        throw Mistake(where, "\"{}\" is already made at {}", path, earlier->second.where.text());
    }
    const auto recorded = record_.find(path);
    return recorded != record_.end() && recorded->second == digest && fs::exists(folder_ / path);
}

void Outputs::put(const std::string& path, std::string_view bytes) {
    const fs::path file = folder_ / path;
    // The rename puts the finished file in place in one step, so a broken write leaves the old one
    // intact.
    const fs::path unfinished = file.string() + ".part";
    fs::create_directories(file.parent_path());
    if (!std::ofstream(unfinished, std::ios::binary).write(bytes.data(), std::ssize(bytes)).flush()) {
        throw Mistake(Where::at(file), "cannot be written");
    }
    fs::rename(unfinished, file);
    const std::lock_guard lock(mutex_);
    record_[path] = claims_.at(path).inputs;
    ++filesWritten_;
}

void Outputs::write(const std::string& path, std::string_view bytes, const Where& where) {
    if (!isCurrent(path, Fingerprint().add(bytes), where)) {
        put(path, bytes);
    }
}

void Outputs::removeStale() {
    std::erase_if(record_, [this](const auto& entry) {
        if (claims_.contains(entry.first)) {
            return false;
        }
        // The file, and then each folder that it leaves empty.
        std::error_code notEmpty;
        // Removing a folder that still holds something sets the error, which ends the climb.
        for (fs::path path = entry.first; !path.empty() && !notEmpty; path = path.parent_path()) {
            fs::remove(folder_ / path, notEmpty);
        }
        return true;
    });
}

void Outputs::saveRecord() const {
    std::ofstream file(folder_ / kRecordFile);
    for (const auto& [path, inputs] : record_) {
        file << inputs << ' ' << path << '\n';
    }
}

}  // namespace baker
