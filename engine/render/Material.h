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

/// A custom GLSL ES 3.00 program with the values of its uniforms. Main thread.
/// The vertex stage gets `a_position` (vec3), `a_color` (vec4), `a_texCoord` (vec2) and `u_transform` (mat4); the
/// fragment stage may sample `u_texture`. One that does not compile is logged and draws as the standard shader.
class Shader : public Object {
public:
    Shader(std::string vertexSource, std::string fragmentSource);
    ~Shader() override;
    /// Null, and logged, when a file is missing.
    static Ref<Shader> fromFiles(std::string_view vertexFile, std::string_view fragmentFile);

    /// Names that the program does not have are ignored.
    void setUniform(const std::string& name, float value) { uniforms_[name] = {value}; }
    void setUniform(const std::string& name, Vec2 value) { uniforms_[name] = {value.x, value.y}; }
    void setUniform(const std::string& name, std::array<float, 4> value) {
        uniforms_[name].assign(value.begin(), value.end());
    }

private:
    friend class Gpu;

    std::string vertexSource_;
    std::string fragmentSource_;
    std::map<std::string, std::vector<float>> uniforms_;
    unsigned program_ = 0;
    bool compiled_ = false;
};

/// How triangles are drawn. Draws that share it can be one draw call.
struct Material {
    Texture* texture = nullptr;  ///< Null draws the plain vertex colours.
    Blend blend = Blend::Normal;
    Shader* shader = nullptr;

    bool operator==(const Material&) const = default;
};

}  // namespace engine
