#pragma once
// A full-screen shader effect with named uniforms, drawn into a RenderTarget, and the blit
// that shows such a target (or any texture) on screen. The fragment shader is GLSL ES 3.00;
// it receives `in vec2 vUv` (0..1 across the target) and writes `out vec4 fragColor`.
//
// Uniform values are kept by name and sent on every Draw, so they can be set before the
// first draw and survive program rebuilds. Arrays longer than the shader declares are cut to
// its size; a name the shader does not use is refused (Set* returns false) with one warning.
// Setting a uniform again with a value of the same kind and no longer allocates nothing.

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/backends/gles/GlesCommon.h"
#include "platform/core/Math.h"
#include "platform/storage/ResourceStore.h"

namespace eng::gles {

class RenderTarget;

class ShaderMaterial {
public:
    /// Builds the material from a fragment shader's source; Ok() tells whether it compiled.
    explicit ShaderMaterial(const std::string& fragmentSource);
    /// The source of a Shader asset ("shaders/Wave" reads content/shaders/Wave.glsl); a
    /// missing asset gives a material that is not Ok().
    static std::unique_ptr<ShaderMaterial> FromStore(const ResourceStore& store,
                                                     const std::string& path);
    ~ShaderMaterial();
    ShaderMaterial(const ShaderMaterial&) = delete;
    ShaderMaterial& operator=(const ShaderMaterial&) = delete;

    bool Ok() const { return program_ != 0; }
    const std::string& Error() const { return error_; }

    bool SetInt(const std::string& name, int value);
    bool SetFloat(const std::string& name, float value);
    bool SetFloats(const std::string& name, const std::vector<float>& values);
    bool SetVec4s(const std::string& name, const std::vector<Vec4>& values);
    bool SetVec4s(const std::string& name, const Vec4* values, size_t count);
    /// A mat4 uniform (column-major, as glm keeps it).
    bool SetMat4(const std::string& name, const Mat4& value);
    /// The shader declares (and uses) a uniform of that name.
    bool Has(const std::string& name) const { return uniforms_.count(name) != 0; }

    /// Fills the whole target with the shader's output (nothing when not Ok()).
    void Draw(const RenderTarget& target);

private:
    using Value = std::variant<int, std::vector<float>, std::vector<Vec4>, Mat4>;
    bool Store(const std::string& name, Value v);
    /// The slot of `name` (warning once when there is none).
    struct Slot;
    Slot* Find(const std::string& name);
    GLuint program_ = 0;
    GLuint vao_ = 0;
    std::string error_;
    struct Slot {
        GLint location;
        GLint size;  // array length declared in the shader
        Value value;
        bool set = false;
    };
    std::map<std::string, Slot> uniforms_;
};

/// Draws a texture into the bound framebuffer at pixel rectangle (x, y, w, h), lower-left
/// origin, of a `screenW` x `screenH` framebuffer, blended by its alpha.
class TextureBlitter {
public:
    TextureBlitter();
    ~TextureBlitter();
    TextureBlitter(const TextureBlitter&) = delete;
    TextureBlitter& operator=(const TextureBlitter&) = delete;
    void Draw(GLuint texture, float x, float y, float w, float h, int screenW, int screenH);

private:
    GLuint program_ = 0, vao_ = 0;
};

}  // namespace eng::gles
