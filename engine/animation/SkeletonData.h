#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

/// What a skeleton file and its atlas hold (docs/package.md has their form). Never changed once it is read.
struct SkeletonData {
    enum Channel { kX, kY, kRotation, kLean, kScaleX, kScaleY, kOpacity, kChannelCount };
    using Values = std::array<float, kChannelCount>;
    enum class Ease { Linear, Smooth, In, Step };

    struct Track {
        Channel channel;
        Ease ease;
        std::vector<Vec2> keys;  ///< Seconds and value, in order of time; at least one.

        float valueAt(float seconds) const;
    };
    struct Bone {
        std::optional<std::size_t> parent;  ///< An earlier bone.
        std::string frame;
        Values rest;
    };
    struct Animation {
        std::string name;
        float seconds;
        std::vector<std::vector<Track>> tracks;  ///< By bone.
    };

    /// Each pair of files is parsed once. One that is missing or damaged is logged and has no bones. Any thread.
    static std::shared_ptr<const SkeletonData> load(std::string_view skeletonFile, std::string_view atlasFile);

    std::string file;
    std::vector<std::string> sheets;
    std::vector<Bone> bones;  ///< In drawing order.
    std::vector<Animation> animations;
};

}  // namespace engine
