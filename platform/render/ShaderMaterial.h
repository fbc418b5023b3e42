#pragma once
// A material drawn by a full-screen fragment shader: the shader's resource path and the
// values of its named parameters (uniforms), kept here until the renderer draws the material
// into a RenderTarget (RenderTarget.h). Game code sets parameters by name at any time; the
// renderer sends every parameter the shader declares each time it draws, and leaves out the
// ones it does not declare (a shader may ignore what the game sets).
//
// The shader is GLSL ES 3.00 (content/shaders/NAME.glsl, loaded as AssetKind::Shader). It
// receives `in vec2 vUv` (0..1 across the target) and writes `out vec4 fragColor`. Besides the
// material's own parameters the renderer gives it these, when it declares them:
//   uniform mat4 uInvViewProj;  // the main camera's clip space to world space
//   uniform vec4 uResolution;   // the target: width, height, 1 / width, 1 / height (pixels)
//   uniform float uTime;        // scaled game time, seconds
// so a shader can find the world point under each of its pixels.
//
// Setting a parameter that already exists with the same kind and an array no longer than
// before allocates nothing, so a material fed every frame stays allocation-free.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"

namespace eng {

class ShaderMaterial : public Component {
public:
    /// Resource path of the fragment shader ("shaders/Metaball").
    std::string shader;

    /// A named parameter: one int, one float or an array of Vec4.
    struct Parameter {
        enum class Kind { Int, Float, Vec4Array } kind = Kind::Int;
        std::string name;
        int intValue = 0;
        float floatValue = 0;
        std::vector<Vec4> vectors;
    };

    void SetInt(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    /// Copies `values` (the renderer sends at most as many as the shader's array holds).
    void SetVectorArray(std::string_view name, const std::vector<Vec4>& values);

    /// The parameter of that name, or nullptr.
    const Parameter* Find(std::string_view name) const;
    /// Every parameter, in the order first set.
    const std::vector<Parameter>& Parameters() const { return parameters_; }
    /// Grows by one with every change of a parameter (renderers and tests watch it).
    uint64_t Version() const { return version_; }

    /// Float parameters set in the scene (shader constants a designer tunes), by name.
    std::vector<std::pair<std::string, float>> floats;

    /// Sets the scene's `floats` as parameters.
    void Awake() override;
    static void DeclareFields(FieldList<ShaderMaterial>& f);

private:
    Parameter& Slot(std::string_view name, Parameter::Kind kind);
    std::vector<Parameter> parameters_;
    uint64_t version_ = 0;
};

/// Scene files write `floats` as an object of names and numbers: {"_Gloss": 0.8}.
template <>
struct FieldCodec<std::vector<std::pair<std::string, float>>> {
    static void Read(const nlohmann::json& j, std::vector<std::pair<std::string, float>>& v,
                     LoadContext& ctx);
    static nlohmann::json Write(const std::vector<std::pair<std::string, float>>& v);
};

}  // namespace eng
