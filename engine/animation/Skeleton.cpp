/*
 * Loads, steps and draws a tree of bones that carry pictures. The constructor takes the shared
 * data and looks up one picture for each bone; `play` chooses an animation, and `update` moves its
 * clock. Neither works out any placement: they only mark the cached pose as stale, and `pose`
 * rebuilds it when `bounds` or `draw` next asks. Bones, pictures, placements and an animation's
 * tracks all share one index, so their order must stay the same.
 */
#include "engine/animation/Skeleton.h"

#include <numbers>

#include "engine/animation/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Canvas.h"

namespace engine {
namespace {

using Data = SkeletonData;

/// Scale, then lean, then clockwise rotation, then the move.
Affine transformOf(const Data::Values& values) {
    constexpr float kRadians = std::numbers::pi_v<float> / 180;
    const float sine = std::sin(values[Data::kRotation] * kRadians);
    const float cosine = std::cos(values[Data::kRotation] * kRadians);
    const float lean = std::tan(values[Data::kLean] * kRadians);
    return Affine{cosine, -sine, sine, cosine, values[Data::kX], values[Data::kY]} *
           Affine{values[Data::kScaleX], 0, lean * values[Data::kScaleY], values[Data::kScaleY]};
}

// How a track meets the rest value depends on its channel: scales multiply, opacity replaces, and
// the others add. With a rest x of 10 and a rest scaleX of 2, track values of 5 and 1.5 give 15
// and 3.
void apply(const Data::Track& track, float seconds, Data::Values& values) {
    const float value = track.valueAt(seconds);
    switch (track.channel) {
        case Data::kScaleX:
        case Data::kScaleY: values[track.channel] *= value; break;
        case Data::kOpacity: values[track.channel] = value; break;
        default: values[track.channel] += value;
    }
}

}  // namespace

Ref<Skeleton> Skeleton::load(std::string_view stem) {
    return make<Skeleton>(std::string(stem) + ".json", std::string(stem) + ".atlas");
}

bool Skeleton::exists(std::string_view stem) { return files::exists(std::string(stem) + ".json"); }

Skeleton::Skeleton(std::string_view skeletonFile, std::string_view atlasFile)
    : data_(Data::load(skeletonFile, atlasFile)) {
    // The sheets are loaded first because the lookups below ask for frames by name.
    for (const std::string& sheet : data_->sheets) {
        frames::loadSheet(sheet);
    }
    for (const Data::Bone& bone : data_->bones) {
        // A bone without a picture still takes a slot, so that `pictures_` can be indexed by bone.
        pictures_.push_back(bone.frame.empty() ? nullptr : frames::get(bone.frame));
    }
    scheduleUpdate();
}

void Skeleton::play(std::string_view animation, bool loop) {
    const auto found = std::ranges::find(data_->animations, animation, &Data::Animation::name);
    if (found == data_->animations.end()) {
        // A skeleton that could not be read has been logged already.
        if (!data_->file.empty()) {
            log::missing("animation", fmt::format("{} of {}", animation, data_->file));
        }
        return;
    }
    // Kept as an index into the shared data, which is not changed after loading, so it stays valid
    // for the life of `data_`.
    playing_ = found - data_->animations.begin();
    loop_ = loop;
    time_ = 0;
    // The time alone cannot show the change: a switch made at time 0 would leave the old
    // animation's pose in place.
    poseIsCurrent_ = false;
}

bool Skeleton::hasAnimation(std::string_view animation) const {
    return std::ranges::find(data_->animations, animation, &Data::Animation::name) != data_->animations.end();
}

std::string_view Skeleton::animation() const {
    return playing_ ? std::string_view{data_->animations[*playing_].name} : std::string_view();
}

std::span<const std::string> Skeleton::sheets() const { return data_->sheets; }

void Skeleton::update(float dt) {
    if (!playing_) {
        return;
    }
    const float length = data_->animations[*playing_].seconds;
    // A negative time scale runs the clock backwards, and it stops at 0 instead of wrapping to the
    // end.
    const float later = std::max(0.f, time_ + dt * timeScale_);
    // With a length of 2, a step of 0.2 from 1.9 gives 0.1 when looped and 2 when not. A length of
    // 0 must not reach `fmod`, which would return NaN, so such a loop stays at 0.
    const float time = loop_ && length > 0 ? std::fmod(later, length) : std::min(later, length);
    // An animation resting on its last pose, or one with a time scale of 0, keeps its cached pose
    // and costs no rebuild.
    poseIsCurrent_ = poseIsCurrent_ && time == time_;
    time_ = time;
}

const std::vector<Skeleton::Placement>& Skeleton::pose() const {
    if (poseIsCurrent_) {
        return pose_;
    }
    pose_.clear();
    const Data::Animation* animation = playing_ ? &data_->animations[*playing_] : nullptr;
    for (const Data::Bone& bone : data_->bones) {
        Data::Values values = bone.rest;
        // The list of tracks is either empty or as long as the list of bones. Since each pass adds
        // one placement, `pose_.size()` is the index of the bone in hand.
        if (animation && !animation->tracks.empty()) {
            for (const Data::Track& track : animation->tracks[pose_.size()]) {
                apply(track, time_, values);
            }
        }
        // The data lets a bone name only an earlier one as its parent, so the parent's placement
        // is already in `pose_`.
        const Placement parent = bone.parent ? pose_[*bone.parent] : Placement{};
        const float opacity = parent.opacity * std::clamp(values[Data::kOpacity], 0.f, 1.f);
        // Opacity is inherited by multiplication: 0.5 under 0.5 shows at 0.25. Below a hidden bone
        // everything is hidden too, so its transform is never needed and the identity stands in.
        pose_.push_back({opacity > 0 ? parent.transform * transformOf(values) : Affine{}, opacity});
    }
    poseIsCurrent_ = true;
    return pose_;
}

template <class Visit>
void Skeleton::forEachPicture(Visit visit) const {
    const std::vector<Placement>& placements = pose();
    for (std::size_t bone = 0; bone < pictures_.size(); ++bone) {
        if (const SpriteFrame* picture = pictures_[bone]; picture && placements[bone].opacity > 0) {
            const Rect box = picture->trimmedBox();
            // The pivot is the frame's anchor, or its centre when it names none. Subtracting it
            // puts the bone at the origin of the box.
            const Vec2 pivot = picture->size.at(picture->anchor.value_or(kCenter));
            visit(*picture, Rect{box.origin() - pivot, box.size()}, placements[bone]);
        }
    }
}

Rect Skeleton::bounds() const {
    // Starts with no box rather than an empty one, which would pull the origin into the union even
    // when no picture lies there.
    std::optional<Rect> all;
    forEachPicture([&](const SpriteFrame&, const Rect& box, const Placement& placement) {
        const Rect placed = placement.transform.apply(box);
        all = all ? all->united(placed) : placed;
    });
    return all.value_or(Rect{});
}

void Skeleton::draw(Canvas& canvas) {
    forEachPicture([&](const SpriteFrame& picture, const Rect& box, const Placement& placement) {
        if (!canvas.isInView(placement.transform.apply(box))) {
            return;
        }
        const Rect uv = picture.uv();
        const Color color = Color::unit(1, 1, 1, placement.opacity);
        const auto corner = [&](float x, float y, float u, float v) {
            const Vec2 at = placement.transform.apply(Vec2{x, y});
            return Vertex{at, 0, color, {u, v}};
        };
        // In the order upper left, upper right, lower left, lower right. With y up, the box's
        // `maxY` edge takes the smaller v of the texture.
        const std::array corners = {
            corner(box.x, box.maxY(), uv.x, uv.y), corner(box.maxX(), box.maxY(), uv.maxX(), uv.y),
            corner(box.x, box.y, uv.x, uv.maxY()), corner(box.maxX(), box.y, uv.maxX(), uv.maxY())};
        // Two triangles that share the diagonal between corners 1 and 2.
        static constexpr std::uint32_t kIndices[] = {0, 1, 2, 3, 2, 1};
        canvas.triangles(corners, kIndices, {picture.texture});
    });
}

}  // namespace engine
