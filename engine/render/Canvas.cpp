#include "engine/render/Canvas.h"

#include "engine/render/DrawList.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

/// How far ahead of the visit a sibling's memory is asked for, and how much of it: what a sprite's drawing reads.
constexpr std::size_t kLookAhead = 4;
constexpr std::size_t kNodeSpan = 256;
constexpr std::size_t kCacheLine = 64;

Color tinted(Color color, Color tint) { return tint == kWhite ? color : color == kWhite ? tint : color * tint; }
}  // namespace

void Canvas::drawTree(Node& node) {
    if (!node.visible_ || (node.tintsChildren_ && node.tint_.a == 0)) {
        return;
    }
    const State outer = state_;
    state_.transform = outer.transform * node.transformToParent();
    state_.z = outer.z + node.z_;
    state_.tint = tinted(node.tint_, outer.childTint);
    state_.childTint = node.tintsChildren_ ? state_.tint : kWhite;
    if (!outer.insidePart) {
        state_.cameraMask = node.cameraMask_;
        state_.globalOrder = node.globalOrder_;
    }

    const bool clips = node.beginClip(*this);
    if (!clips || !list_.isClippedAway()) {
        const std::vector<Ref<Node>>& children = node.ownChildren();
        // Siblings lie apart in memory, so each is asked for a few siblings ahead of its drawing.
        const auto visit = [&](std::size_t index) {
            if (index + kLookAhead < children.size()) {
                const auto* ahead = reinterpret_cast<const std::byte*>(children[index + kLookAhead].get());
                for (std::size_t offset = 0; offset < kNodeSpan; offset += kCacheLine) {
                    __builtin_prefetch(ahead + offset);
                }
            }
            drawTree(*children[index]);
        };
        std::size_t next = 0;
        for (; next < children.size() && children[next]->localOrder_ < 0; ++next) {
            visit(next);
        }
        if (state_.tint.a != 0) {
            node.draw(*this);
        }
        for (; next < children.size(); ++next) {
            visit(next);
        }
    }
    if (clips) {
        list_.popClip();
    }
    state_ = outer;
}

void Canvas::drawPart(Node& node) {
    const bool wasInside = std::exchange(state_.insidePart, true);
    drawTree(node);
    state_.insidePart = wasInside;
}

bool Canvas::isInView(const Rect& area) const { return list_.canSee(state_.transform.apply(area), state_.cameraMask); }

void Canvas::quad(const Rect& area, const Rect& uv, const Material& material, Color color) {
    const Affine& transform = state_.transform;
    const Rect box = transform.apply(area);
    color = tinted(color, state_.tint);
    if (color.a == 0 || box.empty() || !list_.canSee(box, state_.cameraMask)) {
        return;
    }
    const float z = state_.z;
    // A sprite is little more than these four. They are worked out before any is stored: the compiler must assume that
    // a store of the colour's bytes changes whatever is read after it.
    const Vertex corners[] = {{transform.apply(area.origin()), z, color, {uv.x, uv.maxY()}},
                              {transform.apply(Vec2{area.maxX(), area.y}), z, color, {uv.maxX(), uv.maxY()}},
                              {transform.apply(Vec2{area.x, area.maxY()}), z, color, {uv.x, uv.y}},
                              {transform.apply(Vec2{area.maxX(), area.maxY()}), z, color, {uv.maxX(), uv.y}}};
    const auto first = static_cast<std::uint32_t>(list_.vertices().size());
    std::ranges::copy(corners, list_.addVertices(std::size(corners)));
    list_.addQuad(material, state_.cameraMask, state_.globalOrder, box, first);
}

void Canvas::frame(const SpriteFrame& frame, const Rect& area, Color color) {
    if (frame.texture) {
        const Rect box = frame.trimmedBox(area.size());
        quad({area.origin() + box.origin(), box.size()}, frame.uv(), {frame.texture}, color);
    }
}

void Canvas::nineSlice(const SpriteFrame& frame, const Rect& area, const Insets& insets, Color color) {
    if (insets == Insets{} || frame.rect.empty() || area.size() == frame.size) {
        return this->frame(frame, area, color);
    }
    if (!frame.texture || area.empty() || !isInView(area)) {
        return;
    }
    // Borders that don't fit shrink together, which keeps round corners round.
    const auto fit = [](float room, float borders) { return borders > room ? room / borders : 1; };
    const float k = std::min(fit(area.width, insets.left + insets.right), fit(area.height, insets.top + insets.bottom));
    const float xs[] = {area.x, area.x + insets.left * k, area.maxX() - insets.right * k, area.maxX()};
    const float ys[] = {area.maxY(), area.maxY() - insets.top * k, area.y + insets.bottom * k, area.y};
    const Rect& rect = frame.rect;
    const float us[] = {rect.x, rect.x + insets.left, rect.maxX() - insets.right, rect.maxX()};
    const float vs[] = {rect.y, rect.y + insets.top, rect.maxY() - insets.bottom, rect.maxY()};
    const Size whole = frame.texture->size();

    std::array<Vertex, 16> vertices;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i] = {{xs[i % 4], ys[i / 4]}, 0, color, {us[i % 4] / whole.width, vs[i / 4] / whole.height}};
    }
    static constexpr auto kIndices = [] {
        std::array<std::uint32_t, 54> indices{};
        auto next = indices.begin();
        for (const std::uint32_t corner : {0, 1, 2, 4, 5, 6, 8, 9, 10}) {
            for (const std::uint32_t step : {0, 1, 4, 4, 1, 5}) {
                *next++ = corner + step;
            }
        }
        return indices;
    }();
    triangles(vertices, kIndices, {frame.texture});
}

void Canvas::triangles(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                       const Material& material) {
    const Rect box = state_.transform.apply(boundsOf(vertices));
    if (indices.empty() || box.empty() || !list_.canSee(box, state_.cameraMask)) {
        return;
    }
    const auto first = static_cast<std::uint32_t>(list_.vertices().size());
    Vertex* out = list_.addVertices(vertices.size());
    for (const Vertex& vertex : vertices) {
        *out++ = {state_.transform.apply(vertex.position), state_.z + vertex.z, tinted(vertex.color, state_.tint),
                  vertex.uv};
    }
    std::vector<std::uint32_t>& joined =
        list_.batchFor(material, state_.cameraMask, state_.globalOrder, box).triangles();
    for (const std::uint32_t index : indices) {
        joined.push_back(first + index);
    }
}

void Canvas::mesh(Mesh& mesh, const Material& material) {
    const Rect box = state_.transform.apply(mesh.bounds());
    if (mesh.indices().empty() || !list_.canSee(box, state_.cameraMask)) {
        return;
    }
    DrawList::Batch& batch = list_.meshBatch(material, state_.cameraMask, state_.globalOrder, box);
    batch.mesh = &mesh;
    batch.meshTransform = state_.transform;
    batch.meshZ = state_.z;
    batch.meshTint = state_.tint;
}

void Canvas::clipToRect(const Rect& area) { list_.pushClip(state_.transform.apply(area)); }

void Canvas::clipToStencil(Node& stencil, bool inverted, float alphaThreshold) {
    const State outer = state_;
    state_.childTint = kWhite;
    state_.cameraMask = ~0U;
    list_.pushStencil(inverted, alphaThreshold, [&] { drawPart(stencil); });
    state_ = outer;
}

}  // namespace engine
