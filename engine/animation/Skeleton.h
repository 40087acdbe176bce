#pragma once

#include <memory>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

struct SkeletonData;

/// Pictures on bones, moved by one animation at a time. It has no size: its origin is its position.
/// It steps itself while it is in the running scene, and `update` steps it by hand. Colour tints it.
/// Made on the main thread; a worker may play and measure its own object's skeleton.
class Skeleton : public Node {
public:
    /// From `stem` + ".json" and `stem` + ".atlas". Never null: one that is missing or damaged is logged, and then
    /// draws nothing and plays nothing.
    static Ref<Skeleton> load(std::string_view stem);
    /// Silent.
    static bool exists(std::string_view stem);

    Skeleton(std::string_view skeletonFile, std::string_view atlasFile);

    /// Starts the animation from its beginning. Played once, it holds its last pose. An unknown name is logged and
    /// changes nothing.
    void play(std::string_view animation, bool loop);
    /// Silent.
    bool hasAnimation(std::string_view animation) const;
    /// Empty before the first `play`.
    std::string_view animation() const;
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale; }
    void update(float dt) override;

    /// The upright box around what the present pose shows, from the skeleton's own origin (y up) and unscaled.
    Rect bounds() const;
    Rect boundingBox() const override { return transformToParent().apply(bounds()); }

    /// The sheets that hold its pictures, for `frames::dropSheet`. Others may share them.
    std::span<const std::string> sheets() const;

protected:
    void draw(Canvas& canvas) override;

private:
    struct Placement {
        Affine transform;
        float opacity = 1;
    };

    /// Each bone's place at the present time.
    const std::vector<Placement>& pose() const;
    /// Calls `visit` with each shown picture, its trimmed box around its bone, and the bone's place.
    template <class Visit>
    void forEachPicture(Visit visit) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Ref<SpriteFrame>> pictures_;  ///< By bone.
    std::optional<std::size_t> playing_;
    bool loop_ = false;
    float time_ = 0;
    float timeScale_ = 1;
    mutable std::vector<Placement> pose_;
    mutable bool poseIsCurrent_ = false;
};

}  // namespace engine
