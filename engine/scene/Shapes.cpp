/*
 * Turns shapes into triangles once, as they are added, and hands the kept lists to the canvas on
 * each draw. Every shape ends in `fillPolygon`, which appends to one pair of vertex and index
 * lists, so shapes pile up in the order of their calls until `clear` empties both. The clip nodes
 * instead set a clip on the canvas before their children are drawn.
 */
#include "engine/scene/Shapes.h"

#include <numbers>

#include "engine/render/Canvas.h"

namespace engine {
namespace {

constexpr int kCircleSides = 64;

Vec2 onCircle(Vec2 center, float radius, int side) {
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(side) / kCircleSides;
    return center + Vec2{std::cos(angle), std::sin(angle)} * radius;
}

}  // namespace

MeshNode::MeshNode(Texture* texture) : mesh_(make<Mesh>()), texture_(texture) {}

void MeshNode::setGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    mesh_->set(std::move(vertices), std::move(indices));
}

void MeshNode::draw(Canvas& canvas) { canvas.mesh(*mesh_, {texture_, blend_}); }

void ShapeNode::clear() {
    vertices_.clear();
    indices_.clear();
}

void ShapeNode::fillPolygon(std::span<const Vec2> corners, Color color) {
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    for (const Vec2 corner : corners) {
        vertices_.push_back({corner, 0, color});
    }
    // A fan around the first corner, which covers the polygon only if it is convex. Four corners
    // after 8 stored vertices give the triangles 8, 9, 10 and 8, 10, 11; fewer than three corners
    // give none.
    for (std::uint32_t i = 2; i < corners.size(); ++i) {
        indices_.insert(indices_.end(), {first, first + i - 1, first + i});
    }
}

void ShapeNode::line(Vec2 from, Vec2 to, Color color, float width) {
    const Vec2 along = (to - from).normalized() * (width / 2);
    const Vec2 across{-along.y, along.x};
    fillPolygon(std::array{from + across, from - across, to - across, to + across}, color);
}

void ShapeNode::fillRect(const Rect& rect, Color color) {
    fillPolygon(
        std::array<Vec2, 4>{{rect.origin(), {rect.maxX(), rect.y}, {rect.maxX(), rect.maxY()}, {rect.x, rect.maxY()}}},
        color);
}

void ShapeNode::strokeRect(const Rect& rect, Color color, float width) {
    const float half = width / 2;
    for (const float y : {rect.y, rect.maxY()}) {
        fillRect({rect.x - half, y - half, rect.width + width, width}, color);
    }
    // The sides fit between the two bars above, so a translucent colour is not laid twice at the
    // corners. For a 10 by 6 rectangle and a width of 2, the bars are 12 by 2 and the sides 2 by
    // 4.
    for (const float x : {rect.x, rect.maxX()}) {
        fillRect({x - half, rect.y + half, width, rect.height - width}, color);
    }
}

void ShapeNode::fillCircle(Vec2 center, float radius, Color color) {
    std::array<Vec2, kCircleSides> corners;
    for (int side = 0; side < kCircleSides; ++side) {
        corners[side] = onCircle(center, radius, side);
    }
    fillPolygon(corners, color);
}

void ShapeNode::strokeCircle(Vec2 center, float radius, Color color, float width) {
    const float inner = radius - width / 2;
    const float outer = radius + width / 2;
    // The last piece ends at side 64, a full turn and so back at side 0, which closes the ring.
    for (int side = 0; side < kCircleSides; ++side) {
        fillPolygon(std::array{onCircle(center, inner, side), onCircle(center, outer, side),
                               onCircle(center, outer, side + 1), onCircle(center, inner, side + 1)},
                    color);
    }
}

void ShapeNode::draw(Canvas& canvas) { canvas.triangles(vertices_, indices_, {}); }

bool RectClip::beginClip(Canvas& canvas) {
    canvas.clipToRect(rect_);
    return true;
}

bool StencilClip::beginClip(Canvas& canvas) {
    if (stencil_) {
        canvas.clipToStencil(*stencil_, inverted_, alphaThreshold_);
    }
    return stencil_ != nullptr;
}

}  // namespace engine
