/*
 * Keeps a material's shader parameters in one list and turns its scene-set floats into JSON and
 * back. The setters all go through Slot, which finds or creates the named entry, after which they
 * write the one value field that matches its kind. Floats read from a scene become parameters only
 * when Awake runs.
 */
#include "platform/render/ShaderMaterial.h"

#include "platform/serialize/ComponentRegistry.h"

namespace eng {

ShaderMaterial::Parameter& ShaderMaterial::Slot(std::string_view name, Parameter::Kind kind) {
    // Counts every set, even one that repeats the value already held.
    ++version_;
    for (Parameter& p : parameters_)
        if (p.name == name) {
            // A name keeps one entry when its kind changes; the old kind's value stays stored
            // beside the new one.
            p.kind = kind;
            return p;
        }
    Parameter& p = parameters_.emplace_back();
    p.kind = kind;
    p.name = std::string(name);
    return p;
}

void ShaderMaterial::SetInt(std::string_view name, int value) {
    Slot(name, Parameter::Kind::Int).intValue = value;
}

void ShaderMaterial::SetFloat(std::string_view name, float value) {
    Slot(name, Parameter::Kind::Float).floatValue = value;
}

void ShaderMaterial::SetVectorArray(std::string_view name, const std::vector<Vec4>& values) {
    // The address check covers a caller passing back this parameter's own array, since assign must
    // not read from the vector it is filling.
    Parameter& p = Slot(name, Parameter::Kind::Vec4Array);
    // assign reuses the capacity: the same array every frame allocates nothing.
    if (&p.vectors != &values) p.vectors.assign(values.begin(), values.end());
}

const ShaderMaterial::Parameter* ShaderMaterial::Find(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

void ShaderMaterial::Awake() {
    // Replaces a value set under the same name before Awake.
    for (const auto& [name, value] : floats) SetFloat(name, value);
}

void ShaderMaterial::DeclareFields(FieldList<ShaderMaterial>& f) {
    f.Add("shader", &ShaderMaterial::shader);
    f.Add("floats", &ShaderMaterial::floats);
}

void FieldCodec<std::vector<std::pair<std::string, float>>>::Read(
    const nlohmann::json& j, std::vector<std::pair<std::string, float>>& v, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError(R"(expected an object of names and numbers)");
    v.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
        float value = 0;
        try {
            FieldCodec<float>::Read(*it, value, ctx);
        } catch (const FieldError& e) {
            // Puts the key in front, so the error tells which entry failed; entries read before it
            // remain in v.
            throw FieldError("\"" + it.key() + "\": " + e.what());
        }
        v.emplace_back(it.key(), value);
    }
}

nlohmann::json FieldCodec<std::vector<std::pair<std::string, float>>>::Write(
    const std::vector<std::pair<std::string, float>>& v) {
    nlohmann::json o = nlohmann::json::object();
    for (const auto& [name, value] : v) o[name] = value;
    return o;
}

}  // namespace eng
