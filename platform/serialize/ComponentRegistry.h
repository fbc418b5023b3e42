#pragma once
// The registry of component types that scene and template files can name, with each type's
// serialised fields declared once. The scene loader, scene validation and any inspector read
// that one list.
//
// A component declares its fields in one static function, and its library registers it:
//
//   class Spinner : public eng::Component {
//   public:
//       float _speed = 90;                       // default comes from the constructor
//       eng::Handle<eng::SceneNode> _target;     // a reference by id within the file
//       static void DeclareFields(eng::FieldList<Spinner>& f) {
//           f.Add("_speed", &Spinner::_speed).Label("回転速度").Min(0);
//           f.Add("_target", &Spinner::_target);
//       }
//   };
//   void RegisterMyTypes(eng::ComponentRegistry& r) { r.Register<Spinner>("Spinner"); }
//
// Registration is explicit (no static initialisers), so nothing is lost when a static
// library drops an unreferenced object file.
//
// A number field may declare its limits, inclusive: .Range(lo, hi) or .Min(lo). The loader
// refuses a file whose value breaks them, naming the file, node, component, field, the range
// and the value; inspectors read them from FieldInfo::limits.
//
// Field values in files use FieldCodec<V> (FieldCodec.h): numbers, bools, strings, Vec2/3/4
// as [x, y, z], ColorRGBA as [r, g, b, a], enums as their integer, std::vector<V> as arrays,
// Handle<SceneNode> / Handle<AnyComponent> as {"ref": "id"} (resolved after the whole file is
// built), std::shared_ptr<NodeTemplate> as {"template": "resource/path"}.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/serialize/FieldCodec.h"
#include "platform/serialize/FieldLimits.h"
#include "platform/serialize/HandleCodec.h"

namespace eng {

/// One serialised field: its name, editor label (may be empty), declared limits and how to
/// read/write it.
struct FieldInfo {
    std::string name;
    std::string label;
    /// Inclusive range of a number field (none unless the table declares one). `read` refuses
    /// a value outside it, leaving the component's value as it was.
    FieldLimits limits;
    /// Reads a value into the component; throws FieldError with a short reason on bad data.
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    /// The component's current value as JSON (for inspectors, dumps and round trips).
    std::function<nlohmann::json(const Component&)> write;
};

struct ComponentTypeInfo {
    std::string name;
    std::function<std::shared_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(const std::string& n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

/// Builder handed to T::DeclareFields.
template <class T>
class FieldList {
public:
    explicit FieldList(std::vector<FieldInfo>& out) : out_(out) {}

    /// The entry of one field, for the optional parts of its declaration.
    template <class V, class Base>
    class Entry {
    public:
        Entry(FieldInfo& f, V Base::*member) : f_(f), member_(member) {}
        /// Editor label shown by inspectors (the tuning component's Japanese labels).
        Entry& Label(std::string l) {
            f_.label = std::move(l);
            return *this;
        }
        /// Number fields: the value must lie in [lo, hi]. A file that breaks it fails to load,
        /// naming the field, the range and the value.
        Entry& Range(double lo, double hi) {
            static_assert(kIsNumber, "Range applies to number fields");
            if (!(lo <= hi)) throw std::invalid_argument("field \"" + f_.name + "\": empty range");
            return Limit({lo, hi});
        }
        /// Number fields: the value must be at least `lo` (times and speeds: 0).
        Entry& Min(double lo) {
            static_assert(kIsNumber, "Min applies to number fields");
            return Limit({lo, std::nullopt});
        }

    private:
        static constexpr bool kIsNumber = std::is_arithmetic_v<V> && !std::is_same_v<V, bool>;
        Entry& Limit(FieldLimits limits) {
            f_.limits = limits;
            // The checked value goes in only once it passed, so a refused file changes nothing.
            f_.read = [member = member_, limits](Component& c, const nlohmann::json& j,
                                                 LoadContext& ctx) {
                V v{};
                FieldCodec<V>::Read(j, v, ctx);
                limits.Check(static_cast<double>(v));
                static_cast<T&>(c).*member = v;
            };
            return *this;
        }
        FieldInfo& f_;
        V Base::*member_;
    };

    template <class V, class Base>
    Entry<V, Base> Add(const std::string& name, V Base::*member) {
        static_assert(std::is_base_of_v<Base, T>);
        FieldInfo f;
        f.name = name;
        f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            FieldCodec<V>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        f.write = [member](const Component& c) -> nlohmann::json {
            return FieldCodec<V>::Write(static_cast<const T&>(c).*member);
        };
        out_.push_back(std::move(f));
        return Entry<V, Base>(out_.back(), member);
    }

private:
    std::vector<FieldInfo>& out_;
};

class ComponentRegistry {
public:
    /// The process-wide registry.
    static ComponentRegistry& Global();

    /// Registers T under `name`; T must be default-constructible and may declare
    /// `static void DeclareFields(FieldList<T>&)`. Registering a name again replaces it.
    template <class T>
    void Register(const std::string& name) {
        auto info = std::make_unique<ComponentTypeInfo>();
        info->name = name;
        ComponentTypeInfo* raw = info.get();
        info->create = [raw]() -> std::shared_ptr<Component> {
            auto c = std::make_shared<T>();
            SetTypeInfo(*c, raw);
            return c;
        };
        if constexpr (requires(FieldList<T> & l) { T::DeclareFields(l); }) {
            FieldList<T> list(info->fields);
            T::DeclareFields(list);
        }
        types_[name] = std::move(info);
    }

    /// nullptr when no type has that name.
    const ComponentTypeInfo* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    static void SetTypeInfo(Component& c, const ComponentTypeInfo* info);
    std::map<std::string, std::unique_ptr<ComponentTypeInfo>> types_;
};

}  // namespace eng
