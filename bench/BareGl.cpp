/*
 * Draws to one offscreen window in two ways that can be timed against each other: the whole stage,
 * or quads gathered in a vertex list and sent with plain GL calls. Both use the same rectangle and
 * end in `glFinish`, so that a caller's clock includes the GPU's work.
 */
#include "bench/BareGl.h"

#include <GLES3/gl3.h>

#include "engine/host/Window.h"
#include "engine/render/Gpu.h"
#include "engine/scene/Stage.h"

namespace bench {

using namespace engine;

namespace {
constexpr Rect kWindow{0, 0, 1920, 1080};
}

BareGl::BareGl() {
    std::string problem;
    window_ = Window::open(Window::Kind::Offscreen, kWindow.size(), problem);
    if (!window_) {
        throw std::runtime_error(problem);
    }
    // Making buffers needs a GL context, so the window comes first; `buffers_[0]` is for vertices
    // and `buffers_[1]` for indices.
    glGenBuffers(2, buffers_);
}

// Defined here because the header only declares `Window`, and `unique_ptr` needs the complete type
// to delete it.
BareGl::~BareGl() = default;

void BareGl::drawStage() {
    Stage::get().draw(kWindow);
    glFinish();
}

void BareGl::addQuad(const Rect& area, const Rect& uv) {
    vertices_.insert(vertices_.end(), {{area.origin(), 0, kWhite, {uv.x, uv.maxY()}},
                                       {{area.maxX(), area.y}, 0, kWhite, {uv.maxX(), uv.maxY()}},
                                       {{area.x, area.maxY()}, 0, kWhite, uv.origin()},
                                       {{area.maxX(), area.maxY()}, 0, kWhite, {uv.maxX(), uv.y}}});
}

void BareGl::drawQuads(Texture& texture) {
    const std::size_t quads = vertices_.size() / 4;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    // Indices depend only on a quad's place in the list, so a smaller batch reuses the front of
    // the buffer; the second quad has 4, 5, 6, 6, 5, 7.
    if (quads > indexedQuads_) {
        std::vector<std::uint32_t> indices;
        for (std::uint32_t first = 0; first < vertices_.size(); first += 4) {
            indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::span(indices).size_bytes()), indices.data(),
                     GL_STATIC_DRAW);
        indexedQuads_ = quads;
    }
    glViewport(0, 0, static_cast<GLsizei>(kWindow.width), static_cast<GLsizei>(kWindow.height));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    Gpu::current()->useStandardState(kWindow);
    texture.bind();
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::span(vertices_).size_bytes()), vertices_.data(),
                 GL_STREAM_DRAW);
    Gpu::describeVertices();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glFinish();
    vertices_.clear();
}

}  // namespace bench
