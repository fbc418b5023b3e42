#pragma once
// How one field type reads from and writes to scene-file JSON. Specialise FieldCodec<V> for a
// new field type. Read throws FieldError with a short reason; the loader adds the file, node,
// component and field to the message.

#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/serialize/FieldListFwd.h"

namespace eng {

class SceneNode;
class Component;
class NodeTemplate;

class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What a field reader may need from the file being loaded: deferred resolution of
/// references by id (run once every node and component of the file exists) and templates by
/// resource path. Implemented by the scene loader.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// Node with that id in this file; nullptr if unknown (call from a Defer callback).
    virtual std::shared_ptr<SceneNode> NodeById(const std::string& id) = 0;
    /// Component with that id in this file; nullptr if unknown (call from a Defer callback).
    virtual std::shared_ptr<Component> ComponentById(const std::string& id) = 0;
    /// Template at a resource path (cached); throws FieldError when missing or broken.
    virtual std::shared_ptr<NodeTemplate> TemplateAt(const std::string& path) = 0;
    /// Runs `fn` after the whole file is built; a FieldError it throws is reported against
    /// the field being read now.
    virtual void Defer(std::function<void()> fn) = 0;
};

namespace detail {
/// A JSON number as V, refusing values V can't hold (the cast would wrap or be undefined).
template <class V>
V NumberAs(const nlohmann::json& j) {
    if (!j.is_number()) throw FieldError("expected a number");
    if constexpr (std::is_integral_v<V>) {
        if (!j.is_number_integer()) throw FieldError("expected a whole number");
        bool fits =
            j.is_number_unsigned()
                ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<V>::max())
                : j.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<V>::min()) &&
                      (std::is_unsigned_v<V> ||
                       j.get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<V>::max()));
        if (!fits) throw FieldError("number out of range");
    } else {
        double d = j.get<double>();
        if (!(d >= -static_cast<double>(std::numeric_limits<V>::max()) &&
              d <= static_cast<double>(std::numeric_limits<V>::max())))
            throw FieldError("number out of range");
    }
    return j.get<V>();
}
}  // namespace detail

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static void Read(const nlohmann::json& j, V& v, LoadContext&) { v = detail::NumberAs<V>(j); }
    static nlohmann::json Write(const V& v) { return v; }
};

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& v, LoadContext&) {
        if (!j.is_boolean()) throw FieldError("expected true or false");
        v = j.get<bool>();
    }
    static nlohmann::json Write(const bool& v) { return v; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static void Read(const nlohmann::json& j, V& v, LoadContext&) {
        if (!j.is_number_integer()) throw FieldError("expected an enum value as a whole number");
        v = static_cast<V>(j.get<int>());
    }
    static nlohmann::json Write(const V& v) { return static_cast<int>(v); }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& v, LoadContext&) {
        if (!j.is_string()) throw FieldError("expected a string");
        v = j.get<std::string>();
    }
    static nlohmann::json Write(const std::string& v) { return v; }
};

namespace detail {
template <int N>
void ReadFloats(const nlohmann::json& j, float* out, const char* what) {
    if (!j.is_array() || j.size() != N) throw FieldError(std::string("expected ") + what);
    for (int i = 0; i < N; ++i) {
        if (!j[static_cast<size_t>(i)].is_number())
            throw FieldError(std::string("expected ") + what);
        out[i] = NumberAs<float>(j[static_cast<size_t>(i)]);
    }
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static void Read(const nlohmann::json& j, Vec2& v, LoadContext&) {
        detail::ReadFloats<2>(j, &v.x, "[x, y]");
    }
    static nlohmann::json Write(const Vec2& v) { return {v.x, v.y}; }
};
template <>
struct FieldCodec<Vec3> {
    static void Read(const nlohmann::json& j, Vec3& v, LoadContext&) {
        detail::ReadFloats<3>(j, &v.x, "[x, y, z]");
    }
    static nlohmann::json Write(const Vec3& v) { return {v.x, v.y, v.z}; }
};
template <>
struct FieldCodec<Vec4> {
    static void Read(const nlohmann::json& j, Vec4& v, LoadContext&) {
        detail::ReadFloats<4>(j, &v.x, "[x, y, z, w]");
    }
    static nlohmann::json Write(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
};
template <>
struct FieldCodec<ColorRGBA> {
    static void Read(const nlohmann::json& j, ColorRGBA& v, LoadContext&) {
        detail::ReadFloats<4>(j, &v.r, "[r, g, b, a]");
    }
    static nlohmann::json Write(const ColorRGBA& v) { return {v.r, v.g, v.b, v.a}; }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static void Read(const nlohmann::json& j, std::vector<V>& v, LoadContext& ctx) {
        if (!j.is_array()) throw FieldError("expected an array");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<V>::Read(j[i], v[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("element " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    static nlohmann::json Write(const std::vector<V>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (auto& x : v) a.push_back(FieldCodec<V>::Write(x));
        return a;
    }
};

/// Handle<SceneNode> or Handle<SomeComponent>: {"ref": "id"} or null. Defined in
/// HandleCodec.h, which needs the full node and component types.
template <class T>
struct FieldCodec<Handle<T>>;

/// Template reference: {"template": "path"} or null.
template <>
struct FieldCodec<std::shared_ptr<NodeTemplate>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<NodeTemplate>& v, LoadContext& ctx);
    static nlohmann::json Write(const std::shared_ptr<NodeTemplate>& v);
};

}  // namespace eng
