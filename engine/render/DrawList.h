#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

/// One frame's draws in world space, for all cameras, joined into as few draw calls as their order allows.
/// It points at textures, shaders and meshes, so it holds only until released objects are next freed.
class DrawList {
public:
    static constexpr int kNoClip = -1;
    /// How many boxes a batch tells apart.
    static constexpr std::size_t kMaxBoxes = 256;

    struct View {
        unsigned flag;
        Rect area;
    };

    /// What draws must share to be one draw call.
    struct Key {
        Material material;
        unsigned cameraMask = 0;
        float globalOrder = 0;
        int clip = kNoClip;

        bool operator==(const Key&) const = default;
    };

    struct Batch {
        Key key;
        /// While a batch is nothing but quads on consecutive vertices from a multiple of four, as sprites are, it
        /// only counts them: they are drawn from one list of indices that every such batch shares.
        std::uint32_t quadVertex = 0;
        std::uint32_t quadCount = 0;
        /// Otherwise its triangles; for a mesh, empty, or those of its triangles that can be seen.
        std::vector<std::uint32_t> indices;
        Rect bounds;
        /// The box of each draw, while they are few.
        std::vector<Rect> boxes;

        Mesh* mesh = nullptr;
        Affine meshTransform;
        float meshZ = 0;
        Color meshTint;
        /// The flags of the views in which an opaque picture over the whole view hides all of it.
        unsigned hiddenIn = 0;
        /// Whether it is a few quads of opaque colours, drawn with the standard shader and normal blending. With a
        /// picture whose texels are all opaque, or none, they put their pixels in place of those beneath: blending
        /// them would change nothing. A picture knows that only once it has been handed to the driver, which for one
        /// drawn for the first time is after the list is made, so `drawsOpaque` asks it when the batch is drawn.
        bool opaque = false;

        bool drawsOpaque() const { return opaque && (!key.material.texture || key.material.texture->isOpaque()); }

        /// Whether it is drawn for the camera of `view`: one of its own, and not hidden there.
        bool isDrawnIn(const View& view) const { return (key.cameraMask & view.flag & ~hiddenIn) != 0; }

        /// Adds the quad whose four vertices start at `first`: two triangles, the second on its upper edge.
        void addQuad(std::uint32_t first);
        /// Widens the bounds by a draw's box, and keeps the box while they are few.
        void join(const Rect& box) {
            bounds = bounds.united(box);
            if (boxes.size() < kMaxBoxes) {
                boxes.push_back(box);
            }
        }
        /// For other triangles: the list that they join, with the batch's quads in it.
        std::vector<std::uint32_t>& triangles();
    };

    struct Clip {
        int parent = kNoClip;
        /// Already cut down to its parents'. An inverted stencil alone has none.
        std::optional<Rect> area;
        /// The nearest clip with a stencil: this one or a parent.
        int stencilClip = kNoClip;
        std::vector<Batch> stencil;
        bool inverted = false;
        float alphaThreshold = 0;
    };

    void begin(std::vector<View> cameraViews);
    /// Puts the batches in their order of drawing, and marks those that an opaque picture over the whole view hides,
    /// as a loading screen hides the world: nothing of them would be seen.
    void finish();

    /// Inline, since every draw asks it.
    bool canSee(const Rect& box, unsigned cameraMask) const {
        if (clip_ != kNoClip && clips[clip_].area && !overlap(*clips[clip_].area, box)) {
            return false;
        }
        return std::ranges::any_of(
            views, [&](const View& view) { return (view.flag & cameraMask) != 0 && overlap(view.area, box); });
    }
    /// Whether two boxes share some area; touching edges do not count.
    static bool overlap(const Rect& a, const Rect& b) {
        return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
    }
    /// The batch that a draw covering `box` joins. It is good until the next call.
    Batch& batchFor(const Material& material, unsigned cameraMask, float globalOrder, const Rect& box);
    Batch& meshBatch(const Material& material, unsigned cameraMask, float globalOrder, const Rect& box);
    /// Takes back the batch added last, as for a mesh of which no piece can be seen after all.
    void dropLastBatch() {
        spare_.push_back(std::move(batches.back()));
        batches.pop_back();
    }
    /// `batchFor` and then `Batch::addQuad` for the quad whose four vertices start at `first`. Sprites after each
    /// other mostly join the batch before them, with their vertices after its own, so that is tried first, inline.
    [[gnu::always_inline]] void addQuad(const Material& material, unsigned cameraMask, float globalOrder,
                                        const Rect& box, std::uint32_t first) {
        if (!batches.empty()) {
            Batch& last = batches.back();
            if (last.quadCount > 0 && first == last.quadVertex + 4 * last.quadCount && !last.mesh &&
                last.indices.empty() && last.key == Key{material, cameraMask, globalOrder, clip_}) {
                last.join(box);
                ++last.quadCount;
                return;
            }
        }
        batchFor(material, cameraMask, globalOrder, box).addQuad(first);
    }

    void pushClip(std::optional<Rect> area);
    /// Pushes a clip whose stencil is what `drawStencil` draws.
    void pushStencil(bool inverted, float alphaThreshold, const std::function<void()>& drawStencil);
    void popClip() { clip_ = clips[clip_].parent; }
    /// Whether the present clip lets nothing through.
    bool isClippedAway() const { return clip_ != kNoClip && clips[clip_].area && clips[clip_].area->empty(); }

    int drawCalls() const;

    /// The frame's vertices, in the order they were added.
    std::span<const Vertex> vertices() const { return {vertices_.get(), vertexCount_}; }
    /// Room for `count` more vertices, which the caller writes in full. It is good until the next call.
    Vertex* addVertices(std::size_t count) {
        if (vertexCount_ + count > vertexCapacity_) {
            growVertices(vertexCount_ + count);
        }
        return vertices_.get() + std::exchange(vertexCount_, vertexCount_ + count);
    }

    std::vector<View> views;
    std::vector<Batch> batches;
    std::vector<Clip> clips;

private:
    struct Cover {
        std::size_t batch;
        float z;
    };
    /// The last quad in the view's batches that covers all of its area with opaque texels, as they are drawn.
    std::optional<Cover> coverOf(const View& view) const;
    /// The nearest z of the batch's vertices.
    float nearestZ(const Batch& batch) const;
    void hideCovered();
    void markOpaque();

    Batch& newBatch(const Key& key, const Rect& box);
    void growVertices(std::size_t count);

    /// Kept from frame to frame, and written through a pointer: a vector's end, moved with each vertex, had to be read
    /// again after every store of a colour's bytes, which may alias it.
    std::unique_ptr<Vertex[]> vertices_;
    std::size_t vertexCount_ = 0;
    std::size_t vertexCapacity_ = 0;

    int clip_ = kNoClip;
    /// Last frame's batches, kept for their memory.
    std::vector<Batch> spare_;
};

}  // namespace engine
