/*
 * Reads a skeleton file and its atlas into data that every user of the same pair shares. `load`
 * finds both paths and looks in the cache; on a first request `parse` checks the atlas, and `read`
 * fills in the bones and then the animations, whose tracks refer to bones by index. A fault
 * anywhere discards the whole result, so callers see either complete data or an empty skeleton.
 * `valueAt` later samples a track between its keys.
 */
#include "engine/animation/SkeletonData.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"

namespace engine {
namespace {

constexpr int kFormatVersion = 1;
// In the order of `SkeletonData::Channel`, as `named` turns a position here straight into the enum
// value. `kEaseNames` follows `Ease` in the same way.
constexpr std::array<std::string_view, SkeletonData::kChannelCount> kChannelNames = {
    "x", "y", "rotation", "lean", "scaleX", "scaleY", "opacity"};
constexpr std::array<std::string_view, 4> kEaseNames = {"linear", "smooth", "in", "step"};
// What a bone has on a channel its entry leaves out: no shift, turn or lean, full size, fully
// opaque.
constexpr SkeletonData::Values kNeutral = {0, 0, 0, 0, 1, 1, 1};

template <class Enum, std::size_t N>
std::optional<Enum> named(const std::array<std::string_view, N>& names, const Json& name) {
    const auto found = std::ranges::find(names, name.asString());
    return found == names.end() ? std::nullopt : std::optional(static_cast<Enum>(found - names.begin()));
}

// A missing or negative index turns into a huge unsigned number, so the one comparison rejects it
// along with those that are too large.
std::optional<std::size_t> indexBelow(const Json& value, std::size_t count) {
    const auto index = static_cast<std::size_t>(value.asInt(-1));
    return index < count ? std::optional(index) : std::nullopt;
}

std::optional<SkeletonData::Track> readTrack(const Json& json) {
    const auto channel = named<SkeletonData::Channel>(kChannelNames, json["channel"]);
    const auto ease = named<SkeletonData::Ease>(kEaseNames, json["ease"]);
    std::vector<Vec2> keys;
    for (const Json& key : json["keys"].items()) {
        keys.emplace_back(key[0].asFloat(), key[1].asFloat());
    }
    // `valueAt` relies on both conditions: it reads the first and last key without a check and
    // searches by time. Two keys may share a time, which makes a jump.
    if (!channel || !ease || keys.empty() || !std::ranges::is_sorted(keys, {}, &Vec2::x)) {
        return std::nullopt;
    }
    return SkeletonData::Track{*channel, *ease, std::move(keys)};
}

/// What is wrong with the file, or null.
const char* read(const Json& json, SkeletonData& data) {
    if (json["skeleton"].asInt() != kFormatVersion) {
        return "it is not a skeleton";
    }
    for (const Json& entry : json["bones"].items()) {
        SkeletonData::Bone bone{indexBelow(entry["parent"], data.bones.size()), entry["frame"].asString()};
        // Only the bones read so far count, so the bone at index 2 may name 0 or 1, but not
        // itself. This is what lets a pose be built in a single pass.
        if (entry.has("parent") && !bone.parent) {
            return "a bone comes before its parent";
        }
        for (std::size_t channel = 0; channel < kNeutral.size(); ++channel) {
            bone.rest[channel] = entry[kChannelNames[channel]].asFloat(kNeutral[channel]);
        }
        data.bones.push_back(std::move(bone));
    }
    for (const auto& [name, entry] : json["animations"].members()) {
        SkeletonData::Animation animation{name, std::max(0.f, entry["seconds"].asFloat())};
        for (const Json& trackEntry : entry["tracks"].items()) {
            const std::optional<std::size_t> bone = indexBelow(trackEntry["bone"], data.bones.size());
            std::optional<SkeletonData::Track> track = readTrack(trackEntry);
            if (!bone || !track) {
                return "a track cannot be read";
            }
            // Done at the first track and without effect at later ones, so an animation with no
            // tracks keeps an empty list.
            animation.tracks.resize(data.bones.size());
            animation.tracks[*bone].push_back(std::move(*track));
        }
        data.animations.push_back(std::move(animation));
    }
    return nullptr;
}

SkeletonData parse(std::string_view skeletonFile, std::string_view atlasFile) {
    const Json atlas = Json::parse(files::read(atlasFile).value_or(""));
    if (!atlas["sheets"].isArray()) {
        log::damaged("atlas", atlasFile, "it is not an atlas");
        return {};
    }
    // `file` is set only on this path, so an empty name marks data that could not be read;
    // `Skeleton::play` uses it to avoid logging again.
    SkeletonData data{.file = std::string(skeletonFile), .sheets = atlas["sheets"].asStrings()};
    if (const char* fault = read(Json::parse(files::read(skeletonFile).value_or("")), data)) {
        log::damaged("skeleton", skeletonFile, fault);
        return {};
    }
    return data;
}

}  // namespace

float SkeletonData::Track::valueAt(float seconds) const {
    // The first key later than `seconds`. Before the first key or after the last, the nearest
    // key's value holds.
    const auto next = std::ranges::upper_bound(keys, seconds, {}, &Vec2::x);
    if (next == keys.begin() || next == keys.end()) {
        return next == keys.begin() ? keys.front().y : keys.back().y;
    }
    const Vec2 previous = *std::prev(next);
    // The divisor is above 0, since `next` is later than `seconds` and `previous` is not. For keys
    // (0, 10) and (2, 20) at 0.5 the share is 0.25: Linear gives 12.5, Smooth 11.5625, In 10.625
    // and Step 10.
    float share = (seconds - previous.x) / (next->x - previous.x);
    switch (ease) {
        case Ease::Linear: break;
        case Ease::Smooth: share *= share * (3 - 2 * share); break;
        case Ease::In: share *= share; break;
        case Ease::Step: share = 0; break;
    }
    return std::lerp(previous.y, next->y, share);
}

std::shared_ptr<const SkeletonData> SkeletonData::load(std::string_view skeletonFile, std::string_view atlasFile) {
    static std::mutex mutex;
    // By full path, so that a patch put in front of the search paths is read.
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<const SkeletonData>> cache;

    const auto skeletonPath = files::find(skeletonFile);
    const auto atlasPath = files::find(atlasFile);
    // This empty result is not cached, so a later call looks for the files again.
    if (!skeletonPath || !atlasPath) {
        log::missing("skeleton", skeletonPath ? atlasFile : skeletonFile);
        return std::make_shared<SkeletonData>();
    }
    // Held while parsing as well, so two threads asking for the same pair cannot both parse it.
    const std::lock_guard lock(mutex);
    // A new pair gets a null entry, which is filled below through this reference. Damaged files
    // fill it with empty data, so they are not parsed or logged again.
    std::shared_ptr<const SkeletonData>& data = cache[{skeletonPath->string(), atlasPath->string()}];
    if (!data) {
        data = std::make_shared<SkeletonData>(parse(skeletonFile, atlasFile));
    }
    return data;
}

}  // namespace engine
