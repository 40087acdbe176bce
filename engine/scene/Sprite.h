#pragma once

#include "engine/render/Material.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

/// A picture, anchored in its middle unless its frame says otherwise. A size other than the frame's stretches it.
class Sprite : public Node {
public:
    Sprite();
    explicit Sprite(SpriteFrame* frame);
    /// A frame by name, or else a picture file: see `frames::picture`.
    explicit Sprite(std::string_view picture);

    SpriteFrame* frame() const { return frame_; }
    /// Takes over the frame's size, and its anchor if it has one. A null frame draws nothing.
    void setFrame(SpriteFrame* frame);
    void setFrame(std::string_view picture);

    bool isFlippedX() const { return flippedX_; }
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    void setBlend(Blend blend) { blend_ = blend; }
    void setShader(Shader* shader) { shader_ = shader; }

protected:
    void draw(Canvas& canvas) override;

private:
    Ref<SpriteFrame> frame_;
    Ref<Shader> shader_;
    Blend blend_ = Blend::Normal;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
