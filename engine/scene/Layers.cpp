#include "engine/scene/Layers.h"

#include "engine/render/Canvas.h"
#include "engine/scene/Stage.h"

namespace engine {

Layer::Layer() {
    Node::setSize(windowSize());
    setAnchor(kCenter);
    placeByCorner();
}

ColorLayer::ColorLayer(Color color) : ColorLayer(color, windowSize()) {}

ColorLayer::ColorLayer(Color color, Size size) {
    Node::setSize(size);
    Node::setColor(color);
    Node::setOpacity(color.a);
}

void ColorLayer::draw(Canvas& canvas) { canvas.fill({{}, size()}, kWhite); }

GradientLayer::GradientLayer(Color from, Color to, Vec2 direction) { setGradient(from, to, direction); }

void GradientLayer::setGradient(Color from, Color to, Vec2 direction) {
    from_ = from;
    to_ = to;
    direction_ = direction;
}

void GradientLayer::draw(Canvas& canvas) {
    const float reach = std::abs(direction_.x) + std::abs(direction_.y);
    const auto corner = [&](Vec2 fraction) {
        const float t = reach > 0 ? 0.5f + (fraction - kCenter).dot(direction_) / reach : 0;
        const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(std::lerp(a, b, t))); };
        return Vertex{size().at(fraction),
                      0,
                      {mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b), mix(from_.a, to_.a)}};
    };
    const Vertex vertices[] = {corner({0, 0}), corner({1, 0}), corner({0, 1}), corner({1, 1})};
    static constexpr std::uint32_t kIndices[] = {0, 1, 2, 2, 1, 3};
    canvas.triangles(vertices, kIndices, {});
}

}  // namespace engine
