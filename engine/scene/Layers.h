#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A window-sized node that is placed by its lower-left corner.
class Layer : public Node {
public:
    Layer();
};

/// A layer filled with the node's colour and opacity.
class ColorLayer : public Layer {
public:
    explicit ColorLayer(Color color = kTransparent);
    ColorLayer(Color color, Size size);

protected:
    void draw(Canvas& canvas) override;
};

/// A layer that shades from one colour to another along a direction: by default from top to bottom.
class GradientLayer : public Layer {
public:
    GradientLayer(Color from, Color to, Vec2 direction = {0, -1});
    void setGradient(Color from, Color to, Vec2 direction = {0, -1});

protected:
    void draw(Canvas& canvas) override;

private:
    Color from_;
    Color to_;
    Vec2 direction_;
};

/// The root of what the stage shows.
class Scene : public Layer {};

}  // namespace engine
