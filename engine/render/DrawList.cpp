/*
 * Gathers the draws of a frame into batches over one shared vertex array, then works out which of
 * them need not be drawn. A frame runs from `begin`, through the draws and clips that the canvas
 * adds, to `finish`, which sorts the batches before it looks for covered ones. Batches refer to
 * vertices and clips by index, so both may grow while drawing goes on. Stencil shapes pass through
 * the same batching but end up in their clip, where the passes of `finish` don't reach them.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

/// How many batches a draw may jump back over.
constexpr std::size_t kLookBack = 16;

// Once the list of boxes is full the bounds alone decide. That may report an overlap where there
// is none, which costs a batch but never changes the picture.
bool covers(const DrawList::Batch& batch, const Rect& box) {
    return DrawList::overlap(batch.bounds, box) &&
           (batch.boxes.size() >= DrawList::kMaxBoxes ||
            std::ranges::any_of(batch.boxes, [&](const Rect& own) { return DrawList::overlap(own, box); }));
}

}  // namespace

// Quads whose vertices follow one another are kept as a start and a count, without indices: after
// quads at 8 and 12 the next must start at 16. Any other quad turns the whole batch to indices,
// and it stays so, since the run is only continued while `indices` is empty.
void DrawList::Batch::addQuad(std::uint32_t first) {
    if (indices.empty() && first % 4 == 0 && (quadCount == 0 || first == quadVertex + 4 * quadCount)) {
        quadVertex = quadCount == 0 ? first : quadVertex;
        ++quadCount;
        return;
    }
    std::vector<std::uint32_t>& joined = triangles();
    joined.insert(joined.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
}

// Writes the run of quads out as indices before the caller appends its own, so that the drawing
// order holds. A run of two from vertex 4 becomes 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11.
std::vector<std::uint32_t>& DrawList::Batch::triangles() {
    for (std::uint32_t first = quadVertex; first < quadVertex + 4 * quadCount; first += 4) {
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
    }
    quadCount = 0;
    return indices;
}

void DrawList::begin(std::vector<View> cameraViews) {
    views = std::move(cameraViews);
    vertexCount_ = 0;
    // Reversed, because `newBatch` takes from the back: the first batch of this frame gets the
    // buffers of the last frame's first, which likely have about the right capacity.
    spare_.assign(std::move_iterator(batches.rbegin()), std::move_iterator(batches.rend()));
    batches.clear();
    clips.clear();
    clip_ = kNoClip;
}

void DrawList::finish() {
    const auto drawsBefore = [](const Batch& a, const Batch& b) { return a.key.globalOrder < b.key.globalOrder; };
    // The sort must be stable, since batches of equal global order rely on the order they were
    // drawn in. It also has to come before `hideCovered`, which compares indices as drawing order.
    if (!std::is_sorted(batches.begin(), batches.end(), drawsBefore)) {
        std::stable_sort(batches.begin(), batches.end(), drawsBefore);
    }
    hideCovered();
    markOpaque();
}

void DrawList::markOpaque() {
    for (Batch& batch : batches) {
        const Material& material = batch.key.material;
        if (batch.quadCount == 0 || batch.quadCount > kMaxBoxes || material.blend != Blend::Normal || material.shader) {
            continue;
        }
        // This looks at vertex colours only; whether the texture has clear texels is not asked
        // here. The limit on quads above bounds the scan.
        batch.opaque = std::all_of(vertices_.get() + batch.quadVertex,
                                   vertices_.get() + batch.quadVertex + 4 * std::size_t{batch.quadCount},
                                   [](const Vertex& vertex) { return vertex.color.a == 255; });
    }
}

std::optional<DrawList::Cover> DrawList::coverOf(const View& view) const {
    const auto contains = [&](const Rect& box) {
        return box.x <= view.area.x && box.y <= view.area.y && box.maxX() >= view.area.maxX() &&
               box.maxY() >= view.area.maxY();
    };
    // From the last draw backwards, so the cover found is the latest one and as much as possible
    // lies before it.
    for (std::size_t index = batches.size(); index-- > 0;) {
        const Batch& batch = batches[index];
        const Material& material = batch.key.material;
        // The standard shader with normal blending puts an opaque texel, or a plain opaque colour, in place of
        // whatever lay beneath it.
        if ((batch.key.cameraMask & view.flag) == 0 || batch.quadCount == 0 || batch.key.clip != kNoClip ||
            (material.texture && !material.texture->isOpaque()) || material.blend != Blend::Normal || material.shader ||
            !contains(batch.bounds)) {
            continue;
        }
        for (std::uint32_t quad = batch.quadCount; quad-- > 0;) {
            const Vertex* corner = vertices_.get() + batch.quadVertex + 4 * std::size_t{quad};
            const bool upright =
                corner[0].position.y == corner[1].position.y && corner[2].position.y == corner[3].position.y &&
                corner[0].position.x == corner[2].position.x && corner[1].position.x == corner[3].position.x;
            const bool solid = std::all_of(
                corner, corner + 4, [&](const Vertex& each) { return each.color.a == 255 && each.z == corner[0].z; });
            const Vec2 low = corner[0].position;
            const Vec2 high = corner[3].position;
            // A mirrored quad has its corners swapped, hence the minimum and the absolute
            // differences.
            const Rect box{std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                           std::abs(high.y - low.y)};
            if (upright && solid && contains(box)) {
                return Cover{index, corner[0].z};
            }
        }
    }
    return std::nullopt;
}

// Smaller z is nearer. A batch that draws nothing gives infinity, and so counts as behind any
// cover. For a mesh all vertices are read, even when only some pieces are drawn; the result can
// then be too near, which merely keeps the batch.
float DrawList::nearestZ(const Batch& batch) const {
    float nearest = std::numeric_limits<float>::infinity();
    const auto take = [&](float z) { nearest = std::min(nearest, z); };
    if (batch.quadCount > 0) {
        std::for_each_n(vertices_.get() + batch.quadVertex, 4 * std::size_t{batch.quadCount},
                        [&](const Vertex& vertex) { take(vertex.z); });
    } else if (!batch.mesh) {
        for (const std::uint32_t index : batch.indices) {
            take(vertices_[index].z);
        }
    } else {
        for (const Vertex& vertex : batch.mesh->vertices()) {
            take(batch.meshZ + vertex.z);
        }
    }
    return nearest;
}

// Views are drawn in their order, each over the one before with the depth cleared between them. Within a view a draw
// wins over an earlier one as far from the eye or farther, and everything drawn tests and writes depth.
void DrawList::hideCovered() {
    bool coveredLater = false;
    for (std::size_t view = views.size(); view-- > 0;) {
        const unsigned flag = views[view].flag;
        const std::optional<Cover> cover = coveredLater ? std::nullopt : coverOf(views[view]);
        for (std::size_t index = 0; index < batches.size(); ++index) {
            Batch& batch = batches[index];
            if ((batch.key.cameraMask & flag) == 0) {
                continue;
            }
            // A draw farther than the cover fails the depth test on all of it, and one as far or farther drawn before
            // it is drawn over.
            const bool behind = cover && index != cover->batch &&
                                (index < cover->batch ? nearestZ(batch) >= cover->z : nearestZ(batch) > cover->z);
            // With a cover in batch 3 at z 5, batch 1 at 5 is hidden, batch 4 at 5 is kept and
            // batch 4 at 6 is hidden. The flag is added to the others because a batch may be seen
            // in several views.
            if (coveredLater || behind) {
                batch.hiddenIn |= flag;
            }
        }
        coveredLater |= cover.has_value();
    }
}

// A `count` of 300 gives room for 1024 vertices, 600 for 1200. Pointers into the old array end
// here, so what `addVertices` returned must be filled before more is asked for.
void DrawList::growVertices(std::size_t count) {
    vertexCapacity_ = std::max<std::size_t>(2 * count, 1024);
    std::unique_ptr<Vertex[]> larger = std::make_unique_for_overwrite<Vertex[]>(vertexCapacity_);
    std::copy_n(vertices_.get(), vertexCount_, larger.get());
    vertices_ = std::move(larger);
}

// The reference holds only until the next batch is added, which may move them all.
DrawList::Batch& DrawList::newBatch(const Key& key, const Rect& box) {
    Batch& batch = batches.emplace_back(Batch{.key = key, .bounds = box});
    if (!spare_.empty()) {
        batch.indices = std::move(spare_.back().indices);
        batch.boxes = std::move(spare_.back().boxes);
        batch.indices.clear();
        spare_.pop_back();
    }
    batch.boxes.assign(1, box);
    return batch;
}

// A draw may join an earlier batch when it overlaps nothing drawn since: the picture is the same, and a row of
// buttons with titles is two draw calls instead of two for each.
DrawList::Batch& DrawList::batchFor(const Material& material, unsigned cameraMask, float globalOrder, const Rect& box) {
    const Key key{material, cameraMask, globalOrder, clip_};
    for (std::size_t back = 1; back <= std::min(kLookBack, batches.size()); ++back) {
        Batch& batch = batches[batches.size() - back];
        // The key is compared before the overlap: a draw may lie over its own batch, as it is
        // appended after what is there.
        if (!batch.mesh && batch.key == key) {
            batch.join(box);
            return batch;
        }
        // Batches that share no camera never meet in one picture, so they may be jumped over even
        // where their boxes overlap.
        if ((batch.key.cameraMask & cameraMask) != 0 && covers(batch, box)) {
            break;
        }
    }
    return newBatch(key, box);
}

DrawList::Batch& DrawList::meshBatch(const Material& material, unsigned cameraMask, float globalOrder,
                                     const Rect& box) {
    // Without looking back, so the new batch is the last one, which `Canvas::mesh` relies on when
    // it drops it again.
    return newBatch({material, cameraMask, globalOrder, clip_}, box);
}

// No area means no limit of its own, and the parent's then applies. Inside a parent spanning x 0
// to 100, an area from 50 to 150 leaves 50 to 100.
void DrawList::pushClip(std::optional<Rect> area) {
    Clip clip{.parent = clip_, .area = area};
    if (clip_ != kNoClip) {
        const Clip& parent = clips[clip_];
        clip.stencilClip = parent.stencilClip;
        if (parent.area) {
            clip.area = area ? area->intersection(*parent.area) : parent.area;
        }
    }
    clip_ = static_cast<int>(clips.size());
    clips.push_back(std::move(clip));
}

void DrawList::pushStencil(bool inverted, float alphaThreshold, const std::function<void()>& drawStencil) {
    std::vector<Batch> stencil;
    // The stencil is drawn into an empty list, so it cannot join the batches of the scene. The new
    // clip is pushed only afterwards, so the shape itself is clipped by the outer one.
    stencil.swap(batches);
    drawStencil();
    stencil.swap(batches);

    // Nothing shows outside a plain stencil, so its bounds limit the clip, and an empty stencil
    // must give an empty area rather than none. An inverted one shows what lies outside it and
    // sets no limit.
    std::optional<Rect> area;
    if (!inverted) {
        area = stencil.empty() ? Rect{} : stencil.front().bounds;
        for (const Batch& batch : stencil) {
            area = area->united(batch.bounds);
        }
    }
    pushClip(area);
    Clip& clip = clips.back();
    // Replaces the stencil inherited from the parent; clips pushed inside this one inherit it in
    // turn.
    clip.stencilClip = clip_;
    clip.stencil = std::move(stencil);
    clip.inverted = inverted;
    clip.alphaThreshold = alphaThreshold;
}

// A batch drawn in two views counts twice, a stencil's batch once however many views there are.
int DrawList::drawCalls() const {
    std::size_t calls = 0;
    for (const View& view : views) {
        calls += std::ranges::count_if(batches, [&](const Batch& batch) { return batch.isDrawnIn(view); });
    }
    for (const Clip& clip : clips) {
        calls += clip.stencil.size();
    }
    return static_cast<int>(calls);
}

}  // namespace engine
