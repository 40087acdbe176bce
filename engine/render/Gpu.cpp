/*
 * Turns a draw list into OpenGL ES calls, for the window, a texture or a bitmap. The public draw
 * methods all lead to `run`, which streams the list's vertices once, uploads the textures that the
 * frame needs, and then makes one pass for each view that is not empty, switching clips as they
 * change and drawing batch by batch. Scissor, stencil, depth and the bound program are GL state
 * that carries over from step to step, so the order of the steps matters. Custom programs are
 * compiled at their first use and remembered with the number of their context.
 */
#include "engine/render/Gpu.h"

#include <GLES3/gl3.h>

#include <atomic>
#include <bit>
#include <mutex>
#include <unordered_map>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Lasting.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

// Colours leave here multiplied by their alpha, which `Blend::Normal` counts on: white at alpha
// 0.5 comes out as 0.5 in all four channels and is then added with a factor of one. The tint has
// to be applied before that, while both colours are still straight.
constexpr const char* kVertexShader = R"(#version 300 es
in vec3 a_position;
in vec4 a_color;
in vec2 a_texCoord;
uniform mat4 u_transform;
uniform vec4 u_tint;
out vec4 v_color;
out vec2 v_texCoord;
void main() {
    gl_Position = u_transform * vec4(a_position, 1.0);
    vec4 color = a_color * u_tint;
    v_color = vec4(color.rgb * color.a, color.a);
    v_texCoord = a_texCoord;
})";

// At a threshold of 0 only wholly transparent pixels are discarded, so that they leave no depth
// behind to hide later draws. While a stencil is painted, the clip's own threshold decides which
// pixels count.
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
in vec4 v_color;
in vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_threshold;
out vec4 fragment;
void main() {
    fragment = texture(u_texture, v_texCoord) * v_color;
    if (fragment.a <= u_threshold) discard;
})";

/// A little beyond the range of z, so that both its ends are drawn.
constexpr float kDepthLimit = 65540;

// One for each thread, since a GL context is current on one thread at a time. Code on a thread
// without GL reads null here and can tell that it must make no GL calls.
thread_local Gpu* currentGpu = nullptr;
// Counted up before it is read, so the first context is 1 and 0 is free to mean a program that was
// never tried.
std::atomic<std::uint64_t> contextsMade = 0;

struct ProgramCache {
    std::mutex mutex;
    std::unordered_map<std::string, Ref<ShaderProgram>> byName;
};

/// 0, and logged, when it does not compile or link.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint program = glCreateProgram();
    std::string messages;
    char message[1024] = {};
    for (const auto& [kind, source] :
         {std::pair(GL_VERTEX_SHADER, vertexSource), {GL_FRAGMENT_SHADER, fragmentSource}}) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        messages += message;
        glAttachShader(program, shader);
        // The program holds on to an attached shader, so this only marks it; GL frees it together
        // with the program.
        glDeleteShader(shader);
    }
    // Bindings take effect at the link, so they must come before it. Because every program gets
    // the same three locations, `describeVertices` serves custom shaders too.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    // A shader that did not compile makes the link fail as well, so this one test covers both, and
    // the compile messages gathered above go into the same log entry.
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) {
        return program;
    }
    glGetProgramInfoLog(program, sizeof message, nullptr, message);
    log::damaged("shader", "program", messages + message);
    glDeleteProgram(program);
    return 0;
}

// Near and far are passed the other way round, so that with glm's default conventions depth grows
// with z and a smaller z is nearer. `topRowFirst` swaps bottom and top, which puts the highest y
// of the area in row 0 of the framebuffer.
glm::mat4 projectionOf(const Rect& area, bool topRowFirst) {
    return glm::ortho(area.x, area.maxX(), topRowFirst ? area.maxY() : area.y, topRowFirst ? area.y : area.maxY(),
                      kDepthLimit, -kDepthLimit);
}

// glm takes the numbers column by column, so the translation is the last four.
glm::mat4 matrixOf(const Affine& t, float z) { return {t.a, t.b, 0, 0, t.c, t.d, 0, 0, 0, 0, 1, 0, t.tx, t.ty, z, 1}; }

// All but `StraightAlpha` expect colours already multiplied by alpha. Additive and Multiply leave
// the target's alpha as it was. Multiply adds source * target to target * (1 - alpha): white at
// alpha 0.5 arrives as 0.5, and a target of 0.8 stays at 0.4 + 0.4 = 0.8.
void setBlend(Blend blend) {
    switch (blend) {
        case Blend::Normal: return glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        case Blend::Additive: return glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        case Blend::Multiply: return glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        case Blend::StraightAlpha:
            return glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

template <class T>
void fillBuffer(GLenum target, std::span<const T> data, GLenum usage) {
    glBufferData(target, static_cast<GLsizeiptr>(data.size_bytes()), data.data(), usage);
}

// Rounds the edges and not the size, so that areas that share an edge neither overlap nor leave a
// gap. From x 10.4 with width 5.3 the edges are 10 and 16, so 6 pixels; rounding the width by
// itself would give 5.
void scissorTo(const Rect& pixels) {
    const auto left = std::lround(pixels.x);
    const auto bottom = std::lround(pixels.y);
    glScissor(static_cast<GLint>(left), static_cast<GLint>(bottom),
              static_cast<GLsizei>(std::lround(pixels.maxX()) - left),
              static_cast<GLsizei>(std::lround(pixels.maxY()) - bottom));
}

/// The textures of the stencils that `Gpu::paintStencil` draws for a clip, in its order.
void addStencilTextures(const DrawList& list, int clipIndex, std::vector<Texture*>& textures) {
    const int stencilClip = clipIndex == DrawList::kNoClip ? DrawList::kNoClip : list.clips[clipIndex].stencilClip;
    if (stencilClip == DrawList::kNoClip) {
        return;
    }
    const DrawList::Clip& clip = list.clips[stencilClip];
    // Parents go first, as `paintStencil` paints from the outermost clip inwards.
    addStencilTextures(list, clip.parent, textures);
    for (const DrawList::Batch& batch : clip.stencil) {
        textures.push_back(batch.key.material.texture);
    }
}

}  // namespace

ShaderProgram::ShaderProgram(std::string vertexSource, std::string fragmentSource)
    : vertexSource_(std::move(vertexSource)), fragmentSource_(std::move(fragmentSource)) {}

// A name means something only in the context that made it; in another one the same number could be
// a different program. So nothing is deleted on a thread without GL or after the context has
// changed.
ShaderProgram::~ShaderProgram() {
    const Gpu* gpu = Gpu::current();
    if (name_ != 0 && gpu && gpu->context() == context_) {
        glDeleteProgram(name_);
    }
}

bool ShaderProgram::build() {
    const Gpu* gpu = Gpu::current();
    if (!gpu) {
        return true;
    }
    // The context is noted before the build, so a program that fails keeps the name 0 and is not
    // compiled and logged again at each draw. In a new context the numbers differ and it is built
    // afresh.
    if (context_ != gpu->context()) {
        context_ = gpu->context();
        name_ = buildProgram(vertexSource_.c_str(), fragmentSource_.c_str());
    }
    return name_ != 0;
}

namespace programs {

Ref<ShaderProgram> find(std::string_view name) {
    auto& cache = lasting<ProgramCache>();
    const std::scoped_lock lock(cache.mutex);
    const auto found = cache.byName.find(std::string(name));
    // The reference is taken while the lock is held, so a `keep` or `dropAll` on another thread
    // cannot free the program in between.
    return found == cache.byName.end() ? nullptr : found->second;
}

void keep(std::string name, Ref<ShaderProgram> program) {
    auto& cache = lasting<ProgramCache>();
    const std::scoped_lock lock(cache.mutex);
    cache.byName[std::move(name)] = std::move(program);
}

void dropAll() {
    auto& cache = lasting<ProgramCache>();
    const std::scoped_lock lock(cache.mutex);
    cache.byName.clear();
}

}  // namespace programs

Shader::Shader(std::string vertexSource, std::string fragmentSource)
    : program_(make<ShaderProgram>(std::move(vertexSource), std::move(fragmentSource))) {}

Ref<Shader> Shader::fromFiles(std::string_view vertexFile, std::string_view fragmentFile) {
    std::optional<std::string> vertex = files::read(vertexFile);
    std::optional<std::string> fragment = files::read(fragmentFile);
    if (!vertex || !fragment) {
        // When both files are missing, only the vertex file is logged.
        log::missing("shader", vertex ? fragmentFile : vertexFile);
        return nullptr;
    }
    return make<Shader>(std::move(*vertex), std::move(*fragment));
}

/// One camera's run through a list.
struct Gpu::Pass {
    const DrawList& list;
    Rect area;
    Rect viewport;
    bool topRowFirst;
    glm::mat4 projection;
    // The clip that scissor and stencil are set up for at the moment. It can start at none because
    // each pass ends by removing its clip.
    int clip = DrawList::kNoClip;

    // Cuts the box to the visible area, then scales it to the viewport. With an area from y 0 to
    // 100, a viewport 200 pixels high and a box from y 10 to 30, the box starts at pixel 20, or at
    // (100 - 30) * 2 = 140 when the top row comes first. The area must not be empty, as its size
    // is a divisor; `run` skips such views.
    Rect toPixels(const Rect& world) const {
        const Rect part = world.intersection(area);
        const float scaleX = viewport.width / area.width;
        const float scaleY = viewport.height / area.height;
        const float fromEdge = topRowFirst ? area.maxY() - part.maxY() : part.y - area.y;
        return {viewport.x + (part.x - area.x) * scaleX, viewport.y + fromEdge * scaleY, part.width * scaleX,
                part.height * scaleY};
    }
};

// The context must be current on this thread already, since the body makes GL calls.
Gpu::Gpu() : white_(Texture::fromBitmap(Bitmap(1, 1, kWhite))), unitSquare_(make<Mesh>()), context_(++contextsMade) {
    currentGpu = this;
    standard_ = withUniforms(buildProgram(kVertexShader, kFragmentShader));
    unitSquare_->set({{{0, 0}}, {{1, 0}}, {{0, 1}}, {{1, 1}}}, {0, 1, 2, 2, 1, 3});
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glGenBuffers(1, &quadIndexBuffer_);
    // Rows of texels are packed without padding. At GL's default of 4, a row of 5 bytes would be
    // read as if it took 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
}

Gpu::~Gpu() {
    if (lastFrame_) {
        glDeleteSync(static_cast<GLsync>(lastFrame_));
    }
    // The members are destroyed after this, so `Mesh::~Mesh` finds no current Gpu for the unit
    // square and makes no GL call.
    currentGpu = nullptr;
}

Gpu* Gpu::current() { return currentGpu; }

// A uniform that the program lacks gets location -1, which the glUniform calls ignore, so a custom
// shader may leave out the tint or the threshold.
Gpu::Program Gpu::withUniforms(unsigned name) {
    return {name, glGetUniformLocation(name, "u_transform"), glGetUniformLocation(name, "u_tint"),
            glGetUniformLocation(name, "u_threshold")};
}

Gpu::Program Gpu::use(Shader* shader) {
    if (!shader || !shader->program().build()) {
        glUseProgram(standard_.name);
        return standard_;
    }
    const unsigned name = shader->program().name_;
    glUseProgram(name);
    // Set anew at each use, because shaders that share a program would otherwise draw with the
    // values of the last one. `setUniform` stores 1, 2 or 4 floats; any count but 1 and 2 is read
    // as four.
    for (const auto& [uniform, values] : shader->uniforms()) {
        const auto set = values.size() == 1 ? glUniform1fv : values.size() == 2 ? glUniform2fv : glUniform4fv;
        set(glGetUniformLocation(name, uniform.c_str()), 1, values.data());
    }
    return withUniforms(name);
}

void Gpu::describeVertices() {
    const auto attribute = [](GLuint index, GLint count, GLenum type, std::size_t offset) {
        glEnableVertexAttribArray(index);
        // The last argument is an offset into the buffer bound to GL_ARRAY_BUFFER at this moment.
        // Bytes are normalised, so a colour channel of 255 reaches the shader as 1.0. Three floats
        // from `position` on take in `z`, which follows it in `Vertex`.
        glVertexAttribPointer(index, count, type, type != GL_FLOAT, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, GL_FLOAT, offsetof(Vertex, position));
    attribute(1, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
    attribute(2, 2, GL_FLOAT, offsetof(Vertex, uv));
}

void Gpu::useStandardState(const Rect& area) {
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so of two draws at the same z the later one lies on top.
    glDepthFunc(GL_LEQUAL);
    setBlend(Blend::Normal);
    glUseProgram(standard_.name);
    // Serves callers that issue their own GL calls; `draw` sets a transform of its own for each
    // batch.
    glUniformMatrix4fv(standard_.transform, 1, GL_FALSE, glm::value_ptr(projectionOf(area, false)));
    glUniform4f(standard_.tint, 1, 1, 1, 1);
    glUniform1f(standard_.threshold, 0);
}

void Gpu::draw(const Pass& pass, const DrawList::Batch& batch, float alphaThreshold) {
    const Material& material = batch.key.material;
    // Has to come before the uniforms below, as glUniform calls go to the program in use.
    const Program program = use(material.shader);
    const Color tint = batch.meshTint;
    glUniformMatrix4fv(program.transform, 1, GL_FALSE,
                       glm::value_ptr(pass.projection * matrixOf(batch.meshTransform, batch.meshZ)));
    glUniform4fv(program.tint, 1, glm::value_ptr(glm::vec4(tint.r, tint.g, tint.b, tint.a) / 255.f));
    glUniform1f(program.threshold, alphaThreshold);
    // A picture drawn for the first time is handed over here, and only then knows whether its texels are opaque.
    (material.texture ? *material.texture : *white_).bind();
    setBlend(material.blend);
    (batch.drawsOpaque() ? glDisable : glEnable)(GL_BLEND);

    Mesh* mesh = batch.mesh;
    // The buffers are made at the first draw, because a mesh can be filled before there is any GL.
    if (mesh && mesh->buffers_[0] == 0) {
        glGenBuffers(2, mesh->buffers_);
    }
    // `describeVertices` ties the attributes to whatever is bound here, so this binding must last
    // until it has been called.
    glBindBuffer(GL_ARRAY_BUFFER, mesh ? mesh->buffers_[0] : vertexBuffer_);
    if (batch.quadCount > 0) {
        return drawQuads(batch);
    }
    // `Mesh::set` clears the flag, so changed geometry is uploaded once more into the same
    // buffers.
    if (mesh && !std::exchange(mesh->uploaded_, true)) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->buffers_[1]);
        fillBuffer(GL_ARRAY_BUFFER, mesh->vertices(), GL_STATIC_DRAW);
        fillBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indices(), GL_STATIC_DRAW);
    }
    // A mesh seen in part comes with the indices of its triangles that can be seen.
    const bool wholeMesh = mesh && batch.indices.empty();
    const std::span<const std::uint32_t> indices = wholeMesh ? mesh->indices() : batch.indices;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, wholeMesh ? mesh->buffers_[1] : indexBuffer_);
    if (!wholeMesh) {
        fillBuffer(GL_ELEMENT_ARRAY_BUFFER, indices, GL_STREAM_DRAW);
    }
    describeVertices();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
}

void Gpu::drawQuads(const DrawList::Batch& batch) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    // The quad indices follow one fixed pattern, so they are written again only when more quads
    // are needed. For `quadVertex` 40 and `quadCount` 30 the first quad is 10 and 40 quads must be
    // covered; the buffer grows to 64, and 180 indices are drawn from byte 10 * 6 * 4 = 240.
    // `quadVertex` must be a multiple of 4.
    const std::uint32_t firstQuad = batch.quadVertex / 4;
    if (firstQuad + batch.quadCount > quadIndexCount_) {
        quadIndexCount_ = std::bit_ceil(firstQuad + batch.quadCount);
        std::vector<std::uint32_t> indices;
        indices.reserve(std::size_t{quadIndexCount_} * 6);
        for (std::uint32_t first = 0; first < 4 * quadIndexCount_; first += 4) {
            indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
        }
        fillBuffer<std::uint32_t>(GL_ELEMENT_ARRAY_BUFFER, indices, GL_STATIC_DRAW);
    }
    describeVertices();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::uintptr_t{firstQuad} * 6 * sizeof(std::uint32_t)));
}

// Counts up, in the stencil buffer, the pixels that pass each clip from the outermost inwards. Returns the count of
// those that pass all.
int Gpu::paintStencil(Pass& pass, int clipIndex) {
    const int stencilClip = clipIndex == DrawList::kNoClip ? DrawList::kNoClip : pass.list.clips[clipIndex].stencilClip;
    if (stencilClip == DrawList::kNoClip) {
        glClear(GL_STENCIL_BUFFER_BIT);
        return 0;
    }
    const DrawList::Clip& clip = pass.list.clips[stencilClip];
    const int level = paintStencil(pass, clip.parent);
    // Only pixels that passed all outer clips hold `level`. Once counted up they no longer match,
    // so stencil shapes that overlap count a pixel once.
    glStencilFunc(GL_EQUAL, level, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    // An inverted clip counts up the whole area first and then takes its shapes back out. Inside
    // one outer clip, level is 1: the square lifts the pixels from 1 to 2, the shapes return
    // theirs to 1, and the 2 that is returned matches just what lies outside the shapes.
    if (clip.inverted) {
        const Rect& all = pass.area;
        draw(pass, {.mesh = unitSquare_, .meshTransform = {all.width, 0, 0, all.height, all.x, all.y}}, 0);
        glStencilFunc(GL_EQUAL, level + 1, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    }
    for (const DrawList::Batch& batch : clip.stencil) {
        draw(pass, batch, clip.alphaThreshold);
    }
    return level + 1;
}

void Gpu::applyClip(Pass& pass, int clipIndex) {
    pass.clip = clipIndex;
    const DrawList::Clip* clip = clipIndex == DrawList::kNoClip ? nullptr : &pass.list.clips[clipIndex];
    // The scissor is set before the stencil is painted, because it also limits glClear and the
    // stencil's draws to the clip's area.
    if (clip && clip->area) {
        glEnable(GL_SCISSOR_TEST);
        scissorTo(pass.toPixels(*clip->area));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    if (!clip || clip->stencilClip == DrawList::kNoClip) {
        return glDisable(GL_STENCIL_TEST);
    }
    glEnable(GL_STENCIL_TEST);
    // Stencil shapes must leave neither depth nor colour. Turning the depth test off also stops
    // depth writes.
    glDisable(GL_DEPTH_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // `paintStencil` runs first, as an argument, and changes the stencil function and operation
    // itself, so both are set for the real draws only after it.
    glStencilFunc(GL_EQUAL, paintStencil(pass, clipIndex), 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void Gpu::run(const DrawList& list, const Rect& viewport, bool topRowFirst, float clearAlpha) {
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y), static_cast<GLsizei>(viewport.width),
               static_cast<GLsizei>(viewport.height));
    glClearColor(0, 0, 0, clearAlpha);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // One upload serves all views; batches without a mesh take their vertices from this buffer.
    fillBuffer(GL_ARRAY_BUFFER, list.vertices(), GL_STREAM_DRAW);
    // The pictures that the frame draws for the first time, as on a new map, are decoded side by side: those that the
    // passes below draw, in the order that they draw them.
    std::vector<Texture*> textures;
    std::vector<Texture*> hidden;
    for (const DrawList::View& view : list.views) {
        if (view.area.empty()) {
            continue;
        }
        int clip = DrawList::kNoClip;
        for (const DrawList::Batch& batch : list.batches) {
            if ((batch.key.cameraMask & view.flag) == 0) {
                continue;
            }
            std::vector<Texture*>& wanted = batch.isDrawnIn(view) ? textures : hidden;
            if (batch.key.clip != clip) {
                clip = batch.key.clip;
                addStencilTextures(list, clip, wanted);
            }
            wanted.push_back(batch.key.material.texture);
        }
    }
    Texture::uploadTogether(textures);
    // Those of what is hidden, as the world behind a loading screen, are handed over one a frame, each decoded first
    // on another thread, so that they are ready when it goes without holding up the frames that show it.
    std::erase_if(hidden, [&](Texture* texture) { return std::ranges::find(textures, texture) != textures.end(); });
    if (handsOverHidden_) {
        Texture::handOverOne(hidden);
    }

    bool depthUsed = false;
    for (const DrawList::View& view : list.views) {
        if (view.area.empty()) {
            continue;
        }
        // Each view is laid over the ones before it whatever their z, so depth left by an earlier
        // view has to go. Views that drew nothing cost no clear.
        if (std::exchange(depthUsed, false)) {
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        useStandardState(view.area);
        Pass pass{list, view.area, viewport, topRowFirst, projectionOf(view.area, topRowFirst)};
        for (const DrawList::Batch& batch : list.batches) {
            if (!batch.isDrawnIn(view)) {
                continue;
            }
            if (batch.key.clip != pass.clip) {
                applyClip(pass, batch.key.clip);
            }
            draw(pass, batch, 0);
            depthUsed = true;
        }
        // Turns off scissor and stencil test, since a scissor left on would cut the glClear of the
        // next view or frame.
        applyClip(pass, DrawList::kNoClip);
    }
}

void Gpu::drawToWindow(const DrawList& list, const Rect& viewport) { run(list, viewport, false, 1); }

void Gpu::endFrame() {
    const GLsync thisFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The first frame stores its fence and waits for nothing; the second stores its own and waits
    // for the first. So the frame just ended may still be running on return, but not the one
    // before it.
    if (const auto before = static_cast<GLsync>(std::exchange(lastFrame_, thisFrame))) {
        glClientWaitSync(before, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(before);
    } else {
        // Handed to the driver now, so that `isIdle` can see it end.
        glFlush();
    }
}

bool Gpu::isIdle() const {
    if (!lastFrame_) {
        return true;
    }
    GLint status = GL_UNSIGNALED;
    glGetSynciv(static_cast<GLsync>(lastFrame_), GL_SYNC_STATUS, 1, nullptr, &status);
    // GL finishes commands in order, so once the newest fence has signalled, the earlier frames
    // are done too.
    return status == GL_SIGNALED;
}

void Gpu::drawOffscreen(const DrawList& list, Texture& texture, float clearAlpha, Bitmap* readBack) {
    const auto width = static_cast<GLsizei>(texture.size().width);
    const auto height = static_cast<GLsizei>(texture.size().height);
    GLuint framebuffer = 0;
    GLuint depthAndStencil = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &depthAndStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthAndStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.bind(), 0);
    // Comes after `bind`, which may hand over the old texels and judge them opaque. What is drawn
    // now can have transparent parts.
    texture.opaque_ = false;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthAndStencil);

    run(list, {0, 0, width, height}, true, clearAlpha);
    if (readBack) {
        // Must happen while the framebuffer is still bound. As the list was drawn with the top row
        // first, the rows arrive in that order, and the bitmap must have the texture's size.
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readBack->pixels().data());
    }

    // Gives later draws the window again, as `drawToWindow` binds no framebuffer itself.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depthAndStencil);
}

// Cleared to alpha 0, so what the list leaves uncovered stays transparent; a bitmap gets opaque
// black there.
void Gpu::drawToTexture(const DrawList& list, Texture& texture) { drawOffscreen(list, texture, 0, nullptr); }

Bitmap Gpu::drawToBitmap(const DrawList& list, Size size) {
    Bitmap bitmap(static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height)));
    drawOffscreen(list, *Texture::fromBitmap(bitmap), 1, &bitmap);
    return bitmap;
}

}  // namespace engine
