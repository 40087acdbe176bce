#pragma once

#include <array>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

/// Colours are always given with straight alpha; the engine premultiplies textures and vertex colours itself.
enum class Blend : std::uint8_t {
    Normal,
    Additive,
    Multiply,
    StraightAlpha,  ///< As Normal, for a custom shader whose output is not premultiplied.
};

/// A custom GLSL ES 3.00 program, which several shaders may share, each with uniforms of its own. Main thread.
/// The vertex stage gets `a_position` (vec3), `a_color` (vec4), `a_texCoord` (vec2) and `u_transform` (mat4); the
/// fragment stage may sample `u_texture`. One that does not compile is logged and draws as the standard shader.
class ShaderProgram : public Object {
public:
    ShaderProgram(std::string vertexSource, std::string fragmentSource);
    ~ShaderProgram() override;

    /// Compiles it now, unless that has been tried, and says whether it can be drawn with. Without GL nothing can
    /// tell yet, and it says yes: the first draw compiles it.
    bool build();

private:
    friend class Gpu;

    std::string vertexSource_;
    std::string fragmentSource_;
    unsigned name_ = 0;
    /// The GL context that `name_` belongs to, or 0 before it has been tried.
    std::uint64_t context_ = 0;
};

/// Programs by a name that the game gives them, for those made once and used again. Any thread.
namespace programs {

/// Silent when there is none.
Ref<ShaderProgram> find(std::string_view name);
/// Replaces one of that name.
void keep(std::string name, Ref<ShaderProgram> program);
/// Forgets every program, as at the engine's end; those who use a program keep it.
void dropAll();

}  // namespace programs

/// A program and the values of its uniforms. Main thread.
class Shader : public Object {
public:
    Shader(std::string vertexSource, std::string fragmentSource);
    explicit Shader(Ref<ShaderProgram> program) : program_(std::move(program)) {}
    /// Null, and logged, when a file is missing.
    static Ref<Shader> fromFiles(std::string_view vertexFile, std::string_view fragmentFile);

    ShaderProgram& program() const { return *program_; }

    /// Names that the program does not have are ignored.
    void setUniform(const std::string& name, float value) { uniforms_[name] = {value}; }
    void setUniform(const std::string& name, Vec2 value) { uniforms_[name] = {value.x, value.y}; }
    void setUniform(const std::string& name, std::array<float, 4> value) {
        uniforms_[name].assign(value.begin(), value.end());
    }
    /// The values set so far, one to four floats each.
    const std::map<std::string, std::vector<float>, std::less<>>& uniforms() const { return uniforms_; }

private:
    Ref<ShaderProgram> program_;
    std::map<std::string, std::vector<float>, std::less<>> uniforms_;
};

/// How triangles are drawn. Draws that share it can be one draw call.
struct Material {
    Texture* texture = nullptr;  ///< Null draws the plain vertex colours.
    Blend blend = Blend::Normal;
    Shader* shader = nullptr;

    bool operator==(const Material&) const = default;
};

}  // namespace engine
