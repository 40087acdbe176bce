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
}  // namespace

void Canvas::drawTree(Node& node) {
    const State outer = state_;
    drawNode(node, outer);
    state_ = outer;
}

[[gnu::always_inline]] inline void Canvas::enter(const Node& node, const State& outer) {
    const Affine& around = outer.transform;
    if (around.b == 0 && around.c == 0 && !node.turned_) {
        // Neither the node nor its parent turned, as for most: the product without its terms of zero, which are
        // most of its work.
        const Vec2 origin = node.uprightOrigin();
        const float a = around.a * node.scale_.x;
        const float d = around.d * node.scale_.y;
        state_.transform = {a, 0, 0, d, around.a * origin.x + around.tx, around.d * origin.y + around.ty};
    } else {
        state_.transform = around * node.transformToParent();
    }
    state_.z = outer.z + node.z_;
    state_.tint = tinted(node.tint_, outer.childTint);
    state_.childTint = node.tintsChildren_ ? state_.tint : kWhite;
    state_.cameraMask = outer.insidePart ? outer.cameraMask : node.cameraMask_;
    state_.globalOrder = outer.insidePart ? outer.globalOrder : node.globalOrder_;
    state_.insidePart = outer.insidePart;
}

// Inline in the visit of the children, since most nodes are leaves, sprites above all: a leaf is drawn without a call
// that would look for its children, and without keeping and restoring the state, since the next sibling's replaces
// it in full. The state is stored field by field, and kept whole, each node's drawing waited for those stores to
// land before it could read them back as a whole.
[[gnu::always_inline]] inline void Canvas::drawNode(Node& node, const State& outer) {
    if (!node.visible_ || (node.tintsChildren_ && node.tint_.a == 0)) {
        return;
    }
    enter(node, outer);
    const bool clips = node.beginClip(*this);
    if (!clips || !list_.isClippedAway()) {
        // Laying the node out, when its transform asked for its size, may have given it children.
        if (node.children_.empty()) {
            if (state_.tint.a != 0) {
                node.draw(*this);
            }
        } else {
            drawWithChildren(node);
        }
    }
    if (clips) {
        list_.popClip();
    }
}

void Canvas::drawWithChildren(Node& node) {
    const State own = state_;
    const std::vector<Ref<Node>>& children = node.ownChildren();
    // Siblings lie apart in memory, so each is asked for a few siblings ahead of its drawing.
    const auto visit = [&](std::size_t index) {
        if (index + kLookAhead < children.size()) {
            // Every line that the span touches: a node seldom starts on a line's edge.
            const auto ahead = reinterpret_cast<std::uintptr_t>(children[index + kLookAhead].get());
            for (std::uintptr_t line = ahead & ~(kCacheLine - 1); line < ahead + kNodeSpan; line += kCacheLine) {
                __builtin_prefetch(reinterpret_cast<const void*>(line));
            }
        }
        drawNode(*children[index], own);
    };
    std::size_t next = 0;
    for (; next < children.size() && children[next]->localOrder_ < 0; ++next) {
        visit(next);
    }
    if (own.tint.a != 0) {
        state_ = own;
        node.draw(*this);
    }
    for (; next < children.size(); ++next) {
        visit(next);
    }
}

void Canvas::drawPart(Node& node) {
    const bool wasInside = std::exchange(state_.insidePart, true);
    drawTree(node);
    state_.insidePart = wasInside;
}

bool Canvas::isInView(const Rect& area) const { return list_.canSee(state_.transform.apply(area), state_.cameraMask); }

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
    // Of a mesh seen in part, as a map's picture in a small window, only the pieces that can be seen are drawn, in
    // their order: the driver would otherwise transform and bin every triangle of it, on this thread.
    bool whole = true;
    for (const Mesh::Piece& piece : mesh.pieces()) {
        if (list_.canSee(state_.transform.apply(piece.box), state_.cameraMask)) {
            const std::span<const std::uint32_t> part = mesh.indices().subspan(piece.firstIndex, piece.indexCount);
            batch.indices.insert(batch.indices.end(), part.begin(), part.end());
        } else {
            whole = false;
        }
    }
    if (whole) {
        batch.indices.clear();
    } else if (batch.indices.empty()) {
        list_.dropLastBatch();
    }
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
